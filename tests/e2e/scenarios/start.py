"""The command line as the main application gives it, and what the program makes of it before any
window of an operation opens."""

from harness.case import Case
from harness.session import ERROR, check, icon_of
from scenarios.terminal import SETTINGS

MISSING_ARGUMENTS = "Faltou parâmetros"


def missing_arguments(session, arguments, shot):
    """The program says that arguments are missing, opens no window, and ends when the operator
    closes the message (with a status of its choice: none is asked of it)."""
    session.start(arguments)
    session.window("Comunicador")
    check(session.windows.captions_of(session.program.pid) == ["Comunicador"],
          f"windows besides the message: {session.windows.captions_of(session.program.pid)}")
    session.answer_box(MISSING_ARGUMENTS, ERROR, shot)
    session.expect_end(None)


def silent_end(session, arguments):
    """No window, no message: the program ends by itself with status 0."""
    session.start(arguments)
    session.expect_end(0, silent=True)
    check(session.program.stderr() == "", f"stderr: {session.program.stderr()!r}")


def bad_terminal_number(session, arguments, shot):
    """The error report: a critical message, one line on stderr, a non-zero status, and no
    window of the operation."""
    session.start(arguments)
    box = session.window("Comunicador")
    captions = session.windows.captions_of(session.program.pid)
    check(captions == ["Comunicador"], f"windows besides the error report: {captions}")
    session.shot(box, shot)
    check(icon_of(session.display.image(box)) == ERROR, "the error report has no critical icon")
    session.windows.key("Return")
    status, seen = session.watch_until_end(20)
    check(status is not None, "the program did not end after the error report")
    check(status != 0, "the error report ended the program with status 0")
    check(seen <= {"Comunicador"}, f"windows after the error report: {seen}")
    lines = session.program.stderr().strip().splitlines()
    check(len(lines) == 1, f"the error report wrote {len(lines)} lines on stderr: {lines}")
    check(arguments[0] in lines[0], f"the error report does not name {arguments[0]!r}: {lines}")


def opens_collection(session, code):
    """Any letter case of the collection's code opens the collection window, which runs against
    the terminal and ends by itself."""
    simulator = session.start_simulator(12, records=[(7, "2025-03-04 08:00:00")])
    session.lay_out(files={"config012.ini": SETTINGS["tcp"]})
    session.start(["12", code], env=simulator.environment())
    status, seen = session.watch_until_end(60)
    check("Coleta" in seen, f"the collection window did not show; windows seen: {seen}")
    check(status == 0, f"the collection ended with status {status}")
    check(simulator.commands()[:1] == ["connect"],
          f"the terminal was not reached: {simulator.commands()}")


CASES = [
    Case("no_arguments", missing_arguments, arguments=[], shot="start-missing-arguments"),
    Case("only_terminal_number", missing_arguments, arguments=["12"],
         shot="start-missing-operation"),
    Case("unknown_code", silent_end, arguments=["12", "XYZ"]),
    # The main application's two blanks: argv joined with single blanks gives "12  COL", whose
    # second piece is empty.
    Case("two_blanks", silent_end, arguments=["12", "", "COL"], only_on="linux",
         because="wine hands a program started with separate arguments the line 12 \"\" COL; "
         "the exact line is checked under wine through cmd /c by tools/windows/caixa_preta.py"),
    Case("letters_as_number", bad_terminal_number, arguments=["abc", "CONF"],
         shot="start-bad-terminal-number"),
    Case("number_out_of_range", bad_terminal_number, arguments=["2147483648", "CONF"],
         shot="start-terminal-number-out-of-range"),
    Case("code_lower_case", opens_collection, code="col"),
    Case("code_mixed_case", opens_collection, code="Col"),
]
