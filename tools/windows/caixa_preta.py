#!/usr/bin/env python3
"""Black-box checks of the Windows program under wine64: the real comunicador.exe from a copy of
the ready program folder, on its own X server (Qt's windows platform, as on a user's desktop),
against the terminal simulator running on Linux over loopback TCP.

    caixa_preta.py --app build-windows/app --simulador build/app/tc400-terminal --shots DIR

Runs every check; prints one line each; exits 1 when any failed."""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time
import traceback

sys.dont_write_bytecode = True
RAIZ = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(RAIZ, "tests", "e2e"))

from harness.display import Display  # noqa: E402
from harness.processes import Processes, wait_for  # noqa: E402
from harness.simulator import Simulator  # noqa: E402
from harness.windows import Windows  # noqa: E402
from scenarios.layout import CONFIG, ENVIO, centre  # noqa: E402

WINE64 = "/usr/lib/wine/wine64"
TERMINAL = 12
REGISTROS = 100_000
# wine's first start of a program in a prefix can take a while; these are hang guards only.
MOSTRA = 60
FIM = 300


class Falha(Exception):
    pass


def confere(condicao, mensagem):
    if not condicao:
        raise Falha(mensagem)


def linha_esperada(pessoa, momento, terminal):
    """The export line of a record "yyyy-mm-dd hh:mm:ss", CR LF included."""
    data, hora = momento.split(" ")
    ano, mes, dia = data.split("-")
    return ("0" * 20 + str(pessoa))[-20:] + f"{dia}/{mes}/{ano}" + hora[:5] + "E" + \
        f"{terminal:010d}" + "\r\n"


def caminho_wine(caminho):
    return "Z:" + os.path.abspath(caminho).replace("/", "\\")


class Mundo:
    """One check's world: a display, a copy of the program folder, a simulator, processes."""

    def __init__(self, opcoes, nome):
        self.opcoes = opcoes
        self.nome = nome
        self.pasta = tempfile.mkdtemp(prefix=f"comunicador-windows-{nome}-")
        self.processos = Processes()
        rc = os.path.join(RAIZ, "tests", "e2e", "openbox-rc.xml")
        self.tela = Display(self.processos, os.path.join(self.pasta, "x"), rc)
        self.janelas = Windows(self.tela)
        self.app = os.path.join(self.pasta, "instalado", "app")
        shutil.copytree(opcoes.app, self.app)
        self.simulador = None
        self.programa = None

    def fecha(self, manter):
        self.processos.end_all()
        if not manter:
            shutil.rmtree(self.pasta, ignore_errors=True)

    def simula(self, **opcoes):
        pasta = os.path.join(self.pasta, "sim")
        os.makedirs(pasta, exist_ok=True)
        self.simulador = Simulator(self.processos, os.path.dirname(self.opcoes.simulador), pasta,
                                   TERMINAL, **opcoes)
        return self.simulador

    def grava(self, nome, conteudo):
        with open(os.path.join(self.app, nome), "wb") as arquivo:
            arquivo.write(conteudo)

    def le(self, nome):
        try:
            with open(os.path.join(self.app, nome), "rb") as arquivo:
                return arquivo.read()
        except FileNotFoundError:
            return None

    def ambiente(self, extra=None):
        ambiente = dict(self.tela.env)
        for nome in ("WINEPREFIX", "WINEDEBUG", "WINEDLLOVERRIDES"):
            if nome in os.environ:
                ambiente[nome] = os.environ[nome]
        ambiente.update(extra or {})
        return ambiente

    def inicia(self, argumentos, extra=None):
        """comunicador.exe with `argumentos` as wine passes argv (each quoted when it holds a
        blank)."""
        return self._inicia([WINE64, os.path.join(self.app, "comunicador.exe"), *argumentos],
                            extra)

    def inicia_linha(self, linha, extra=None):
        """comunicador.exe with the exact command line `linha` after the program's name: cmd
        hands it to the program as written."""
        programa = caminho_wine(os.path.join(self.app, "comunicador.exe"))
        return self._inicia([WINE64, "cmd", "/c", f"{programa} {linha}"], extra)

    def _inicia(self, argv, extra):
        saida = open(os.path.join(self.pasta, "programa-stderr.txt"), "wb")
        # Started from elsewhere: the program must find its folder by itself.
        self.programa = self.processos.start(argv, cwd=self.pasta, env=self.ambiente(extra),
                                             stdout=saida, stderr=saida,
                                             stdin=subprocess.DEVNULL)
        return self.programa

    def erros(self):
        with open(os.path.join(self.pasta, "programa-stderr.txt"), "rb") as arquivo:
            # The program writes its standard error in the ANSI code page, as Windows programs do.
            return arquivo.read().decode("cp1252", "replace").strip()

    def fim(self, limite=FIM):
        try:
            return self.programa.wait(timeout=limite)
        except subprocess.TimeoutExpired:
            raise Falha(f"the program did not end within {limite} s; stderr: {self.erros()!r}")

    def janela(self, titulo, limite=MOSTRA):
        """The visible window with exactly this caption."""
        def acha():
            saida = self.tela.x(["xdotool", "search", "--onlyvisible", "--name",
                                 f"^{titulo}$"], check=False)
            ids = [int(linha) for linha in saida.split()]
            return ids[0] if ids else None
        janela = wait_for(acha, limite, interval=0.2)
        confere(janela, f"no window {titulo!r} showed; stderr: {self.erros()!r}")
        wait_for(lambda: self.janelas.active() == janela, 10)
        time.sleep(0.5)  # painted
        return janela

    def foto(self, janela, nome):
        return self.tela.screenshot(janela, os.path.join(self.opcoes.shots, nome + ".png"))


def coleta(mundo, extra=None):
    """12 COL collects 100,000 records: every line exact, the terminal cleared, status 0."""
    simulador = mundo.simula(generate=REGISTROS, batch=1000)
    registros = simulador.records()
    confere(len(registros) == REGISTROS, f"the simulator holds {len(registros)} records")
    mundo.grava(f"config{TERMINAL:03d}.ini", b" 0 \r\n127.0.0.1\r\n\r\n")
    mundo.inicia([str(TERMINAL), "COL"], {**simulador.environment(), **(extra or {})})
    status = mundo.fim()
    confere(status == 0, f"status {status}; stderr: {mundo.erros()!r}")
    esperado = "".join(linha_esperada(p, m, TERMINAL) for p, m in registros).encode("ascii")
    escrito = mundo.le("registros.txt") or b""
    linhas = escrito.count(b"\r\n")
    confere(escrito == esperado, f"registros.txt has {len(escrito)} bytes in {linhas} lines; "
            f"{len(esperado)} bytes expected")
    confere(simulador.records() == [], f"{len(simulador.records())} records left on the terminal")
    confere("clear" in " ".join(simulador.commands()), "the terminal was not asked to clear")
    return f"{REGISTROS} lines exact, terminal cleared"


def coleta_pela_ponte(mundo):
    """The same collection with the library reached through the bridge, tc400-ponte.exe (64-bit
    here: 32-bit Windows programs cannot run on these machines)."""
    return coleta(mundo, {"TC400_PONTE": "1"}) + ", through the bridge"


def configura(mundo):
    """12 CONF shows the settings window; Concluir saves config012.ini byte for byte."""
    salvo = b" 0 \r\n192.168.0.10\r\n\r\n"
    mundo.grava("config012.ini", salvo)
    mundo.inicia(["12", "CONF"])
    janela = mundo.janela(CONFIG["caption"])
    mundo.foto(janela, "windows-conf")
    os.remove(os.path.join(mundo.app, "config012.ini"))
    mundo.janelas.click(janela, *centre(CONFIG["cmdCONCLUIR"]))
    caixa = mundo.janela("Comunicador")
    mundo.foto(caixa, "windows-conf-salvo")
    mundo.janelas.key("Return")
    status = mundo.fim()
    confere(status == 0, f"status {status}; stderr: {mundo.erros()!r}")
    confere(mundo.le("config012.ini") == salvo,
            f"config012.ini holds {mundo.le('config012.ini')!r}, not {salvo!r}")
    return "window shown, config012.ini saved byte for byte"


def envia(mundo):
    """12 ENV: a click on the link sets the terminal's date, then its time."""
    simulador = mundo.simula()
    mundo.grava("config012.ini", b" 0 \r\n127.0.0.1\r\n\r\n")
    mundo.inicia(["12", "ENV"], simulador.environment())
    janela = mundo.janela(ENVIO["caption"])
    mundo.foto(janela, "windows-env")
    mundo.janelas.click(janela, *centre(ENVIO["lnkDATA_HORA"]))
    caixa = mundo.janela("Comunicador")
    mundo.foto(caixa, "windows-env-enviado")
    comandos = [c.split(" ")[0] for c in simulador.commands()]
    confere("setdate" in comandos and "settime" in comandos and
            comandos.index("setdate") < comandos.index("settime"),
            f"the terminal served {simulador.commands()}")
    mundo.janelas.key("Return")
    janela = mundo.janela(ENVIO["caption"])
    mundo.janelas.click(janela, *centre(ENVIO["cmdFECHAR"]))
    status = mundo.fim()
    confere(status == 0, f"status {status}; stderr: {mundo.erros()!r}")
    return "date, then time, reached the simulator"


def dois_espacos(mundo):
    """The exact command line "12  COL" (two blanks) ends silently: the empty second piece names
    no operation."""
    simulador = mundo.simula()
    mundo.grava("config012.ini", b" 0 \r\n127.0.0.1\r\n\r\n")
    mundo.inicia_linha("12  COL", simulador.environment())
    status = mundo.fim()
    confere(status == 0, f"status {status}; stderr: {mundo.erros()!r}")
    confere(mundo.le("registros.txt") is None, "a collection ran")
    confere(simulador.commands() == [], f"the terminal served {simulador.commands()}")
    # The same line with one blank does collect: the launcher passes lines as written.
    mundo.inicia_linha("12 COL", simulador.environment())
    confere(mundo.fim() == 0, f"stderr: {mundo.erros()!r}")
    confere(mundo.le("registros.txt") is not None, "12 COL through cmd did not collect")
    return "silent end, nothing collected; with one blank it collects"


def sem_argumentos(mundo):
    """comunicador.exe alone shows "Faltou parâmetros" and ends with an error status."""
    mundo.inicia([])
    caixa = mundo.janela("Comunicador")
    mundo.foto(caixa, "windows-faltou-parametros")
    mundo.janelas.key("Return")
    status = mundo.fim()
    confere(status not in (0, None), f"status {status}")
    confere("Faltou parâmetros" in mundo.erros(), f"stderr: {mundo.erros()!r}")
    return "the box showed; status " + str(status)


def poe_travessa(mundo):
    """The misbehaving test library as tc400.dll, forwarding to the stand-in beside it."""
    shutil.move(os.path.join(mundo.app, "tc400.dll"), os.path.join(mundo.app, "tc400_original.dll"))
    shutil.copy(mundo.opcoes.travessa, os.path.join(mundo.app, "tc400.dll"))


def ponte_com_biblioteca_que_imprime(mundo):
    """Through the bridge, a library that prints a line in every call: the prints never reach the
    frames, and the collection is exact."""
    poe_travessa(mundo)
    return coleta(mundo, {"TC400_PONTE": "1", "TC400_TRAVESSURA": "imprime"}) + \
        ", through the bridge, the library printing in every call"


def ponte_com_poll_lento(mundo):
    """Through the bridge, a first poll that takes 10 s (beyond the old limit of 8 s): the bridge
    waits for the library as the program in process does."""
    poe_travessa(mundo)
    return coleta(mundo, {"TC400_PONTE": "1", "TC400_TRAVESSURA": "poll-lento=10000"}) + \
        ", through the bridge, a poll of 10 s"


def pontes_vivas(mundo):
    """The bridge processes of this check's program folder still running (wine runs each Windows
    process as a Linux one)."""
    vivas = []
    for nome in os.listdir("/proc"):
        if not nome.isdigit():
            continue
        try:
            with open(f"/proc/{nome}/cmdline", "rb") as arquivo:
                comando = arquivo.read().decode("utf-8", "replace")
            with open(f"/proc/{nome}/stat") as arquivo:
                situacao = arquivo.read().rsplit(")", 1)[1].split()[0]
        except OSError:
            continue
        if "tc400-ponte.exe" in comando and situacao not in ("Z", "X"):
            vivas.append(int(nome))
    return vivas


def programa_morto_sem_ponte(mundo):
    """The program ended with taskkill /f (TerminateProcess) inside a slow library call: its bridge
    goes with it (a job object), instead of holding the link until the library returns."""
    poe_travessa(mundo)
    simulador = mundo.simula(generate=1000, batch=100)
    mundo.grava(f"config{TERMINAL:03d}.ini", b" 0 \r\n127.0.0.1\r\n\r\n")
    antes = set(pontes_vivas(mundo))
    mundo.inicia([str(TERMINAL), "COL"], {**simulador.environment(), "TC400_PONTE": "1",
                                          "TC400_TRAVESSURA": "poll-lento=120000"})
    confere(wait_for(lambda: "the poll waits" in mundo.erros(), MOSTRA, interval=0.2),
            f"the slow poll did not start; stderr: {mundo.erros()!r}")
    pontes = set(pontes_vivas(mundo)) - antes
    confere(pontes, "no bridge process is running")
    subprocess.run([WINE64, "taskkill", "/f", "/im", "comunicador.exe"], env=mundo.ambiente(),
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=MOSTRA)
    mundo.fim()
    ficaram = wait_for(lambda: not (pontes & set(pontes_vivas(mundo))), 10, interval=0.1)
    for pid in pontes & set(pontes_vivas(mundo)):
        os.kill(pid, 9)
    confere(ficaram, "the bridge outlived the program")
    confere("clear" not in " ".join(simulador.commands()), "the terminal was asked to clear")
    return "the bridge ended with the program"


VERIFICACOES = [coleta, coleta_pela_ponte, configura, envia, dois_espacos, sem_argumentos,
                ponte_com_biblioteca_que_imprime, ponte_com_poll_lento, programa_morto_sem_ponte]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--app", required=True)
    parser.add_argument("--simulador", required=True)
    parser.add_argument("--shots", required=True)
    parser.add_argument("--travessa", required=True,
                        help="the misbehaving test library (tests/tc400/tc400_travessa.cpp)")
    parser.add_argument("nomes", nargs="*", help="only these checks")
    opcoes = parser.parse_args()
    opcoes.app = os.path.abspath(opcoes.app)
    opcoes.simulador = os.path.abspath(opcoes.simulador)
    opcoes.travessa = os.path.abspath(opcoes.travessa)
    os.makedirs(opcoes.shots, exist_ok=True)
    falhas = 0
    for verificacao in VERIFICACOES:
        if opcoes.nomes and verificacao.__name__ not in opcoes.nomes:
            continue
        inicio = time.monotonic()
        mundo = Mundo(opcoes, verificacao.__name__)
        certo = False
        try:
            resultado = verificacao(mundo)
            certo = True
            print(f"ok    {verificacao.__name__} ({time.monotonic() - inicio:.0f} s): {resultado}")
        except Exception as erro:  # noqa: BLE001 - every failure is reported, the rest go on
            falhas += 1
            print(f"FALHA {verificacao.__name__}: {erro}")
            if not isinstance(erro, Falha):
                traceback.print_exc()
            print(f"      its folder is kept: {mundo.pasta}")
        finally:
            mundo.fecha(manter=not certo)
        sys.stdout.flush()
    return 1 if falhas else 0


if __name__ == "__main__":
    sys.exit(main())
