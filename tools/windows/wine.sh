#!/usr/bin/env bash
# Runs a Windows program under wine64 with the Qt and MinGW-w64 runtime DLLs on its path: the
# emulator CTest runs the cross-built tests with.
#   wine.sh program.exe [arguments...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/ambiente.sh"
qt=${QT_WINDOWS:?QT_WINDOWS names the Qt built for Windows}

caminhos=("$(caminho_wine "$qt/bin")")
for pasta in "${DLLS_MINGW[@]}"; do caminhos+=("$(caminho_wine "$pasta")"); done
export WINEPATH=$(IFS=';'; echo "${caminhos[*]}")
# wine keeps the QT_ variables from Windows programs (they are meant for Linux's Qt) and hands
# them WINEQT_... as QT_... instead. An option "-platform" would not do: the program gives Qt
# none of its arguments.
if [[ -n ${QT_QPA_PLATFORM:-} ]]; then
    export WINEQT_QPA_PLATFORM=$QT_QPA_PLATFORM
fi
exec "$WINE64" "$@"
