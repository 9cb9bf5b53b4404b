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
# wine does not pass QT_QPA_PLATFORM on to the program; Qt takes the platform as an option too
# (GoogleTest leaves options it does not know to the program).
if [[ -n ${QT_QPA_PLATFORM:-} && $# -gt 0 ]]; then
    set -- "$@" -platform "$QT_QPA_PLATFORM"
fi
exec "$WINE64" "$@"
