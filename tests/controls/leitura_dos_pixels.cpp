/*
 * Draws a control into an image at a chosen display scale and measures the result, so that tests
 * can compare borders, corners, faces and text with the look they expect. Desenho comes first: it
 * lays the ground colour kChao under the control, and the corner check relies on finding that
 * colour where nothing was painted. The readers take areas in logical pixels, turn them into
 * device pixels with the scale, and judge colours against a Face, which may run from one colour to
 * another down its height. The Confere functions return an empty string when all is well and
 * otherwise a message, so a test that compares with "" prints what went wrong. TintaEm and
 * CorMaisFrequente return measurements and leave the judging to the caller.
 */
#include "leitura_dos_pixels.h"

#include <QHash>
#include <QString>
#include <QWidget>
#include <QtMath>
#include <cstdlib>
#include <limits>

namespace {

// Sums the three channels' differences, from 0 to 765, and ignores alpha. Perto's tolerance is per
// channel instead: colours 5 apart in each channel are 15 apart here, yet pass Perto with a folga
// of 5.
int Distancia(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
           std::abs(a.blue() - b.blue());
}

// Accepts the blend that antialiasing leaves on a pixel partly covered by two colours, whichever
// is the lighter; `folga` absorbs rounding.
bool Entre(const QColor& cor, const QColor& a, const QColor& b, int folga) {
    const auto dentro = [folga](int c, int x, int y) {
        return c >= qMin(x, y) - folga && c <= qMax(x, y) + folga;
    };
    return dentro(cor.red(), a.red(), b.red()) && dentro(cor.green(), a.green(), b.green()) &&
           dentro(cor.blue(), a.blue(), b.blue());
}

std::string Nome(const QColor& cor) { return cor.name().toStdString(); }

std::string Em(int x, int y) { return " at " + std::to_string(x) + "," + std::to_string(y); }

// One band of the border across an edge, from device position `a` to `b` along a line of device
// pixels; `crescente` when inward is towards higher positions (the left and top edges).
struct Faixa {
    const char* lado;
    // `a` is the lower position on all four edges, so the inner edge is `b` when `crescente` and
    // `a` otherwise.
    qreal a, b;
    bool crescente;
};

}  // namespace

QImage Desenho(QWidget* controle, qreal escala) {
    QImage imagem(controle->size() * escala, QImage::Format_ARGB32_Premultiplied);
    imagem.setDevicePixelRatio(escala);
    // Rendered without DrawWindowBackground, what the control does not paint, such as the outside
    // of a rounded corner, keeps this colour.
    imagem.fill(kChao);
    controle->render(&imagem, QPoint(), QRegion(), QWidget::DrawChildren);
    return imagem;
}

QColor Face::Em(int y, int altura) const {
    // Sampled at the pixel's middle: with a height of 20, row 0 gives 0.025 and row 19 gives
    // 0.975. Both arguments are in device pixels.
    const qreal t = qBound(0.0, (y + 0.5) / altura, 1.0);
    return QColor::fromRgbF(topo.redF() + (base.redF() - topo.redF()) * t,
                            topo.greenF() + (base.greenF() - topo.greenF()) * t,
                            topo.blueF() + (base.blueF() - topo.blueF()) * t);
}

bool Perto(const QColor& a, const QColor& b, int folga) {
    return std::abs(a.red() - b.red()) <= folga && std::abs(a.green() - b.green()) <= folga &&
           std::abs(a.blue() - b.blue()) <= folga;
}

// On a tie the earlier candidate wins, so the order of the list matters; an empty list gives an
// invalid colour.
QColor MaisPerto(const QColor& cor, std::initializer_list<QColor> candidatas) {
    QColor melhor;
    int menor = std::numeric_limits<int>::max();
    for (const QColor& candidata : candidatas) {
        if (const int d = Distancia(cor, candidata); d < menor) {
            menor = d;
            melhor = candidata;
        }
    }
    return melhor;
}

// Crosses each edge once, left and right along row `y`, top and bottom along column `x`.
// `cruzamento` is a logical offset from the rectangle's top left and must avoid text and marks,
// which would be read as a wrong face.
std::string ConfereBorda(const QImage& imagem, qreal escala, const QRect& retangulo,
                         const QColor& borda, const Dentro& dentro, const QPointF& cruzamento,
                         int largura) {
    const QRectF r(retangulo);
    // Rounded as Desenho's image size is, so the gradient expected here matches the one
    // ConfereFace works out from the image's height.
    const int altura = qRound(r.height() * escala);
    const int x = int((r.left() + cruzamento.x()) * escala);
    const int y = int((r.top() + cruzamento.y()) * escala);
    const qreal fim = r.left() + r.width(), baixo = r.top() + r.height();
    const Faixa faixas[] = {
        {"left", r.left() * escala, (r.left() + largura) * escala, true},
        {"right", (fim - largura) * escala, fim * escala, false},
        {"top", r.top() * escala, (r.top() + largura) * escala, true},
        {"bottom", (baixo - largura) * escala, baixo * escala, false},
    };
    // In the same order as `faixas`, since `lado` indexes both; the first two are the edges
    // crossed horizontally.
    const Face* faces[] = {&dentro.esquerda, &dentro.direita, &dentro.topo, &dentro.base};
    for (int lado = 0; lado < 4; ++lado) {
        const Faixa& faixa = faixas[lado];
        const bool horizontal = lado < 2;
        const auto ponto = [&](int i) { return horizontal ? QPoint(i, y) : QPoint(x, i); };
        const auto cor = [&](int i) { return imagem.pixelColor(ponto(i)); };
        const auto fundo = [&](int i) { return faces[lado]->Em(ponto(i).y(), altura); };
        const auto onde = [&](int i) { return Em(ponto(i).x(), ponto(i).y()); };
        const std::string nome(faixa.lado);
        int inteiros = 0;
        // Only pixels wholly inside the band must have the pure border colour. A one-pixel left
        // border at scale 1.25 covers 0 to 1.25, so pixel 0 is tested here, pixel 1 as a blend and
        // pixel 2 as face.
        for (int i = qCeil(faixa.a); i + 1 <= faixa.b; ++i, ++inteiros) {
            if (!Perto(cor(i), borda)) {
                return nome + " border " + Nome(cor(i)) + ", not " + Nome(borda) + onde(i);
            }
        }
        if (inteiros == 0) {  // the band lies across two device pixels: the one with its middle
            // For a control 34 wide at scale 1.25 the right band covers 41.25 to 42.5 and holds no
            // whole pixel; its middle, 41.875, picks pixel 41.
            const int i = int((faixa.a + faixa.b) / 2);
            if (MaisPerto(cor(i), {borda, fundo(i)}) != borda) {
                return nome + " border " + Nome(cor(i)) + " nearer what is inside" + onde(i);
            }
        }
        // The device pixel the band's inner edge crosses, if it crosses one, and the first one
        // inward it does not touch.
        const qreal interno = faixa.crescente ? faixa.b : faixa.a;
        const int primeiro = faixa.crescente ? qCeil(faixa.b) : qFloor(faixa.a) - 1;
        // When the inner edge falls exactly between two pixels there is no blended one to test.
        if (qFloor(interno) != qCeil(interno)) {
            const int i = qFloor(interno);
            if (!Entre(cor(i), borda, fundo(i), 2)) {
                return nome + " border's inner edge " + Nome(cor(i)) + ", not between " +
                       Nome(borda) + " and " + Nome(fundo(i)) + onde(i);
            }
        }
        if (!Perto(cor(primeiro), fundo(primeiro))) {
            return "inside the " + nome + " border " + Nome(cor(primeiro)) + ", not " +
                   Nome(fundo(primeiro)) + onde(primeiro) + " (is the border wider than " +
                   std::to_string(largura) + "?)";
        }
    }
    return {};
}

std::string ConfereCantos(const QImage& imagem, qreal escala, const QRect& retangulo,
                          const QColor& borda, int raio) {
    const QRectF r(retangulo);
    // The device pixel that lies whole inside the band at each end of each edge.
    const int esquerda = qCeil(r.left() * escala);
    const int topo = qCeil(r.top() * escala);
    const int direita = qFloor((r.left() + r.width()) * escala) - 1;
    const int base = qFloor((r.top() + r.height()) * escala) - 1;
    // Rounded up to get past the curve: a radius of 3 at scale 1.25 gives 3.75, so the fourth
    // pixel from the corner is read.
    const int reto = qCeil(raio * escala);  // where the straight edges begin, from the corner
    struct Canto {
        const char* nome;
        int x, y, dx, dy;
    };
    const Canto cantos[] = {{"top left", esquerda, topo, 1, 1},
                            {"top right", direita, topo, -1, 1},
                            {"bottom left", esquerda, base, 1, -1},
                            {"bottom right", direita, base, -1, -1}};
    for (const Canto& c : cantos) {
        const QColor canto = imagem.pixelColor(c.x, c.y);
        if (raio == 0) {
            if (!Perto(canto, borda)) {
                return std::string(c.nome) + " corner " + Nome(canto) + ", not the border " +
                       Nome(borda) + " of a square corner";
            }
            continue;
        }
        // A tie counts as border, since `borda` is listed first, and so as not rounded.
        if (MaisPerto(canto, {borda, kChao}) != kChao) {
            return std::string(c.nome) + " corner " + Nome(canto) +
                   " nearer the border than the ground: not rounded";
        }
        // One point along each of the two edges that meet here; `dx` and `dy` lead away from the
        // corner, along the border.
        for (const QPoint p : {QPoint(c.x + c.dx * reto, c.y), QPoint(c.x, c.y + c.dy * reto)}) {
            if (!Perto(imagem.pixelColor(p), borda)) {
                return std::string(c.nome) + " corner: " + Nome(imagem.pixelColor(p)) +
                       " where the straight border begins" + Em(p.x(), p.y()) +
                       " (rounded by more than " + std::to_string(raio) + ")";
            }
        }
    }
    return {};
}

// Leaves out pixels the area covers only in part, as their colour may be mixed with a neighbour's.
// From 1 to 11 at scale 1.25 is 1.25 to 13.75, which gives pixels 2 to 12, both ends included.
QRect PixelsInteiros(const QRectF& area, qreal escala) {
    const int esquerda = qCeil(area.left() * escala);
    const int topo = qCeil(area.top() * escala);
    const int direita = qFloor((area.left() + area.width()) * escala) - 1;
    const int base = qFloor((area.top() + area.height()) * escala) - 1;
    return QRect(QPoint(esquerda, topo), QPoint(direita, base));
}

std::string ConfereFace(const QImage& imagem, qreal escala, const QRectF& area, const Face& face,
                        int folga) {
    const QRect pixels = PixelsInteiros(area, escala) & imagem.rect();
    // The gradient is taken over the whole image, not over `area`, so the image must show one
    // control whose face spans its height.
    const int altura = imagem.height();
    int errados = 0;
    std::string primeiro;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const QColor esperado = face.Em(y, altura);
            if (Perto(imagem.pixelColor(x, y), esperado, folga)) continue;
            // Goes on counting after the first mismatch, so the message tells a stray pixel from a
            // wholly wrong face.
            if (errados++ == 0) {
                primeiro =
                    Nome(imagem.pixelColor(x, y)) + ", not the face " + Nome(esperado) + Em(x, y);
            }
        }
    }
    return errados == 0 ? std::string()
                        : std::to_string(errados) + " pixels, the first " + primeiro;
}

Tinta TintaEm(const QImage& imagem, qreal escala, const QRectF& area, const Face& face,
              int limiar) {
    const QRect pixels = PixelsInteiros(area, escala) & imagem.rect();
    const int altura = imagem.height();
    Tinta tinta;
    int maisLonge = -1;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const QColor aqui = imagem.pixelColor(x, y);
            const int d = Distancia(aqui, face.Em(y, altura));
            // With a `limiar` of 30, a summed difference of 30 is still face and 31 is ink.
            if (d <= limiar) continue;
            ++tinta.pixels;
            tinta.caixa |= QRect(x, y, 1, 1);
            // Antialiased edges are diluted towards the face, so the pixel furthest from it is the
            // best reading of the ink's own colour. With no ink, `pixels` stays 0, which callers
            // must test before relying on the colour or the box.
            if (d > maisLonge) {
                maisLonge = d;
                tinta.maisForte = aqui;
            }
        }
    }
    return tinta;
}

// Finds an entry's background without knowing it beforehand, as long as the text covers fewer
// pixels than the face. Colours are counted exactly, with no tolerance, and on a tie the first to
// reach the count wins.
QColor CorMaisFrequente(const QImage& imagem, qreal escala, const QRectF& area) {
    const QRect pixels = PixelsInteiros(area, escala) & imagem.rect();
    QHash<QRgb, int> vezes;
    QRgb melhor = 0;
    int maximo = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const QRgb aqui = imagem.pixel(x, y);
            if (const int n = ++vezes[aqui]; n > maximo) {
                maximo = n;
                melhor = aqui;
            }
        }
    }
    return QColor::fromRgb(melhor);
}
