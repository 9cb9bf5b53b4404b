"""What the program tells of a window's layout (COMUNICADOR_LEIAUTE, src/diagnostics/leiautedasjanelas.h)
and what is wrong with it: a text given less room across than its letters take, the ink of a text
or a picture outside the room it is drawn in (cut), a control that reaches out of the window, paints over
another or across a frame's border, a window not laid out at the scale asked for or not drawn at
its size times that scale.

Places are in the window's own pixels (as at 100 %); the screen shows them times the scale."""

import json

# Controls that only hold others (a message box's row of buttons, a plain widget): what they hold
# is checked, not they.
QUEM_SO_SEGURA = {"QWidget", "QDialogButtonBox"}
# A plain frame (the settings window's Shape1) draws only its border: what lies on it must lie
# wholly inside or wholly outside.
MOLDURA = "QFrame"
# Font metrics come in fractions of a pixel; a hundredth is rounding, not a cut.
FOLGA = 0.01
# The glyphs' extent comes from the font engine in whole pixels of the window, rounded outwards: one
# pixel over the room is that rounding, not a cut (seen: the T of "Tipo" one pixel left of its
# label, and the descenders of a bold title half a pixel below it, both drawn whole).
FOLGA_DA_TINTA = 1


def registros(caminho):
    """Each window told so far, in the order shown; none when nothing was written yet."""
    try:
        with open(caminho, encoding="utf-8") as arquivo:
            return [json.loads(linha) for linha in arquivo if linha.strip()]
    except FileNotFoundError:
        return []


def _retangulo(numeros):
    x, y, largura, altura = numeros
    return x, y, x + largura, y + altura


def _sobrepoe(a, b):
    return (min(a[2], b[2]) - max(a[0], b[0]) > FOLGA and
            min(a[3], b[3]) - max(a[1], b[1]) > FOLGA)


def _dentro(a, b, folga=FOLGA):
    """`a` lies wholly inside `b`, give or take `folga`."""
    return (a[0] >= b[0] - folga and a[1] >= b[1] - folga and a[2] <= b[2] + folga and
            a[3] <= b[3] + folga)


def _numeros(retangulo):
    return "({:.2f}, {:.2f}; {:.2f} x {:.2f})".format(*retangulo)


def _nome(controle):
    texto = controle.get("texto")
    return f"{controle['nome'] or controle['classe']}" + (f" ({texto!r})" if texto else "")


def _pintado(controle):
    """Where the control paints: a label only where the ink of its text or its picture lands, any
    other control its whole rectangle; None for one that only holds others, or a label that shows
    nothing."""
    if controle["classe"] in QUEM_SO_SEGURA or controle["classe"] == MOLDURA:
        return None
    if controle["classe"] == "QLabel":
        return _retangulo(controle["tinta"]) if "tinta" in controle else None
    return _retangulo(controle["retangulo"])


def defeitos(janela, escala, tamanho_na_tela):
    """What is wrong with the layout `janela` (one record) of a window meant to be shown at
    `escala` and seen on the screen at `tamanho_na_tela` (width, height in screen pixels): one
    message a fault, naming the control; an empty list when nothing is."""
    achados = []
    if abs(janela["escala"] - escala) > FOLGA:
        achados.append(f"laid out at scale {janela['escala']:g}, not {escala:g}")
    esperado = (janela["largura"] * escala, janela["altura"] * escala)
    if any(abs(visto - quer) > 1 for visto, quer in zip(tamanho_na_tela, esperado)):
        achados.append("drawn at {} x {} pixels on the screen, not {:.0f} x {:.0f} ({} x {} times "
                       "{:g})".format(*tamanho_na_tela, *esperado, janela["largura"],
                                      janela["altura"], escala))
    area = (0, 0, janela["largura"], janela["altura"])
    controles = janela["controles"]
    for controle in controles:
        if "precisa" in controle:
            precisa, espaco = controle["precisa"], controle["espaco"]
            if precisa[0] > espaco[2] + FOLGA:
                achados.append(f"{_nome(controle)} needs {precisa[0]:.2f} pixels across, it has "
                               f"{espaco[2]:.2f}")
            if "tinta" in controle and not _dentro(_retangulo(controle["tinta"]),
                                                   _retangulo(espaco), FOLGA_DA_TINTA):
                achados.append(f"{_nome(controle)} is cut: its ink lies at "
                               f"{_numeros(controle['tinta'])}, outside the room it is drawn in, "
                               f"{_numeros(espaco)}")
        if not _dentro(_retangulo(controle["retangulo"]), area):
            achados.append(f"{_nome(controle)} at {controle['retangulo']} reaches out of the "
                           f"window ({janela['largura']} x {janela['altura']})")
    pintados = [(c, _pintado(c)) for c in controles if _pintado(c)]
    for i, (um, onde) in enumerate(pintados):
        for outro, ali in pintados[i + 1:]:
            if _sobrepoe(onde, ali):
                achados.append(f"{_nome(um)} and {_nome(outro)} overlap")
    for moldura in (c for c in controles if c["classe"] == MOLDURA):
        borda = _retangulo(moldura["retangulo"])
        for controle, onde in pintados:
            if _sobrepoe(onde, borda) and not _dentro(onde, borda):
                achados.append(f"{_nome(controle)} lies across the border of {_nome(moldura)}")
    return achados
