#!/usr/bin/env python3
"""Checks the 32-bit Windows build of tc400/ without running it (32-bit Windows programs cannot run
on these machines): tc400.dll and tc400-ponte.exe are 32-bit x86 PE files that need no MinGW
runtime DLL, the DLL exports exactly the nine CKT_ functions under their plain names, and the
decorated names of its import library carry the stack size that the argument lists of
tc400/library/ckt.h take under the standard 32-bit calling convention.

    tools/windows/verifica_32bits.py BUILD_DIR

BUILD_DIR is a build with cmake/mingw-w64-i686.cmake and -DCOMUNICADOR_PROGRAMA=OFF. Prints what
it checked; exit status 1 when anything is wrong.
"""

import os
import re
import struct
import subprocess
import sys

RAIZ = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OBJDUMP = "i686-w64-mingw32-objdump"
NM = "i686-w64-mingw32-nm"
# What a 32-bit Windows program may import: the system's own DLLs.
DLLS_DO_SISTEMA = {"kernel32.dll", "msvcrt.dll", "ws2_32.dll", "user32.dll", "advapi32.dll"}


def argumentos_de_ckt():
    """{name: stack bytes} from the declarations in tc400/library/ckt.h: every argument there (int32,
    int16, uint8, pointers, uintptr_t) takes one 4-byte slot on a 32-bit x86 stack; 64-bit
    integers would take two."""
    with open(os.path.join(RAIZ, "tc400", "library", "ckt.h"), encoding="utf-8") as f:
        texto = f.read()
    funcoes = {}
    for nome, lista in re.findall(r"CKT_CHAMADA\s+(CKT_\w+)\s*\(([^)]*)\)", texto):
        tamanho = 0
        for argumento in filter(None, (a.strip() for a in lista.split(","))):
            tamanho += 8 if re.search(r"\b(u?int64_t|double|long long)\b", argumento) else 4
        funcoes[nome] = tamanho
    return funcoes


def pe(caminho):
    """(machine, optional-header magic) of a PE file."""
    with open(caminho, "rb") as f:
        dados = f.read(4096)
    if dados[:2] != b"MZ":
        return None, None
    inicio = struct.unpack_from("<I", dados, 0x3C)[0]
    if dados[inicio:inicio + 4] != b"PE\0\0":
        return None, None
    maquina = struct.unpack_from("<H", dados, inicio + 4)[0]
    magia = struct.unpack_from("<H", dados, inicio + 24)[0]
    return maquina, magia


def saida(*comando):
    return subprocess.run(comando, check=True, capture_output=True, text=True).stdout


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    build = sys.argv[1]
    dll = os.path.join(build, "app", "tc400.dll")
    ponte = os.path.join(build, "app", "tc400-ponte.exe")
    biblioteca_de_importacao = os.path.join(build, "tc400", "libtc400.dll.a")
    erros = []

    def confere(certo, texto):
        print(("ok      " if certo else "WRONG   ") + texto)
        if not certo:
            erros.append(texto)

    esperadas = argumentos_de_ckt()
    confere(len(esperadas) == 9, f"tc400/library/ckt.h declares nine functions ({len(esperadas)})")

    for arquivo in (dll, ponte):
        nome = os.path.basename(arquivo)
        if not os.path.exists(arquivo):
            confere(False, f"{nome} exists")
            continue
        maquina, magia = pe(arquivo)
        de32bits = maquina == 0x14C and magia == 0x10B
        confere(de32bits, f"{nome} is a 32-bit x86 PE file (machine {maquina and hex(maquina)}, "
                f"optional header {magia and hex(magia)})")
        if not de32bits:
            continue  # the 32-bit tools cannot read it further
        importadas = {m.lower() for m in re.findall(r"DLL Name: (\S+)", saida(OBJDUMP, "-p",
                                                                              arquivo))}
        confere(importadas <= DLLS_DO_SISTEMA,
                f"{nome} imports only system DLLs ({', '.join(sorted(importadas))})")

    if os.path.exists(dll) and pe(dll) == (0x14C, 0x10B):
        tabela = saida(OBJDUMP, "-p", dll)
        exportadas = set(re.findall(r"^\s*\[\s*\d+\]\s+(\S+)$", tabela, re.M))
        confere(exportadas == set(esperadas),
                "tc400.dll exports exactly the nine plain names"
                + ("" if exportadas == set(esperadas) else f": {sorted(exportadas)}"))

    if os.path.exists(biblioteca_de_importacao):
        simbolos = saida(NM, biblioteca_de_importacao)
        decoradas = dict((n, int(t)) for n, t in
                         re.findall(r"\bT _(CKT_\w+)@(\d+)$", simbolos, re.M))
        for nome, tamanho in sorted(esperadas.items()):
            achado = decoradas.get(nome)
            confere(achado == tamanho,
                    f"{nome}@{tamanho} in the import library" +
                    ("" if achado == tamanho else f" (found {achado})"))
    else:
        confere(False, f"{biblioteca_de_importacao} exists")

    return 1 if erros else 0


if __name__ == "__main__":
    sys.exit(main())
