"""The collection (operation COL) against the simulator over TCP and over a serial line: every
record lands as one export line, the terminal is cleared, and the program ends by itself with no
message; cut short, it keeps what it wrote and clears nothing; it cannot be closed."""

import time

from harness.case import Case
from harness.session import check
from scenarios import layout
from scenarios.terminal import (COM_PORT, LIBRARY_TIMEOUT_MS, SETTINGS, export_lines,
                                free_tcp_port, sample_records)

LANGUAGES = {
    "pt": dict(file=None, caption="Coleta", ocr="por", texts=["Receber Dados", "Coletando..."],
               button="Cancelar"),
    "en": dict(file=b"1\r\n", caption="Collection", ocr="eng",
               texts=["Receiving data", "Collecting..."], button="Cancel"),
    "es": dict(file=b"2\r\n", caption="Colecta", ocr="spa",
               texts=["Recibiendo datos", "Colectando..."], button="Cancelar"),
}
# A terminal that answers every request this late keeps the window up long enough to be looked
# at and clicked.
SLOW = "delay-ms=40"
# The window's look is read while a run goes on: the run must outlast the pictures however loaded
# the machine is. The terminal serves the requests of one link one after the other, each this
# long after the one before (the batch requests that the library keeps under way wait their
# turn), so a run of 300 batches of 5 records lasts some 30 s, and its bar moves every 0.1 s.
PICTURE_RECORDS = 1500
PICTURE_BATCH = 5
PICTURE_PACE = "delay-ms=100"
PREVIOUS_RUN = export_lines(sample_records(2), 3)
RUN_TIMEOUT = 120
# The journal's columns (docs/files.md).
JOURNAL_COLUMNS = ["momento", "execucao", "evento", "terminal", "operacao", "versao", "desfecho",
                   "status", "duracao_ms", "mensagem_numero", "mensagem", "recebidas", "gravadas",
                   "apagar_pedido", "total_do_terminal", "envios", "aceitos", "ultimo_enviado",
                   "tipo", "endereco", "apagar_resposta"]


def start_collection(session, link="tcp", language="pt", records=(), batch=None, faults=(),
                     previous=None):
    simulator = session.start_simulator(12, records=records, serial=link == "serial",
                                        batch=batch, faults=faults)
    files = {"config012.ini": SETTINGS[link]}
    if previous is not None:
        files["registros.txt"] = previous
    session.lay_out(LANGUAGES[language]["file"], files)
    env = simulator.environment(COM_PORT)
    env["TC400_TIMEOUT_MS"] = LIBRARY_TIMEOUT_MS
    session.start(["12", "COL"], env=env)
    return simulator


def expect_silent_end(session, caption):
    """The run ends the program with status 0, and the only window ever shown is its own."""
    status, seen = session.watch_until_end(RUN_TIMEOUT)
    check(status is not None, f"the collection did not end within {RUN_TIMEOUT} s")
    check(status == 0, f"the collection ended with status {status}; stderr: "
          f"{session.program.stderr().strip()!r}")
    check(seen <= {caption}, f"the collection showed {sorted(seen)}")
    return seen


def check_journal(session, outcome, **fields):
    """The run's two lines in the journal, the end with `outcome`, status 0 and `fields` (by
    column name)."""
    lines = session.folder.journal_lines()
    check([line[2] for line in lines] == ["inicio", "fim"], f"the journal holds {lines}")
    start, end = lines
    check(start[1] == end[1] and start[3:5] == end[3:5] == ["12", "COL"],
          f"the lines do not name one run of 12 COL: {lines}")
    expected = dict(desfecho=outcome, status="0", **fields)
    got = {name: end[JOURNAL_COLUMNS.index(name)] for name in expected}
    check(got == expected, f"the end line says {got}, expected {expected}")


def check_complete(session, simulator, records, previous):
    exported = session.folder.read("registros.txt")
    expected = (previous or b"") + export_lines(records, 12)
    check(exported == expected, f"registros.txt holds {len(exported or b'')} bytes, "
          f"{_first_difference(exported or b'', expected)}")
    # The terminal notes the last request as it serves it, which may be just after the end.
    simulator.wait_command("disconnect", timeout=5)
    commands = simulator.commands()
    check(commands == ["connect", f"download {len(records)}", f"clear {len(records)}",
                       "disconnect"], f"the terminal was asked {commands}")
    check(simulator.records() == [], f"the terminal still holds {len(simulator.records())} "
          "records")


def complete_run(session, link, count, batch, previous):
    """Every record lands as one line after what the file held, the terminal is cleared, no
    message."""
    records = sample_records(count)
    simulator = start_collection(session, link, records=records, batch=batch, previous=previous)
    seen = expect_silent_end(session, "Coleta")
    check("Coleta" in seen, "the collection window did not show")
    check_complete(session, simulator, records, previous)
    check_journal(session, "ok", recebidas=str(count), gravadas=str(count),
                  apagar_pedido="sim", total_do_terminal=str(count), mensagem="")


def bar_filled(session, window):
    """How many pixels of the progress bar's middle row are filled (not white)."""
    bar = layout.COLETA["prbPROGRESSO"]
    return session.display.image(window).count(lambda p: p != layout.WHITE, bar.x + 2,
                                               bar.y + bar.height // 2, bar.width - 4, 1)


def window_texts(session, language):
    """The window as it shows during a run, in each language, its bar filling as records land;
    the run still completes."""
    records = sample_records(PICTURE_RECORDS)
    simulator = start_collection(session, language=language, records=records,
                                 batch=PICTURE_BATCH, faults=[PICTURE_PACE])
    table = LANGUAGES[language]
    window = session.window(table["caption"])
    # The pictures first, while the run surely goes on; the texts never change during a run, so
    # they are read afterwards from the first picture.
    shot = session.shot(window, "col-" + language)
    check(simulator.wait_command(f"download {len(records)}"),
          f"no download: {simulator.commands()}")
    first = bar_filled(session, window)
    time.sleep(1.0)
    later = bar_filled(session, window)
    check(later > first, f"the progress bar did not advance ({first} then {later} pixels)")
    session.check_texts(window, table["texts"], table["ocr"], source=shot)
    session.check_control_text(window, layout.text_area(layout.COLETA["cmdCANCELAR"]),
                               table["button"], table["ocr"], source=shot)
    # The window has been seen during the run: the rest of it need not be slow.
    simulator.answer_at_once()
    expect_silent_end(session, table["caption"])
    check_complete(session, simulator, records, None)


def unreachable(session, how):
    """No line, no clear, status 0 and no message; the export file exists afterwards."""
    if how == "nothing-listening":
        session.lay_out(files={"config012.ini": SETTINGS["tcp"]})
        session.start(["12", "COL"], env={"TC400_PORT": str(free_tcp_port()),
                                          "TC400_TIMEOUT_MS": LIBRARY_TIMEOUT_MS})
    else:
        simulator = start_collection(session, records=sample_records(5), faults=[how])
    expect_silent_end(session, "Coleta")
    check(session.folder.read("registros.txt") == b"",
          f"registros.txt holds {session.folder.read('registros.txt')!r}, not an empty file")
    check_journal(session, "sem-resposta", recebidas="0", gravadas="0", apagar_pedido="nao")
    if how != "nothing-listening":
        check(not any(c.startswith(("download", "clear")) for c in simulator.commands()),
              f"the terminal was asked {simulator.commands()}")
        check(len(simulator.records()) == 5, "the terminal lost records")


def cancelled(session, link):
    """Cancel during a long run: the lines are the first records in order, as many as the run
    wrote, and the terminal keeps every record."""
    records = sample_records(1000)
    simulator = start_collection(session, link, records=records, batch=5, faults=[SLOW],
                                 previous=PREVIOUS_RUN)
    window = session.window("Coleta")
    check(simulator.wait_command("download 1000"), f"no download: {simulator.commands()}")
    time.sleep(1.0)  # some records land first
    session.windows.click(window, *layout.centre(layout.COLETA["cmdCANCELAR"]))
    if link == "tcp":
        session.shot(window, "col-pt-cancelled")
    expect_silent_end(session, "Coleta")
    exported = session.folder.read("registros.txt")
    check(exported.startswith(PREVIOUS_RUN), "the lines of the earlier run were touched")
    lines = exported[len(PREVIOUS_RUN):]
    written = lines.count(b"\n")
    check(0 < written < len(records), f"the cancelled run wrote {written} of {len(records)} lines")
    first = export_lines(records[:written], 12)
    check(lines == first, f"the {written} lines are not the first records: "
          f"{_first_difference(lines, first)}")
    simulator.wait_command("disconnect", timeout=5)
    commands = simulator.commands()
    check(not any(c.startswith("clear") for c in commands), f"a cancelled run cleared: {commands}")
    check(commands[-1:] == ["disconnect"], f"the cancelled run did not disconnect: {commands}")
    check(len(simulator.records()) == len(records), "the terminal lost records")
    check_journal(session, "cancelada", gravadas=str(written), apagar_pedido="nao",
                  total_do_terminal=str(len(records)))


def close_refused(session, how):
    """Closing the window by the window manager or by Alt+F4 is refused; the run goes on to
    its complete end."""
    records = sample_records(1000)
    simulator = start_collection(session, records=records, batch=5, faults=[SLOW])
    window = session.window("Coleta")
    check(simulator.wait_command("download 1000"), f"no download: {simulator.commands()}")
    if how == "close-button":
        session.windows.click_close_button(window)
    else:
        session.windows.key("alt+F4")
    # A close that was obeyed would cut the run short: the lines would miss and nothing would
    # be cleared. The window is still there a moment later, unless the run ended by itself.
    if session.program.wait(1.0) is None:
        check(window in session.windows.of_process(session.program.pid),
              f"the window went away on {how}")
    simulator.answer_at_once()  # the close was refused during the run; the rest may go fast
    expect_silent_end(session, "Coleta")
    check_complete(session, simulator, records, None)


def _first_difference(actual, expected):
    actual_lines, expected_lines = actual.split(b"\n"), expected.split(b"\n")
    for number, (got, wanted) in enumerate(zip(actual_lines, expected_lines), 1):
        if got != wanted:
            return f"line {number} is {got!r}, expected {wanted!r}"
    return f"{len(actual_lines) - 1} lines, expected {len(expected_lines) - 1}"


CASES = [
    Case("tcp_complete", complete_run, link="tcp", count=250, batch=100,
         previous=PREVIOUS_RUN),
    Case("serial_complete", complete_run, link="serial", count=250, batch=100,
         previous=None),
    Case("empty_terminal", complete_run, link="tcp", count=0, batch=100,
         previous=None),
    Case("window_pt", window_texts, language="pt"),
    Case("window_en", window_texts, language="en"),
    Case("window_es", window_texts, language="es"),
    Case("unreachable_nothing_listening", unreachable, how="nothing-listening"),
    Case("unreachable_other_terminal", unreachable, how="wrong-number"),
    Case("cancel_tcp", cancelled, link="tcp"),
    Case("cancel_serial", cancelled, link="serial"),
    Case("close_button_refused", close_refused, how="close-button"),
    Case("alt_f4_refused", close_refused, how="alt+F4"),
]
