#!/usr/bin/env bash
# Copies beside the Windows programs in a folder the DLLs they import, and what those import in
# turn, as found in their import tables: the Qt DLLs, the MinGW-w64 runtime. What is found in none
# of the search folders belongs to Windows itself (KERNEL32.dll, USER32.dll, ...).
#   dlls.sh FOLDER SEARCH_FOLDER...     (every .exe and .dll under FOLDER is looked at)
set -euo pipefail
pasta=$1
shift
objdump=x86_64-w64-mingw32-objdump

importadas() { "$objdump" -p "$1" | sed -n 's/^\s*DLL Name: //p'; }

acha() {
    local nome=$1 onde
    for onde in "${busca[@]}"; do
        local achado
        achado=$(find "$onde" -maxdepth 1 -iname "$nome" -print -quit 2>/dev/null)
        if [[ -n $achado ]]; then
            echo "$achado"
            return 0
        fi
    done
    return 1
}

busca=("$@")
declare -A visto=()
mapfile -t fila < <(find "$pasta" -type f \( -iname '*.exe' -o -iname '*.dll' \))
while ((${#fila[@]})); do
    arquivo=${fila[0]}
    fila=("${fila[@]:1}")
    while read -r dll; do
        chave=${dll,,}
        [[ -n ${visto[$chave]:-} ]] && continue
        visto[$chave]=1
        [[ -e $pasta/$dll ]] && continue
        if origem=$(acha "$dll"); then
            cp "$origem" "$pasta/"
            fila+=("$pasta/$(basename "$origem")")
            echo "  $(basename "$origem")"
        fi
    done < <(importadas "$arquivo")
done
