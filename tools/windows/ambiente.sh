# Sourced by the Windows scripts: where things are, and how a Windows program runs here.
#   QT_WINDOWS   the Qt built for Windows (tools/windows/qt.sh)
#   WINE64       Debian's 64-bit wine loader (not on PATH)
#   DLLS_MINGW   the folders of the MinGW-w64 runtime DLLs (C++ library, threads)
CACHE_WINDOWS=${COMUNICADOR_CACHE:-$HOME/.cache/comunicador}
WINE64=/usr/lib/wine/wine64
TRIPLA=x86_64-w64-mingw32
DLLS_MINGW=("$(dirname "$($TRIPLA-g++-posix -print-libgcc-file-name)")" /usr/$TRIPLA/lib)

# A caller may point WINEPREFIX at a prefix of its own (a copy of the warm one).
export WINEPREFIX=${WINEPREFIX:-$CACHE_WINDOWS/wine}
export WINEDEBUG=${WINEDEBUG:--all}
# No prompts to install Mono or Gecko into the prefix: nothing here needs them.
export WINEDLLOVERRIDES="mscoree,mshtml="
# qemu-i386 (i386.sh), which runs wine32 and so every 32-bit Windows program here, holds the whole
# 32-bit address space for its program from the start. Left to find room as it goes, it can lay
# its own mappings where wine32 must put the system's shared page (0x7ffe0000), and then no 32-bit
# program starts ("failed to map the shared user data"): the bridge of the users' layout neither.
export QEMU_RESERVED_VA=${QEMU_RESERVED_VA:-0xffff0000}

# A Linux path as wine's Z: drive sees it.
caminho_wine() { printf 'Z:%s' "$(realpath -m "$1" | tr / '\\')"; }
