#!/usr/bin/env bash
# ./run windows: the program built for 64-bit Windows here, its tests run under wine64, the
# black-box checks of the real program under wine against the simulator, and a ready program
# folder in build-windows/app/. Qt for Windows is built once into a cache (tools/windows/qt.sh).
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

passo "the wine prefix"
if [[ ! -f $WINEPREFIX/system.reg ]]; then
    "$WINE64" wineboot --init >/dev/null 2>&1 || true
fi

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

ctest --test-dir build-windows --output-on-failure -j "$(nproc)"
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
anota "tc400.dll and tc400-ponte.exe for 32-bit Windows: checked without running them"

passo "black-box checks of the real program under wine64"
python3 tools/windows/caixa_preta.py --app "$app" --simulador build/app/tc400-terminal \
    --shots build-windows/shots --travessa build-windows/tests/tc400/travessa/tc400.dll
anota "black-box under wine64: passed, in process and through the bridge, the bridge with a library that prints, a slow poll and a program killed in a call (screenshots in build-windows/shots/)"

echo
echo "== summary ($((SECONDS - inicio)) s)"
printf '  %s\n' "${resumo[@]}"
