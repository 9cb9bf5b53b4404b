#!/usr/bin/env bash
# The warm wine prefix: made once, checked finished, then only ever copied. Every run of a
# Windows program here gets a private copy (about a second), so no run meets a wine server, a
# desktop or a half-made 32-bit side left by another: a new prefix's first start sets up both
# word sizes, the 32-bit one under qemu for minutes, and a program that joins a prefix whose
# server is still busy (say, with the offscreen desktop of the tests) may never get a window on
# the X server it was given.
#   prefixo.sh             makes the warm prefix unless it is ready; prints its path
#   prefixo.sh copia DIR   a private copy of the warm prefix at DIR (made first if need be)
#   prefixo.sh fecha DIR   ends every process of the prefix at DIR (waits at most 30 s)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# The warm prefix's own place, whatever the caller's WINEPREFIX.
unset WINEPREFIX
source "$here/ambiente.sh"
quente=$WINEPREFIX
pronto=$quente/.comunicador-pronto
WINESERVER=/usr/lib/wine/wineserver

# Hang guards: a 32-bit start under qemu costs about 80 s of processor time, and the 32-bit
# set-up of a new prefix has been seen to stall and hold its server for over an hour.
LIMITE_INICIO=900
LIMITE_FIM=60

# Windows draws message boxes in its message font, Tahoma. Debian's wine keeps its own Tahoma in a
# package (fonts-wine) that a new prefix does not look into: without it a box falls back to a serif
# face. The prefix gets wine's fonts in its Fonts folder, where every program finds them.
FONTES_DO_WINE=/usr/share/wine/fonts

poe_fontes() {
  [[ -s $1/drive_c/windows/Fonts/tahoma.ttf ]] && return 0
  if [[ ! -s $FONTES_DO_WINE/tahoma.ttf ]]; then
    echo "prefixo.sh: wine's fonts are missing ($FONTES_DO_WINE, the package fonts-wine)" >&2
    exit 1
  fi
  mkdir -p "$1/drive_c/windows/Fonts"
  cp "$FONTES_DO_WINE"/*.ttf "$1/drive_c/windows/Fonts/"
}

fecha() {
  WINEPREFIX=$1 timeout "$LIMITE_FIM" "$WINESERVER" -w 2>/dev/null || true
  WINEPREFIX=$1 "$WINESERVER" -k 2>/dev/null || true
  WINEPREFIX=$1 timeout 30 "$WINESERVER" -w 2>/dev/null || true
}

faz() {
  if [[ -f $pronto ]]; then
    poe_fontes "$quente"
    return 0
  fi
  echo "making the warm wine prefix $quente (once)" >&2
  WINEPREFIX=$quente "$WINESERVER" -k 2>/dev/null || true
  rm -rf "$quente"
  mkdir -p "$(dirname "$quente")"
  local inicio=$SECONDS
  if ! WINEPREFIX=$quente timeout "$LIMITE_INICIO" "$WINE64" wineboot --init >/dev/null 2>&1; then
    echo "prefixo.sh: wineboot did not end within $LIMITE_INICIO s; its server is ended" >&2
  fi
  # wineboot returns before the set-up it started has ended: wait for the server to go idle.
  if ! WINEPREFIX=$quente timeout "$LIMITE_INICIO" "$WINESERVER" -w; then
    echo "prefixo.sh: the prefix's server was still busy after $LIMITE_INICIO s" >&2
  fi
  fecha "$quente"
  poe_fontes "$quente"
  # Finished means the 64-bit Windows is there and its registry was written out.
  local falta=()
  for arquivo in system.reg user.reg drive_c/windows/system32/kernel32.dll \
    drive_c/windows/system32/cmd.exe drive_c/windows/Fonts/tahoma.ttf; do
    [[ -s $quente/$arquivo ]] || falta+=("$arquivo")
  done
  grep -q 'Software\\\\Microsoft\\\\Windows NT\\\\CurrentVersion' "$quente/system.reg" 2>/dev/null ||
    falta+=("the Windows version in system.reg")
  if ((${#falta[@]})); then
    echo "prefixo.sh: the new prefix is incomplete (missing: ${falta[*]})" >&2
    exit 1
  fi
  touch "$pronto"
  echo "the warm wine prefix is ready ($((SECONDS - inicio)) s)" >&2
}

case "${1:-}" in
  "")
    faz
    echo "$quente"
    ;;
  copia)
    destino=${2:?prefixo.sh copia DIR}
    faz
    rm -rf "$destino"
    mkdir -p "$(dirname "$destino")"
    cp -a "$quente" "$destino"
    ;;
  fecha)
    fecha "${2:?prefixo.sh fecha DIR}"
    ;;
  *)
    echo "usage: prefixo.sh [copia DIR | fecha DIR]" >&2
    exit 2
    ;;
esac
