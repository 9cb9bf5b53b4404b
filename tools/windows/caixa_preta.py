#!/usr/bin/env python3
"""Black-box checks of the Windows program under wine64: the real comunicador.exe, on its own X
server (Qt's windows platform, as on a user's desktop), against the terminal simulator running on
Linux over loopback TCP. Each check has a wine prefix of its own, copied from the warm one
(tools/windows/prefixo.sh), so that no check meets a wine server, a desktop or a 32-bit start
left by another.

Two layouts: the test folder (build-windows/app: the 64-bit stand-in library, in process or
through the 64-bit bridge), and the users' layout: the folder we ship, copied to a drive path
with a blank and letters outside the ANSI code page, cfglan.ini (English) one folder above it, the
32-bit stand-in tc400.dll beside the program in the vendor's place, so that the program reaches
it through the 32-bit bridge under qemu-i386.

    caixa_preta.py --app build-windows/app --simulador build/app/tc400-terminal --shots DIR
        --ajudantes build-windows/ajudantes
        [--enviada build-windows/comunicador --tc400-32 build-windows-tc400-i686/app/tc400.dll]

The helpers (tools/windows/ajudantes/, plain Win32 programs) stand in for the main application:
one holds, deletes, renames or reads the export file during a run, one starts the program through
CreateProcessW with its path unquoted.

Runs every check (the users' layout's when --enviada is given); prints one line each; exits 1
when any failed."""

import argparse
import os
import re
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
from scenarios.layout import COLETA, CONFIG, ENVIO, centre  # noqa: E402

WINE64 = "/usr/lib/wine/wine64"
PREFIXO = os.path.join(RAIZ, "tools", "windows", "prefixo.sh")
TERMINAL = 12
REGISTROS = 100_000
# The users' layout: where the main application may lie on a user's drive, and how many records
# a collection there brings through the 32-bit bridge (slow here: qemu runs the bridge).
PASTA_DOS_USUARIOS = ["Ponto Eletrônico", "Ωμέγα", "comunicador"]
REGISTROS_DOS_USUARIOS = 20_000
INGLES = b"1\r\n"
# Hang guards only: a first start in a new prefix can take a while, and a 32-bit program costs
# about 80 s of processor time to start under qemu.
MOSTRA = 60
FIM = 300
FIM_32 = 1200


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


def icone_do_programa(lado):
    """The picture of `lado` pixels in src/resources/comunicador.ico, as X holds icons: one
    ARGB number a pixel."""
    icone = os.path.join(RAIZ, "src", "resources", "comunicador.ico")
    lados = subprocess.run(["identify", "-format", "%w\n", icone], capture_output=True,
                           text=True, check=True).stdout.split()
    bruto = subprocess.run(["convert", f"{icone}[{lados.index(str(lado))}]", "-depth", "8",
                            "rgba:-"], capture_output=True, check=True).stdout
    return [(bruto[k + 3] << 24) | (bruto[k] << 16) | (bruto[k + 1] << 8) | bruto[k + 2]
            for k in range(0, len(bruto), 4)]


def caminho_wine(caminho):
    return "Z:" + os.path.abspath(caminho).replace("/", "\\")


class Mundo:
    """One check's world: a display, a wine prefix of its own, a copy of the program folder, a
    simulator, processes. `usuarios`: the users' layout instead of the test folder; `tela`: the
    screen's width and height (the harness's own if not given)."""

    def __init__(self, opcoes, nome, usuarios=False, tela=None):
        self.opcoes = opcoes
        self.nome = nome
        self.pasta = tempfile.mkdtemp(prefix=f"comunicador-windows-{nome}-")
        self.processos = Processes()
        rc = os.path.join(RAIZ, "tests", "e2e", "openbox-rc.xml")
        self.tela = Display(self.processos, os.path.join(self.pasta, "x"), rc, tela)
        self.janelas = Windows(self.tela)
        self.prefixo = os.path.join(self.pasta, "wine")
        subprocess.run(["bash", PREFIXO, "copia", self.prefixo], check=True, timeout=1800)
        if usuarios:
            self.app = os.path.join(self.prefixo, "drive_c", *PASTA_DOS_USUARIOS)
            self.programa_windows = "C:\\" + "\\".join(PASTA_DOS_USUARIOS) + "\\comunicador.exe"
            shutil.copytree(opcoes.enviada, self.app)
            shutil.copy(opcoes.tc400_32, os.path.join(self.app, "tc400.dll"))
            with open(os.path.join(os.path.dirname(self.app), "cfglan.ini"), "wb") as arquivo:
                arquivo.write(INGLES)
        else:
            self.app = os.path.join(self.pasta, "instalado", "app")
            self.programa_windows = os.path.join(self.app, "comunicador.exe")
            shutil.copytree(opcoes.app, self.app)
        self.simulador = None
        self.programa = None

    def fecha(self, manter):
        self.processos.end_all()
        subprocess.run(["bash", PREFIXO, "fecha", self.prefixo], timeout=180, check=False)
        if not manter:
            shutil.rmtree(self.pasta, ignore_errors=True)

    def simula(self, numero=TERMINAL, **opcoes):
        pasta = os.path.join(self.pasta, f"sim{numero}")
        os.makedirs(pasta, exist_ok=True)
        self.simulador = Simulator(self.processos, self.opcoes.simulador, pasta,
                                   numero, **opcoes)
        return self.simulador

    def ajudante(self, nome, *argumentos):
        """A helper of tools/windows/ajudantes under wine, started in the background; its standard
        output is piped."""
        argv = [WINE64, os.path.join(self.opcoes.ajudantes, nome + ".exe"), *argumentos]
        return self.processos.start(argv, cwd=self.pasta, env=self.ambiente(),
                                    stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                    stdin=subprocess.DEVNULL, text=True)

    def ajuda(self, nome, *argumentos, limite=MOSTRA):
        """A helper run to its end: (status, what it printed)."""
        ajudante = self.ajudante(nome, *argumentos)
        try:
            saida, _ = ajudante.communicate(timeout=limite)
        except subprocess.TimeoutExpired:
            raise Falha(f"{nome} {' '.join(argumentos)} did not end within {limite} s")
        return ajudante.returncode, saida.strip()

    def arquivo_wine(self, nome):
        return caminho_wine(os.path.join(self.app, nome))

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
        for nome in ("WINEDEBUG", "WINEDLLOVERRIDES", "QEMU_RESERVED_VA"):
            if nome in os.environ:
                ambiente[nome] = os.environ[nome]
        ambiente["WINEPREFIX"] = self.prefixo
        # wine reads its arguments (a path or a caption beyond ASCII) in the Unix locale's code.
        ambiente["LC_ALL"] = "C.UTF-8"
        ambiente.update(extra or {})
        return ambiente

    def inicia(self, argumentos, extra=None):
        """comunicador.exe with `argumentos` as wine passes argv (each quoted when it holds a
        blank)."""
        return self._inicia([WINE64, self.programa_windows, *argumentos], extra)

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

    def janela_do_windows(self, pedido, titulo):
        """What the helper janela_do_windows, run in this world's prefix, says of the window
        `titulo`."""
        status, saida = self.ajuda("janela_do_windows", pedido, titulo, limite=MOSTRA + 60)
        confere(status == 0, f"janela_do_windows {pedido} {titulo!r}: status {status}")
        return saida

    def confere_moldura(self, janela, titulo):
        """The frame as Windows holds it: a title bar with the close button, no minimise or
        maximise box, no sizing frame; and the program's icon in it."""
        visto = dict(par.split("=") for par in self.janela_do_windows("estilos", titulo).split())
        esperado = {"sysmenu": "1", "caption": "1", "minimizebox": "0", "maximizebox": "0",
                    "thickframe": "0"}
        confere(visto == esperado, f"window {titulo!r} has the styles {visto}, not {esperado}")
        self.confere_icone(janela, titulo)

    def confere_icone(self, janela, titulo):
        """The icon the desktop shows for the window (_NET_WM_ICON, which wine sets from the
        window's Windows icon: here the class icon Qt loads from the program's resources) is the
        program's own, its 32-pixel picture pixel for pixel."""
        saida = self.tela.x(["xprop", "-notype", "-id", str(janela), "32c", "_NET_WM_ICON"],
                            check=False)
        numeros = [int(n) for n in re.findall(r"\d+", saida.partition("=")[2])]
        icones, i = {}, 0
        while i + 2 <= len(numeros):
            largura, altura = numeros[i], numeros[i + 1]
            icones[(largura, altura)] = numeros[i + 2:i + 2 + largura * altura]
            i += 2 + largura * altura
        confere((32, 32) in icones, f"window {titulo!r} shows no 32-pixel icon "
                f"(sizes {sorted(icones)})")
        confere(icones[(32, 32)] == icone_do_programa(32),
                f"window {titulo!r} shows an icon that is not the program's")

    def pontes(self):
        """{pid: command line} of the tc400-ponte.exe processes of this world's prefix still
        running (wine runs each Windows process as a Linux one; a 32-bit one under qemu)."""
        achadas = {}
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open(f"/proc/{pid}/cmdline", "rb") as arquivo:
                    linha = arquivo.read()
                with open(f"/proc/{pid}/environ", "rb") as arquivo:
                    ambiente = arquivo.read().split(b"\0")
                with open(f"/proc/{pid}/stat") as arquivo:
                    situacao = arquivo.read().rsplit(")", 1)[1].split()[0]
            except OSError:
                continue
            if b"tc400-ponte.exe" in linha and situacao not in ("Z", "X") and \
                    f"WINEPREFIX={self.prefixo}".encode() in ambiente:
                achadas[int(pid)] = linha.replace(b"\0", b" ").decode(errors="replace")
        return achadas

    def ponte_vista(self):
        """The command line of a bridge of this world running now, or None."""
        return next(iter(self.pontes().values()), None)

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


def coleta_completa(mundo, simulador, registros, limite=FIM):
    """The run ended with status 0, every record's line exact in registros.txt, the terminal
    asked to clear and left empty."""
    status = mundo.fim(limite)
    confere(status == 0, f"status {status}; stderr: {mundo.erros()!r}")
    esperado = "".join(linha_esperada(p, m, TERMINAL) for p, m in registros).encode("ascii")
    escrito = mundo.le("registros.txt") or b""
    linhas = escrito.count(b"\r\n")
    confere(escrito == esperado, f"registros.txt has {len(escrito)} bytes in {linhas} lines; "
            f"{len(esperado)} bytes expected")
    confere(simulador.records() == [], f"{len(simulador.records())} records left on the terminal")
    confere("clear" in " ".join(simulador.commands()), "the terminal was not asked to clear")
    return f"{len(registros)} lines exact, terminal cleared"


def pasta_do_sistema(mundo, bits):
    """The prefix's system folder of 64-bit programs (System32) or of 32-bit ones (SysWOW64)."""
    pasta = "system32" if bits == 64 else "syswow64"
    return os.path.join(mundo.prefixo, "drive_c", "windows", pasta)


def confere_relatorio(mundo, texto, limite=MOSTRA):
    """The program showed its error report (answered here) with `texto` and ended with
    status 1."""
    mundo.janela("Comunicador", limite)
    mundo.janelas.key("Return")
    status = mundo.fim()
    confere(status == 1, f"status {status}; stderr: {mundo.erros()!r}")
    confere(texto in mundo.erros(), f"{texto!r} not in the report: {mundo.erros()!r}")


# The journal of runs (docs/files.md): its columns, and the end line of the one run of a check.
COLUNAS_DO_DIARIO = ["momento", "execucao", "evento", "terminal", "operacao", "versao", "desfecho",
                     "status", "duracao_ms", "mensagem_numero", "mensagem", "recebidas", "gravadas",
                     "apagar_pedido", "total_do_terminal", "envios", "aceitos", "ultimo_enviado",
                     "tipo", "endereco", "apagar_resposta"]


def fim_no_diario(mundo, **esperados):
    """The journal holds the one run of this check, its start and its end, whole lines in UTF-8
    with CR LF; the end line's fields named in `esperados` (by column) hold those values."""
    bytes_ = mundo.le("comunicador.log") or b""
    confere(bytes_.endswith(b"\r\n"), f"comunicador.log ends inside a line: {bytes_[-60:]!r}")
    confere(bytes_.startswith(b"\xef\xbb\xbf"), "comunicador.log does not start with its byte order mark")
    linhas = [linha.decode("utf-8").split("\t") for linha in bytes_[3:-2].split(b"\r\n")]
    confere(linhas[0] == COLUNAS_DO_DIARIO, f"the journal's first line is {linhas[0]}")
    linhas = linhas[1:]
    confere([linha[2] for linha in linhas] == ["inicio", "fim"] and
            all(len(linha) == len(COLUNAS_DO_DIARIO) for linha in linhas) and
            linhas[0][1] == linhas[1][1], f"the journal holds {linhas}")
    fim = dict(zip(COLUNAS_DO_DIARIO, linhas[1]))
    visto = {nome: fim[nome] for nome in esperados}
    confere(visto == esperados, f"the journal's end line says {visto}, expected {esperados}")
    return fim


def coleta(mundo, extra=None):
    """12 COL collects 100,000 records: every line exact, the terminal cleared, status 0."""
    simulador = mundo.simula(generate=REGISTROS, batch=1000)
    registros = simulador.records()
    confere(len(registros) == REGISTROS, f"the simulator holds {len(registros)} records")
    mundo.grava(f"config{TERMINAL:03d}.ini", b" 0 \r\n127.0.0.1\r\n\r\n")
    mundo.inicia([str(TERMINAL), "COL"], {**simulador.environment(), **(extra or {})})
    return coleta_completa(mundo, simulador, registros)


def coleta_pela_ponte(mundo):
    """The same collection with the library reached through the bridge, tc400-ponte.exe (64-bit
    here: 32-bit Windows programs cannot run on these machines)."""
    return coleta(mundo, {"TC400_PONTE": "1"}) + ", through the bridge"


def configura_fechada(mundo):
    """The settings window as Windows holds it (a fixed frame, the program's icon), closed from
    its title bar (WM_CLOSE, as Windows sends it): the program ends with status 0 and writes no
    settings file."""
    mundo.inicia(["12", "CONF"])
    janela = mundo.janela(CONFIG["caption"])
    mundo.foto(janela, "windows-conf")
    mundo.confere_moldura(janela, CONFIG["caption"])
    mundo.janela_do_windows("fecha", CONFIG["caption"])
    status = mundo.fim()
    confere(status == 0, f"status {status}; stderr: {mundo.erros()!r}")
    confere(mundo.le("config012.ini") is None, "a settings file was written")
    return "a fixed frame and the icon; closed, ended with status 0, no file written"


def coleta_fechada(mundo):
    """A collection cannot be closed from its frame: WM_CLOSE and the system menu's Close, posted
    while a slowed run goes on, leave it running to the end (every line, terminal cleared)."""
    # Slow enough (30 polls, a second each) to outlast the checks and requests below.
    simulador = mundo.simula(generate=3000, batch=100, faults=["delay-ms=1000"])
    registros = simulador.records()
    mundo.grava("config012.ini", b" 0 \r\n127.0.0.1\r\n\r\n")
    mundo.inicia(["12", "COL"], simulador.environment())
    janela = mundo.janela(COLETA["caption"])
    mundo.foto(janela, "windows-col")
    mundo.confere_moldura(janela, COLETA["caption"])
    mundo.janela_do_windows("fecha", COLETA["caption"])
    mundo.janela_do_windows("menu", COLETA["caption"])
    confere(mundo.programa.poll() is None, "the program ended on a close request")
    return "both close requests ignored, " + coleta_completa(mundo, simulador, registros)


def envio(mundo, titulo, foto, limite=MOSTRA):
    """12 ENV: a click on the link sets the terminal's date, then its time; the window `titulo`
    then closes with status 0."""
    simulador = mundo.simula()
    mundo.grava("config012.ini", b" 0 \r\n127.0.0.1\r\n\r\n")
    mundo.inicia(["12", "ENV"], simulador.environment())
    janela = mundo.janela(titulo)
    mundo.foto(janela, foto)
    mundo.janelas.click(janela, *centre(ENVIO["lnkDATA_HORA"]))
    caixa = mundo.janela("Comunicador", limite)
    mundo.foto(caixa, foto + "-enviado")
    comandos = [c.split(" ")[0] for c in simulador.commands()]
    confere("setdate" in comandos and "settime" in comandos and
            comandos.index("setdate") < comandos.index("settime"),
            f"the terminal served {simulador.commands()}; stderr: {mundo.erros()!r}")
    mundo.janelas.key("Return")
    janela = mundo.janela(titulo)
    mundo.janelas.click(janela, *centre(ENVIO["cmdFECHAR"]))
    status = mundo.fim(limite)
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


def usuarios_coleta(mundo):
    """The users' layout: 12 COL reaches the 32-bit library through the 32-bit bridge, which the
    program chose by itself from the library's word size (nothing forces it)."""
    simulador = mundo.simula(generate=REGISTROS_DOS_USUARIOS, batch=1000)
    registros = simulador.records()
    mundo.grava(f"config{TERMINAL:03d}.ini", b" 0 \r\n127.0.0.1\r\n\r\n")
    mundo.inicia([str(TERMINAL), "COL"], simulador.environment())
    ponte = wait_for(mundo.ponte_vista, FIM_32, interval=1)
    confere(ponte and "qemu-i386" in ponte, f"no 32-bit bridge ran (seen: {ponte!r}); "
            f"stderr: {mundo.erros()!r}")
    resultado = coleta_completa(mundo, simulador, registros, FIM_32)
    total = str(REGISTROS_DOS_USUARIOS)
    fim_no_diario(mundo, terminal=str(TERMINAL), operacao="COL", desfecho="ok", status="0",
                  mensagem="", recebidas=total, gravadas=total, apagar_pedido="sim",
                  total_do_terminal=total)
    return resultado + ", through the 32-bit bridge; the journal's end line says so"


def usuarios_envia(mundo):
    """The users' layout: 12 ENV (in English) through the 32-bit bridge."""
    return envio(mundo, "Send data", "windows-usuarios-env", FIM_32) + ", through the 32-bit bridge"


def usuarios_configura(mundo):
    """The users' layout: 12 CONF in English saves config012.ini in the program folder."""
    mundo.inicia(["12", "CONF"])
    janela = mundo.janela("Settings")
    mundo.foto(janela, "windows-usuarios-conf")
    mundo.janelas.click(janela, *centre(CONFIG["txtIP"]))
    mundo.janelas.key("ctrl+a")
    mundo.tela.x(["xdotool", "type", "--delay", "50", "192.168.0.10"])
    mundo.janelas.click(janela, *centre(CONFIG["cmdCONCLUIR"]))
    mundo.janela("Comunicador")
    mundo.janelas.key("Return")
    status = mundo.fim()
    confere(status == 0, f"status {status}; stderr: {mundo.erros()!r}")
    salvo = mundo.le("config012.ini")
    confere(salvo == b" 0 \r\n192.168.0.10\r\n\r\n", f"config012.ini holds {salvo!r}")
    return "config012.ini saved in " + "\\".join(PASTA_DOS_USUARIOS)


def usuarios_sem_ponte(mundo):
    """The users' layout without tc400-ponte.exe: the English error report names it."""
    os.remove(os.path.join(mundo.app, "tc400-ponte.exe"))
    simulador = mundo.simula()
    mundo.grava("config012.ini", b" 0 \r\n127.0.0.1\r\n\r\n")
    mundo.inicia(["12", "COL"], simulador.environment())
    caixa = mundo.janela("Comunicador", FIM_32)
    mundo.foto(caixa, "windows-usuarios-sem-ponte")
    # Written before the box: there while it waits.
    fim = fim_no_diario(mundo, desfecho="erro-ponte", status="1", mensagem_numero="6726")
    confere(fim["mensagem"].startswith("The helper program tc400-ponte was not found"),
            f"the journal's report: {fim['mensagem']!r}")
    mundo.janelas.key("Return")
    status = mundo.fim()
    confere(status == 1, f"status {status}")
    for texto in ("The helper program tc400-ponte was not found", "tc400-ponte.exe",
                  "Install the tc400-ponte that comes with the program in the program folder."):
        confere(texto in mundo.erros(), f"{texto!r} not in the report: {mundo.erros()!r}")
    confere(simulador.commands() == [], f"the terminal served {simulador.commands()}")
    confere(len((mundo.le("comunicador.log") or b"").split(b"\r\n")) == 4,
            "the journal changed after the box")
    return ("the report names tc400-ponte.exe, in English; status 1; the journal's end line "
            "was there while the box waited")


def usuarios_biblioteca_na_pasta_atual(mundo):
    """The users' layout with the vendor's 32-bit tc400.dll only in the folder the program was
    started in, none beside the program: the program starts no bridge for it, and the English
    report says it was not found."""
    shutil.move(os.path.join(mundo.app, "tc400.dll"), os.path.join(mundo.pasta, "tc400.dll"))
    simulador = mundo.simula()
    mundo.grava("config012.ini", b" 0 \r\n127.0.0.1\r\n\r\n")
    mundo.inicia(["12", "COL"], simulador.environment())
    confere_relatorio(mundo, "The tc400 terminal library was not found", FIM_32)
    confere(simulador.commands() == [], f"the terminal served {simulador.commands()}")
    return "not loaded: the report says it was not found, in English; status 1"


def usuarios_biblioteca_no_sistema(mundo):
    """The users' layout with the vendor's 32-bit tc400.dll in the system folder of 32-bit
    programs (SysWOW64, where a 32-bit installer's System32 leads), none beside the program: the
    program finds it there for the 32-bit bridge, which loads it, and 12 COL collects."""
    shutil.move(os.path.join(mundo.app, "tc400.dll"),
                os.path.join(pasta_do_sistema(mundo, 32), "tc400.dll"))
    simulador = mundo.simula(generate=1000, batch=1000)
    registros = simulador.records()
    mundo.grava(f"config{TERMINAL:03d}.ini", b" 0 \r\n127.0.0.1\r\n\r\n")
    mundo.inicia([str(TERMINAL), "COL"], simulador.environment())
    ponte = wait_for(mundo.ponte_vista, FIM_32, interval=1)
    confere(ponte and "qemu-i386" in ponte, f"no 32-bit bridge ran (seen: {ponte!r}); "
            f"stderr: {mundo.erros()!r}")
    return coleta_completa(mundo, simulador, registros, FIM_32) + \
        ", the library in SysWOW64, through the 32-bit bridge"


# Each starts the 32-bit bridge at most once: every 32-bit start costs about 80 s under qemu.
VERIFICACOES_DOS_USUARIOS = [usuarios_sem_ponte, usuarios_biblioteca_na_pasta_atual,
                             usuarios_configura, usuarios_envia, usuarios_coleta,
                             usuarios_biblioteca_no_sistema]


def coleta_em_curso(mundo, registros, **opcoes):
    """A collection of `registros` records from terminal 12, started and left running; the
    simulator holding them."""
    simulador = mundo.simula(generate=registros, **opcoes)
    mundo.grava(f"config{TERMINAL:03d}.ini", b" 0 \r\n127.0.0.1\r\n\r\n")
    antes = simulador.records()
    mundo.inicia([str(TERMINAL), "COL"], simulador.environment())
    return simulador, antes


def espera_download(simulador):
    baixando = wait_for(lambda: any(c.startswith("download") for c in simulador.commands()),
                        MOSTRA)
    confere(baixando, f"the download did not start; the terminal served {simulador.commands()}")


def apagar_durante(mundo):
    """While a run holds registros.txt, deleting or renaming it fails for the other program; the
    run completes and clears the terminal, every line in the file."""
    simulador, registros = coleta_em_curso(mundo, 4000, faults=["delay-ms=30"])
    espera_download(simulador)
    arquivo = mundo.arquivo_wine("registros.txt")
    apagar = mundo.ajuda("segura_arquivo", "apaga", arquivo)
    renomear = mundo.ajuda("segura_arquivo", "renomeia", arquivo,
                           mundo.arquivo_wine("registros.importado"))
    confere(mundo.programa.poll() is None, "the run was over before the file was touched")
    confere(apagar[0] == 2, f"deleting during the run: {apagar}")
    confere(renomear[0] == 2, f"renaming during the run: {renomear}")
    coleta_completa(mundo, simulador, registros)
    return f"delete refused ({apagar[1]}), rename refused ({renomear[1]}), every line there"


def esvaziar_durante(mundo):
    """Another program empties registros.txt in place while a run writes into it (an open with
    sharing and CREATE_ALWAYS, which the run's handle allows): the error report, status 1, and the
    terminal keeps every record."""
    simulador, registros = coleta_em_curso(mundo, 4000, faults=["delay-ms=150"])
    espera_download(simulador)
    confere(wait_for(lambda: len(mundo.le("registros.txt") or b"") > 0, MOSTRA),
            "no line of the run reached registros.txt")
    arquivo = mundo.arquivo_wine("registros.txt")
    esvaziar = mundo.ajuda("segura_arquivo", "esvazia", arquivo)
    confere(mundo.programa.poll() is None, "the run was over before the file was emptied")
    confere(esvaziar[0] == 0, f"emptying during the run: {esvaziar}")
    caixa = mundo.janela("Comunicador", limite=FIM)
    mundo.foto(caixa, "windows-registros-esvaziado")
    mundo.janelas.key("Return")
    status = mundo.fim()
    confere(status == 1, f"status {status}; stderr: {mundo.erros()!r}")
    confere("registros.txt" in mundo.erros(), f"stderr: {mundo.erros()!r}")
    confere(not any(c.startswith("clear") for c in simulador.commands()),
            "the terminal was asked to clear")
    confere(simulador.records() == registros, "the terminal lost records")
    return "emptied in place: error report, status 1, nothing cleared"


def leitor_breve(mundo):
    """The main application reads registros.txt without sharing writing when a run starts: the
    run waits for it and then collects, every line there."""
    mundo.grava("registros.txt", b"")
    leitor = mundo.ajudante("segura_arquivo", "segura", mundo.arquivo_wine("registros.txt"),
                            "leitura", "2000")
    confere(leitor.stdout.readline().strip() == "aberto", "the reader did not open the file")
    simulador, registros = coleta_em_curso(mundo, 1000)
    coleta_completa(mundo, simulador, registros)
    confere(leitor.wait(timeout=MOSTRA) == 0, "the reader failed")
    return "the run waited for the reader, every line there"


def leitor_que_nao_solta(mundo):
    """A reader that keeps registros.txt open without sharing writing past the wait: the error
    report, status 1, and the terminal not even reached."""
    mundo.grava("registros.txt", b"")
    leitor = mundo.ajudante("segura_arquivo", "segura", mundo.arquivo_wine("registros.txt"),
                            "nada", "30000")
    confere(leitor.stdout.readline().strip() == "aberto", "the reader did not open the file")
    simulador, registros = coleta_em_curso(mundo, 300)
    caixa = mundo.janela("Comunicador", limite=MOSTRA)
    mundo.foto(caixa, "windows-registros-ocupado")
    mundo.janelas.key("Return")
    status = mundo.fim()
    confere(status == 1, f"status {status}; stderr: {mundo.erros()!r}")
    confere("registros.txt" in mundo.erros(), f"stderr: {mundo.erros()!r}")
    confere(simulador.commands() == [], f"the terminal served {simulador.commands()}")
    confere(simulador.records() == registros, "the terminal lost records")
    return "error report, status 1, terminal untouched"


def leitor_partilhando(mundo):
    """A reader that shares reading and writing reads registros.txt over and over during a run
    of 100,000 records: no line it sees is torn or mixed."""
    simulador, registros = coleta_em_curso(mundo, REGISTROS, batch=1000)
    leitor = mundo.ajudante("segura_arquivo", "le", mundo.arquivo_wine("registros.txt"), "48",
                            "20000")
    coleta_completa(mundo, simulador, registros)
    saida, _ = leitor.communicate(timeout=FIM)
    confere(leitor.returncode == 0, f"the reader saw a torn line: {saida.strip()}")
    return f"reader: {saida.strip()}"


def caminho_sem_aspas(mundo):
    """Started through CreateProcessW with the program's path unquoted, blanks and all
    ("...\\Arquivos de Programas\\Ponto\\comunicador.exe 12 COL"): it still collects for terminal
    12."""
    pasta = os.path.join(mundo.pasta, "Arquivos de Programas", "Ponto")
    os.makedirs(os.path.dirname(pasta))
    shutil.move(mundo.app, pasta)
    mundo.app = pasta
    simulador = mundo.simula(generate=1000)
    registros = simulador.records()
    mundo.grava(f"config{TERMINAL:03d}.ini", b" 0 \r\n127.0.0.1\r\n\r\n")
    mundo._inicia([WINE64, os.path.join(mundo.opcoes.ajudantes, "inicia_sem_aspas.exe"),
                   caminho_wine(os.path.join(pasta, "comunicador.exe")), str(TERMINAL), "COL"],
                  simulador.environment())
    coleta_completa(mundo, simulador, registros)
    return "collected for terminal 12, every line there"


def caminho_relativo_sem_aspas(mundo):
    """Started from the main application's folder with a relative path to the program, unquoted,
    blanks and all ("Ponto Eletronico\\comunicador.exe 12 COL"), and the same with "/" and "..":
    each collects for terminal 12. The program reads its own path off its command line as Windows
    found it, not "Eletronico\\comunicador.exe" as the terminal number."""
    pasta = os.path.join(mundo.pasta, "Ponto Eletronico")
    shutil.move(mundo.app, pasta)
    mundo.app = pasta
    mundo.grava(f"config{TERMINAL:03d}.ini", b" 0 \r\n127.0.0.1\r\n\r\n")
    for vez, caminho in enumerate(("Ponto Eletronico\\comunicador.exe",
                                   "Ponto Eletronico/../Ponto Eletronico/comunicador.exe")):
        # A terminal of its own each time, full again.
        pasta_do_terminal = os.path.join(mundo.pasta, f"terminal{vez}")
        os.makedirs(pasta_do_terminal)
        simulador = Simulator(mundo.processos, mundo.opcoes.simulador, pasta_do_terminal,
                              TERMINAL, generate=500)
        registros = simulador.records()
        # The helper runs in the world's folder, and the program it starts with it.
        mundo._inicia([WINE64, os.path.join(mundo.opcoes.ajudantes, "inicia_sem_aspas.exe"),
                       caminho, str(TERMINAL), "COL"], simulador.environment())
        try:
            coleta_completa(mundo, simulador, registros)
        except Falha as falha:
            raise Falha(f"{caminho}: {falha}")
        os.remove(os.path.join(mundo.app, "registros.txt"))
    return "both collected for terminal 12, every line there"


def numero_regional(mundo):
    """Under Brazilian Portuguese regional settings "1.000" is terminal 1000 (its settings file
    config1000.ini, its lines), and "12,5" is terminal 12."""
    ambiente = {"LANG": "pt_BR.UTF-8", "LC_ALL": "pt_BR.UTF-8"}
    simulador = mundo.simula(numero=1000, generate=500)
    registros = simulador.records()
    mundo.grava("config1000.ini", b" 0 \r\n127.0.0.1\r\n\r\n")
    mundo.inicia(["1.000", "COL"], {**simulador.environment(), **ambiente})
    status = mundo.fim()
    confere(status == 0, f"1.000: status {status}; stderr: {mundo.erros()!r}")
    esperado = "".join(linha_esperada(p, m, 1000) for p, m in registros).encode("ascii")
    confere(mundo.le("registros.txt") == esperado, "1.000: registros.txt is not terminal 1000's")
    confere(simulador.records() == [], "1.000: terminal 1000 was not cleared")
    os.remove(os.path.join(mundo.app, "registros.txt"))

    simulador = mundo.simula(generate=300)
    registros = simulador.records()
    mundo.grava(f"config{TERMINAL:03d}.ini", b" 0 \r\n127.0.0.1\r\n\r\n")
    mundo.inicia(["12,5", "COL"], {**simulador.environment(), **ambiente})
    coleta_completa(mundo, simulador, registros)
    return "1.000 collected terminal 1000, 12,5 terminal 12"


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


def biblioteca_na_pasta_atual(mundo):
    """tc400.dll only in the folder the program was started in (the main application's, which
    its users may write to), none beside the program or in the system's folders: it is loaded
    neither in process nor by the bridge, the report says so, the terminal is untouched."""
    shutil.move(os.path.join(mundo.app, "tc400.dll"), os.path.join(mundo.pasta, "tc400.dll"))
    simulador = mundo.simula()
    mundo.grava("config012.ini", b" 0 \r\n127.0.0.1\r\n\r\n")
    for extra, relato in (({}, "A biblioteca do terminal tc400 não foi encontrada"),
                          ({"TC400_PONTE": "1"}, "A biblioteca do terminal tc400 não pôde ser "
                           "carregada pelo programa auxiliar")):
        mundo.inicia(["12", "COL"], {**simulador.environment(), **extra})
        confere_relatorio(mundo, relato)
    confere(simulador.commands() == [], f"the terminal served {simulador.commands()}")
    # The run opens registros.txt before it reaches the terminal, so the file may be there, empty.
    confere(not mundo.le("registros.txt"), "registros.txt got lines")
    return "not loaded in process nor by the bridge: the reports say so, the terminal untouched"


def biblioteca_no_sistema(mundo):
    """tc400.dll in the system folder (System32), none beside the program: the program loads it
    by name in process, the bridge too, and each collects."""
    shutil.move(os.path.join(mundo.app, "tc400.dll"),
                os.path.join(pasta_do_sistema(mundo, 64), "tc400.dll"))
    mundo.grava(f"config{TERMINAL:03d}.ini", b" 0 \r\n127.0.0.1\r\n\r\n")
    for vez, (extra, como) in enumerate((({}, "in process"),
                                         ({"TC400_PONTE": "1"}, "through the bridge"))):
        # A terminal of its own each time, full again.
        pasta_do_terminal = os.path.join(mundo.pasta, f"terminal{vez}")
        os.makedirs(pasta_do_terminal)
        simulador = Simulator(mundo.processos, mundo.opcoes.simulador, pasta_do_terminal,
                              TERMINAL, generate=1000)
        registros = simulador.records()
        mundo.inicia([str(TERMINAL), "COL"], {**simulador.environment(), **extra})
        try:
            coleta_completa(mundo, simulador, registros)
        except Falha as falha:
            raise Falha(f"{como}: {falha}")
        os.remove(os.path.join(mundo.app, "registros.txt"))
    return "System32's tc400.dll collected in process and through the bridge"


def programa_morto_sem_ponte(mundo):
    """The program ended with taskkill /f (TerminateProcess) inside a slow library call: its bridge
    goes with it (a job object), instead of holding the link until the library returns."""
    poe_travessa(mundo)
    simulador = mundo.simula(generate=1000, batch=100)
    mundo.grava(f"config{TERMINAL:03d}.ini", b" 0 \r\n127.0.0.1\r\n\r\n")
    antes = set(mundo.pontes())
    mundo.inicia([str(TERMINAL), "COL"], {**simulador.environment(), "TC400_PONTE": "1",
                                          "TC400_TRAVESSURA": "poll-lento=120000"})
    confere(wait_for(lambda: "the poll waits" in mundo.erros(), MOSTRA, interval=0.2),
            f"the slow poll did not start; stderr: {mundo.erros()!r}")
    pontes = set(mundo.pontes()) - antes
    confere(pontes, "no bridge process is running")
    subprocess.run([WINE64, "taskkill", "/f", "/im", "comunicador.exe"], env=mundo.ambiente(),
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=MOSTRA)
    mundo.fim()
    ficaram = wait_for(lambda: not (pontes & set(mundo.pontes())), 10, interval=0.1)
    for pid in pontes & set(mundo.pontes()):
        os.kill(pid, 9)
    confere(ficaram, "the bridge outlived the program")
    confere("clear" not in " ".join(simulador.commands()), "the terminal was asked to clear")
    return "the bridge ended with the program"


# What the black-box scenarios of tests/e2e check under wine too (the settings saved, the clock
# pushed, the missing arguments) is not repeated here.
VERIFICACOES = [coleta, coleta_pela_ponte, configura_fechada, coleta_fechada, dois_espacos,
                apagar_durante, esvaziar_durante, leitor_breve, leitor_que_nao_solta,
                leitor_partilhando, caminho_sem_aspas, caminho_relativo_sem_aspas, numero_regional,
                ponte_com_biblioteca_que_imprime,
                ponte_com_poll_lento, programa_morto_sem_ponte, biblioteca_na_pasta_atual,
                biblioteca_no_sistema]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--app", required=True)
    parser.add_argument("--simulador", required=True)
    parser.add_argument("--shots", required=True)
    parser.add_argument("--ajudantes", required=True,
                        help="the folder of the helpers built from tools/windows/ajudantes")
    parser.add_argument("--enviada", help="the folder we ship: also check the users' layout")
    parser.add_argument("--tc400-32", help="the 32-bit stand-in tc400.dll for the users' layout")
    parser.add_argument("--travessa", required=True,
                        help="the misbehaving test library (tests/support/tc400_travessa.cpp)")
    parser.add_argument("nomes", nargs="*", help="only these checks")
    opcoes = parser.parse_args()
    opcoes.app = os.path.abspath(opcoes.app)
    opcoes.simulador = os.path.abspath(opcoes.simulador)
    opcoes.ajudantes = os.path.abspath(opcoes.ajudantes)
    if opcoes.enviada:
        if not opcoes.tc400_32:
            parser.error("--enviada needs --tc400-32")
        opcoes.enviada = os.path.abspath(opcoes.enviada)
        opcoes.tc400_32 = os.path.abspath(opcoes.tc400_32)
    opcoes.travessa = os.path.abspath(opcoes.travessa)
    os.makedirs(opcoes.shots, exist_ok=True)
    verificacoes = [(v, False) for v in VERIFICACOES]
    if opcoes.enviada:
        verificacoes += [(v, True) for v in VERIFICACOES_DOS_USUARIOS]
    falhas = 0
    for verificacao, usuarios in verificacoes:
        if opcoes.nomes and verificacao.__name__ not in opcoes.nomes:
            continue
        inicio = time.monotonic()
        mundo = Mundo(opcoes, verificacao.__name__, usuarios)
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
