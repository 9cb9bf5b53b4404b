// The terminal's picture at the sizes and pixel densities a window may ask for: as large as asked,
// and the drawing really in it (a drawing that cannot be read leaves it transparent, which a
// window would show as a hole without any error).

#include <gtest/gtest.h>

#include <QImage>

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

}  // namespace
