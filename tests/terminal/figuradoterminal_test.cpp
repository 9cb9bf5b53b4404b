// The terminal's picture at the sizes and pixel densities a window may ask for: as large as asked,
// and the drawing really in it (a lost drawing would leave it transparent, which a window would
// show as a hole without any error). The drawing the program carries is that of its PNG files,
// pixel for pixel, each size where its size is asked for.

#include "terminal/figuradoterminal.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QImageReader>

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
    const QImage figura = FiguraDoTerminal(caso.tamanho, caso.escala)
                              .toImage()
                              .convertToFormat(QImage::Format_ARGB32);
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

INSTANTIATE_TEST_SUITE_P(Tamanhos, FiguraNoTamanho,
                         ::testing::Values(Tamanho{"Janela32", {32, 32}, 1.0},
                                           Tamanho{"Janela32Em200", {32, 32}, 2.0},
                                           Tamanho{"Janela32Em150", {32, 32}, 1.5},
                                           Tamanho{"Menor", {20, 20}, 1.0},
                                           Tamanho{"MaiorQueTodos", {160, 160}, 1.0}),
                         [](const auto& info) { return std::string(info.param.nome); });

// The PNG files of src/resources, as the test carries them: decoded by Qt and converted as a
// window's pixmap converts them.
QImage DoArquivo(const char* nome) {
    QImageReader leitor(QStringLiteral(":/png/%1").arg(QLatin1String(nome)), "png");
    return leitor.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

struct Arquivo {
    int lado;
    const char* nome;
};
constexpr Arquivo kArquivos[] = {
    {32, "terminal-32.png"}, {64, "terminal-64.png"}, {128, "terminal.png"}};

// At 32 logical pixels on a screen of 1, 2 and 4 device pixels a pixel, and in the icon at each of
// its sizes, each file's very pixels: a resource left out, two sizes mixed up or a drawing
// scaled where it should be copied, fails here.
TEST(DesenhoDoTerminal, EOsPixelsDosArquivosPng) {
    const QIcon icone = IconeDoPrograma();
    for (const Arquivo& arquivo : kArquivos) {
        SCOPED_TRACE(arquivo.nome);
        const QImage esperada = DoArquivo(arquivo.nome);
        ASSERT_EQ(esperada.size(), QSize(arquivo.lado, arquivo.lado));
        const QImage figura = FiguraDoTerminal({32, 32}, arquivo.lado / 32.0)
                                  .toImage()
                                  .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(figura, esperada) << "the window's picture";
        const QImage noIcone = icone.pixmap(QSize(arquivo.lado, arquivo.lado))
                                   .toImage()
                                   .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(noIcone, esperada) << "the icon";
    }
}

// The title bar picks the size nearest to its own from the icon: all three are in it.
TEST(DesenhoDoTerminal, OIconeTemOsTresTamanhos) {
    const QList<QSize> tamanhos = IconeDoPrograma().availableSizes();
    EXPECT_EQ(tamanhos, (QList<QSize>{{32, 32}, {64, 64}, {128, 128}}));
}

}  // namespace
