#pragma once
// Work a window's run needs, but the operator need not wait for: done once the window has put its
// first frame on the screen.

#include <functional>

class QWidget;

/// Calls `acao` once, from the event loop, after `janela` has painted itself for the first time
/// (its frame is then on its way to the screen). Nothing happens if the window is destroyed first
/// or never painted.
void AposAPrimeiraPintura(QWidget* janela, std::function<void()> acao);

/// The same for whichever of the program's windows and message boxes paints first. Nothing happens
/// if none ever does.
void AposAPrimeiraPinturaDoPrograma(std::function<void()> acao);
