#!/usr/bin/env python3
"""The upgrade as LEIA-ME.txt tells it, under wine64: the zip we ship unpacked over an old folder
beside a main application keeps what is the user's, byte for byte, and the program then finds the
main application's cfglan.ini.

In a wine prefix of its own (a copy of the warm one), the main application's folder
C:\\Ponto Eletrônico holds cfglan.ini (English), and its old comunicador folder an old program,
registros.txt (lines not yet imported, the last one torn), config012.ini and the vendor's
tc400.dll. The zip goes over it in the two ways the guide gives:

- as File Explorer's "Extract All..." does: into a folder named after the zip (one level more,
  ...\\comunicador-<version>-windows-x64\\comunicador\\), whose comunicador folder is then copied
  into the main application's folder, replacing the files of the same name;
- as unzip does: straight into the main application's folder, replacing files.

Each must leave registros.txt, config012.ini and tc400.dll as they were and every file of the zip
in place, and comunicador.exe must then speak English ("x CONF": the report of an invalid
terminal number, read from its standard error). The Explorer extraction run where it lands, one
level too deep, must speak Portuguese: the check the guide gives the administrator tells the two
apart.

    atualizacao.py --zip build-windows/comunicador-<version>-windows-x64.zip
                   --offscreen QT_WINDOWS/plugins/platforms/qoffscreen.dll

Prints one line a way; exits 1 when any failed, keeping its folder."""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

RAIZ = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WINE64 = "/usr/lib/wine/wine64"
PREFIXO = os.path.join(RAIZ, "tools", "windows", "prefixo.sh")
SISTEMA_DE_PONTO = "Ponto Eletrônico"
INGLES = b"1\r\n"
# What is the user's in the old folder: none of it may change.
DO_USUARIO = {
    "registros.txt": b"".join(b"%020d01/02/202608:%02dE%010d\r\n" % (p, p % 60, 12)
                              for p in range(1, 200)) + b"0000000000000000012301/02/20",
    "config012.ini": b" 0 \r\n192.168.0.10\r\n\r\n",
    "tc400.dll": bytes(range(256)) * 64,
}
# Hang guards: a first start in a prefix copy can take a while.
LIMITE = 180
INVALIDO_EN = "The device number on the command line is not valid:"
INVALIDO_PT = "O número do equipamento na linha de comando não é válido:"


class Falha(Exception):
    pass


def confere(condicao, mensagem):
    if not condicao:
        raise Falha(mensagem)


def extrai_como_o_explorador(zip_, destino):
    """Explorer's "Extract All..." into `destino`: a folder named after the zip, holding what the
    zip holds. Returns that folder."""
    pasta = os.path.join(destino, os.path.splitext(os.path.basename(zip_))[0])
    with zipfile.ZipFile(zip_) as arquivo:
        arquivo.extractall(pasta)
    return pasta


def copia_substituindo(origem, destino):
    """A folder dropped on the folder of the same name, "Replace the files in the destination":
    the folders merge, files of the same name are replaced, the others stay."""
    shutil.copytree(origem, destino, dirs_exist_ok=True)


class Mundo:
    def __init__(self, nome, opcoes):
        self.opcoes = opcoes
        self.pasta = tempfile.mkdtemp(prefix=f"comunicador-atualizacao-{nome}-")
        self.prefixo = os.path.join(self.pasta, "wine")
        subprocess.run(["bash", PREFIXO, "copia", self.prefixo], check=True, timeout=1800)
        self.c = os.path.join(self.prefixo, "drive_c")
        self.ponto = os.path.join(self.c, SISTEMA_DE_PONTO)
        self.antiga = os.path.join(self.ponto, "comunicador")
        os.makedirs(self.antiga)
        with open(os.path.join(self.ponto, "cfglan.ini"), "wb") as arquivo:
            arquivo.write(INGLES)
        for nome_do_arquivo, conteudo in DO_USUARIO.items():
            with open(os.path.join(self.antiga, nome_do_arquivo), "wb") as arquivo:
                arquivo.write(conteudo)
        # The old version's own files, which the new one must replace.
        for nome_do_arquivo in ("comunicador.exe", "LEIA-ME.txt"):
            with open(os.path.join(self.antiga, nome_do_arquivo), "wb") as arquivo:
                arquivo.write(b"old version")

    def fecha(self, manter):
        subprocess.run(["bash", PREFIXO, "fecha", self.prefixo], timeout=180, check=False)
        if not manter:
            shutil.rmtree(self.pasta, ignore_errors=True)

    def confere_pasta(self):
        """The user's files as they were; every file of the zip in the program folder."""
        for nome, conteudo in DO_USUARIO.items():
            with open(os.path.join(self.antiga, nome), "rb") as arquivo:
                confere(arquivo.read() == conteudo, f"{nome} changed in the upgrade")
        with zipfile.ZipFile(self.opcoes.zip) as arquivo:
            for membro in arquivo.infolist():
                if membro.is_dir():
                    continue
                confere(membro.filename.startswith("comunicador/"),
                        f"the zip holds {membro.filename} outside the folder comunicador")
                caminho = os.path.join(self.ponto, *membro.filename.split("/"))
                confere(os.path.isfile(caminho), f"{membro.filename} is not where it belongs")
                with open(caminho, "rb") as copia:
                    confere(copia.read() == arquivo.read(membro),
                            f"{membro.filename} is not the zip's after the upgrade")

    def idioma_de(self, pasta_do_programa):
        """The report of an invalid terminal number, as comunicador.exe in `pasta_do_programa`
        writes it on its standard error; its box (offscreen) is never answered, so the program is
        ended once the line is there."""
        plataformas = os.path.join(pasta_do_programa, "platforms")
        shutil.copy(self.opcoes.offscreen, plataformas)
        programa = "C:\\" + os.path.relpath(os.path.join(pasta_do_programa, "comunicador.exe"),
                                            self.c).replace("/", "\\")
        saida = os.path.join(self.pasta, "stderr.txt")
        ambiente = dict(os.environ, WINEPREFIX=self.prefixo, WINEQT_QPA_PLATFORM="offscreen",
                        WINEDEBUG=os.environ.get("WINEDEBUG", "-all"), LC_ALL="C.UTF-8")
        with open(saida, "wb") as erros:
            processo = subprocess.Popen([WINE64, programa, "x", "CONF"], cwd=self.pasta,
                                        env=ambiente, stdin=subprocess.DEVNULL, stdout=erros,
                                        stderr=erros)
        try:
            limite = time.monotonic() + LIMITE
            while time.monotonic() < limite:
                with open(saida, "rb") as erros:
                    # The program writes its standard error in the ANSI code page.
                    texto = erros.read().decode("cp1252", "replace")
                if "comunicador:" in texto and texto.endswith("\n"):
                    return texto
                if processo.poll() is not None:
                    raise Falha(f"{programa} x CONF ended ({processo.returncode}) without its "
                                f"report: {texto!r}")
                time.sleep(0.5)
            raise Falha(f"{programa} x CONF wrote no report within {LIMITE} s")
        finally:
            processo.kill()
            processo.wait()
            os.remove(os.path.join(plataformas, os.path.basename(self.opcoes.offscreen)))


def pelo_explorador(mundo):
    """Extract All into the main application's folder, then its comunicador folder copied over
    the old one."""
    extraida = extrai_como_o_explorador(mundo.opcoes.zip, mundo.ponto)
    funda = os.path.join(extraida, "comunicador")
    confere(os.path.isfile(os.path.join(funda, "comunicador.exe")),
            "Extract All gave no ...\\comunicador\\comunicador.exe")
    # Where it lands, one level too deep, cfglan.ini is not found: the windows are in Portuguese.
    relato = mundo.idioma_de(funda)
    confere(INVALIDO_PT in relato, f"one level too deep, the report is not in Portuguese: {relato!r}")
    copia_substituindo(funda, mundo.antiga)
    shutil.rmtree(extraida)
    mundo.confere_pasta()
    relato = mundo.idioma_de(mundo.antiga)
    confere(INVALIDO_EN in relato, f"after the upgrade, the report is not in English: {relato!r}")
    return ("registros.txt, config012.ini, tc400.dll kept byte for byte; English beside "
            "cfglan.ini, Portuguese one level too deep")


def pelo_unzip(mundo):
    """unzip into the main application's folder, replacing files."""
    subprocess.run(["unzip", "-o", "-q", mundo.opcoes.zip, "-d", mundo.ponto], check=True,
                   timeout=300)
    mundo.confere_pasta()
    relato = mundo.idioma_de(mundo.antiga)
    confere(INVALIDO_EN in relato, f"after the upgrade, the report is not in English: {relato!r}")
    return "registros.txt, config012.ini, tc400.dll kept byte for byte; English beside cfglan.ini"


MANEIRAS = [pelo_explorador, pelo_unzip]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--zip", required=True, help="the zip we ship")
    parser.add_argument("--offscreen", required=True,
                        help="Qt's offscreen platform for Windows, qoffscreen.dll")
    opcoes = parser.parse_args()
    opcoes.zip = os.path.abspath(opcoes.zip)
    opcoes.offscreen = os.path.abspath(opcoes.offscreen)
    falhas = 0
    for maneira in MANEIRAS:
        inicio = time.monotonic()
        mundo = Mundo(maneira.__name__, opcoes)
        certo = False
        try:
            resultado = maneira(mundo)
            certo = True
            print(f"ok    {maneira.__name__} ({time.monotonic() - inicio:.0f} s): {resultado}")
        except Falha as erro:
            falhas += 1
            print(f"FALHA {maneira.__name__}: {erro}\n      its folder is kept: {mundo.pasta}")
        finally:
            mundo.fecha(manter=not certo)
        sys.stdout.flush()
    return 1 if falhas else 0


if __name__ == "__main__":
    sys.exit(main())
