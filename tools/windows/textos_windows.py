#!/usr/bin/env python3
"""Plain-text files for the folder we ship, as Notepad shows them right on every Windows: UTF-8
with a byte order mark (without one, the Notepad of Windows before 10 1903 reads the ANSI code
page, and accents come out wrong), CR LF line ends.

    textos_windows.py converte SOURCE DESTINATION   a text file (UTF-8, any line ends) for Windows
    textos_windows.py verifica FILE...              exits 1 unless each one is such a file

Imported by the scripts of the shipped folder for the same two steps."""

import re
import sys

BOM = b"\xef\xbb\xbf"


def para_windows(texto):
    """The bytes of a text for Windows: the mark, the text with every line end made CR LF, and a
    last line end."""
    # Only CR and LF end lines: licence texts keep their form feeds.
    linhas = re.split(r"\r\n|\r|\n", texto.lstrip("\ufeff"))
    if linhas and linhas[-1] == "":
        linhas.pop()
    return BOM + "".join(linha + "\r\n" for linha in linhas).encode("utf-8")


def grava(caminho, texto):
    with open(caminho, "wb") as arquivo:
        arquivo.write(para_windows(texto))


def converte(origem, destino):
    with open(origem, encoding="utf-8") as arquivo:
        grava(destino, arquivo.read())


def erros_de_texto(caminho):
    """What keeps a file from showing right in Notepad, one text each ([] when nothing)."""
    with open(caminho, "rb") as arquivo:
        dados = arquivo.read()
    erros = []
    if not dados.startswith(BOM):
        erros.append(f"{caminho}: no UTF-8 byte order mark")
    try:
        dados.decode("utf-8")
    except UnicodeDecodeError as erro:
        erros.append(f"{caminho}: not UTF-8 ({erro})")
    sem_crlf = dados.replace(b"\r\n", b"")
    if b"\n" in sem_crlf or b"\r" in sem_crlf:
        erros.append(f"{caminho}: a line ends otherwise than with CR LF")
    if not dados.endswith(b"\r\n"):
        erros.append(f"{caminho}: the last line does not end with CR LF")
    if len(dados.strip(BOM + b"\r\n \t")) == 0:
        erros.append(f"{caminho}: empty")
    return erros


def main(argumentos):
    if len(argumentos) == 3 and argumentos[0] == "converte":
        converte(argumentos[1], argumentos[2])
        return 0
    if len(argumentos) >= 2 and argumentos[0] == "verifica":
        erros = [e for caminho in argumentos[1:] for e in erros_de_texto(caminho)]
        for erro in erros:
            print(erro, file=sys.stderr)
        return 1 if erros else 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
