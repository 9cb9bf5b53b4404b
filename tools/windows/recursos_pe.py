#!/usr/bin/env python3
"""Reads what a Windows program tells about itself from its own file: word size, subsystem, the
version resource's texts, the sizes of its icon and its application manifest. Used by the checks
of the shipped folder.

    recursos_pe.py FILE.exe [--versao X.Y] [--icone] [--manifesto] [--dpi-por-monitor]

Prints what it read; with --versao, exits 1 unless the version resource carries a product name,
a description, a copyright line and that version; with --icone, exits 1 unless the program has
an icon group; with --manifesto, unless its manifest asks to run as the user who started it
(asInvoker), names Windows 10 and 11 among the systems it supports and leaves the ANSI code page
alone (no activeCodePage); with --dpi-por-monitor, unless it is aware of each monitor's scale
(per monitor, v2)."""

import argparse
import struct
import sys
import xml.etree.ElementTree as ElementTree

MAQUINAS = {0x14C: "i386", 0x8664: "x86-64"}
SUBSISTEMAS = {2: "Windows GUI", 3: "Windows console"}
RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
# The manifest Windows reads when it starts a program (CREATEPROCESS_MANIFEST_RESOURCE_ID).
MANIFESTO_DO_PROCESSO = 1
WINDOWS_10_E_11 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"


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

    def manifesto(self):
        """The process's application manifest, as text (None without one)."""
        bloco = self.recursos().get((RT_MANIFEST, MANIFESTO_DO_PROCESSO))
        return bloco.decode("utf-8-sig") if bloco is not None else None


def leitura_do_manifesto(texto):
    """What a manifest asks of Windows: {"nivel": execution level, "sistemas": [supportedOS ids],
    "dpi": the dpiAwareness text, "pagina": the activeCodePage text}, each None (or []) when the
    manifest says nothing of it. Namespaces vary between the blocks, so elements are matched by
    their local name."""
    raiz = ElementTree.fromstring(texto)

    def local(elemento):
        return elemento.tag.rsplit("}", 1)[-1]

    def primeiro(nome):
        return next((e for e in raiz.iter() if local(e) == nome), None)

    nivel = primeiro("requestedExecutionLevel")
    dpi = primeiro("dpiAwareness")
    pagina = primeiro("activeCodePage")
    return {
        "nivel": nivel.get("level") if nivel is not None else None,
        "sistemas": [e.get("Id", "").lower() for e in raiz.iter() if local(e) == "supportedOS"],
        "dpi": dpi.text.strip() if dpi is not None and dpi.text else None,
        "pagina": pagina.text.strip() if pagina is not None and pagina.text else None,
    }


def erros_do_manifesto(texto, dpi_por_monitor):
    """What a shipped program's manifest lacks, one text each ([] when nothing)."""
    if texto is None:
        return ["no application manifest"]
    try:
        lido = leitura_do_manifesto(texto)
    except ElementTree.ParseError as erro:
        return [f"the application manifest is not well-formed XML ({erro})"]
    erros = []
    if lido["nivel"] != "asInvoker":
        erros.append(f"the manifest's execution level is {lido['nivel']!r}, not 'asInvoker'")
    # Qt 6.4 runs on Windows 10 (1809 or later) and 11 only: a manifest naming an older Windows
    # would promise what the folder cannot keep.
    if lido["sistemas"] != [WINDOWS_10_E_11]:
        erros.append(f"the manifest names {lido['sistemas']} as supported, not Windows 10 and 11 "
                     f"alone ({WINDOWS_10_E_11})")
    if lido["pagina"] is not None:
        erros.append(f"the manifest sets the active code page to {lido['pagina']!r}: our files "
                     "and the vendor's library use the system's ANSI code page")
    if dpi_por_monitor:
        primeira = (lido["dpi"] or "").split(",")[0].strip().lower()
        if primeira != "permonitorv2":
            erros.append(f"the manifest's DPI awareness is {lido['dpi']!r}, not per monitor v2")
    return erros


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
    parser.add_argument("--manifesto", action="store_true",
                        help="the program must carry the manifest of a program we ship")
    parser.add_argument("--dpi-por-monitor", action="store_true",
                        help="the manifest must make it aware of each monitor's scale")
    opcoes = parser.parse_args()
    pe = Pe(opcoes.arquivo)
    textos = pe.textos_da_versao()
    icone = pe.tamanhos_do_icone()
    print(f"{opcoes.arquivo}: {MAQUINAS.get(pe.maquina, hex(pe.maquina))}, "
          f"{SUBSISTEMAS.get(pe.subsistema, pe.subsistema)}")
    for chave in sorted(textos):
        print(f"  {chave}: {textos[chave]}")
    print(f"  icon sizes: {icone or 'none'}")
    manifesto = pe.manifesto()
    if manifesto is None:
        print("  manifest: none")
    else:
        try:
            lido = leitura_do_manifesto(manifesto)
            print(f"  manifest: level {lido['nivel']}, {len(lido['sistemas'])} supported systems, "
                  f"DPI awareness {lido['dpi']}, active code page {lido['pagina']}")
        except ElementTree.ParseError:
            print("  manifest: not well-formed")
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
    if opcoes.manifesto or opcoes.dpi_por_monitor:
        erros += erros_do_manifesto(manifesto, opcoes.dpi_por_monitor)
    for erro in erros:
        print(f"{opcoes.arquivo}: {erro}", file=sys.stderr)
    return 1 if erros else 0


if __name__ == "__main__":
    sys.exit(main())
