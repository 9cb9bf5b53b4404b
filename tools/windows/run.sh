#!/usr/bin/env bash
# ./run windows: the program built for 64-bit Windows here, its tests run under wine64, the
# folder we ship (build-windows/comunicador/, its zip and the archive of Qt's source beside it),
# the upgrade over an old folder as the guide tells it (tools/windows/atualizacao.py), the
# black-box scenarios of tests/e2e against the Windows build, and the checks of the real program under wine that only Windows has
# (tools/windows/caixa_preta.py), the windows at the display scales Windows offers
# (tools/windows/escalas.py), all against the simulator: in the test folder build-windows/app/
# (the 64-bit stand-in library and bridge), and in the users' layout (the shipped folder with a
# 32-bit library, reached through the 32-bit bridge under qemu-i386). Qt for Windows is built once
# into a cache (tools/windows/qt.sh), the wine prefix made once and copied for every run
# (tools/windows/prefixo.sh).
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
cd "$repo"
source tools/windows/ambiente.sh

inicio=$SECONDS
resumo=()
passo() { echo; echo "== $*"; }
anota() { resumo+=("$1"); }

passo "Qt for Windows"
export QT_WINDOWS
QT_WINDOWS=$(bash tools/windows/qt.sh | tail -1)
anota "Qt for Windows: $QT_WINDOWS"

passo "32-bit programs: qemu-i386 through binfmt_misc, and wine32"
bash tools/windows/i386.sh

passo "the warm wine prefix (made once; every run below gets a copy of its own)"
bash tools/windows/prefixo.sh

passo "the linux build (the terminal simulator the Windows program is tested against)"
cmake --preset default >/dev/null
cmake --build --preset default --target tc400-terminal -j "$(nproc)"

passo "cross-building the program and its tests (build-windows/)"
cmake -G Ninja -S . -B build-windows \
    -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_PREFIX_PATH="$QT_WINDOWS" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$repo/tools/windows/wine.sh" >/dev/null
cmake --build build-windows -j "$(nproc)"

passo "the tests under wine64"
export WINEPREFIX=$repo/build-windows/wine-testes
bash tools/windows/prefixo.sh copia "$WINEPREFIX"
ctest --test-dir build-windows --output-on-failure -j "$(nproc)"
# The offscreen tests leave a desktop without a display in their prefix: nothing later joins it.
bash tools/windows/prefixo.sh fecha "$WINEPREFIX"
unset WINEPREFIX
anota "tests under wine64: passed"

passo "the program folder (build-windows/app/)"
app=build-windows/app
mkdir -p "$app/platforms" "$app/styles"
cp "$QT_WINDOWS"/plugins/platforms/{qwindows.dll,qoffscreen.dll} "$app/platforms/"
cp "$QT_WINDOWS"/plugins/styles/qwindowsvistastyle.dll "$app/styles/" 2>/dev/null || true
bash tools/windows/dlls.sh "$app" "$QT_WINDOWS/bin" "${DLLS_MINGW[@]}"
anota "program folder: $(cd "$app" && find . -type f | sort | tr '\n' ' ')"

passo "the program is a GUI program (no console window when the main application starts it)"
subsistema=$($TRIPLA-objdump -p "$app/comunicador.exe" | sed -n 's/^Subsystem\s*//p')
echo "  comunicador.exe: subsystem $subsistema"
[[ $subsistema == *"Windows GUI"* ]] || { echo "comunicador.exe is not a GUI program" >&2; exit 1; }
anota "comunicador.exe: $subsistema"

passo "the terminal library and the bridge for 32-bit Windows, and the 64-bit library under wine"
bash tools/windows/tc400_windows.sh
anota "tc400.dll and tc400-ponte.exe for 32-bit Windows: checked"

passo "the folder we ship (build-windows/comunicador/ and its zip)"
versao=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-windows/CMakeCache.txt)
bash tools/windows/pasta_enviada.sh "$QT_WINDOWS" "$versao" | tee build-windows/pasta-enviada.txt
anota "$(head -1 build-windows/pasta-enviada.txt)"
while read -r linha; do anota "$linha"; done < <(tail -n +2 build-windows/pasta-enviada.txt)

passo "upgrading as LEIA-ME.txt says: the zip over an old folder, as Explorer and unzip unpack it (each in a prefix copy)"
python3 tools/windows/atualizacao.py --zip "build-windows/comunicador-$versao-windows-x64.zip" \
    --offscreen "$QT_WINDOWS/plugins/platforms/qoffscreen.dll" | tee build-windows/atualizacao.txt
anota "upgrade: the zip unpacked over an old folder beside cfglan.ini, as Explorer's Extract All\
 (then copied one level up) and as unzip do, kept registros.txt, config012.ini and tc400.dll byte\
 for byte and the program spoke cfglan.ini's language; one level too deep, Portuguese"

passo "the helpers of the black-box checks (tools/windows/ajudantes/: plain Win32, no Qt)"
ajudantes=build-windows/ajudantes
mkdir -p "$ajudantes"
for fonte in tools/windows/ajudantes/*.cpp; do
    $TRIPLA-g++-posix -std=c++20 -O2 -Wall -Wextra -municode -static \
        -o "$ajudantes/$(basename "$fonte" .cpp).exe" "$fonte"
done
# wine takes the user's regional settings from the Linux locale: the check of the terminal number
# in the Brazilian format needs pt_BR generated.
if ! locale -a | grep -qix 'pt_BR.utf8'; then
    sed -i 's/^# *\(pt_BR.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    locale-gen >/dev/null
fi

passo "the black-box scenarios of tests/e2e against the Windows build (each in a prefix copy)"
inicio_e2e=$SECONDS
python3 tests/e2e/run_e2e.py --platform windows --app "$app" --simulator build/app/tc400-terminal \
    --shots build-windows/shots --keep build-windows/e2e-failed --jobs "$(nproc)" |
    tee build-windows/e2e.txt
anota "black-box scenarios under wine64: $(tail -1 build-windows/e2e.txt);\
 $(grep -c '^SKIP' build-windows/e2e.txt) for Linux only ($((SECONDS - inicio_e2e)) s in all)"

passo "black-box checks of the real program under wine64 (each with a prefix of its own)"
python3 tools/windows/caixa_preta.py --app "$app" --simulador build/app/tc400-terminal \
    --shots build-windows/shots --ajudantes "$ajudantes" \
    --travessa build-windows/tests/support/travessa/tc400.dll \
    --enviada build-windows/comunicador --tc400-32 build-windows-tc400-i686/app/tc400.dll
anota "black-box checks under wine64: passed, in the test folder (100,000 records in process and through the bridge, the bridge with a library that prints, a slow poll and a program killed in a call, the window frames, the exact command line, the export file held, deleted and read by another program, the path unquoted, the Brazilian number format, tc400.dll never taken from the current folder and taken from System32) and in the users' layout (the 32-bit tc400.dll from SysWOW64, never from the current folder; the journal of runs read after a collection through the 32-bit bridge and while an error report waits; screenshots in build-windows/shots/)"

passo "the windows and message boxes at 100, 125, 150 and 200 % display scaling, in the three languages (each in a prefix copy)"
inicio_escalas=$SECONDS
python3 tools/windows/escalas.py --app "$app" --simulador build/app/tc400-terminal \
    --shots build-windows/shots | tee build-windows/escalas.txt
anota "display scaling: the settings, clock push and collection windows and the message boxes at\
 LogPixels 96, 120, 144 and 192 in Portuguese, 96 and 144 in English and Spanish, nothing cut,\
 nothing overlapping ($((SECONDS - inicio_escalas)) s; screenshots <window>-<LogPixels>.png and\
 <window>-<en|es>-<LogPixels>.png in build-windows/shots/)"

echo
echo "== summary ($((SECONDS - inicio)) s)"
printf '  %s\n' "${resumo[@]}"
