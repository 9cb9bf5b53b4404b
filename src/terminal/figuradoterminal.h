#pragma once
// The picture of the terminal that the settings and clock push windows show at their top left.
// Its drawing lies in the program's resources (src/resources, PNG files at three sizes), kept in
// one place. The same drawing is the program's icon.

#include <QIcon>
#include <QPixmap>
#include <QSize>

/// The terminal's picture at `tamanho` logical pixels, drawn sharp for a screen of pixel density
/// `escala`, on a transparent ground.
QPixmap FiguraDoTerminal(const QSize& tamanho, qreal escala);

/// The program's icon, shown in the title bar of its windows and message boxes: the terminal's
/// drawing at 32, 64 and 128 pixels (Windows also finds it, at more sizes, in the executable's
/// resources, src/resources/comunicador.ico).
QIcon IconeDoPrograma();
