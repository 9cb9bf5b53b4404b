#!/usr/bin/env bash
# The folder we ship, build-windows/comunicador/, and the same as a zip beside it: what a user
# copies next to the main application before putting the vendor's tc400.dll beside the program.
#   pasta_enviada.sh QT_WINDOWS VERSION
# It holds comunicador.exe (64-bit), the Qt and MinGW-w64 DLLs it imports (read from the import
# tables), Qt's windows platform and style, and the 32-bit bridge tc400-ponte.exe, which the
# program starts for the vendor's 32-bit library. Nothing only the tests need: no tc400.dll of
# ours (a stand-in left there would speak our simulator's protocol to a real terminal), no
# offscreen platform. The licences of what it redistributes (Qt, the MinGW-w64 runtime) go in its
# licencas/ folder with a notice (tools/windows/licencas.py), and the administrator's guide,
# LEIA-ME.txt (tools/windows/LEIA-ME.txt, in Portuguese, English and Spanish), in the text form
# Notepad shows right (tools/windows/textos_windows.py), and our own licence, LICENSE.txt. Beside
# the zip goes the archive of the exact source of the Qt it carries (Debian's source package, our
# build script and toolchain file), which the licence notice names. The zip never carries a file
# that is the user's: unpacked over an old folder, it must leave registros.txt, the settings, the
# vendor's tc400.dll, cfglan.ini, the missing-text list and the journal as they were. Then checks
# it and lists its files.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
cd "$repo"
source tools/windows/ambiente.sh
qt=${1:?pasta_enviada.sh QT_WINDOWS VERSION}
versao=${2:?pasta_enviada.sh QT_WINDOWS VERSION}

pasta=build-windows/comunicador
zip=build-windows/comunicador-$versao-windows-x64.zip
fontes=build-windows/comunicador-$versao-windows-x64-fontes-do-qt.zip
rm -rf "$pasta" "$zip" "$fontes"
mkdir -p "$pasta/platforms" "$pasta/styles"
cp build-windows/app/comunicador.exe "$pasta/"
cp build-windows-tc400-i686/app/tc400-ponte.exe "$pasta/"
cp "$qt/plugins/platforms/qwindows.dll" "$pasta/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$pasta/styles/"
# The bridge is linked statically and imports system DLLs only, so this finds what the program
# and the plugins need.
bash tools/windows/dlls.sh "$pasta" "$qt/bin" "${DLLS_MINGW[@]}" >/dev/null
# Users get no debugging symbols: the program is built with them, Debian's C++ runtime ships them.
find "$pasta" -type f \( -iname '*.dll' -o -iname 'comunicador.exe' \) \
  -exec $TRIPLA-strip --strip-unneeded {} +
fontes_do_qt=$(bash tools/windows/qt.sh --fontes) ||
  { echo "pasta_enviada.sh: Qt's source tree is gone: its licences are copied from it" >&2; exit 1; }
pacote_do_qt=$(bash tools/windows/qt.sh --pacote-fonte) ||
  { echo "pasta_enviada.sh: Debian's source package of the Qt built is not at hand" >&2; exit 1; }
python3 tools/windows/licencas.py "$pasta" --qt-fontes "$fontes_do_qt" \
  --busca "$qt/bin" "${DLLS_MINGW[@]}" --fontes-do-qt "$(basename "$fontes")"
python3 tools/windows/textos_windows.py converte tools/windows/LEIA-ME.txt "$pasta/LEIA-ME.txt"
python3 tools/windows/textos_windows.py converte LICENSE "$pasta/LICENSE.txt"

# The source we owe for the Qt DLLs: the package Qt was unpacked from, as apt fetched it, and how
# we built it, with the notice that tells how to rebuild it.
raiz_das_fontes=$(basename "$fontes" .zip)
rm -rf "build-windows/$raiz_das_fontes"
mkdir -p "build-windows/$raiz_das_fontes/tools/windows" "build-windows/$raiz_das_fontes/cmake"
cp "$pacote_do_qt"/* "build-windows/$raiz_das_fontes/"
cp tools/windows/qt.sh "build-windows/$raiz_das_fontes/tools/windows/"
cp cmake/mingw-w64-x86_64.cmake "build-windows/$raiz_das_fontes/cmake/"
cp "$pasta/licencas/AVISO.txt" "$pasta/LICENSE.txt" "build-windows/$raiz_das_fontes/"
(cd build-windows && python3 -m zipfile -c "$(basename "$fontes")" "$raiz_das_fontes/")
rm -rf "build-windows/$raiz_das_fontes"

falhas=()
falha() { falhas+=("$*"); }

[[ $($TRIPLA-objdump -f "$pasta/comunicador.exe") == *"file format pei-x86-64"* ]] ||
  falha "comunicador.exe is not a 64-bit Windows program"
[[ $($TRIPLA-objdump -p "$pasta/comunicador.exe") == *"Windows GUI"* ]] ||
  falha "comunicador.exe is not a GUI program"
[[ $(i686-w64-mingw32-objdump -f "$pasta/tc400-ponte.exe") == *"file format pei-i386"* ]] ||
  falha "tc400-ponte.exe is not a 32-bit Windows program"
while read -r dll; do
  case ${dll,,} in
    kernel32.dll | msvcrt.dll | user32.dll | advapi32.dll | ws2_32.dll | shell32.dll) ;;
    *) falha "tc400-ponte.exe imports $dll, which is not a Windows system DLL" ;;
  esac
done < <(i686-w64-mingw32-objdump -p "$pasta/tc400-ponte.exe" | sed -n 's/^\s*DLL Name: //p')
[[ -z $(find "$pasta" -iname 'tc400.dll') ]] || falha "a tc400.dll of ours is in the folder"
# What is the user's, by name: the folder unpacked over theirs would replace it.
dos_usuarios() {
  grep -iE '(^|/)(registros\.txt|config[^/]*\.ini|tc400\.dll|cfglan\.ini|korvalen-trad\.txt|comunicador\.log)$'
}
while read -r nome; do
  falha "the folder holds $nome, a file of the user's that unpacking over their folder would replace"
done < <(cd "$pasta" && find . -type f | sed 's|^\./||' | dos_usuarios)
[[ -z $(find "$pasta" -iname '*offscreen*' -o -iname 'Qt6Test*' -o -iname '*gtest*') ]] ||
  falha "a file only the tests need is in the folder"
python3 tools/windows/recursos_pe.py "$pasta/comunicador.exe" --versao "$versao" --icone \
  --manifesto --dpi-por-monitor >&2 ||
  falha "comunicador.exe lacks its version resource, its icon or its manifest"
python3 tools/windows/recursos_pe.py "$pasta/tc400-ponte.exe" --versao "$versao" --manifesto >&2 ||
  falha "tc400-ponte.exe lacks its version resource or its manifest"
python3 tools/windows/textos_windows.py verifica "$pasta/LEIA-ME.txt" ||
  falha "LEIA-ME.txt would not show right in Notepad"
# The guide tells, in each language, where the pieces the folder lacks go.
for lingua in PORTUGUÊS ENGLISH ESPAÑOL; do
  secao=$(sed -n "/^$lingua\r\?$/,/^[A-ZÇÊÑ]\{7,\}\r\?$/p" "$pasta/LEIA-ME.txt" | sed '1d')
  [[ -n $secao ]] || { falha "LEIA-ME.txt has no $lingua section"; continue; }
  for nome in tc400.dll cfglan.ini registros.txt tc400-ponte.exe licencas LICENSE.txt icacls \
    config012.ini; do
    [[ $secao == *"$nome"* ]] || falha "the $lingua section of LEIA-ME.txt does not name $nome"
  done
done
python3 tools/windows/licencas.py "$pasta" --verifica ||
  falha "the licences of what the folder redistributes are incomplete"

if ((${#falhas[@]})); then
  printf 'pasta_enviada.sh: %s\n' "${falhas[@]}" >&2
  exit 1
fi

# The zip holds the folder itself, so it unpacks as comunicador\.
(cd build-windows && python3 -m zipfile -c "$(basename "$zip")" comunicador/)
while read -r nome; do
  echo "pasta_enviada.sh: the zip holds $nome, a file of the user's" >&2
  exit 1
done < <(python3 -c 'import sys, zipfile; print("\n".join(zipfile.ZipFile(sys.argv[1]).namelist()))' \
  "$zip" | dos_usuarios)
# The source archive holds the whole package its .dsc names, and how we built it.
conteudo_das_fontes=$(python3 -c 'import sys, zipfile
print("\n".join(zipfile.ZipFile(sys.argv[1]).namelist()))' "$fontes")
for parte in "$(basename "$(ls "$pacote_do_qt"/*.dsc)")" \
  $(awk '/^Files:/ { f = 1; next } /^[^ ]/ { f = 0 } f && NF == 3 { print $3 }' "$pacote_do_qt"/*.dsc) \
  tools/windows/qt.sh cmake/mingw-w64-x86_64.cmake AVISO.txt LICENSE.txt; do
  grep -qxF "$raiz_das_fontes/$parte" <<<"$conteudo_das_fontes" ||
    { echo "pasta_enviada.sh: $fontes lacks $parte" >&2; exit 1; }
done
echo "shipped folder $pasta ($(du -sh "$pasta" | cut -f1)), $zip, and beside it Qt's source," \
  "$fontes ($(du -sh "$fontes" | cut -f1)):"
(cd "$pasta" && find . -type f | sed 's|^\./||' | sort | sed 's/^/  /')
