"""The error reports an operator can meet, in each language: the critical box over whatever window
is open, one line on standard error, a non-zero status. Every piece of the report is the
catalogue's text in the chosen language; the names of files and the system's reasons stay as they
are, and the missing-text list gets nothing beyond the texts meant to have no entry."""

from harness.case import Case
from harness.catalogue import translation
from harness.display import misreads, reads_as, why_not_read
from harness.session import BOX_CAPTION, ERROR, check, icon_of
from scenarios.terminal import LIBRARY_TIMEOUT_MS, SETTINGS, free_tcp_port

# cfglan.ini, and the language OCR reads the box in.
LANGUAGES = {
    "pt": (None, "por"),
    "en": (b"1\r\n", "eng"),
    "es": (b"[LANGUAGE]\r\nIdioma=2\r\n", "spa"),
}

# A record the terminal keeps for a collection that never gets to clear it.
RECORD = (7, "2025-03-04 08:00:00")
# More lines than a small disk takes.
MANY_RECORDS = [(person, "2025-03-04 08:00:00") for person in range(1, 101)]
# 30 February: no date at all.
BAD_DATE_RECORD = (7, "2025-02-30 08:00:00")
NOTHING_ERASED = "Nenhuma batida foi apagada do equipamento."
# The lines that loading the settings window adds to the missing-text list in English and Spanish:
# its label "IP" and list item "TCP-IP" are meant to have no catalogue entry.
MEANT_MISSING = {b"frmCONFIG;IP", b";TCP-IP"}


def _collection(session, records, prepare=None, extra_env=None, file_size_limit=None):
    """Terminal 12 reached over TCP: the simulator holding `records`, or nobody listening when
    `records` is None."""
    session.folder.write("config012.ini", SETTINGS["tcp"])
    if prepare:
        prepare(session.folder)
    if records is None:
        env = {"TC400_PORT": str(free_tcp_port())}
    else:
        env = session.start_simulator(12, records=records).environment()
    env["TC400_TIMEOUT_MS"] = LIBRARY_TIMEOUT_MS
    env.update(extra_env or {})
    session.start(["12", "COL"], env=env, file_size_limit=file_size_limit)


REPORTS = {
    "letters_as_number": dict(
        outcome="erro-numero",
        start=lambda session: session.start(["abc", "CONF"]),
        pieces=["O número do equipamento na linha de comando não é válido:",
                "Informe um número inteiro de 0 a 2147483647."],
        names=['"abc"']),
    "unreadable_settings": dict(
        outcome="erro-configuracoes",
        start=lambda session: (session.folder.make_folder("config012.ini"),
                               session.start(["12", "CONF"])),
        pieces=["Não foi possível ler as configurações do equipamento no arquivo",
                "Verifique se o usuário tem permissão de leitura no arquivo."],
        names=["config012.ini"]),
    "export_not_written": dict(
        outcome="erro-arquivo",
        # The disk fills up at 4 KiB: the file is opened (created empty), the run's one write of
        # 100 lines does not fit. Standard error, a file here too, has room for the report.
        start=lambda session: _collection(session, MANY_RECORDS, file_size_limit=4096),
        pieces=["Não foi possível gravar o arquivo de batidas",
                "Verifique o espaço livre no disco e a permissão de gravação na pasta do "
                "programa, e faça a coleta de novo.", NOTHING_ERASED],
        names=["registros.txt"]),
    "bad_record_date": dict(
        outcome="erro-data",
        start=lambda session: _collection(session, [BAD_DATE_RECORD]),
        pieces=["O equipamento enviou uma batida com data e hora ilegíveis", "pessoa",
                "A coleta foi interrompida.", NOTHING_ERASED],
        names=['"2025-02-30 08:00:00"'],
        # The box shows the record; the journal keeps only that there was one.
        not_in_journal=['"2025-02-30 08:00:00"', f"{BAD_DATE_RECORD[0]}).", "pessoa"]),
    "missing_library": dict(
        outcome="erro-biblioteca",
        start=lambda session: _collection(session, None,
                                          lambda folder: folder.remove(folder.platform.library)),
        pieces=["A biblioteca do terminal tc400 não foi encontrada", "procurada em:",
                "no caminho de bibliotecas do sistema",
                "Instale a biblioteca tc400 na pasta do programa.", "Detalhes:"],
        names=[lambda platform: platform.library]),
    "missing_bridge": dict(
        outcome="erro-ponte",
        start=lambda session: _collection(session, None,
                                          lambda folder: folder.remove(folder.platform.bridge),
                                          {"TC400_PONTE": "1"}),
        pieces=["O programa auxiliar tc400-ponte não foi encontrado", "procurado em:",
                "TC400_PONTE=1 pede que a biblioteca do terminal seja usada por meio dele.",
                "Instale o tc400-ponte que acompanha o programa na pasta do programa."],
        names=[lambda platform: platform.bridge]),
}


def error_report(session, report, language):
    table = REPORTS[report]
    cfglan, ocr = LANGUAGES[language]
    session.lay_out(cfglan)
    table["start"](session)

    shown = [translation(piece, language) for piece in table["pieces"]]
    missing = [piece for piece, text in zip(table["pieces"], shown) if text is None]
    check(not missing, f"no catalogue entry for {missing}")

    box = session.window(BOX_CAPTION)
    session.shot(box, f"report-{report}-{language}")
    seen = session.text_in(box, ocr)
    check(reads_as(shown[0], seen), "the report: " + why_not_read(shown[0], seen))
    # A text in another language reads far less alike than its own translation.
    check(language == "pt" or misreads(shown[0], seen) < misreads(table["pieces"][0], seen),
          f"the report reads {seen!r}, closer to the Portuguese {table['pieces'][0]!r}")
    check(icon_of(session.display.image(box)) == ERROR, "the report has no critical icon")
    # The journal's end line is written before the box: it is there while the box waits.
    journal = session.folder.journal_lines()
    check(len(journal) == 2 and [line[2] for line in journal] == ["inicio", "fim"],
          f"while the box waits, the journal holds {journal}")
    end = journal[-1]
    check(end[6:8] == [table["outcome"], "1"], f"the end line says {end[6:8]}, expected "
          f"{table['outcome']} and status 1")
    session.windows.key("Return")
    status, _ = session.watch_until_end(20)
    check(status not in (None, 0), f"the program ended with status {status} after the report")

    lines = session.program.stderr().strip().splitlines()
    check(len(lines) == 1, f"the report wrote {len(lines)} lines on stderr: {lines}")
    kept_out = table.get("not_in_journal")
    if kept_out is None:
        check("comunicador: " + end[10] == lines[0],
              f"the journal's report {end[10]!r} is not the one shown: {lines[0]!r}")
    else:
        kept_out = [translation(piece, language) or piece for piece in kept_out]
        check(not any(piece in end[10] for piece in kept_out),
              f"the journal's report holds a person's record: {end[10]!r}")
        check(all(text in end[10] for text in shown if text not in kept_out),
              f"the journal's report {end[10]!r} lacks a piece of the one shown: {lines[0]!r}")
    check(len(session.folder.journal_lines()) == 2, "the journal grew after the box")
    names = [name(session.platform) if callable(name) else name for name in table["names"]]
    for text in shown + names:
        check(text in lines[0], f"the report does not hold {text!r}: {lines[0]!r}")
    for piece, text in zip(table["pieces"], shown):
        check(piece == text or piece not in lines[0],
              f"the report holds {piece!r} in Portuguese: {lines[0]!r}")
    recorded = (session.folder.read("korvalen-trad.txt") or b"").split(b"\r\n")
    allowed = MEANT_MISSING if language != "pt" else set()
    check(set(recorded) - {b""} <= allowed, f"the program recorded missing texts: {recorded}")
    if session.simulator is not None:
        check(not any(c.startswith("clear") for c in session.simulator.commands()),
              f"the terminal was cleared: {session.simulator.commands()}")


# The Portuguese report of a terminal number of letters is start/letters_as_number.
# A full disk is staged with the system's limit on the size of the files a process writes, which
# Windows programs under wine do not meet as a full disk.
ONE_PLATFORM = {
    "export_not_written": dict(only_on="linux", because="a full disk is staged with a file size "
                               "limit, which has no Windows counterpart"),
}

CASES = [Case(f"{report}_{language}", error_report, report=report, language=language,
              **ONE_PLATFORM.get(report, {}))
         for report in REPORTS for language in LANGUAGES
         if (report, language) != ("letters_as_number", "pt")]
