#!/usr/bin/env bash
# The stand-in library and the bridge for Windows, without Qt: cross-built with MinGW-w64 for 32
# bits (the vendor's word size) into build-windows-tc400-i686/ and for 64 bits into
# build-windows-tc400-x86_64/. The 32-bit files are checked without running them
# (verifica_32bits.py); the 64-bit library is run under wine64 against the simulator of the Linux
# build (build/app/tc400-terminal, from ./run build): 100,000 records downloaded over Winsock and
# a line a record written through the Windows file calls (the benchmark's floor), the terminal
# cleared. Then the 64-bit bridge alone: it loads a tc400.dll beside it or in the system folder,
# never one in the folder it was started in.
#
#   tools/windows/tc400_windows.sh
set -euo pipefail
cd "$(dirname "$0")/../.."

WINE64=${WINE64:-/usr/lib/wine/wine64}
ncpu=$(nproc 2>/dev/null || echo 2)

for arquitetura in i686 x86_64; do
  pasta=build-windows-tc400-$arquitetura
  cmake -S . -B "$pasta" -G Ninja -DCOMUNICADOR_PROGRAMA=OFF -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="cmake/mingw-w64-$arquitetura.cmake" >/dev/null
  cmake --build "$pasta" -j "$ncpu" --target tc400 tc400-ponte tc400-driver
done

python3 tools/windows/verifica_32bits.py build-windows-tc400-i686

simulador=build/app/tc400-terminal
[[ -x $simulador ]] || { echo "tc400_windows: $simulador is missing: run ./run build first" >&2; exit 1; }
trabalho=$(mktemp -d)
terminal_pid=
# The library runs in a copy of the warm wine prefix, whose processes end with this script.
export WINEPREFIX=$trabalho/wine WINEDEBUG=-all
trap '[[ -n $terminal_pid ]] && kill "$terminal_pid" 2>/dev/null
      bash tools/windows/prefixo.sh fecha "$WINEPREFIX"; rm -rf "$trabalho"' EXIT
bash tools/windows/prefixo.sh copia "$WINEPREFIX"
cp build-windows-tc400-x86_64/tc400/tc400-driver.exe build-windows-tc400-x86_64/app/tc400.dll \
  "$trabalho/"
"$simulador" --number 12 --listen 127.0.0.1:0 --store "$trabalho/terminal.txt" \
  --generate 100000 >"$trabalho/terminal.log" &
terminal_pid=$!
for _ in $(seq 100); do
  grep -q '^listening' "$trabalho/terminal.log" && break
  sleep 0.1
done
porta=$(sed -n 's/^listening .*:\([0-9]*\)$/\1/p' "$trabalho/terminal.log")
[[ -n $porta ]] || { echo "tc400_windows: the simulator did not start" >&2; exit 1; }

saida=$(cd "$trabalho" && TC400_PORT=$porta timeout 300 "$WINE64" ./tc400-driver.exe \
  --number 12 --net 127.0.0.1 --clear --write linhas.txt)
echo "tc400-driver.exe under wine64: $saida"
[[ $saida == "records 100000 "* ]] || { echo "tc400_windows: not every record came" >&2; exit 1; }
bytes=$(stat -c %s "$trabalho/linhas.txt")
((bytes == 48 * 100000)) || { echo "tc400_windows: $bytes bytes written, not 4800000" >&2; exit 1; }
for _ in $(seq 100); do
  grep -q 'clear 100000' "$trabalho/terminal.log" && break
  sleep 0.1
done
grep -q 'clear 100000' "$trabalho/terminal.log" || {
  echo "tc400_windows: the terminal was not cleared" >&2
  exit 1
}
[[ ! -s $trabalho/terminal.txt ]] || { echo "tc400_windows: the terminal kept records" >&2; exit 1; }

# The bridge's status with its input closed, started in the folder $2: 1 when it found no library
# (its first answer says so), 0 when it loaded one and then ended with its input.
estado_da_ponte() {
  local estado=0
  (cd "$2" && timeout 120 "$WINE64" "$1/tc400-ponte.exe" </dev/null >/dev/null 2>&1) || estado=$?
  echo "$estado"
}
ponte=$trabalho/ponte
atual=$trabalho/atual
mkdir -p "$ponte" "$atual"
cp build-windows-tc400-x86_64/app/tc400-ponte.exe "$ponte/"
# Where tc400.dll lies, and the status the bridge must end with.
for caso in "the current folder:$atual:1" "the bridge's folder:$ponte:0" \
  "System32:$WINEPREFIX/drive_c/windows/system32:0"; do
  IFS=: read -r onde destino esperado <<<"$caso"
  cp "$trabalho/tc400.dll" "$destino/"
  estado=$(estado_da_ponte "$ponte" "$atual")
  rm "$destino/tc400.dll"
  if [[ $estado != "$esperado" ]]; then
    echo "tc400_windows: the bridge, with tc400.dll in $onde, ended with status $estado," \
      "not $esperado (1: no library loaded)" >&2
    exit 1
  fi
done
echo "tc400_windows: the 32-bit files check out; the 64-bit library collected 100000 records under wine64"
echo "tc400_windows: the 64-bit bridge loads tc400.dll from its own folder and System32, never" \
  "from the folder it was started in"
