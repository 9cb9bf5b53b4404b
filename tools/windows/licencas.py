#!/usr/bin/env python3
"""The licences of what the folder we ship redistributes, in its licencas/ folder: Qt (its DLLs
and plugins, LGPL v3) and the MinGW-w64 runtime (libstdc++ and libgcc under the GPL with the GCC
Runtime Library Exception, winpthreads, the start-up code), with a short notice, AVISO.txt, that
says which of them, in which version, under which licence, and where Qt's exact source comes
from. The texts are copied from the sources and packages the build used (Qt's source tree, the
Debian packages' copyright files), never written here.

    licencas.py FOLDER --qt-fontes QT_SOURCE_DIR             writes FOLDER/licencas/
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


def escreve(pasta, qt_fontes, busca):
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
    for relativo, arquivos in sorted(origens.items()):
        for arquivo in arquivos:
            pacote, versao, fonte = pacote_de(arquivo)
            copia = f"{fonte}-copyright-debian.txt"
            if copia not in {c for _, _, c in pacotes.values()}:
                textos_windows.converte(f"/usr/share/doc/{pacote}/copyright",
                                        os.path.join(destino, copia))
            pacotes.setdefault((relativo, pacote), (versao, fonte, copia))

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
        debian_dsc=f"https://snapshot.debian.org/package/qt6-base/{versao_qt}/")
    textos_windows.grava(os.path.join(destino, AVISO), aviso)


AVISO_MODELO = """\
Comunicador: avisos de terceiros / third-party notices
======================================================

PORTUGUÊS

Esta pasta redistribui, sem modificações, programas de terceiros sob as licenças abaixo. Os
textos completos das licenças estão nesta pasta (licencas).

Qt {qt} (as DLLs e plugins listados abaixo): GNU Lesser General Public License versão 3
(Qt-LGPL-3.0.txt, que completa a GNU GPL versão 3, GPL-3.0.txt). O Qt é ligado
dinamicamente: você pode substituir essas DLLs por outra compilação compatível do Qt {qt}. A
origem exata é o pacote-fonte qt6-base {versao_qt} do Debian (com os patches do Debian),
compilado para o Windows de 64 bits com MinGW-w64 pelo script tools/windows/qt.sh do código do
Comunicador; o pacote-fonte está em {debian_dsc}. O código de terceiros incluído no Qt
(FreeType, HarfBuzz, libpng, libjpeg, PCRE2, zlib e outros) e suas licenças estão em
Qt-copyright-debian.txt.

Runtime do MinGW-w64 (a biblioteca C++ libstdc++, libgcc, winpthreads e o código de início dos
programas): libstdc++ e libgcc sob a GNU GPL versão 3 com a GCC Runtime Library Exception
(GPL-3.0.txt; o texto da exceção está no arquivo gcc-mingw-w64-copyright-debian.txt);
winpthreads e o código de início sob as licenças do arquivo mingw-w64-copyright-debian.txt.
Os programas comunicador.exe e tc400-ponte.exe incluem partes desse runtime ligadas
estaticamente.

ENGLISH

This folder redistributes, unmodified, third-party software under the licences below. The full
licence texts are in this folder (licencas).

Qt {qt} (the DLLs and plugins listed below): GNU Lesser General Public License version 3
(Qt-LGPL-3.0.txt, which supplements the GNU GPL version 3, GPL-3.0.txt). Qt is linked
dynamically: you may replace these DLLs with another compatible build of Qt {qt}. Its exact
source is Debian's qt6-base {versao_qt} source package (with Debian's patches), built for 64-bit
Windows with MinGW-w64 by tools/windows/qt.sh of Comunicador's source; the source package is at
{debian_dsc}. The third-party code Qt bundles (FreeType, HarfBuzz, libpng, libjpeg, PCRE2, zlib
and others) and its licences are in Qt-copyright-debian.txt.

The MinGW-w64 runtime (the C++ library libstdc++, libgcc, winpthreads and the programs' start-up
code): libstdc++ and libgcc under the GNU GPL version 3 with the GCC Runtime Library Exception
(GPL-3.0.txt; the exception's text is in gcc-mingw-w64-copyright-debian.txt); winpthreads and
the start-up code under the licences of mingw-w64-copyright-debian.txt. comunicador.exe and
tc400-ponte.exe hold parts of that runtime, linked statically.

Qt {qt} (LGPL 3):
{qt_arquivos}

MinGW-w64 (file: Debian package, version, source package -> copyright file):
{runtime}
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
    for citado in sorted(set(re.findall(r"[\w.+-]+\.txt", texto))):
        if not os.path.isfile(os.path.join(destino, citado)):
            erros.append(f"{AVISO} names {citado}, which is not in {PASTA_DE_LICENCAS}")
    return erros


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("pasta")
    parser.add_argument("--qt-fontes", help="Qt's source tree (tools/windows/qt.sh --fontes)")
    parser.add_argument("--busca", nargs="*", default=[],
                        help="the folders the runtime DLLs were copied from")
    parser.add_argument("--verifica", action="store_true")
    opcoes = parser.parse_args()
    if opcoes.verifica:
        erros = verifica(opcoes.pasta)
        for erro in erros:
            print(f"licencas.py: {erro}", file=sys.stderr)
        return 1 if erros else 0
    if not opcoes.qt_fontes:
        parser.error("--qt-fontes is needed to write the licences")
    escreve(opcoes.pasta, opcoes.qt_fontes, opcoes.busca)
    return 0


if __name__ == "__main__":
    sys.exit(main())
