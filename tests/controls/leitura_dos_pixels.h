#pragma once
// Measures read off a control as it is drawn, at a display scale: the colour of a band of its
// border, what lies inside it, the box its text's ink takes. They say what a person sees (a
// border this colour and this wide, a face this colour, a text this far in) and nothing of how a
// font shapes its letters, so they hold on a machine with other fonts.

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <initializer_list>
#include <string>

class QWidget;

/// The ground a control is drawn over in these measures: no colour of the look.
inline const QColor kChao{255, 0, 255};

/// `controle` drawn alone over kChao, at `escala` device pixels a logical pixel.
QImage Desenho(QWidget* controle, qreal escala);

/// A face: one colour, or a shade from `topo` at its top edge down to `base` at its bottom edge
/// (over the whole height of the control).
struct Face {
    QColor topo;
    QColor base;
    Face(const QColor& cor) : topo(cor), base(cor) {}  // NOLINT: a plain colour is a face
    Face(const QColor& de, const QColor& ate) : topo(de), base(ate) {}
    /// The colour at device row `y` of an image `altura` device pixels tall.
    QColor Em(int y, int altura) const;
};

/// Whether `a` and `b` differ by at most `folga` in each channel.
bool Perto(const QColor& a, const QColor& b, int folga = 2);

/// The colour of `candidatas` nearest to `cor`.
QColor MaisPerto(const QColor& cor, std::initializer_list<QColor> candidatas);

/// What lies just inside each edge of a border: the face, unless something of the control's own
/// stands against the border there (a list's arrow button on its right).
struct Dentro {
    Face esquerda, direita, topo, base;
    Dentro(const Face& face)  // NOLINT: the same face on all four sides
        : esquerda(face), direita(face), topo(face), base(face) {}
    Dentro(const QColor& cor) : Dentro(Face(cor)) {}  // NOLINT: a plain colour on all four
};

/// Checks a border band `largura` logical pixels wide along the inside of the logical rectangle
/// `retangulo` on its four edges, the left and right ones crossed at the row of `cruzamento`, the
/// top and bottom ones at its column (logical, in the rectangle; a place where no text lies
/// inside the border): the device pixels the band covers whole are `borda`, one it covers in
/// part lies between the border and what is inside, and the first one inside that it does not
/// touch is what `dentro` says. Empty when so; otherwise what differs, and where.
std::string ConfereBorda(const QImage& imagem, qreal escala, const QRect& retangulo,
                         const QColor& borda, const Dentro& dentro, const QPointF& cruzamento,
                         int largura = 1);

/// Checks the corners of the logical rectangle `retangulo`: rounded by `raio` logical pixels (the
/// corner pixel nearer the ground than the border, the border whole where the straight edges
/// begin), or square when `raio` is 0 (the corner pixel the border's). Empty when so.
std::string ConfereCantos(const QImage& imagem, qreal escala, const QRect& retangulo,
                          const QColor& borda, int raio);

/// Checks that every device pixel that lies whole inside the logical rectangle `area` is the face
/// (within `folga`); a strip of one logical pixel may hold none at a scale such as 1.25. Empty
/// when so; otherwise the first that is not, and how many.
std::string ConfereFace(const QImage& imagem, qreal escala, const QRectF& area, const Face& face,
                        int folga = 2);

/// The ink within a logical rectangle: the device pixels that are not the face.
struct Tinta {
    QRect caixa;       ///< their bounding box, in device pixels; empty when there is none
    QColor maisForte;  ///< of them, the one farthest from the face
    qsizetype pixels = 0;
};

/// The ink in `area` (logical) of `imagem` over `face`: pixels whose channels differ from it by
/// more than `limiar` in all (the faint rim a smoothed letter leaves is not ink).
Tinta TintaEm(const QImage& imagem, qreal escala, const QRectF& area, const Face& face,
              int limiar = 60);

/// The device pixels of the logical rectangle `area`, whole ones only.
QRect PixelsInteiros(const QRectF& area, qreal escala);

/// The most frequent colour among the device pixels of the logical rectangle `area`.
QColor CorMaisFrequente(const QImage& imagem, qreal escala, const QRectF& area);
