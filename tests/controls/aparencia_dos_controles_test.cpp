// The control library's button and text box look as they did when style sheets drew them: each
// is held against a plain Qt widget given the style sheet it once had, state by state, pixel by
// pixel, at the display scales Windows offers.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "controls/aparencia.h"
#include "controls/korbotao.h"
#include "controls/korcmblist.h"
#include "controls/kortext.h"

namespace {

const char* const kFolhaDoBotao = R"(
QPushButton {
    color: #555466;
    background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,
                                stop: 0 #ffffff, stop: 1 rgb(222, 230, 240));
    border: 1px solid #8ba4c2;
    border-radius: 3px;
    padding: 1px 6px;
}
QPushButton:hover { background: rgb(241, 245, 250); }
QPushButton:pressed { background: rgb(214, 224, 237); }
QPushButton:focus { border: 1px solid rgb(96, 126, 166); }
QPushButton:disabled { color: #9696a2; background: #e4e7ec; border: 1px solid rgb(190, 202, 218); }
)";

const char* const kFolhaDaLista =
    "QComboBox { color: #555466; background: #ffffff; border: 1px solid #8ba4c2; padding: 0px 2px; "
    "}"
    " QComboBox:disabled { color: #9696a2; background: #e4e7ec; }"
    " QComboBox QAbstractItemView { color: #555466; background: #ffffff;"
    " selection-background-color: #8ba4c2; selection-color: #ffffff; }";

QString FolhaDaCaixa(const QColor& fundo) {
    return QStringLiteral(
               "QLineEdit { color: #555466; background: %1; border: 1px solid #8ba4c2;"
               " padding: 0px 2px; } QLineEdit:disabled { color: #9696a2; }")
        .arg(fundo.name());
}

QImage Desenho(QWidget* controle, qreal escala) {
    QImage imagem(controle->size() * escala, QImage::Format_ARGB32_Premultiplied);
    imagem.setDevicePixelRatio(escala);
    imagem.fill(Qt::black);
    // Over black, not over the window's background as a window would draw behind its own child.
    controle->render(&imagem, QPoint(), QRegion(), QWidget::DrawChildren);
    return imagem;
}

// The first pixel where two pictures differ, and how many do; nothing when they are alike.
std::string PixelsDiferentes(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return "sizes differ";
    int quantos = 0;
    QString primeiro;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) == b.pixel(x, y)) continue;
            if (quantos++ == 0) {
                primeiro = QStringLiteral("%1,%2: %3 against %4")
                               .arg(x)
                               .arg(y)
                               .arg(QColor(a.pixel(x, y)).name(), QColor(b.pixel(x, y)).name());
            }
        }
    }
    if (quantos == 0) return {};
    if (qEnvironmentVariableIsSet("APARENCIA_DIR")) {
        static int n = 0;
        const QString d = qEnvironmentVariable("APARENCIA_DIR");
        a.save(QStringLiteral("%1/%2-nosso.png").arg(d).arg(n));
        b.save(QStringLiteral("%1/%2-deles.png").arg(d).arg(n++));
    }
    return QStringLiteral("%1 pixels, the first at %2").arg(quantos).arg(primeiro).toStdString();
}

// A control switched on and without the keyboard, the state every case starts from.
void Ligado(QWidget* controle) {
    controle->clearFocus();
    controle->setEnabled(true);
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

    /// Puts `nosso` and `deles` in the same state with `estado`, one at a time (one of them may
    /// take the keyboard), and expects the same pixels at every scale.
    void EsperaIguais(QWidget* nosso, QWidget* deles, const char* caso,
                      const std::function<void(QWidget*)>& estado) {
        for (const qreal escala : {1.0, 1.25, 1.5, 2.0}) {
            estado(nosso);
            const QImage meu = Desenho(nosso, escala);
            estado(deles);
            const QImage referencia = Desenho(deles, escala);
            EXPECT_EQ(PixelsDiferentes(meu, referencia), "") << caso << " at scale " << escala;
        }
    }

    /// Gives `controle` the keyboard as the tab key does, its focus mark shown.
    void DaOTeclado(QWidget* controle) {
        janela_.setAttribute(Qt::WA_KeyboardFocusChange);
        controle->setFocus(Qt::TabFocusReason);
    }

    QWidget janela_;
};

TEST_F(AparenciaDosControles, BotaoEmCadaEstado) {
    korBOTAO nosso(&janela_);
    QPushButton deles(&janela_);
    deles.setFont(FonteDasJanelas());
    deles.setAutoDefault(false);
    deles.setStyleSheet(QString::fromLatin1(kFolhaDoBotao));
    int x = 8;
    for (QPushButton* botao : {static_cast<QPushButton*>(&nosso), &deles}) {
        botao->setText(QStringLiteral("Cancelar"));
        botao->setGeometry(x, 8, 85, 20);
        botao->show();
        x += 100;
    }
    // The mouse as the window system moves it: over the button, or away at the window's corner.
    const auto mouse = [&](QWidget* b, bool sobre) {
        QTest::mouseMove(&janela_, sobre ? b->geometry().center() : QPoint(290, 110));
        QCoreApplication::processEvents();
    };
    const auto repouso = [&](QWidget* b) {
        mouse(b, true);  // so that it sees the mouse leave
        mouse(b, false);
        static_cast<QPushButton*>(b)->setDown(false);
        Ligado(b);
    };
    EsperaIguais(&nosso, &deles, "at rest", repouso);
    EsperaIguais(&nosso, &deles, "under the mouse", [&](QWidget* b) {
        repouso(b);
        mouse(b, true);
    });
    EsperaIguais(&nosso, &deles, "pressed", [&](QWidget* b) {
        repouso(b);
        mouse(b, true);
        static_cast<QPushButton*>(b)->setDown(true);
    });
    EsperaIguais(&nosso, &deles, "with the keyboard", [&](QWidget* b) {
        repouso(b);
        DaOTeclado(b);
    });
    EsperaIguais(&nosso, &deles, "switched off", [&](QWidget* b) {
        repouso(b);
        mouse(b, true);
        b->setEnabled(false);
    });
}

TEST_F(AparenciaDosControles, CaixaDeTextoEmCadaEstado) {
    korTEXT nosso(&janela_);
    QLineEdit deles(&janela_);
    deles.setFont(FonteDasJanelas());
    int x = 8;
    for (QLineEdit* caixa : {static_cast<QLineEdit*>(&nosso), &deles}) {
        caixa->setText(QStringLiteral("127.0.0.1"));
        caixa->setGeometry(x, 40, 141, 21);
        caixa->show();
        x += 146;
    }
    for (const quint32 cor : {Aparencia::kBrancoOle, Aparencia::kFaceDeBotaoOle}) {
        nosso.setBackColor(cor);
        deles.setStyleSheet(FolhaDaCaixa(CorOle(cor)));
        EsperaIguais(&nosso, &deles, "switched on", Ligado);
        EsperaIguais(&nosso, &deles, "switched off", [&](QWidget* c) {
            Ligado(c);
            c->setEnabled(false);
        });
        EsperaIguais(&nosso, &deles, "with the keyboard and a selection", [&](QWidget* c) {
            Ligado(c);
            DaOTeclado(c);
            static_cast<QLineEdit*>(c)->setSelection(2, 4);
        });
    }
}

TEST_F(AparenciaDosControles, ListaFechadaEAberta) {
    korCMBLIST nosso(&janela_);
    QComboBox deles(&janela_);
    deles.setFont(FonteDasJanelas());
    deles.setStyleSheet(QString::fromLatin1(kFolhaDaLista));
    int x = 8;
    for (QComboBox* lista : {static_cast<QComboBox*>(&nosso), &deles}) {
        lista->addItem(QStringLiteral("TCP-IP"));
        lista->addItem(QStringLiteral("Serial"));
        lista->setCurrentIndex(0);
        lista->setGeometry(x, 70, 141, 21);
        lista->show();
        x += 146;
    }
    EsperaIguais(&nosso, &deles, "switched on", Ligado);
    EsperaIguais(&nosso, &deles, "with the keyboard", [&](QWidget* l) {
        Ligado(l);
        DaOTeclado(l);
    });
    EsperaIguais(&nosso, &deles, "switched off", [&](QWidget* l) {
        Ligado(l);
        l->setEnabled(false);
    });

    // Open, the second entry under the mouse: the list and its frame as the platform draws a
    // menu, in the list's colours.
    for (QComboBox* lista : {static_cast<QComboBox*>(&nosso), &deles}) {
        lista->setEnabled(true);
        lista->showPopup();
        QAbstractItemView* entradas = lista->view();
        entradas->setCurrentIndex(entradas->model()->index(1, 0));
        QCoreApplication::processEvents();
    }
    const auto aberta = [](QComboBox& lista) { return lista.view()->window()->grab().toImage(); };
    EXPECT_EQ(PixelsDiferentes(aberta(nosso), aberta(deles)), "") << "the open list";
    nosso.hidePopup();
    deles.hidePopup();
}

}  // namespace
