"""The settings window (operation CONF): what it shows, what it saves byte by byte, what it
refuses, and that leaving it saves nothing."""

from harness.case import Case
from harness.session import ERROR, INFORMATION, check
from scenarios.layout import CONFIG, LIST_ARROW, WHITE, centre, inside_right, text_area

LANGUAGES = {
    # cfglan.ini content, caption, texts drawn in the window, OCR language, message texts.
    "pt": dict(file=None, caption="Configurações", ocr="por",
               texts=["Configurações do Equipamento", "Comunicação", "Tipo", "Porta COM",
                      "Concluir", "Cancelar"],
               saved="As configurações foram salvas com êxito",
               ip_refused="Preencha o campo 'IP' corretamente",
               port_refused="Preencha o campo 'porta' corretamente"),
    "en": dict(file=b"1\r\n", caption="Settings", ocr="eng",
               texts=["Device Setup", "Communication", "Kind", "COM Port", "Finish", "Cancel"],
               saved="The settings were saved successfully",
               ip_refused="Fill the field 'IP' correctly",
               port_refused="Fill the field 'Port' correctly"),
    "es": dict(file=b"[LANGUAGE]\r\nIdioma=2\r\n", caption="Configuraciones", ocr="spa",
               texts=["Configuraciones del equipo", "Comunicación", "Tipo", "Puerto COM",
                      "Finalizar", "Cancelar"],
               saved="Las configuraciones fueron grabadas con éxito",
               ip_refused="Rellene el campo 'IP' correctamente",
               port_refused="Rellene el campo 'Puerto' correctamente"),
}


# --- the operator's moves ------------------------------------------------------------------------

def open_settings(session, language="pt", arguments=("12", "CONF"), files=None,
                  file_size_limit=None):
    session.lay_out(LANGUAGES[language]["file"], files)
    session.start(list(arguments), file_size_limit=file_size_limit)
    return session.window(LANGUAGES[language]["caption"])


def click(session, window, control):
    session.windows.click(window, *centre(CONFIG[control]))


def type_into(session, window, control, text):
    click(session, window, control)
    session.windows.type(text)


def choose_type(session, window, position):
    """Opens the type list with a click and picks "TCP-IP" (0) or "Serial" (1) with the arrow
    keys and Return."""
    click(session, window, "cboTIPO")
    session.windows.key("Up" if position == 0 else "Down", "Return")


def save(session, window, language, shot=None):
    """Concluir, the confirmation answered, and the program's end."""
    click(session, window, "cmdCONCLUIR")
    session.answer_box(LANGUAGES[language]["saved"], INFORMATION, shot,
                       LANGUAGES[language]["ocr"])
    session.expect_end(0)


def refused(session, window, language, field, shot):
    """Concluir is refused with the message about `field` ("ip" or "port"); the window stays and
    nothing is saved."""
    click(session, window, "cmdCONCLUIR")
    session.answer_box(LANGUAGES[language][field + "_refused"], ERROR, shot,
                       LANGUAGES[language]["ocr"])
    session.expect_running()
    check(not any(name.startswith("config") for name in session.folder.data_files()),
          f"a refused save wrote a file: {session.folder.data_files()}")
    check(session.windows.wait_active(window), "the settings window did not get the focus back")


# --- what the operator sees ------------------------------------------------------------------

def check_type_look(session, window, serial):
    """The box of the chosen type is white, the other one grey (the system's button face)."""
    image = session.display.image(window)
    ip = image.pixel(*inside_right(CONFIG["txtIP"]))
    port = image.pixel(*inside_right(CONFIG["txtPORTA"]))
    enabled, disabled = (port, ip) if serial else (ip, port)
    check(enabled == WHITE, f"the box in use is {enabled}, not white")
    check(disabled != WHITE and max(disabled) - min(disabled) <= 16 and max(disabled) >= 160,
          f"the box not in use is {disabled}, not a light grey")


def check_saved(session, name, content):
    saved = session.folder.read(name)
    check(saved == content, f"{name} holds {saved!r}, not {content!r}")
    others = [other for other in session.folder.data_files() if other.startswith("config")
              and other != name]
    check(not others, f"other settings files were written: {others}")


# --- scenarios ---------------------------------------------------------------------------------

def new_terminal_saved(session, language, address, file_name, content, named_shots,
                       arguments=("12", "CONF")):
    """A terminal without settings: TCP-IP with an empty white IP box and a grey port box; the
    typed address is saved and confirmed, and the program ends. `named_shots`: the window and
    the confirmation are also saved under the language's name, and their texts read."""
    window = open_settings(session, language, arguments)
    check_type_look(session, window, serial=False)
    if named_shots:
        session.shot(window, "conf-" + language)
        session.check_texts(window, LANGUAGES[language]["texts"], LANGUAGES[language]["ocr"])
        session.check_control_text(window, text_area(CONFIG["cboTIPO"], LIST_ARROW), "TCP-IP")
    type_into(session, window, "txtIP", address)
    save(session, window, language, "msg-saved-" + language if named_shots else None)
    check_saved(session, file_name, content)


def blank_ip_refused(session, typed):
    """An IP box empty or of blanks is refused, the focus goes back to it; an address typed then
    is saved."""
    window = open_settings(session)
    if typed:
        type_into(session, window, "txtIP", typed)
    refused(session, window, "pt", "ip", "msg-ip-refused-pt")
    session.windows.key("ctrl+a")  # whatever the box holds is replaced: the focus must be there
    session.windows.type("10.1.2.3")
    save(session, window, "pt")
    check_saved(session, "config012.ini", b" 0 \r\n10.1.2.3\r\n\r\n")


def serial_port_refused(session, language, typed, correction, content, shot):
    """Serial with a port that is empty or not a number as a whole is refused with the focus back
    in the port box; the corrected port is saved."""
    window = open_settings(session, language)
    choose_type(session, window, 1)
    check_type_look(session, window, serial=True)
    if typed:
        type_into(session, window, "txtPORTA", typed)
    refused(session, window, language, "port", shot)
    session.windows.key(*correction[0])
    session.windows.type(correction[1])
    save(session, window, language)
    check_saved(session, "config012.ini", content)


def serial_saved(session, port, content):
    window = open_settings(session)
    choose_type(session, window, 1)
    type_into(session, window, "txtPORTA", port)
    save(session, window, "pt")
    check_saved(session, "config012.ini", content)


def both_texts_saved(session):
    """Switching the type keeps what was typed in both boxes, and both are saved."""
    window = open_settings(session)
    type_into(session, window, "txtIP", "1.2.3.4")
    choose_type(session, window, 1)
    check_type_look(session, window, serial=True)
    type_into(session, window, "txtPORTA", "2")
    choose_type(session, window, 0)
    check_type_look(session, window, serial=False)
    save(session, window, "pt")
    check_saved(session, "config012.ini", b" 0 \r\n1.2.3.4\r\n2\r\n")


STORED = b" 1 \r\n10.0.0.9\r\n5\r\n"


def left_without_saving(session, how):
    """Cancelar, the window manager's close button and Alt+F4 end the program at once, with no
    message, and the stored settings stay as they were."""
    window = open_settings(session, files={"config012.ini": STORED})
    check_type_look(session, window, serial=True)
    if how == "cancel":
        session.shot(window, "conf-pt-stored-serial")
        session.check_control_text(window, text_area(CONFIG["cboTIPO"], LIST_ARROW), "Serial")
        session.check_control_text(window, text_area(CONFIG["txtIP"]), "10.0.0.9")
        session.check_control_text(window, text_area(CONFIG["txtPORTA"]), "5")
    type_into(session, window, "txtPORTA", "7")
    if how == "cancel":
        click(session, window, "cmdCANCELAR")
    elif how == "close-button":
        session.windows.click_close_button(window)
    else:
        session.windows.key("alt+F4")
    session.expect_end(0)
    check(session.folder.data_files() == {"config012.ini": STORED},
          f"leaving changed the folder: {session.folder.data_files()}")


def save_refused_by_size_limit(session):
    """A file-size limit as a shell or a service sets it, with room for no byte: the save is
    refused with the error report, the stored settings stay as they were, and the program ends
    with status 1 (never killed by the limit's signal)."""
    window = open_settings(session, files={"config012.ini": STORED}, file_size_limit=0)
    choose_type(session, window, 0)
    type_into(session, window, "txtIP", "10.1.2.3")
    click(session, window, "cmdCONCLUIR")
    session.answer_box("Não foi possível gravar as configurações do equipamento no arquivo",
                       ERROR, "msg-save-refused-pt")
    session.expect_end(1)
    check(session.folder.data_files() == {"config012.ini": STORED},
          f"the refused save changed the folder: {session.folder.data_files()}")


PT_SAVED = b" 0 \r\n192.168.0.10\r\n\r\n"

CASES = [
    Case("new_terminal_saved_pt", new_terminal_saved, language="pt",
         address="192.168.0.10", file_name="config012.ini", content=PT_SAVED, named_shots=True),
    Case("new_terminal_saved_en", new_terminal_saved, language="en",
         address="192.168.0.10", file_name="config012.ini", content=PT_SAVED, named_shots=True),
    Case("new_terminal_saved_es", new_terminal_saved, language="es",
         address="192.168.0.10", file_name="config012.ini", content=PT_SAVED, named_shots=True),
    # Leading zeros name the same terminal, and a third argument is ignored.
    Case("leading_zeros_and_extra_argument", new_terminal_saved, language="pt",
         arguments=("0012", "CONF", "extra"), address="10.0.0.1", file_name="config012.ini",
         content=b" 0 \r\n10.0.0.1\r\n\r\n", named_shots=False),
    # The IP box takes 15 characters; the file name has at least three digits.
    Case("ip_box_takes_fifteen", new_terminal_saved, language="pt",
         arguments=("7", "conf"), address="123456789012345678", file_name="config007.ini",
         content=b" 0 \r\n123456789012345\r\n\r\n", named_shots=False),
    Case("empty_ip_refused", blank_ip_refused, typed=""),
    Case("blank_ip_refused", blank_ip_refused, typed="   "),
    Case("serial_3a_refused", serial_port_refused, language="pt", typed="3a",
         correction=(("End", "BackSpace"), ""), content=b" 1 \r\n\r\n3\r\n",
         shot="msg-port-refused-pt"),
    Case("serial_empty_refused_en", serial_port_refused, language="en", typed="",
         correction=((), "4"), content=b" 1 \r\n\r\n4\r\n", shot="msg-port-refused-en"),
    Case("serial_port_with_blanks_saved", serial_saved, port=" 3 ",
         content=b" 1 \r\n\r\n 3 \r\n"),
    Case("port_box_takes_sixteen", serial_saved, port="00000000000000031",
         content=b" 1 \r\n\r\n0000000000000003\r\n"),
    Case("both_texts_saved", both_texts_saved),
    Case("cancel_saves_nothing", left_without_saving, how="cancel"),
    Case("save_refused_by_size_limit", save_refused_by_size_limit, only_on="linux",
         because="the limit on the size of a process's files has no Windows counterpart"),
    Case("close_button_saves_nothing", left_without_saving, how="close-button"),
    Case("alt_f4_saves_nothing", left_without_saving, how="alt+F4"),
]
