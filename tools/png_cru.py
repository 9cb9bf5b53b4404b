#!/usr/bin/env python3
"""Rewrites 8-bit RGBA PNG files in place with the same pixels, stored raw: every row unfiltered
and the image data in zlib blocks without compression. The program reads its pictures at every
start, before its first frame; undoing filters and inflating cost it more than the larger files.
Other chunks are kept as they are. The pixels are read back and compared before a file is
replaced.

    tools/png_cru.py src/resources/terminal-32.png src/resources/terminal-64.png ...
"""

import struct
import sys
import zlib

BYTES_POR_PIXEL = 4


def pedacos(dados):
    i = 8
    while i < len(dados):
        tamanho, tipo = struct.unpack(">I4s", dados[i:i + 8])
        yield tipo, dados[i + 8:i + 8 + tamanho]
        i += 12 + tamanho


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def pixels(dados):
    """The rows of the picture, unfiltered, and its header."""
    lista = list(pedacos(dados))
    cabecalho = next(c for t, c in lista if t == b"IHDR")
    largura, altura, bits, cor, _, _, entrelacado = struct.unpack(">IIBBBBB", cabecalho)
    if (bits, cor, entrelacado) != (8, 6, 0):
        raise SystemExit("png_cru: only 8-bit RGBA pictures without interlacing")
    cru = zlib.decompress(b"".join(c for t, c in lista if t == b"IDAT"))
    passo = largura * BYTES_POR_PIXEL
    linhas, anterior, pos = [], bytearray(passo), 0
    for _ in range(altura):
        filtro, linha = cru[pos], bytearray(cru[pos + 1:pos + 1 + passo])
        pos += 1 + passo
        for x in range(passo):
            a = linha[x - BYTES_POR_PIXEL] if x >= BYTES_POR_PIXEL else 0
            b = anterior[x]
            c = anterior[x - BYTES_POR_PIXEL] if x >= BYTES_POR_PIXEL else 0
            soma = {0: 0, 1: a, 2: b, 3: (a + b) >> 1, 4: paeth(a, b, c)}[filtro]
            linha[x] = (linha[x] + soma) & 0xFF
        linhas.append(bytes(linha))
        anterior = linha
    return linhas, lista


def pedaco(tipo, conteudo):
    return (struct.pack(">I", len(conteudo)) + tipo + conteudo +
            struct.pack(">I", zlib.crc32(tipo + conteudo) & 0xFFFFFFFF))


def reescreve(caminho):
    with open(caminho, "rb") as f:
        dados = f.read()
    linhas, lista = pixels(dados)
    novo = b"\x89PNG\r\n\x1a\n"
    for tipo, conteudo in lista:
        if tipo == b"IDAT":
            continue
        if tipo == b"IEND":
            novo += pedaco(b"IDAT", zlib.compress(b"".join(b"\0" + l for l in linhas), 0))
        novo += pedaco(tipo, conteudo)
    if pixels(novo)[0] != linhas:
        raise SystemExit(f"png_cru: {caminho}: the pixels read back differ")
    with open(caminho, "wb") as f:
        f.write(novo)


if __name__ == "__main__":
    for arquivo in sys.argv[1:]:
        reescreve(arquivo)
