#pragma once
// The one set-up of the program's windows, so that the three of them are built alike.

#include <QWidget>
#include <functional>

#include "controls/aparencia.h"

/// Fixes the window at its present size, with a title bar and a close button and no minimize or
/// maximize button (plus the flags `extras`), and centres it on the screen.
void FixaECentraJanela(QWidget* janela, Qt::WindowFlags extras = {});

/// Runs `acao` with the windows' font as the application's, and gives the application its own font
/// back afterwards, for the message boxes and menus.
void ComAFonteDasJanelasNaAplicacao(const std::function<void()>& acao);

/// Builds a window from its Designer form: the program's look first (the form's own fonts and
/// colours are resolved against it), then the form, then the fixed size and the place in the
/// centre of the screen (FixaECentraJanela, with `extras`).
template <typename Formulario>
void MontaJanela(QWidget* janela, Formulario& formulario, Qt::WindowFlags extras = {}) {
    AplicaAparencia(janela);
    ComAFonteDasJanelasNaAplicacao([&] { formulario.setupUi(janela); });
    FixaECentraJanela(janela, extras);
}
