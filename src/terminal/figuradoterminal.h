#pragma once
// The picture of the terminal that the settings and clock push windows show at their top left.
// Its drawing lies with this library's resources, so it is kept in one place.

#include <QPixmap>
#include <QSize>

/// The terminal's picture at `tamanho` logical pixels, drawn sharp for a screen of pixel density
/// `escala`, on a transparent ground. Never fails: a drawing that cannot be read leaves it empty
/// (transparent).
QPixmap FiguraDoTerminal(const QSize& tamanho, qreal escala);
