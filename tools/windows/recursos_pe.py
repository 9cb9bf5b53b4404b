#!/usr/bin/env python3
"""Reads what a Windows program tells about itself from its own file: word size, subsystem, the
version resource's texts and the sizes of its icon. Used by the checks of the shipped folder.

    recursos_pe.py FILE.exe [--versao X.Y] [--icone]

Prints what it read; with --versao, exits 1 unless the version resource carries a product name,
a description, a copyright line and that version; with --icone, exits 1 unless the program has
an icon group."""

import argparse
import struct
import sys

MAQUINAS = {0x14C: "i386", 0x8664: "x86-64"}
SUBSISTEMAS = {2: "Windows GUI", 3: "Windows console"}
RT_ICON, RT_GROUP_ICON, RT_VERSION = 3, 14, 16


class Pe:
    """The headers and the resource tree of one PE file, read with no outside tool."""

    def __init__(self, caminho):
        with open(caminho, "rb") as arquivo:
            self.dados = arquivo.read()
        d = self.dados
        if d[:2] != b"MZ":
            raise ValueError(f"{caminho}: not a Windows program (no MZ header)")
        pe = struct.unpack_from("<I", d, 0x3C)[0]
        if d[pe:pe + 4] != b"PE\0\0":
            raise ValueError(f"{caminho}: not a PE file")
        self.maquina, secoes, _, _, _, tamanho_opcional, _ = struct.unpack_from("<HHIIIHH", d,
                                                                                 pe + 4)
        opcional = pe + 24
        magia = struct.unpack_from("<H", d, opcional)[0]
        self.bits = 64 if magia == 0x20B else 32
        self.subsistema = struct.unpack_from("<H", d, opcional + 68)[0]
        diretorios = opcional + (112 if self.bits == 64 else 96)
        self.rva_recursos, self.tamanho_recursos = struct.unpack_from("<II", d, diretorios + 2 * 8)
        self.secoes = []
        inicio = opcional + tamanho_opcional
        for i in range(secoes):
            nome, tamanho_virtual, rva, tamanho_bruto, bruto = struct.unpack_from(
                "<8sIIII", d, inicio + 40 * i)
            self.secoes.append((rva, max(tamanho_virtual, tamanho_bruto), bruto))

    def deslocamento(self, rva):
        for inicio, tamanho, bruto in self.secoes:
            if inicio <= rva < inicio + tamanho:
                return bruto + rva - inicio
        raise ValueError(f"address {rva:#x} lies in no section")

    def recursos(self):
        """{(type, name): bytes} of every resource, the first language of each."""
        if not self.rva_recursos:
            return {}
        base = self.deslocamento(self.rva_recursos)
        d = self.dados

        def entradas(diretorio):
            nomeadas, numeradas = struct.unpack_from("<HH", d, base + diretorio + 12)
            for i in range(nomeadas + numeradas):
                ident, alvo = struct.unpack_from("<II", d, base + diretorio + 16 + 8 * i)
                yield ident, alvo

        achados = {}
        for tipo, alvo_tipo in entradas(0):
            for nome, alvo_nome in entradas(alvo_tipo & 0x7FFFFFFF):
                for _, alvo_lingua in entradas(alvo_nome & 0x7FFFFFFF):
                    rva, tamanho = struct.unpack_from("<II", d, base + alvo_lingua)
                    inicio = self.deslocamento(rva)
                    achados.setdefault((tipo, nome), d[inicio:inicio + tamanho])
        return achados

    def textos_da_versao(self):
        """The StringFileInfo texts of the version resource ({} without one)."""
        versao = [v for (tipo, _), v in self.recursos().items() if tipo == RT_VERSION]
        return _textos(versao[0]) if versao else {}

    def tamanhos_do_icone(self):
        """The sizes (in pixels) of the first icon group ([] without one)."""
        grupos = [v for (tipo, _), v in self.recursos().items() if tipo == RT_GROUP_ICON]
        if not grupos:
            return []
        grupo = grupos[0]
        quantos = struct.unpack_from("<H", grupo, 4)[0]
        return sorted((grupo[6 + 14 * i] or 256) for i in range(quantos))


def _textos(bloco):
    """Walks a VS_VERSIONINFO tree: every node is length, value length, type, a UTF-16 key, then
    its value and children, each aligned to four bytes."""
    textos = {}

    def no(inicio, fim, dentro_de_tabela):
        while inicio + 6 <= fim:
            tamanho, tamanho_valor, tipo = struct.unpack_from("<HHH", bloco, inicio)
            if tamanho == 0:
                break
            chave_fim = inicio + 6
            while bloco[chave_fim:chave_fim + 2] != b"\0\0":
                chave_fim += 2
            chave = bloco[inicio + 6:chave_fim].decode("utf-16-le")
            valor = (chave_fim + 2 + 3) & ~3
            if dentro_de_tabela and tipo == 1:
                texto = bloco[valor:valor + 2 * tamanho_valor].decode("utf-16-le")
                textos[chave] = texto.rstrip("\0")
            else:
                filhos = (valor + (tamanho_valor if tipo == 0 else 2 * tamanho_valor) + 3) & ~3
                # StringFileInfo > a table per language > the texts.
                no(filhos, inicio + tamanho, chave not in ("VS_VERSION_INFO", "StringFileInfo",
                                                           "VarFileInfo"))
            inicio = (inicio + tamanho + 3) & ~3

    no(0, len(bloco), False)
    return textos


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("arquivo")
    parser.add_argument("--versao", help="the version the resource must carry")
    parser.add_argument("--icone", action="store_true", help="the program must have an icon")
    opcoes = parser.parse_args()
    pe = Pe(opcoes.arquivo)
    textos = pe.textos_da_versao()
    icone = pe.tamanhos_do_icone()
    print(f"{opcoes.arquivo}: {MAQUINAS.get(pe.maquina, hex(pe.maquina))}, "
          f"{SUBSISTEMAS.get(pe.subsistema, pe.subsistema)}")
    for chave in sorted(textos):
        print(f"  {chave}: {textos[chave]}")
    print(f"  icon sizes: {icone or 'none'}")
    erros = []
    if opcoes.versao:
        for chave in ("ProductName", "FileDescription", "LegalCopyright"):
            if not textos.get(chave):
                erros.append(f"no {chave} in the version resource")
        for chave in ("FileVersion", "ProductVersion"):
            if textos.get(chave) != opcoes.versao:
                erros.append(f"{chave} is {textos.get(chave)!r}, not {opcoes.versao!r}")
    if opcoes.icone and not icone:
        erros.append("no icon")
    for erro in erros:
        print(f"{opcoes.arquivo}: {erro}", file=sys.stderr)
    return 1 if erros else 0


if __name__ == "__main__":
    sys.exit(main())
