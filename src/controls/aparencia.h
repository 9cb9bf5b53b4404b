#pragma once
// The one look of the program's windows and controls: the colours, the font, and the reading of
// the OLE colour values stored with the controls.

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRect>
#include <QtGlobal>

class QFrame;
class QPainter;
class QWidget;

namespace Aparencia {
/// Background of every window.
inline const QColor kFundo{235, 240, 246};
/// Texts of windows and controls.
inline const QColor kTexto{85, 84, 102};
/// Borders of the controls.
inline const QColor kBorda{139, 164, 194};
/// Background of an editable text box (the system "window background" colour, index 5).
inline const QColor kFundoDeTexto{255, 255, 255};
/// Face of buttons and of a text box that is switched off (the system "button face", index 15).
inline const QColor kFaceDeBotao{228, 231, 236};
/// Texts of controls that are switched off.
inline const QColor kTextoDesligado{150, 150, 162};

/// The OLE colour values (CorOle) a window paints its text boxes with: white, and the system's
/// button face (index 15) for a box that is switched off.
inline constexpr quint32 kBrancoOle = 0x00FFFFFFu;
inline constexpr quint32 kFaceDeBotaoOle = 0x8000000Fu;
}  // namespace Aparencia

/// The windows' palette: background, texts, text boxes and button faces in the program's colours.
QPalette PaletaDasJanelas();

/// Verdana at the given size, falling back to a sans-serif font where Verdana is absent.
QFont FonteDasJanelas(qreal pontos = 8.25, bool negrito = false);

/// Gives a window the program's palette and font; its labels and controls follow.
void AplicaAparencia(QWidget* janela);

/// A one-pixel border along the inside of `retangulo`, as a style sheet's "border: 1px solid" is
/// drawn: each edge a band one pixel wide, smoothed where a display scale puts it between device
/// pixels, bottom, right, left and top in turn, so that the corners come out alike too.
void DesenhaBorda(QPainter* pintor, const QRect& retangulo, const QColor& cor);

/// Makes `forma` the white rectangle with the controls' border colour that frames a window's
/// fields: a one-pixel plain box on a white fill, drawn by the frame itself.
void PintaComoMoldura(QFrame* forma);

/// Widens the labels that lie directly on `janela` whose text (translated, or drawn in the font
/// that stands in for Verdana) would not fit them: each keeps its place and height and grows to the
/// right as far as its text needs, but not past `margem` pixels before the window's right edge nor,
/// for a label that starts inside the frame `moldura`, past that frame's border. A label never
/// shrinks; labels without text (pictures) are left as they are.
void AlargaRotulos(QWidget* janela, int margem, const QRect& moldura = QRect());

/// The colour an OLE colour value names. A set top bit (0x80000000) names a system colour by the
/// index in the low byte, taken from the windows' palette (5 "window background", the inside of a
/// text box; 8 window text; 15 button face; 18 button text; ...); an index without a meaning here
/// gives the windows' own background, Aparencia::kFundo. Otherwise the low three bytes are red,
/// green and blue, red lowest.
QColor CorOle(quint32 valor);
