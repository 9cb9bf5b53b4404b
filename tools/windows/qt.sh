#!/usr/bin/env bash
# Builds Qt (qtbase only) for 64-bit Windows with MinGW-w64, once, into a cache outside the work
# tree, so later runs and other clones reuse it. Prints the install prefix on its last line.
#
# The source is Debian's own package of the machine's Qt version, so the Windows Qt and the host
# tools (moc, uic, rcc from qt6-base-dev-tools) are the same release.
#   qt.sh            builds it unless it is cached; prints the prefix
#   qt.sh --cached   only tells (status 0 or 1) whether it is cached
#   qt.sh --fontes   prints the source tree it was built from (status 1 when it is not there):
#                    the licences of the folder we ship are copied from it
#   qt.sh --pacote-fonte
#                    prints the folder of Debian's source package it was unpacked from (the
#                    .dsc, the upstream archive and Debian's changes), fetching it again when a
#                    cache made before it was kept lacks it, without rebuilding anything: we owe
#                    that source to whoever gets the DLLs (status 1 when Qt is not built)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)

cache=${COMUNICADOR_CACHE:-$HOME/.cache/comunicador}
version=$(dpkg-query -W -f='${Version}' qt6-base-dev)      # e.g. 6.4.2+dfsg-10
upstream=${version%%+*}
upstream=${upstream%%-*}
prefix=$cache/qt-$upstream-mingw64
stamp=$prefix/.complete
srcdir=$cache/src/qt6-base-$upstream
# Debian's source package, as apt fetched it: its files are checked against the release's
# signed index, and the tree above is what dpkg-source unpacked from them.
pacote=$cache/src/qt6-base-$version-debian

# apt's source command needs source lines; the machine ships binary ones only. They are made from
# the machine's own binary lines for its release (deb822 stanzas and one-line entries alike), so a
# machine behind a mirror or a proxy fetches the source where it fetches its packages.
linhas_de_fonte() {
  apt-get source --print-uris "qt6-base=$version" >/dev/null 2>&1 && return 0
  local codename src_stanzas src_lines stanzas lines f
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:?}")
  src_stanzas=/etc/apt/sources.list.d/comunicador-deb-src.sources
  src_lines=/etc/apt/sources.list.d/comunicador-deb-src.list
  rm -f "$src_stanzas" "$src_lines"
  stanzas=$(mktemp)
  lines=$(mktemp)
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -f $f ]] || continue
    # A stanza a paragraph: those of binary packages whose suites name this release, as source.
    awk -v RS= -v ORS='\n\n' -v rel="$codename" \
      '/(^|\n)Types:[^\n]*deb/ && $0 ~ "(^|\n)Suites:[^\n]*" rel \
        { gsub(/\n#[^\n]*/, ""); sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" >>"$stanzas"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f $f ]] || continue
    awk -v rel="$codename" '$1 == "deb" && $0 ~ "[[:space:]]" rel { sub(/^deb/, "deb-src"); print }' \
      "$f" >>"$lines"
  done
  [[ -s $stanzas || -s $lines ]] ||
    { echo "no apt source of $codename on this machine to fetch Qt's source from" >&2; exit 1; }
  [[ -s $stanzas ]] && install -m 644 "$stanzas" "$src_stanzas"
  [[ -s $lines ]] && install -m 644 "$lines" "$src_lines"
  rm -f "$stanzas" "$lines"
  apt-get update -qq
}

# Whether $pacote holds every file its .dsc names.
pacote_completo() {
  local dsc
  dsc=$(find "$pacote" -maxdepth 1 -name "qt6-base_*.dsc" 2>/dev/null | head -1)
  [[ -n $dsc ]] || return 1
  while read -r arquivo; do
    [[ -f $pacote/$arquivo ]] || return 1
  done < <(awk '/^Files:/ { f = 1; next } /^[^ ]/ { f = 0 } f && NF == 3 { print $3 }' "$dsc")
}

if [[ ${1:-} == --fontes ]]; then
  [[ -f $srcdir/CMakeLists.txt && -f $stamp ]] || exit 1
  echo "$srcdir"
  exit 0
fi
if [[ ${1:-} == --pacote-fonte ]]; then
  [[ -f $srcdir/CMakeLists.txt && -f $stamp ]] || exit 1
  # The tree was built; the package fetched must be the one it came from.
  [[ $(sed -n '1s/^qt6-base (\([^)]*\)).*/\1/p' "$srcdir/debian/changelog") == "$version" ]] ||
    { echo "Qt's source tree is not of qt6-base $version, the machine's: rebuild it" >&2; exit 1; }
  if ! pacote_completo; then
    linhas_de_fonte
    rm -rf "$pacote"
    mkdir -p "$pacote"
    (cd "$pacote" && apt-get source -qq --download-only "qt6-base=$version" >/dev/null)
    pacote_completo || { echo "apt fetched no whole source package of qt6-base $version" >&2; exit 1; }
  fi
  echo "$pacote"
  exit 0
fi
if [[ -f $stamp ]]; then
  [[ ${1:-} == --cached ]] || echo "$prefix"
  exit 0
fi
[[ ${1:-} == --cached ]] && exit 1

mkdir -p "$cache/src"
log=$cache/qt-$upstream-build.log
echo "Qt $upstream for Windows is not in $cache yet: building it (about an hour on two cores; log: $log)" >&2

if [[ ! -f $srcdir/CMakeLists.txt ]]; then
  linhas_de_fonte
  rm -rf "$cache/src/download"
  mkdir -p "$cache/src/download"
  (cd "$cache/src/download" && apt-get source -qq "qt6-base=$version" >/dev/null)
  rm -rf "$srcdir" "$pacote"
  mv "$(find "$cache/src/download" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base*' | head -1)" "$srcdir"
  # The files it was unpacked from stay: they are the source we hand on with the DLLs.
  mkdir -p "$pacote"
  find "$cache/src/download" -mindepth 1 -maxdepth 1 -type f -exec mv {} "$pacote/" \;
  rm -rf "$cache/src/download"
fi

builddir=$cache/build-qt-$upstream-mingw64
mkdir -p "$builddir"
{
  # Only what the program and its tests use: Core, Gui, Widgets, Test, with the windows and offscreen
  # platforms. Tablet events are off because Debian's tarball lacks the header the windows plugin
  # wants for them; OpenGL stays dynamic because 6.4's windows plugin does not compile without it.
  cmake -G Ninja -S "$srcdir" -B "$builddir" \
    -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DBUILD_WITH_PCH=OFF \
    -DINPUT_opengl=dynamic \
    -DFEATURE_tabletevent=OFF \
    -DFEATURE_icu=OFF \
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_xml=OFF -DFEATURE_dbus=OFF \
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_sql_sqlite=OFF
  cmake --build "$builddir" --parallel "$(nproc)"
  cmake --install "$builddir"
} >"$log" 2>&1 || { echo "the Qt build failed; the end of $log:" >&2; tail -30 "$log" >&2; exit 1; }

touch "$stamp"
echo "$prefix"
