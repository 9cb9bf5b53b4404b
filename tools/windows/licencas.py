#!/usr/bin/env python3
"""The licences of what the folder we ship redistributes, in its licencas/ folder: Qt (its DLLs
and plugins, LGPL v3) and the MinGW-w64 runtime (libstdc++ and libgcc under the GPL with the GCC
Runtime Library Exception, winpthreads, the start-up code), with a short notice, AVISO.txt, that
says, in Portuguese, Spanish and English, which of them, in which version, under which licence,
which archive handed on beside the zip holds Qt's exact source, and how to rebuild Qt and replace
its DLLs. The texts are copied from the sources and packages the build used (Qt's source tree, the
Debian packages' copyright files and the common licences those refer to), never written here.

    licencas.py FOLDER --qt-fontes QT_SOURCE_DIR --fontes-do-qt ARCHIVE_NAME
                                                             writes FOLDER/licencas/
    licencas.py FOLDER --verifica                            exits 1 unless every DLL and
                                                             program of FOLDER is in the notice
                                                             and every text is there and shows
                                                             right in Notepad
"""

import argparse
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import textos_windows  # noqa: E402

PASTA_DE_LICENCAS = "licencas"
AVISO = "AVISO.txt"
COMUNS = "/usr/share/common-licenses/"
# Qt is offered under the LGPL v3 (or the GPL); we redistribute it under the LGPL v3, which is the
# GPL v3 with additional permissions, so both texts go along. The GPL v3 text is also the one the
# MinGW-w64 runtime's copyright files refer to (Debian keeps it apart, in common-licenses).
TEXTOS_DO_QT = {"Qt-LGPL-3.0.txt": "LICENSES/LGPL-3.0-only.txt",
                "GPL-3.0.txt": "LICENSES/GPL-3.0-only.txt",
                # Debian's file-by-file account of qtbase, the third-party code Qt bundles (FreeType,
                # HarfBuzz, libpng, libjpeg, PCRE2, zlib, ...) with the texts of their licences.
                "Qt-copyright-debian.txt": "debian/copyright"}


def executa(*comando):
    return subprocess.run(comando, check=True, capture_output=True, text=True).stdout.strip()


def pacote_de(arquivo):
    """The Debian package that installed a file, its version and its source package."""
    real = os.path.realpath(arquivo)
    saida = subprocess.run(["dpkg", "-S", real], capture_output=True, text=True)
    if saida.returncode != 0:
        # Some files are registered under the path the package gave, not the resolved one.
        saida = subprocess.run(["dpkg", "-S", os.path.normpath(arquivo)], capture_output=True,
                               text=True)
    if saida.returncode != 0:
        raise SystemExit(f"licencas.py: {arquivo} comes from no Debian package: its licence "
                         "cannot be told")
    pacote = saida.stdout.split(":", 1)[0].split(",")[0].strip()
    versao, fonte = executa("dpkg-query", "-W", "-f=${Version}\t${source:Package}",
                            pacote).split("\t")
    return pacote, versao, fonte


def runtime_estatico(compilador):
    """What a MinGW-w64 compiler links into every program it builds statically (the start-up
    code) or into our statically linked bridge (C++ library, libgcc, threads)."""
    return [executa(compilador, f"-print-file-name={nome}")
            for nome in ("crt2.o", "libstdc++.a", "libgcc.a", "libwinpthread.a")]


def acha(nome, busca):
    for pasta in busca:
        for arquivo in os.listdir(pasta):
            if arquivo.lower() == nome.lower():
                return os.path.join(pasta, arquivo)
    raise SystemExit(f"licencas.py: {nome} is in none of {busca}: whose is it?")


def eh_do_qt(relativo):
    nome = os.path.basename(relativo)
    return nome.startswith("Qt6") or relativo.replace("\\", "/").split("/")[0] in (
        "platforms", "styles")


def textos_comuns(copyrights):
    """The licence texts Debian keeps apart, in /usr/share/common-licenses/, which the copyright
    files `copyrights` refer to by path: {name: path}. Windows has no such folder, so they go
    along."""
    nomes = set()
    for copyright in copyrights:
        with open(copyright, encoding="utf-8", errors="replace") as arquivo:
            nomes.update(re.findall(COMUNS + r"([A-Za-z0-9+-]+(?:\.[0-9]+)?)", arquivo.read()))
    achados = {}
    for nome in sorted(nomes):
        caminho = os.path.join(COMUNS, nome)
        if not os.path.isfile(caminho):
            raise SystemExit(f"licencas.py: a copyright file refers to {caminho}, which this "
                             "machine lacks: the text cannot go along")
        achados[nome] = caminho
    return achados


def escreve(pasta, qt_fontes, busca, arquivo_de_fontes):
    destino = os.path.join(pasta, PASTA_DE_LICENCAS)
    os.makedirs(destino, exist_ok=True)
    for nome, origem in TEXTOS_DO_QT.items():
        textos_windows.converte(os.path.join(qt_fontes, origem), os.path.join(destino, nome))
    with open(os.path.join(qt_fontes, "debian/changelog"), encoding="utf-8") as changelog:
        versao_qt = re.match(r"qt6-base \(([^)]+)\)", changelog.readline()).group(1)
    qt_upstream = re.match(r"[\d.]+", versao_qt).group(0)

    # Each shipped file that holds the MinGW-w64 runtime, and the runtime files it came from.
    origens = {}
    for raiz, _, arquivos in os.walk(pasta):
        for arquivo in arquivos:
            relativo = os.path.relpath(os.path.join(raiz, arquivo), pasta)
            if relativo.startswith(PASTA_DE_LICENCAS) or eh_do_qt(relativo):
                continue
            if arquivo.lower().endswith(".dll"):
                origens[relativo] = [acha(arquivo, busca)]
    origens["comunicador.exe"] = runtime_estatico("x86_64-w64-mingw32-g++-posix")[:1]
    origens["tc400-ponte.exe"] = runtime_estatico("i686-w64-mingw32-g++-posix")

    # One copyright file per Debian source package (the 32- and 64-bit packages share it).
    pacotes = {}
    copyrights = [os.path.join(qt_fontes, TEXTOS_DO_QT["Qt-copyright-debian.txt"])]
    for relativo, arquivos in sorted(origens.items()):
        for arquivo in arquivos:
            pacote, versao, fonte = pacote_de(arquivo)
            copia = f"{fonte}-copyright-debian.txt"
            if copia not in {c for _, _, c in pacotes.values()}:
                textos_windows.converte(f"/usr/share/doc/{pacote}/copyright",
                                        os.path.join(destino, copia))
                copyrights.append(f"/usr/share/doc/{pacote}/copyright")
            pacotes.setdefault((relativo, pacote), (versao, fonte, copia))
    comuns = textos_comuns(copyrights)
    for nome, caminho in comuns.items():
        textos_windows.converte(caminho, os.path.join(destino, f"{nome}.txt"))

    qt_arquivos = sorted(os.path.relpath(os.path.join(r, a), pasta).replace(os.sep, "\\")
                         for r, _, arqs in os.walk(pasta) for a in arqs
                         if eh_do_qt(os.path.relpath(os.path.join(r, a), pasta)))
    linhas_runtime = []
    for (relativo, pacote), (versao, fonte, copia) in sorted(pacotes.items()):
        linhas_runtime.append(f"  {relativo}: {pacote} {versao} ({fonte}) -> {copia}")

    aviso = AVISO_MODELO.format(
        qt=qt_upstream, versao_qt=versao_qt,
        qt_arquivos="\n".join(f"  {a}" for a in qt_arquivos),
        runtime="\n".join(linhas_runtime),
        comuns="\n".join(f"  {COMUNS}{nome} -> {nome}.txt" for nome in comuns),
        fontes=arquivo_de_fontes)
    textos_windows.grava(os.path.join(destino, AVISO), aviso)


AVISO_MODELO = """\
Comunicador: avisos de terceiros / avisos de terceros / third-party notices
===========================================================================

O Comunicador é distribuído sob a licença MIT (LICENSE.txt, na pasta do programa). Ele
redistribui programas de terceiros sob as licenças abaixo, cujos textos completos estão nesta
pasta (licencas).

PORTUGUÊS

Qt {qt} (as DLLs e plugins listados no fim): GNU Lesser General Public License versão 3
(Qt-LGPL-3.0.txt, que completa a GNU GPL versão 3, GPL-3.0.txt). É o pacote-fonte qt6-base
{versao_qt} do Debian (o Qt {qt} original com os patches do Debian), compilado para o Windows de
64 bits com MinGW-w64, sem nenhuma modificação nossa. O código de terceiros incluído no Qt
(FreeType, HarfBuzz, libpng, libjpeg, PCRE2, zlib e outros) e suas licenças estão em
Qt-copyright-debian.txt.

O código-fonte exato desse Qt está no arquivo {fontes}, entregue ao lado do zip do programa:
o pacote-fonte do Debian (qt6-base_{versao_qt}.dsc, o arquivo original do Qt e o arquivo com os
patches do Debian) e o nosso script de compilação (tools/windows/qt.sh) com o arquivo de
ferramentas do CMake (cmake/mingw-w64-x86_64.cmake). Se você não o recebeu, peça-o a quem lhe
entregou o programa. O Qt é ligado dinamicamente: você pode trocar as DLLs dele por outra
compilação. Para recompilá-lo, num Debian 12 com os pacotes qt6-base-dev da mesma versão,
mingw-w64, cmake e ninja-build: extraia o pacote-fonte com
    dpkg-source -x qt6-base_{versao_qt}.dsc ~/.cache/comunicador/src/qt6-base-{qt}
(o que aplica os patches do Debian), mude o que quiser e rode bash tools/windows/qt.sh no
arquivo extraído; as DLLs ficam em ~/.cache/comunicador/qt-{qt}-mingw64, em bin (Qt6Core.dll,
Qt6Gui.dll, Qt6Widgets.dll) e em plugins (platforms\\qwindows.dll,
styles\\qwindowsvistastyle.dll). Copie-as por cima das do mesmo nome na pasta do programa.

Runtime do MinGW-w64 (a biblioteca C++ libstdc++, libgcc, winpthreads e o código de início dos
programas): libstdc++ e libgcc sob a GNU GPL versão 3 com a GCC Runtime Library Exception
(GPL-3.0.txt; o texto da exceção está no arquivo gcc-mingw-w64-copyright-debian.txt);
winpthreads e o código de início sob as licenças do arquivo mingw-w64-copyright-debian.txt.
Os programas comunicador.exe e tc400-ponte.exe incluem partes desse runtime ligadas
estaticamente.

Os arquivos *-copyright-debian.txt citam licenças pelo caminho /usr/share/common-licenses/ do
Debian, que o Windows não tem: esses textos estão nesta pasta, com os nomes da lista abaixo.

ESPAÑOL

Qt {qt} (las DLL y plugins listados al final): GNU Lesser General Public License versión 3
(Qt-LGPL-3.0.txt, que completa la GNU GPL versión 3, GPL-3.0.txt). Es el paquete fuente
qt6-base {versao_qt} de Debian (el Qt {qt} original con los parches de Debian), compilado para
Windows de 64 bits con MinGW-w64, sin ninguna modificación nuestra. El código de terceros
incluido en Qt (FreeType, HarfBuzz, libpng, libjpeg, PCRE2, zlib y otros) y sus licencias
están en Qt-copyright-debian.txt.

El código fuente exacto de ese Qt está en el archivo {fontes}, entregado al lado del zip del
programa: el paquete fuente de Debian (qt6-base_{versao_qt}.dsc, el archivo original de Qt y el
archivo con los parches de Debian) y nuestro script de compilación (tools/windows/qt.sh) con el
archivo de herramientas de CMake (cmake/mingw-w64-x86_64.cmake). Si no lo recibió, pídalo a
quien le entregó el programa. Qt está enlazado dinámicamente: puede reemplazar sus DLL por otra
compilación. Para recompilarlo, en un Debian 12 con los paquetes qt6-base-dev de la misma
versión, mingw-w64, cmake y ninja-build: extraiga el paquete fuente con
    dpkg-source -x qt6-base_{versao_qt}.dsc ~/.cache/comunicador/src/qt6-base-{qt}
(lo que aplica los parches de Debian), cambie lo que quiera y ejecute bash tools/windows/qt.sh
en el archivo extraído; las DLL quedan en ~/.cache/comunicador/qt-{qt}-mingw64, en bin
(Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll) y en plugins (platforms\\qwindows.dll,
styles\\qwindowsvistastyle.dll). Cópielas sobre las del mismo nombre en la carpeta del programa.

Runtime de MinGW-w64 (la biblioteca C++ libstdc++, libgcc, winpthreads y el código de inicio de
los programas): libstdc++ y libgcc bajo la GNU GPL versión 3 con la GCC Runtime Library
Exception (GPL-3.0.txt; el texto de la excepción está en gcc-mingw-w64-copyright-debian.txt);
winpthreads y el código de inicio bajo las licencias de mingw-w64-copyright-debian.txt.
comunicador.exe y tc400-ponte.exe incluyen partes de ese runtime enlazadas estáticamente.

Los archivos *-copyright-debian.txt citan licencias por la ruta /usr/share/common-licenses/ de
Debian, que Windows no tiene: esos textos están en esta carpeta, con los nombres de la lista de
abajo.

ENGLISH

Qt {qt} (the DLLs and plugins listed at the end): GNU Lesser General Public License version 3
(Qt-LGPL-3.0.txt, which supplements the GNU GPL version 3, GPL-3.0.txt). It is Debian's
qt6-base {versao_qt} source package (the original Qt {qt} with Debian's patches), built for
64-bit Windows with MinGW-w64, with no change of ours. The third-party code Qt bundles
(FreeType, HarfBuzz, libpng, libjpeg, PCRE2, zlib and others) and its licences are in
Qt-copyright-debian.txt.

The exact source code of that Qt is in the archive {fontes}, handed on beside the program's
zip: Debian's source package (qt6-base_{versao_qt}.dsc, Qt's original archive and the archive of
Debian's patches) and our build script (tools/windows/qt.sh) with its CMake toolchain file
(cmake/mingw-w64-x86_64.cmake). If you did not get it, ask whoever gave you the program for it.
Qt is linked dynamically: you may replace its DLLs with another build. To rebuild it, on Debian
12 with the packages qt6-base-dev of the same version, mingw-w64, cmake and ninja-build: unpack
the source package with
    dpkg-source -x qt6-base_{versao_qt}.dsc ~/.cache/comunicador/src/qt6-base-{qt}
(which applies Debian's patches), change what you will and run bash tools/windows/qt.sh in the
unpacked archive; the DLLs land in ~/.cache/comunicador/qt-{qt}-mingw64, in bin (Qt6Core.dll,
Qt6Gui.dll, Qt6Widgets.dll) and in plugins (platforms\\qwindows.dll,
styles\\qwindowsvistastyle.dll). Copy them over those of the same name in the program folder.

The MinGW-w64 runtime (the C++ library libstdc++, libgcc, winpthreads and the programs' start-up
code): libstdc++ and libgcc under the GNU GPL version 3 with the GCC Runtime Library Exception
(GPL-3.0.txt; the exception's text is in gcc-mingw-w64-copyright-debian.txt); winpthreads and
the start-up code under the licences of mingw-w64-copyright-debian.txt. comunicador.exe and
tc400-ponte.exe hold parts of that runtime, linked statically.

The *-copyright-debian.txt files refer to licences by Debian's path /usr/share/common-licenses/,
which Windows has not: those texts are in this folder, under the names listed below.

Qt {qt} (LGPL 3):
{qt_arquivos}

MinGW-w64 (file: Debian package, version, source package -> copyright file):
{runtime}

/usr/share/common-licenses/ (Debian) -> licencas:
{comuns}
"""


def verifica(pasta):
    destino = os.path.join(pasta, PASTA_DE_LICENCAS)
    aviso = os.path.join(destino, AVISO)
    if not os.path.isfile(aviso):
        return [f"no {PASTA_DE_LICENCAS}\\{AVISO} in {pasta}"]
    erros = []
    for arquivo in sorted(os.listdir(destino)):
        erros += textos_windows.erros_de_texto(os.path.join(destino, arquivo))
    with open(aviso, encoding="utf-8-sig") as arquivo:
        texto = arquivo.read()
    for raiz, _, arquivos in os.walk(pasta):
        for nome in arquivos:
            relativo = os.path.relpath(os.path.join(raiz, nome), pasta).replace(os.sep, "\\")
            if nome.lower().endswith((".dll", ".exe")) and f"  {relativo}" not in texto:
                erros.append(f"{relativo} is not in {AVISO}: whose is it, under which licence?")
    # A text named is in licencas, or beside the program (our own LICENSE.txt); a name right after
    # "*" or "-" is the end of a pattern ("*-copyright-debian.txt"), not a file.
    for citado in sorted(set(re.findall(r"(?<![\w*.+-])[\w.+-]+\.txt", texto))):
        if not any(os.path.isfile(os.path.join(onde, citado)) for onde in (destino, pasta)):
            erros.append(f"{AVISO} names {citado}, which is neither in {PASTA_DE_LICENCAS} nor "
                         "beside the program")
    if not re.search(r"\S+\.zip\b", texto):
        erros.append(f"{AVISO} names no archive of Qt's source")
    if re.search(r"https?://", texto):
        erros.append(f"{AVISO} sends the reader to a web address: the source goes beside the zip")
    return erros


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("pasta")
    parser.add_argument("--qt-fontes", help="Qt's source tree (tools/windows/qt.sh --fontes)")
    parser.add_argument("--busca", nargs="*", default=[],
                        help="the folders the runtime DLLs were copied from")
    parser.add_argument("--fontes-do-qt",
                        help="the name of the archive of Qt's source handed on beside the zip")
    parser.add_argument("--verifica", action="store_true")
    opcoes = parser.parse_args()
    if opcoes.verifica:
        erros = verifica(opcoes.pasta)
        for erro in erros:
            print(f"licencas.py: {erro}", file=sys.stderr)
        return 1 if erros else 0
    if not opcoes.qt_fontes or not opcoes.fontes_do_qt:
        parser.error("--qt-fontes and --fontes-do-qt are needed to write the licences")
    escreve(opcoes.pasta, opcoes.qt_fontes, opcoes.busca, opcoes.fontes_do_qt)
    return 0


if __name__ == "__main__":
    sys.exit(main())
