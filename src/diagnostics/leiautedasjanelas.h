#pragma once
// The windows as they are laid out on the operator's screen, told to a file for the checks that
// run the program at several display scales: where each control lies, what it shows and the room
// its text needs, in the window's own pixels. Nothing is told unless a file is named for it.

#include <QString>

class QObject;
class QWidget;

/// The environment variable that names the file the layout is told to.
inline constexpr char kVariavelDoLeiaute[] = "COMUNICADOR_LEIAUTE";

/// When COMUNICADOR_LEIAUTE names a file, calls RegistraLeiauteDasJanelas with it and returns what
/// it returns; otherwise does nothing at all and returns nullptr.
QObject* RegistraLeiauteSePedido();

/// From now on every window and dialog (message boxes included) that shows appends its layout to
/// `arquivo` (GravaLeiaute) when it is first painted after showing, so once it is laid out as the
/// operator sees it. Needs the QApplication; a file that cannot be written is passed over.
/// Returns the watcher, which the application owns: deleting it stops the telling.
QObject* RegistraLeiauteDasJanelas(const QString& arquivo);

/// Appends to `arquivo` one line, a JSON object: the window's title ("titulo"), class ("classe"),
/// device pixel ratio ("escala"), width and height ("largura", "altura"), and its visible
/// controls ("controles"), each with its object name ("nome"), class, place in the window
/// ([x, y, width, height], "retangulo") and, where it shows a text or a picture, that text
/// ("texto"), the rectangle it may be drawn in ("espaco", in the window), the width and height it
/// needs as Qt lays it out in the control's own font ("precisa": advances and line height) and
/// where its ink lands ("tinta", in the window; none for a blank text). Returns false when the
/// file cannot be written.
bool GravaLeiaute(const QWidget& janela, const QString& arquivo);
