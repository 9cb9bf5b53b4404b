#!/usr/bin/env python3
"""The program's windows and message boxes at the display scales Windows offers (LogPixels 96,
120, 144 and 192: 100, 125, 150 and 200 %), under wine64 against the terminal simulator: the
settings window (CONF) with the box that asks for a field and the one that confirms the save, the
clock push window (ENV) with the box of a push, the collection window (COL), and the error report
(COL without the terminal library). Each world is a prefix copy whose user has that scale.

In the three languages: Portuguese at every scale; English and Spanish, whose texts run longer,
at 100 % (the baseline) and 150 % (the scale that rounds), with cfglan.ini one folder above the
program folder as the main application writes it.

The program tells the layout of each window it shows (COMUNICADOR_LEIAUTE, read in
tools/windows/leiaute.py); a window fails when a text or picture lacks room, a control reaches out
of the window, over another or across a frame's border, or the window is not laid out and drawn at
the scale asked for. Each is saved as build-windows/shots/<window>-<LogPixels>.png in Portuguese,
<window>-<en|es>-<LogPixels>.png in the other two.

    escalas.py --app build-windows/app --simulador build/app/tc400-terminal --shots DIR
        [--idioma pt --idioma en ...] [--dpi 120 --dpi 144 ...]
        [frmconfig|frmenvio|frmcoleta|relatorio ...]

Prints one line a window, language and scale; exits 1 when any failed."""

import argparse
import os
import re
import sys
import time
import traceback

sys.dont_write_bytecode = True
AQUI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, AQUI)

from caixa_preta import MOSTRA, TERMINAL, Falha, Mundo, caminho_wine, confere  # noqa: E402
from harness.display import SCREEN_HEIGHT, SCREEN_WIDTH  # noqa: E402
from harness.processes import wait_for  # noqa: E402
from leiaute import defeitos, registros  # noqa: E402

DPIS = [96, 120, 144, 192]
CAIXA = "Comunicador"
IP = "192.168.0.10"


class Idioma:
    """A display language: what cfglan.ini holds (None: no file, Portuguese), the captions of
    the three windows, the scales it is looked at."""

    def __init__(self, codigo, cfglan, configuracao, envio, coleta, dpis):
        self.codigo = codigo
        self.cfglan = cfglan
        self.configuracao = configuracao
        self.envio = envio
        self.coleta = coleta
        self.dpis = dpis


# Every scale in Portuguese; the baseline and the scale that rounds (150 %) in the two others,
# whose longer texts are what this adds, so that the step's time stays reasonable.
IDIOMAS = {
    "pt": Idioma("pt", None, "Configurações", "Enviar Dados", "Coleta", DPIS),
    "en": Idioma("en", b"1\r\n", "Settings", "Send data", "Collection", [96, 144]),
    "es": Idioma("es", b"2\r\n", "Configuraciones", "Enviar datos", "Colecta", [96, 144]),
}


def poe_dpi(prefixo, dpi):
    """The prefix's user gets the display scale `dpi` (LogPixels under HKCU\\Control Panel\\Desktop,
    where wine reads it), written into user.reg before any wine process reads it."""
    caminho = os.path.join(prefixo, "user.reg")
    with open(caminho, encoding="utf-8", newline="") as arquivo:
        linhas = arquivo.read().split("\n")
    valor = f'"LogPixels"=dword:{dpi:08x}'
    cabeca = next((i for i, linha in enumerate(linhas)
                   if re.match(r"\[Control Panel\\\\Desktop\](\s|$)", linha)), None)
    if cabeca is None:
        linhas += ["[Control Panel\\\\Desktop]", valor, ""]
    else:
        fim = next((i for i in range(cabeca + 1, len(linhas)) if linhas[i].startswith("[")),
                   len(linhas))
        antigo = [i for i in range(cabeca + 1, fim) if linhas[i].startswith('"LogPixels"=')]
        for i in reversed(antigo):
            del linhas[i]
        # After the key's own lines (its time of change), before its values.
        depois = cabeca + 1
        while depois < len(linhas) and linhas[depois].startswith("#"):
            depois += 1
        linhas.insert(depois, valor)
    with open(caminho, "w", encoding="utf-8", newline="") as arquivo:
        arquivo.write("\n".join(linhas))


class Escala:
    """One world at one scale: the program started with its layout told to a file, and what is
    seen of each window it shows."""

    def __init__(self, opcoes, nome, idioma, dpi):
        self.idioma = idioma
        self.dpi = dpi
        self.escala = dpi / 96
        # The same screen in the windows' own pixels at every scale, as a larger scale comes with
        # a denser screen: Qt sizes message boxes by the screen, and a 1024-pixel screen at 200 %
        # would squeeze a box to half its width.
        tela = (round(SCREEN_WIDTH * self.escala), round(SCREEN_HEIGHT * self.escala))
        self.mundo = Mundo(opcoes, f"{nome}-{idioma.codigo}-{dpi}", tela=tela)
        poe_dpi(self.mundo.prefixo, dpi)
        if idioma.cfglan is not None:
            with open(os.path.join(os.path.dirname(self.mundo.app), "cfglan.ini"), "wb") as arquivo:
                arquivo.write(idioma.cfglan)
        # Portuguese keeps the names it always had; the others carry their language.
        self.sufixo = f"{dpi}" if idioma.codigo == "pt" else f"{idioma.codigo}-{dpi}"
        self.leiaute = os.path.join(self.mundo.pasta, "leiaute.txt")
        # How many windows the program has told of that were looked at already.
        self.vistos = 0
        self.falhas = []

    def inicia(self, argumentos, extra=None):
        self.mundo.inicia(argumentos, {"COMUNICADOR_LEIAUTE": caminho_wine(self.leiaute),
                                       **(extra or {})})

    def proximo(self, titulo, limite=MOSTRA):
        """The record of the next window the program tells of, which must be `titulo`."""
        novos = wait_for(lambda: registros(self.leiaute)[self.vistos:], limite, interval=0.2)
        confere(novos, f"{titulo!r} at {self.dpi} dpi: the program told of no new window "
                f"within {limite} s; stderr: {self.mundo.erros()!r}")
        self.vistos += 1
        confere(novos[0]["titulo"] == titulo, f"{titulo!r} at {self.dpi} dpi: the program "
                f"showed {novos[0]['titulo']!r} instead")
        return novos[0]

    def janela(self, titulo, foto, limite=MOSTRA):
        """Waits for the next window the program tells of, which must be `titulo`; saves it as
        shots/<foto>-<sufixo>.png and checks its layout. Returns (window id, its record)."""
        registro = self.proximo(titulo, limite)
        janela = self.mundo.janela(titulo)
        caminho = self.mundo.foto(janela, f"{foto}-{self.sufixo}")
        geometria = self.mundo.janelas.geometry(janela)
        tamanho = (geometria.width, geometria.height)
        achados = defeitos(registro, self.escala, tamanho)
        quem = f"{foto} ({titulo!r}, {self.idioma.codigo}) at {self.dpi} dpi " \
            f"({round(self.escala * 100)} %)"
        if achados:
            self.falhas += [f"{quem}: {achado}" for achado in achados]
        print(f"{'ok   ' if not achados else 'FALHA'} {quem}: {tamanho[0]} x {tamanho[1]} pixels,"
              f" {os.path.basename(caminho)}", flush=True)
        return janela, registro

    def clica(self, janela, registro, nome):
        """Clicks the middle of the control `nome`, where the screen shows it at this scale."""
        controle = next((c for c in registro["controles"] if c["nome"] == nome), None)
        confere(controle, f"{registro['titulo']!r} told of no control {nome}")
        x, y, largura, altura = controle["retangulo"]
        self.mundo.janelas.click(janela, round((x + largura / 2) * self.escala),
                                 round((y + altura / 2) * self.escala))

    def responde(self, caixa):
        """Answers the message box with Return, as an operator presses OK, and waits until it is
        gone."""
        self.mundo.janelas.key("Return")
        sumiu = wait_for(lambda: caixa not in self._visiveis(CAIXA), MOSTRA, interval=0.2)
        confere(sumiu, f"the message box at {self.dpi} dpi did not close on Return")

    def _visiveis(self, titulo):
        saida = self.mundo.tela.x(["xdotool", "search", "--onlyvisible", "--name", f"^{titulo}$"],
                                  check=False)
        return [int(linha) for linha in saida.split()]

    def termina(self, status):
        visto = self.mundo.fim()
        confere(visto == status, f"status {visto}, not {status}; stderr: {self.mundo.erros()!r}")


def frmconfig(escala):
    """12 CONF: the settings window; Concluir with the IP box empty asks for the field (stop
    icon); with an address it confirms the save (information icon) and ends."""
    escala.inicia([str(TERMINAL), "CONF"])
    janela, registro = escala.janela(escala.idioma.configuracao, "frmconfig")
    escala.clica(janela, registro, "cmdCONCLUIR")
    caixa, _ = escala.janela(CAIXA, "caixa-campo")
    escala.responde(caixa)
    escala.clica(janela, registro, "txtIP")
    escala.mundo.tela.x(["xdotool", "type", "--delay", "50", IP])
    escala.clica(janela, registro, "cmdCONCLUIR")
    caixa, _ = escala.janela(CAIXA, "caixa-salvas")
    escala.responde(caixa)
    escala.termina(0)
    salvo = escala.mundo.le(f"config{TERMINAL:03d}.ini")
    confere(salvo == f" 0 \r\n{IP}\r\n\r\n".encode(), f"config012.ini holds {salvo!r}")


def frmenvio(escala):
    """12 ENV: the clock push window; a push that the simulator takes shows its box."""
    simulador = escala.mundo.simula()
    escala.mundo.grava(f"config{TERMINAL:03d}.ini", b" 0 \r\n127.0.0.1\r\n\r\n")
    escala.inicia([str(TERMINAL), "ENV"], simulador.environment())
    janela, registro = escala.janela(escala.idioma.envio, "frmenvio")
    escala.clica(janela, registro, "lnkDATA_HORA")
    caixa, _ = escala.janela(CAIXA, "caixa-envio")
    escala.responde(caixa)
    escala.clica(janela, registro, "cmdFECHAR")
    escala.termina(0)


def frmcoleta(escala):
    """12 COL: the collection window, during a run slow enough to outlast the look."""
    simulador = escala.mundo.simula(generate=3000, batch=100, faults=["delay-ms=1000"])
    escala.mundo.grava(f"config{TERMINAL:03d}.ini", b" 0 \r\n127.0.0.1\r\n\r\n")
    escala.inicia([str(TERMINAL), "COL"], simulador.environment())
    escala.janela(escala.idioma.coleta, "frmcoleta")


def relatorio(escala):
    """12 COL without tc400.dll: the error report, a longer text with the stop icon."""
    os.remove(os.path.join(escala.mundo.app, "tc400.dll"))
    escala.inicia([str(TERMINAL), "COL"])
    # The collection window shows first (looked at above); the run finds no library.
    escala.proximo(escala.idioma.coleta)
    caixa, _ = escala.janela(CAIXA, "caixa-relatorio")
    escala.responde(caixa)
    escala.termina(1)


JANELAS = [frmconfig, frmenvio, frmcoleta, relatorio]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--app", required=True, help="the test folder, build-windows/app")
    parser.add_argument("--simulador", required=True)
    parser.add_argument("--shots", required=True)
    parser.add_argument("--idioma", choices=sorted(IDIOMAS), action="append",
                        help="a language to look at (default: all three)")
    parser.add_argument("--dpi", type=int, action="append",
                        help="a LogPixels value to try, once each (default: every scale in "
                        "Portuguese, 96 and 144 in English and Spanish)")
    parser.add_argument("nomes", nargs="*", help="only these windows")
    opcoes = parser.parse_args()
    opcoes.app = os.path.abspath(opcoes.app)
    opcoes.simulador = os.path.abspath(opcoes.simulador)
    opcoes.shots = os.path.abspath(opcoes.shots)
    os.makedirs(opcoes.shots, exist_ok=True)
    falhas = []
    mundos = [(IDIOMAS[codigo], dpi) for codigo in opcoes.idioma or IDIOMAS
              for dpi in opcoes.dpi or IDIOMAS[codigo].dpis]
    for idioma, dpi in mundos:
        for passo in JANELAS:
            if opcoes.nomes and passo.__name__ not in opcoes.nomes:
                continue
            inicio = time.monotonic()
            escala = Escala(opcoes, passo.__name__, idioma, dpi)
            certo = False
            try:
                passo(escala)
                certo = not escala.falhas
            except Exception as erro:  # noqa: BLE001 - every failure is reported, the rest go on
                escala.falhas.append(f"{passo.__name__} ({idioma.codigo}) at {dpi} dpi: {erro}")
                if not isinstance(erro, Falha):
                    traceback.print_exc()
            finally:
                escala.mundo.fecha(manter=not certo)
            falhas += escala.falhas
            if not certo:
                print(f"      {passo.__name__} ({idioma.codigo}) at {dpi} dpi failed "
                      f"({time.monotonic() - inicio:.0f} s); its folder is kept: "
                      f"{escala.mundo.pasta}", flush=True)
    for falha in falhas:
        print("FALHA " + falha)
    return 1 if falhas else 0


if __name__ == "__main__":
    sys.exit(main())
