// The terminal's picture at the sizes and pixel densities a window may ask for: as large as asked,
// and the drawing really in it (a lost drawing would leave it transparent, which a window would
// show as a hole without any error). The drawing the program carries is that of its PNG files,
// pixel for pixel.

#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QImageReader>

#include "resources/desenhos.h"
#include "terminal/figuradoterminal.h"

namespace {

struct Tamanho {
    const char* nome;
    QSize tamanho;
    qreal escala;
};

void PrintTo(const Tamanho& caso, std::ostream* saida) { *saida << caso.nome; }

class FiguraNoTamanho : public ::testing::TestWithParam<Tamanho> {};

TEST_P(FiguraNoTamanho, CobreOTamanhoPedidoComODesenho) {
    const Tamanho& caso = GetParam();
    const QImage figura =
        FiguraDoTerminal(caso.tamanho, caso.escala).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(figura.size(), caso.tamanho * caso.escala);
    qsizetype opacos = 0;
    for (int y = 0; y < figura.height(); ++y) {
        for (int x = 0; x < figura.width(); ++x) opacos += qAlpha(figura.pixel(x, y)) >= 128;
    }
    // The drawing covers about two thirds of its square.
    const double parte = double(opacos) / double(figura.width() * figura.height());
    EXPECT_GT(parte, 0.55) << parte;
    EXPECT_LT(parte, 0.80) << parte;
}

INSTANTIATE_TEST_SUITE_P(
    Tamanhos, FiguraNoTamanho,
    ::testing::Values(Tamanho{"Janela32", {32, 32}, 1.0}, Tamanho{"Janela32Em200", {32, 32}, 2.0},
                      Tamanho{"Janela32Em150", {32, 32}, 1.5}, Tamanho{"Menor", {20, 20}, 1.0},
                      Tamanho{"MaiorQueTodos", {160, 160}, 1.0}),
    [](const auto& info) { return std::string(info.param.nome); });

// Decoded by Qt and converted as a window's pixmap converts it, each file gives the very words
// the build compiled in: a generator that dropped the premultiplication, mixed up the channels or
// the sizes, or a PNG redrawn without a rebuild of its data, fails here.
TEST(DesenhoGuardado, EOsPixelsDosArquivosPng) {
    const char* const arquivos[kTamanhosDoDesenho] = {
        ":/png/terminal-32.png", ":/png/terminal-64.png", ":/png/terminal.png"};
    for (int i = 0; i < kTamanhosDoDesenho; ++i) {
        const DesenhoGuardado& desenho = kDesenhosDoTerminal[i];
        QImageReader leitor(QString::fromLatin1(arquivos[i]), "png");
        const QImage lida = leitor.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_FALSE(lida.isNull()) << arquivos[i] << ": " << qPrintable(leitor.errorString());
        ASSERT_EQ(lida.size(), QSize(desenho.lado, desenho.lado)) << arquivos[i];
        for (int y = 0; y < desenho.lado; ++y) {
            const auto* linha = reinterpret_cast<const quint32*>(lida.constScanLine(y));
            for (int x = 0; x < desenho.lado; ++x) {
                ASSERT_EQ(desenho.pixels[y * desenho.lado + x], linha[x])
                    << arquivos[i] << " at " << x << "," << y;
            }
        }
    }
}

// The title bar picks the size nearest to its own from the icon: all three are in it.
TEST(DesenhoGuardado, OIconeTemOsTresTamanhos) {
    const QList<QSize> tamanhos = IconeDoPrograma().availableSizes();
    EXPECT_EQ(tamanhos, (QList<QSize>{{32, 32}, {64, 64}, {128, 128}}));
}

}  // namespace
