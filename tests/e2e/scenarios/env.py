"""The clock push (operation ENV): each click on the link sets the terminal's date and then its
time to the computer's clock and tells the outcome in exactly one message box; "Fechar" and the
window manager end the program, at once even during a push."""

import datetime
import re

from harness.case import Case
from harness.session import BOX_CAPTION, ERROR, INFORMATION, check
from scenarios import layout
from scenarios.terminal import LIBRARY_TIMEOUT_MS, SETTINGS, free_tcp_port

LANGUAGES = {
    "pt": dict(file=None, caption="Enviar Dados", ocr="por",
               texts=["Enviar Dados", "Enviar data e hora", "Fechar"],
               done="Comunicação concluída com êxito!",
               failed="Houve um erro na comunicação"),
    "en": dict(file=b"1\r\n", caption="Send data", ocr="eng",
               texts=["Send data", "Send date and time", "Close"],
               done="Communication completed successfully!",
               failed="There was an error in the communication"),
    "es": dict(file=b"[language]\r\nLanguage = 2  \r\n", caption="Enviar datos", ocr="spa",
               texts=["Enviar datos", "Enviar fecha y hora", "Cerrar"],
               done="¡Comunicación finalizada con éxito!",
               failed="Hubo un error en la comunicación"),
}
# A push must show its one box within this time (two half-second pauses and a connection).
PUSH_TIMEOUT = 20
# After the one box is answered, the time in which a second box would have shown.
SECOND_BOX_WATCH = 1.5


def open_push_window(session, language="pt", faults=(), reachable=True):
    session.lay_out(LANGUAGES[language]["file"], {"config012.ini": SETTINGS["tcp"]})
    if reachable:
        simulator = session.start_simulator(12, faults=faults)
        env = simulator.environment()
    else:
        env = {"TC400_PORT": str(free_tcp_port())}
    env["TC400_TIMEOUT_MS"] = LIBRARY_TIMEOUT_MS
    session.start(["12", "ENV"], env=env)
    return session.window(LANGUAGES[language]["caption"])


def click(session, window, control):
    session.windows.click(window, *layout.centre(layout.ENVIO[control]))


def one_push(session, window, language, outcome, shot=None):
    """Clicks the link and answers the push's box; checks that no second box follows. Returns
    the computer's time just before the click and just after the box showed."""
    before = datetime.datetime.now().replace(microsecond=0)
    click(session, window, "lnkDATA_HORA")
    text = LANGUAGES[language]["done" if outcome == INFORMATION else "failed"]
    box = session.windows.wait(session.program.pid, BOX_CAPTION, PUSH_TIMEOUT)
    after = datetime.datetime.now()
    check(box, "the push showed no message box")
    session.answer_box(text, outcome, shot, LANGUAGES[language]["ocr"])
    check(not session.windows.wait(session.program.pid, BOX_CAPTION, SECOND_BOX_WATCH),
          "the push showed a second message box")
    return before, after


def check_sent(command, kind, before, after):
    """`command` is "setdate yyyy-mm-dd" or "settime hh:mm:ss", within the computer's clock
    between `before` and `after`."""
    match = re.fullmatch(kind + r" (\S+)", command)
    check(match, f"expected {kind}, the terminal was asked {command!r}")
    if kind == "setdate":
        sent = datetime.date.fromisoformat(match.group(1))
        check(before.date() <= sent <= after.date(), f"date {sent} sent at {before}..{after}")
    else:
        sent = datetime.time.fromisoformat(match.group(1))
        check(before.time() <= sent <= after.time() or before.date() != after.date(),
              f"time {sent} sent, the computer's clock read {before.time()}..{after.time()}")


def pushes_taken(session, language, shot):
    """Two pushes in a row, each: date, then time, one success box; the link works again after
    each. "Fechar" then ends the program and nothing is written."""
    window = open_push_window(session, language)
    if shot:
        session.shot(window, "env-" + language)
        session.check_texts(window, LANGUAGES[language]["texts"], LANGUAGES[language]["ocr"])
    for push in range(2):
        before, after = one_push(session, window, language, INFORMATION,
                                 f"msg-push-done-{language}" if shot and push == 0 else None)
        commands = session.simulator.commands()[4 * push:]
        check(len(commands) == 4 and commands[0] == "connect" and commands[3] == "disconnect",
              f"push {push + 1}: the terminal was asked {commands}")
        check_sent(commands[1], "setdate", before, after)
        check_sent(commands[2], "settime", before, after)
    click(session, window, "cmdFECHAR")
    session.expect_end(0)
    check(session.folder.data_files().keys() <= {"config012.ini", "korvalen-trad.txt"},
          f"the push wrote files: {sorted(session.folder.data_files())}")


def push_refused(session, fault, expected):
    """A refused date (time not sent) or time shows one error box; the link works again."""
    window = open_push_window(session, faults=[fault])
    one_push(session, window, "pt", ERROR, f"msg-push-failed-{fault}")
    commands = session.simulator.commands()
    check([c.split(" ")[0] + (" refused" if c.endswith("refused") else "") for c in commands]
          == expected, f"the terminal was asked {commands}")
    one_push(session, window, "pt", ERROR)
    session.windows.key("alt+F4")
    session.expect_end(0)


def push_unreachable(session):
    window = open_push_window(session, reachable=False)
    one_push(session, window, "pt", ERROR)
    click(session, window, "cmdFECHAR")
    session.expect_end(0)


def closed_during_push(session, how):
    """"Fechar" (or the window manager) during the push's pause ends the program at once, with
    no message box."""
    window = open_push_window(session, faults=["delay-ms=300"])
    click(session, window, "lnkDATA_HORA")
    check(session.simulator.wait_command("connect", timeout=PUSH_TIMEOUT),
          f"the push did not connect: {session.simulator.commands()}")
    if how == "fechar":
        click(session, window, "cmdFECHAR")
    else:
        session.windows.key("alt+F4")
    session.expect_end(0, timeout=5)
    check("settime" not in " ".join(session.simulator.commands()),
          f"the push went on after {how}: {session.simulator.commands()}")


def closed_idle(session):
    window = open_push_window(session)
    session.windows.click_close_button(window)
    session.expect_end(0)
    check(session.simulator.commands() == [], f"the terminal was asked "
          f"{session.simulator.commands()}")


CASES = [
    Case("pushes_taken_pt", pushes_taken, language="pt", shot=True),
    Case("pushes_taken_en", pushes_taken, language="en", shot=True),
    Case("pushes_taken_es", pushes_taken, language="es", shot=True),
    Case("date_refused", push_refused, fault="refuse-date",
         expected=["connect", "setdate refused", "disconnect"]),
    Case("time_refused", push_refused, fault="refuse-time",
         expected=["connect", "setdate", "settime refused", "disconnect"]),
    Case("terminal_unreachable", push_unreachable),
    Case("fechar_during_push", closed_during_push, how="fechar"),
    Case("alt_f4_during_push", closed_during_push, how="alt+F4"),
    Case("close_button_when_idle", closed_idle),
]
