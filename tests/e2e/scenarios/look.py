"""The shared look of the windows, measured on the real screen: client size, background, text and
frame colours, fixed size without minimize and maximize, centred on the screen."""

import re

from harness.case import Case
from harness.display import SCREEN_HEIGHT, SCREEN_WIDTH
from harness.session import check
from scenarios import layout
from scenarios.col import SLOW, start_collection
from scenarios.conf import click as click_config
from scenarios.env import click as click_push
from scenarios.env import open_push_window
from scenarios.terminal import sample_records

# The window manager's title bar sits above the client area, so a window centred as a whole has
# its client area this much lower, at most.
TITLE_BAR_ALLOWANCE = 30
# Motif hints: which fields are given, and the minimize and maximize bits of each field.
MWM_FUNCTIONS, MWM_DECORATIONS = 0x1, 0x2
MWM_FUNC_ALL, MWM_FUNC_MINIMIZE, MWM_FUNC_MAXIMIZE = 0x1, 0x8, 0x10
MWM_DECOR_ALL, MWM_DECOR_MINIMIZE, MWM_DECOR_MAXIMIZE = 0x1, 0x20, 0x40


def check_look(session, window, table):
    caption = table["caption"]
    geometry = session.windows.geometry(window)
    check((geometry.width, geometry.height) == table["client"],
          f"{caption}: client area {geometry.width} x {geometry.height}, not "
          f"{table['client'][0]} x {table['client'][1]}")

    image = session.display.image(window)
    width, height = table["client"]
    for x, y in ((2, 2), (width - 3, 2), (2, height - 3), (width - 3, height - 3)):
        check(image.pixel(x, y) == layout.BACKGROUND,
              f"{caption}: background at ({x}, {y}) is {image.pixel(x, y)}, not "
              f"{layout.BACKGROUND}")
    title = table["title"]
    check(image.count(lambda p: p == layout.TEXT_COLOUR, title.x, title.y, title.width,
                      title.height) >= 10,
          f"{caption}: the title label is not drawn in {layout.TEXT_COLOUR}")
    if "Shape1" in table:
        shape = table["Shape1"]
        # The top border, wherever its one-pixel line falls after rounding twips to pixels.
        border = image.count(lambda p: p == layout.FRAME_COLOUR, shape.x + 10, shape.y - 1,
                             shape.width - 20, 3)
        check(border >= shape.width - 20,
              f"{caption}: the frame's top border is not drawn in {layout.FRAME_COLOUR}")

    centre_x = geometry.x + geometry.width / 2
    centre_y = geometry.y + geometry.height / 2
    check(abs(centre_x - SCREEN_WIDTH / 2) <= 2
          and 0 <= centre_y - SCREEN_HEIGHT / 2 <= TITLE_BAR_ALLOWANCE,
          f"{caption}: client area centred at ({centre_x}, {centre_y}), the screen's centre is "
          f"({SCREEN_WIDTH / 2}, {SCREEN_HEIGHT / 2})")
    check_fixed_frame(session, window, caption)


def check_fixed_frame(session, window, caption):
    """The window asks for a fixed size and for no minimize or maximize function or button."""
    hints = session.display.x(["xprop", "-id", str(window), "WM_NORMAL_HINTS", "_MOTIF_WM_HINTS"])
    width, height = session.windows.geometry(window).width, session.windows.geometry(window).height
    for which in ("minimum", "maximum"):
        check(f"{which} size: {width} by {height}" in hints,
              f"{caption}: no {which} size of {width} by {height} in {hints!r}")
    motif = re.search(r"_MOTIF_WM_HINTS\(_MOTIF_WM_HINTS\) = (.*)", hints)
    check(motif, f"{caption}: no Motif hints to drop the minimize and maximize buttons")
    flags, functions, decorations = (int(value, 16) for value in motif.group(1).split(", ")[:3])
    check(flags & MWM_FUNCTIONS and not functions & (MWM_FUNC_ALL | MWM_FUNC_MINIMIZE
                                                      | MWM_FUNC_MAXIMIZE),
          f"{caption}: the window allows minimize or maximize (functions {functions:#x})")
    check(flags & MWM_DECORATIONS and not decorations & (MWM_DECOR_ALL | MWM_DECOR_MINIMIZE
                                                          | MWM_DECOR_MAXIMIZE),
          f"{caption}: the window asks for minimize or maximize buttons "
          f"(decorations {decorations:#x})")


def settings_window(session):
    session.lay_out()
    session.start(["12", "CONF"])
    window = session.window(layout.CONFIG["caption"])
    check_look(session, window, layout.CONFIG)
    click_config(session, window, "cmdCANCELAR")
    session.expect_end(0)


def collection_window(session):
    # A slow terminal with many records keeps the window up while it is measured.
    simulator = start_collection(session, records=sample_records(300), batch=5, faults=[SLOW])
    window = session.window(layout.COLETA["caption"])
    check_look(session, window, layout.COLETA)
    simulator.answer_at_once()
    session.expect_end(0, timeout=120, silent=False)


def clock_push_window(session):
    window = open_push_window(session)
    check_look(session, window, layout.ENVIO)
    link = layout.ENVIO["lnkDATA_HORA"]
    check(session.display.image(window).count(lambda p: p == layout.LINK_COLOUR, *link) >= 10,
          f"the link is not drawn in {layout.LINK_COLOUR}")
    click_push(session, window, "cmdFECHAR")
    session.expect_end(0)


CASES = [
    Case("settings_window", settings_window),
    Case("collection_window", collection_window),
    Case("clock_push_window", clock_push_window),
]
