#pragma once
// The one look of the program's windows and controls: the colours, the controls' measures (border,
// corners, the room around their texts), the font, and the reading of the OLE colour values
// stored with the controls. The controls' style (estilodoscontroles) draws from here.

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QMargins>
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
/// Borders of the controls, and the entry under the mouse in an open list.
inline const QColor kBorda{139, 164, 194};
/// Background of an editable text box and of a list (the system "window background" colour,
/// index 5), and the text of the entry under the mouse in an open list.
inline const QColor kFundoDeTexto{255, 255, 255};
/// The system "button face" (index 15): the face of a button, a text box or a list that is
/// switched off, and the palette's button colour.
inline const QColor kFaceDeBotao{228, 231, 236};
/// Texts of controls that are switched off.
inline const QColor kTextoDesligado{150, 150, 162};

/// The OLE colour values (CorOle) a window paints its text boxes with: white, and the system's
/// button face (index 15) for a box that is switched off.
inline constexpr quint32 kBrancoOle = 0x00FFFFFFu;
inline constexpr quint32 kFaceDeBotaoOle = 0x8000000Fu;

/// A button's face at rest shades from the top colour down to the base one; under the mouse and
/// pressed it is flat, a shade lighter or darker.
inline const QColor kTopoDoBotao{255, 255, 255};
inline const QColor kBaseDoBotao{222, 230, 240};
inline const QColor kBotaoSobOMouse{241, 245, 250};
inline const QColor kBotaoApertado{214, 224, 237};
/// A button's border while it has the keyboard, and while it is switched off.
inline const QColor kBordaComFoco{96, 126, 166};
inline const QColor kBordaDesligada{190, 202, 218};

/// A list's arrow button stands raised: a light line along its top and left inside its edge, a
/// half shadow along its bottom and right inside the shadow that is their edge. Pressed (the
/// list open) it lies flat in the half shadow's outline.
inline const QColor kRealceDaSeta{255, 255, 255};
inline const QColor kMeiaSombraDaSeta{170, 170, 170};
inline const QColor kSombraDaSeta{85, 85, 85};
/// The arrow on it, paler than the texts, and on a list switched off.
inline const QColor kSeta{148, 148, 159};
inline const QColor kSetaDesligada{179, 180, 190};

/// The measures of the controls, in logical pixels: a display scale multiplies them all.
/// Every control's border.
inline constexpr int kEspessuraDaBorda = 1;
/// How far a button's corners are rounded, measured at the outside of its border.
inline constexpr int kRaioDoBotao = 3;
/// The room between a button's border and its text's box.
inline const QMargins kFolgaDoBotao{6, 1, 6, 1};
/// The room between the border and the text of a text box, of a list and of an open list's entry.
inline const QMargins kFolgaDoTexto{2, 0, 2, 0};
/// A list's arrow button, at the right inside its border, this wide.
inline constexpr int kLarguraDaSeta = 16;
/// The arrow: a triangle pointing down, this wide and half as tall, at its button's middle.
inline constexpr int kLarguraDoTriangulo = 8;
}  // namespace Aparencia

/// The windows' palette: background, texts, text boxes and button faces in the program's colours.
QPalette PaletaDasJanelas();

/// Verdana at the given size; where Verdana is absent, DejaVu Sans or Tahoma, or else the system's
/// sans-serif font.
QFont FonteDasJanelas(qreal pontos = 8.25, bool negrito = false);

/// Gives a window the program's palette and font; its labels and controls follow.
void AplicaAparencia(QWidget* janela);

/// A control's border along the inside of `retangulo`, Aparencia::kEspessuraDaBorda wide, its
/// corners rounded by `raio` (0: square), around `face` (Qt::NoBrush: nothing). Where a display
/// scale puts the border's inner edge between device pixels, that pixel is a blend of border and
/// face.
void DesenhaContorno(QPainter* pintor, const QRect& retangulo, const QColor& borda,
                     const QBrush& face, qreal raio = 0);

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
