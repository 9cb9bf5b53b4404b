// The control library's button, text box and drop-down list, the list's open list too, look as
// aparencia.h defines them: each state of each, at the display scales Windows offers, measured off
// the pixels (the border's colour and width at the edges, the corners, the face inside, where the
// text's ink lies and its colour), so that another machine's fonts leave every check standing.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QStyleOptionViewItem>
#include <QTest>
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "controls/aparencia.h"
#include "controls/estilodoscontroles.h"
#include "controls/korbotao.h"
#include "controls/korcmblist.h"
#include "controls/kortext.h"
#include "leitura_dos_pixels.h"

namespace {

using namespace Aparencia;

constexpr qreal kEscalas[] = {1.0, 1.25, 1.5, 2.0};

std::string Caso(const char* nome, qreal escala) {
    return std::string(nome) + " at scale " + std::to_string(escala);
}

// A control switched on and without the keyboard, the state every case starts from.
void Ligado(QWidget* controle) {
    controle->clearFocus();
    controle->setEnabled(true);
}

// How many device pixels of the logical rectangle `area` differ between two drawings.
int Diferentes(const QImage& a, const QImage& b, qreal escala, const QRectF& area) {
    const QRect pixels = PixelsInteiros(area, escala) & a.rect();
    int n = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            n += !Perto(a.pixelColor(x, y), b.pixelColor(x, y), 6);
        }
    }
    return n;
}

// The box of the device pixels of the logical rectangle `area` that are `cor`.
QRect PixelsDaCor(const QImage& imagem, qreal escala, const QRectF& area, const QColor& cor) {
    const QRect pixels = PixelsInteiros(area, escala) & imagem.rect();
    QRect caixa;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            if (Perto(imagem.pixelColor(x, y), cor)) caixa |= QRect(x, y, 1, 1);
        }
    }
    return caixa;
}

// The colour of the device pixel that holds the middle of the logical rectangle `faixa`.
QColor NoMeio(const QImage& imagem, qreal escala, const QRectF& faixa) {
    const QPointF meio = faixa.center() * escala;
    return imagem.pixelColor(int(meio.x()), int(meio.y()));
}

// The text's ink in `caixa`: there, in the colour the state gives, and where the look puts it:
// centred, or starting at the box's left no further in than `recuo` logical pixels (the box's own
// margin and a letter's bearing); never outside the box.
void ConfereTexto(const QImage& imagem, qreal escala, const QRect& caixa, const Face& face,
                  const QColor& texto, bool centrado, qreal recuo) {
    const Tinta tinta = TintaEm(imagem, escala, caixa, face);
    ASSERT_GT(tinta.pixels, 0) << "no text drawn";
    EXPECT_TRUE(Perto(tinta.maisForte, texto, 40))
        << "text " << qPrintable(tinta.maisForte.name()) << ", not " << qPrintable(texto.name());
    EXPECT_EQ(MaisPerto(tinta.maisForte, {kTexto, kTextoDesligado, kFundoDeTexto}), texto)
        << "text " << qPrintable(tinta.maisForte.name());
    const QRect dentro = PixelsInteiros(caixa, escala);
    const int antes = tinta.caixa.left() - dentro.left();
    const int depois = dentro.right() - tinta.caixa.right();
    if (centrado) {
        EXPECT_LE(std::abs(antes - depois), 2 * escala + 1)
            << "not centred: " << antes << " device pixels before the text, " << depois << " after";
    } else {
        EXPECT_LE(antes, recuo * escala + 1) << "the text starts " << antes << " pixels in";
    }
}

class AparenciaDosControles : public ::testing::Test {
protected:
    void SetUp() override {
        AplicaAparencia(&janela_);
        janela_.resize(300, 120);
        janela_.show();
        janela_.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela_));
    }

    /// Gives `controle` the keyboard as the tab key does, its focus mark shown.
    void DaOTeclado(QWidget* controle) {
        janela_.setAttribute(Qt::WA_KeyboardFocusChange);
        controle->setFocus(Qt::TabFocusReason);
    }

    QWidget janela_;
};

// ------------------------------------------------------------------------------------------------
// The button

TEST_F(AparenciaDosControles, BotaoEmCadaEstado) {
    korBOTAO botao(&janela_);
    botao.setText(QStringLiteral("Cancelar"));
    botao.setGeometry(8, 8, 85, 20);
    botao.show();
    EXPECT_EQ(botao.font(), FonteDasJanelas());

    // The mouse as the window system moves it: over the button, or away at the window's corner.
    const auto mouse = [&](bool sobre) {
        QTest::mouseMove(&janela_, sobre ? botao.geometry().center() : QPoint(290, 110));
        QCoreApplication::processEvents();
    };
    const auto repouso = [&] {
        mouse(true);  // so that it sees the mouse leave
        mouse(false);
        botao.setDown(false);
        Ligado(&botao);
    };
    const Face emRepouso(kTopoDoBotao, kBaseDoBotao);
    struct Estado {
        const char* nome;
        std::function<void()> poe;
        Face face;
        QColor borda;
        QColor texto;
    };
    const Estado estados[] = {
        {"at rest", repouso, emRepouso, kBorda, kTexto},
        {"under the mouse", [&] { repouso(), mouse(true); }, kBotaoSobOMouse, kBorda, kTexto},
        {"pressed",
         [&] {
             repouso();
             mouse(true);
             botao.setDown(true);
         },
         kBotaoApertado, kBorda, kTexto},
        {"with the keyboard", [&] { repouso(), DaOTeclado(&botao); }, emRepouso, kBordaComFoco,
         kTexto},
        {"switched off, the mouse over it",
         [&] {
             repouso();
             mouse(true);
             botao.setEnabled(false);
         },
         kFaceDeBotao, kBordaDesligada, kTextoDesligado},
    };
    const QRect todo(QPoint(), botao.size());
    const QRect texto = todo.marginsRemoved(
        QMargins(kEspessuraDaBorda, kEspessuraDaBorda, kEspessuraDaBorda, kEspessuraDaBorda) +
        kFolgaDoBotao);
    const qreal l = botao.width(), a = botao.height(), b = kEspessuraDaBorda, r = kRaioDoBotao;
    std::map<std::string, QImage> desenhos;
    for (const Estado& estado : estados) {
        estado.poe();
        for (const qreal escala : kEscalas) {
            SCOPED_TRACE(Caso(estado.nome, escala));
            const QImage imagem = Desenho(&botao, escala);
            desenhos[Caso(estado.nome, escala)] = imagem;
            EXPECT_EQ(ConfereBorda(imagem, escala, todo, estado.borda, estado.face,
                                   {b + kFolgaDoBotao.left() / 2.0, a / 2}),
                      "");
            EXPECT_EQ(ConfereCantos(imagem, escala, todo, estado.borda, kRaioDoBotao), "");
            // The room between the border and the text's box, on all four sides, is face.
            for (const QRectF folga :
                 {QRectF(b, r, texto.left() - b, a - 2 * r),
                  QRectF(texto.right() + 1, r, l - b - texto.right() - 1, a - 2 * r),
                  QRectF(r, b, l - 2 * r, texto.top() - b),
                  QRectF(r, texto.bottom() + 1, l - 2 * r, a - b - texto.bottom() - 1)}) {
                EXPECT_EQ(ConfereFace(imagem, escala, folga, estado.face), "");
            }
            // The keyboard's mark runs along the inside of the text's box, a logical pixel wide,
            // its corners rounded a pixel further in where the platform rounds them (Fusion).
            // Read with the text, it would span the box, and Windows' mark, the face's opposite
            // (near black), would be the darkest ink: the text is read inside it.
            const QRect letras =
                botao.hasFocus() ? texto.marginsRemoved(QMargins(2, 2, 2, 2)) : texto;
            ConfereTexto(imagem, escala, letras, estado.face, estado.texto, true, 0);
        }
    }
    // The keyboard's mark: inside the text's box (its room stays face, above), and there.
    for (const qreal escala : kEscalas) {
        const int marca = Diferentes(desenhos[Caso("with the keyboard", escala)],
                                     desenhos[Caso("at rest", escala)], escala, texto);
        EXPECT_GE(marca, texto.width() * escala / 2) << "no focus mark at scale " << escala;
    }
}

// ------------------------------------------------------------------------------------------------
// The text box

TEST_F(AparenciaDosControles, CaixaDeTextoEmCadaEstado) {
    korTEXT caixa(&janela_);
    caixa.setText(QStringLiteral("127.0.0.1"));
    caixa.setGeometry(8, 40, 141, 21);
    caixa.show();
    EXPECT_EQ(caixa.font(), FonteDasJanelas());
    const QRect todo(QPoint(), caixa.size());
    const QRect texto = todo.marginsRemoved(
        QMargins(kEspessuraDaBorda, kEspessuraDaBorda, kEspessuraDaBorda, kEspessuraDaBorda) +
        kFolgaDoTexto);
    // The line edit lays its text a margin of its own in from its box.
    constexpr qreal kRecuo = 5;
    const qreal l = caixa.width(), a = caixa.height(), b = kEspessuraDaBorda;
    const QPalette doSistema = QApplication::palette(&caixa);

    for (const quint32 ole : {kBrancoOle, kFaceDeBotaoOle}) {
        caixa.setBackColor(ole);
        const Face face(CorOle(ole));
        struct Estado {
            const char* nome;
            std::function<void()> poe;
            QColor texto;
        };
        const Estado estados[] = {
            {"switched on", [&] { Ligado(&caixa); }, kTexto},
            {"switched off", [&] { Ligado(&caixa), caixa.setEnabled(false); }, kTextoDesligado},
            {"with the keyboard and a selection",
             [&] {
                 Ligado(&caixa);
                 DaOTeclado(&caixa);
                 caixa.setSelection(2, 4);
             },
             kTexto},
        };
        for (const Estado& estado : estados) {
            estado.poe();
            for (const qreal escala : kEscalas) {
                SCOPED_TRACE(Caso(estado.nome, escala) + " on " + qPrintable(face.topo.name()));
                const QImage imagem = Desenho(&caixa, escala);
                EXPECT_EQ(ConfereBorda(imagem, escala, todo, kBorda, face,
                                       {b + kFolgaDoTexto.left() / 2.0, a / 2}),
                          "");
                EXPECT_EQ(ConfereCantos(imagem, escala, todo, kBorda, 0), "");
                for (const QRectF folga :
                     {QRectF(b, b, texto.left() - b, a - 2 * b),
                      QRectF(texto.right() + 1, b, l - b - texto.right() - 1, a - 2 * b)}) {
                    EXPECT_EQ(ConfereFace(imagem, escala, folga, face), "");
                }
                if (caixa.hasSelectedText()) {
                    // The selection in the system's colours, its text in the system's too.
                    const QColor selecao = doSistema.color(QPalette::Highlight);
                    const QRect marcada = PixelsDaCor(imagem, escala, texto, selecao);
                    EXPECT_GE(marcada.width(), 4 * escala) << "no selection";
                    EXPECT_GE(marcada.height(), 8 * escala) << "no selection";
                    const Tinta nela = TintaEm(imagem, escala,
                                               QRectF(QPointF(marcada.topLeft()) / escala,
                                                      QSizeF(marcada.size()) / escala),
                                               selecao);
                    EXPECT_TRUE(
                        Perto(nela.maisForte, doSistema.color(QPalette::HighlightedText), 60))
                        << "selected text " << qPrintable(nela.maisForte.name());
                } else {
                    // (With the keyboard the caret, the platform's, is the darkest thing there.)
                    ConfereTexto(imagem, escala, texto, face, estado.texto, false, kRecuo);
                }
            }
        }
    }

    // A text longer than the box stops at the end of its text's box.
    Ligado(&caixa);
    caixa.setBackColor(kBrancoOle);
    caixa.setText(QStringLiteral("127.0.0.1 127.0.0.1 127.0.0.1 127.0.0.1"));
    caixa.setCursorPosition(0);
    for (const qreal escala : kEscalas) {
        SCOPED_TRACE(Caso("a long text", escala));
        const QImage imagem = Desenho(&caixa, escala);
        EXPECT_EQ(ConfereFace(imagem, escala,
                              QRectF(texto.right() + 1, b, l - b - texto.right() - 1, a - 2 * b),
                              kFundoDeTexto),
                  "");
        const Tinta tinta = TintaEm(imagem, escala, texto, kFundoDeTexto);
        EXPECT_GE(tinta.caixa.right(), PixelsInteiros(texto, escala).right() - 3 * escala)
            << "the text stops short of its box's end";
        ConfereTexto(imagem, escala, texto, kFundoDeTexto, kTexto, false, kRecuo);
    }
}

// ------------------------------------------------------------------------------------------------
// The drop-down list, closed and open

class ListaDosControles : public AparenciaDosControles {
protected:
    void SetUp() override {
        AparenciaDosControles::SetUp();
        lista_.AddItem(QStringLiteral("TCP-IP"));
        lista_.AddItem(QStringLiteral("Serial"));
        lista_.AddItem(QStringLiteral("Uma entrada longa demais para a lista fechada"));
        lista_.setListIndex(0);
        lista_.setGeometry(8, 70, 141, 21);
        lista_.show();
        l_ = lista_.width();
        a_ = lista_.height();
    }

    /// The arrow's button, at the right inside the border.
    QRectF Seta() const {
        const qreal b = kEspessuraDaBorda;
        return QRectF(l_ - b - kLarguraDaSeta, b, kLarguraDaSeta, a_ - 2 * b);
    }
    /// The room the list's text is drawn in: inside the border and its room, left of the arrow.
    QRect Texto() const {
        const int b = kEspessuraDaBorda;
        return QRect(QPoint(), lista_.size())
            .marginsRemoved(QMargins(b, b, b + kLarguraDaSeta, b) + kFolgaDoTexto);
    }

    /// The arrow's button raised (lit at the top and left inside its edge, shaded at the bottom
    /// and right) or pressed (flat inside a half shadow's outline), and the arrow on it: a
    /// triangle as wide as the look says, half as tall, pointing down, at its middle.
    void ConfereSeta(const QImage& imagem, qreal escala, const QColor& face, const QColor& seta,
                     bool apertada) {
        const QRectF s = Seta();
        const qreal x = s.left(), y = s.top(), fim = s.right(), baixo = s.bottom();
        const qreal um = kEspessuraDaBorda, q = s.height() / 4, qx = s.width() / 4;
        struct Faixa {
            const char* nome;
            QRectF onde;
            QColor raised, pressed;
        };
        const Faixa faixas[] = {
            {"right edge", {fim - um, y + q, um, 1}, kSombraDaSeta, kMeiaSombraDaSeta},
            {"inside the right edge", {fim - 2 * um, y + q, um, 1}, kMeiaSombraDaSeta, face},
            {"bottom edge", {x + qx, baixo - um, 1, um}, kSombraDaSeta, kMeiaSombraDaSeta},
            {"inside the bottom edge", {x + qx, baixo - 2 * um, 1, um}, kMeiaSombraDaSeta, face},
            {"left edge", {x, y + q, um, 1}, face, kMeiaSombraDaSeta},
            {"inside the left edge", {x + um, y + q, um, 1}, kRealceDaSeta, face},
            {"inside the top edge", {x + qx, y + um, 1, um}, kRealceDaSeta, face},
            {"face", {x + 2 * um, y + 2 * um, 2, 2}, face, face},
        };
        for (const Faixa& faixa : faixas) {
            const QColor aqui = NoMeio(imagem, escala, faixa.onde);
            const QColor esperado = apertada ? faixa.pressed : faixa.raised;
            EXPECT_EQ(
                MaisPerto(aqui, {kSombraDaSeta, kMeiaSombraDaSeta, kRealceDaSeta, face, kBorda}),
                esperado)
                << "arrow button's " << faixa.nome << ": " << qPrintable(aqui.name());
        }
        const QRectF dentro = s.adjusted(2 * um, 2 * um, -2 * um, -2 * um);
        const Tinta triangulo = TintaEm(imagem, escala, dentro, face, 30);
        ASSERT_GT(triangulo.pixels, 0) << "no arrow";
        EXPECT_TRUE(Perto(triangulo.maisForte, seta, 3))
            << "arrow " << qPrintable(triangulo.maisForte.name());
        const QRect caixa = triangulo.caixa;
        const QPointF meio = s.center() * escala;
        EXPECT_LE(std::abs((caixa.left() + caixa.right() + 1) / 2.0 - meio.x()), 1.0);
        EXPECT_LE(std::abs((caixa.top() + caixa.bottom() + 1) / 2.0 - meio.y()), 1.0 + escala);
        EXPECT_NEAR(caixa.width(), kLarguraDoTriangulo * escala, 2.0);
        EXPECT_NEAR(caixa.height(), kLarguraDoTriangulo * escala / 2, 2.0);
        const auto linha = [&](int y) {
            return TintaEm(imagem, escala,
                           QRectF(dentro.left(), y / escala, dentro.width(), 1 / escala), face, 30)
                .pixels;
        };
        EXPECT_GT(linha(caixa.top()), linha(caixa.bottom())) << "the arrow does not point down";
    }

    korCMBLIST lista_{&janela_};
    qreal l_ = 0, a_ = 0;
};

TEST_F(ListaDosControles, FechadaEmCadaEstado) {
    EXPECT_EQ(lista_.font(), FonteDasJanelas());
    struct Estado {
        const char* nome;
        std::function<void()> poe;
        QColor face, texto, seta;
    };
    const Estado estados[] = {
        {"switched on", [&] { Ligado(&lista_); }, kFundoDeTexto, kTexto, kSeta},
        {"switched off", [&] { Ligado(&lista_), lista_.setEnabled(false); }, kFaceDeBotao,
         kTextoDesligado, kSetaDesligada},
    };
    const QRect todo(QPoint(), lista_.size());
    const QRect texto = Texto();
    const qreal b = kEspessuraDaBorda;
    std::map<qreal, QImage> ligada;
    for (const Estado& estado : estados) {
        estado.poe();
        for (const qreal escala : kEscalas) {
            SCOPED_TRACE(Caso(estado.nome, escala));
            const QImage imagem = Desenho(&lista_, escala);
            if (lista_.isEnabled()) ligada[escala] = imagem;
            // The arrow's button stands against the border on the right.
            Dentro dentro(estado.face);
            dentro.direita = kSombraDaSeta;
            EXPECT_EQ(ConfereBorda(imagem, escala, todo, kBorda, dentro,
                                   {b + kFolgaDoTexto.left() / 2.0, a_ / 2}),
                      "");
            EXPECT_EQ(ConfereCantos(imagem, escala, todo, kBorda, 0), "");
            for (const QRectF folga :
                 {QRectF(b, b, texto.left() - b, a_ - 2 * b),
                  QRectF(texto.right() + 1, b, Seta().left() - texto.right() - 1, a_ - 2 * b)}) {
                EXPECT_EQ(ConfereFace(imagem, escala, folga, estado.face), "");
            }
            ConfereTexto(imagem, escala, texto, estado.face, estado.texto, false, 2);
            ConfereSeta(imagem, escala, estado.face, estado.seta, false);
        }
    }

    // With the keyboard the list shows no mark of it: as switched on.
    Ligado(&lista_);
    DaOTeclado(&lista_);
    ASSERT_TRUE(lista_.hasFocus());
    for (const qreal escala : kEscalas) {
        EXPECT_EQ(Desenho(&lista_, escala), ligada[escala]) << "with the keyboard at " << escala;
    }

    // An entry longer than the list stops at the end of its text's room, before the arrow.
    Ligado(&lista_);
    lista_.setListIndex(2);
    for (const qreal escala : kEscalas) {
        SCOPED_TRACE(Caso("a long entry", escala));
        const QImage imagem = Desenho(&lista_, escala);
        const Tinta tinta = TintaEm(imagem, escala, texto, kFundoDeTexto);
        EXPECT_GE(tinta.caixa.right(), PixelsInteiros(texto, escala).right() - 3 * escala)
            << "the text stops short of its room's end";
        EXPECT_EQ(
            ConfereFace(imagem, escala,
                        QRectF(texto.right() + 1, b, Seta().left() - texto.right() - 1, a_ - 2 * b),
                        kFundoDeTexto),
            "");
        ConfereSeta(imagem, escala, kFundoDeTexto, kSeta, false);
    }
}

// The mouse pressed on the arrow opens the list: the arrow's button lies pressed, and the open
// list is white in the list's border, each entry's text where the list's face has it, the entry
// under the mouse in the selection's colours.
TEST_F(ListaDosControles, AbertaPeloMouse) {
    const QImage fechada = Desenho(&lista_, 1.0);
    const Tinta textoFechado = TintaEm(fechada, 1.0, Texto(), kFundoDeTexto);

    QTest::mousePress(&lista_, Qt::LeftButton, {}, Seta().center().toPoint());
    QWidget* aberta = lista_.view()->parentWidget();
    ASSERT_TRUE(aberta->isVisible()) << "the list did not open";
    QAbstractItemView* entradas = lista_.view();
    entradas->setCurrentIndex(entradas->model()->index(1, 0));
    QCoreApplication::processEvents();

    QStyleOptionComboBox opcao;
    opcao.initFrom(&lista_);
    const bool comoMenu = lista_.style()->styleHint(QStyle::SH_ComboBox_Popup, &opcao, &lista_);
    const QRect todo(QPoint(), aberta->size());
    for (const qreal escala : kEscalas) {
        SCOPED_TRACE(Caso("open", escala));
        ConfereSeta(Desenho(&lista_, escala), escala, kFundoDeTexto, kSeta, true);

        const QImage imagem = Desenho(aberta, escala);
        // Crossed where the first entry's text has not begun.
        EXPECT_EQ(ConfereBorda(imagem, escala, todo, kBorda, kFundoDeTexto,
                               {kEspessuraDaBorda + kFolgaDoTexto.left() / 2.0,
                                kEspessuraDaBorda + lista_.height() / 4.0}),
                  "");
        EXPECT_EQ(ConfereCantos(imagem, escala, todo, kBorda, 0), "");
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE("entry " + std::to_string(i));
            const QModelIndex indice = entradas->model()->index(i, 0);
            const QRect noVisor = entradas->visualRect(indice);
            const QRect entrada(entradas->viewport()->mapTo(aberta, noVisor.topLeft()),
                                noVisor.size());
            if (comoMenu) {
                EXPECT_EQ(entrada.height(), lista_.height());
            }
            const bool sobOMouse = i == 1;
            const QColor face = sobOMouse ? kBorda : kFundoDeTexto;
            EXPECT_EQ(CorMaisFrequente(imagem, escala, entrada), face);
            const Tinta tinta = TintaEm(imagem, escala, entrada, face);
            ASSERT_GT(tinta.pixels, 0) << "no text";
            EXPECT_TRUE(Perto(tinta.maisForte, sobOMouse ? kFundoDeTexto : kTexto, 40))
                << "text " << qPrintable(tinta.maisForte.name());
            const qreal antes = tinta.caixa.left() - entrada.left() * escala;
            EXPECT_GE(antes, kFolgaDoTexto.left() * escala - 1);
            EXPECT_LE(antes, (kFolgaDoTexto.left() + 2) * escala + 1);
            if (i == 0 && escala == 1.0) {
                // In the list's own font: the same text takes the same ink as on the list's face.
                EXPECT_EQ(tinta.caixa.size(), textoFechado.caixa.size());
            }
        }
    }
    lista_.hidePopup();
    QTest::mouseRelease(&lista_, Qt::LeftButton, {}, Seta().center().toPoint());
}

// Where a list opens as a list view (the platform's style says so, Windows' among them), its
// entries are the list's too, whatever the platform's style would draw them in: Windows' draws
// the one under the mouse in its theme's light blue and the plain text colour, as the stand-in
// below does, over the view's palette.
TEST_F(ListaDosControles, EntradasNumaVistaDeLista) {
    class ComoOTemaDoWindows : public QProxyStyle {
    public:
        using QProxyStyle::QProxyStyle;
        void drawControl(ControlElement elemento, const QStyleOption* opcao, QPainter* pintor,
                         const QWidget* quem) const override {
            const auto* entrada = qstyleoption_cast<const QStyleOptionViewItem*>(opcao);
            if (elemento == CE_ItemViewItem && entrada != nullptr) {
                if (entrada->state & State_Selected) {
                    pintor->fillRect(entrada->rect, QColor(204, 232, 255));
                }
                pintor->setPen(kTexto);
                pintor->drawText(entrada->rect.adjusted(4, 0, 0, 0),
                                 Qt::AlignLeft | Qt::AlignVCenter, entrada->text);
                return;
            }
            QProxyStyle::drawControl(elemento, opcao, pintor, quem);
        }
    };
    EstiloDosControles estilo;
    estilo.setBaseStyle(new ComoOTemaDoWindows(QStyleFactory::create(QStringLiteral("Fusion"))));

    QAbstractItemView* vista = lista_.view();
    const QRect entrada(0, 0, l_, a_);
    const QRect texto = entrada.marginsRemoved(kFolgaDoTexto);
    const auto desenho = [&](const QString& rotulo, bool sobOMouse, qreal escala) {
        QStyleOptionViewItem opcao;
        opcao.initFrom(vista);
        opcao.rect = entrada;
        opcao.font = lista_.font();
        opcao.text = rotulo;
        opcao.features |= QStyleOptionViewItem::HasDisplay;
        opcao.textElideMode = vista->textElideMode();
        opcao.state |= QStyle::State_Enabled;
        if (sobOMouse) opcao.state |= QStyle::State_Selected;
        QImage imagem(entrada.size() * escala, QImage::Format_ARGB32_Premultiplied);
        imagem.setDevicePixelRatio(escala);
        imagem.fill(kChao);
        QPainter pintor(&imagem);
        estilo.drawControl(QStyle::CE_ItemViewItem, &opcao, &pintor, vista);
        return imagem;
    };
    for (const qreal escala : kEscalas) {
        for (const bool sobOMouse : {false, true}) {
            SCOPED_TRACE(Caso(sobOMouse ? "under the mouse" : "not under the mouse", escala));
            const QImage imagem = desenho(QStringLiteral("Serial"), sobOMouse, escala);
            const QColor face = sobOMouse ? kBorda : kFundoDeTexto;
            EXPECT_EQ(CorMaisFrequente(imagem, escala, entrada), face);
            EXPECT_EQ(ConfereFace(imagem, escala, QRectF(0, 0, texto.left(), a_), face), "");
            const Tinta tinta = TintaEm(imagem, escala, entrada, face);
            ASSERT_GT(tinta.pixels, 0) << "no text";
            EXPECT_TRUE(Perto(tinta.maisForte, sobOMouse ? kFundoDeTexto : kTexto, 40))
                << "text " << qPrintable(tinta.maisForte.name());
            const qreal antes = tinta.caixa.left();
            EXPECT_GE(antes, kFolgaDoTexto.left() * escala - 1);
            EXPECT_LE(antes, (kFolgaDoTexto.left() + 2) * escala + 1);
        }
        // An entry longer than the view is cut short inside its text's room.
        SCOPED_TRACE(Caso("a long entry", escala));
        const QImage imagem = desenho(lista_.itemText(2), true, escala);
        const Tinta tinta = TintaEm(imagem, escala, entrada, kBorda);
        ASSERT_GT(tinta.pixels, 0) << "no text";
        EXPECT_LE(tinta.caixa.right(), PixelsInteiros(texto, escala).right() + 1);
        EXPECT_EQ(ConfereFace(imagem, escala,
                              QRectF(texto.right() + 1, 0, l_ - texto.right() - 1, a_), kBorda),
                  "");
    }
}

}  // namespace
