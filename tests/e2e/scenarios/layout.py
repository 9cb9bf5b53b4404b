"""Where the windows draw what the operator clicks and looks at, in pixels of the client area
(the windows are laid out in twips; 15 twips make one pixel)."""

from collections import namedtuple

Rect = namedtuple("Rect", "x y width height")


def from_twips(left, top, width, height):
    return Rect(round(left / 15), round(top / 15), round(width / 15), round(height / 15))


def centre(rect):
    return rect.x + rect.width // 2, rect.y + rect.height // 2


def inside_right(rect):
    """A point inside a box, near its right end, where no left-aligned text reaches."""
    return rect.x + rect.width - 6, rect.y + rect.height // 2


def text_area(rect, arrow=0):
    """Where a box or list draws its text: inside its border, left of its arrow button."""
    return Rect(rect.x + 2, rect.y + 2, rect.width - 4 - arrow, rect.height - 4)


# The drop-down list's arrow button, at its right end.
LIST_ARROW = 22

BACKGROUND = (235, 240, 246)
TEXT_COLOUR = (85, 84, 102)
FRAME_COLOUR = (139, 164, 194)
WHITE = (255, 255, 255)

CONFIG = {
    "caption": "Configurações",
    "client": (377, 246),
    "title": from_twips(840, 240, 4095, 270),  # Label4
    "Shape1": from_twips(300, 660, 5055, 2355),
    "cboTIPO": from_twips(1980, 1380, 2115, 315),
    "txtIP": from_twips(1980, 1800, 2115, 315),
    "txtPORTA": from_twips(1980, 2220, 2115, 315),
    "cmdCONCLUIR": from_twips(300, 3160, 1275, 300),
    "cmdCANCELAR": from_twips(1620, 3160, 1275, 300),
}

COLETA = {
    "caption": "Coleta",
    "client": (295, 130),
    "title": Rect(12, 12, 134, 18),  # Label1
    "prbPROGRESSO": Rect(16, 68, 257, 25),
    "cmdCANCELAR": Rect(96, 100, 85, 20),
}

ENVIO = {
    "caption": "Enviar Dados",
    "client": (280, 157),
    "title": Rect(56, 24, 115, 18),  # Label4
    "lnkDATA_HORA": Rect(16, 68, 106, 13),
    "cmdFECHAR": Rect(180, 124, 85, 20),
}
LINK_COLOUR = (0, 0, 192)
