/*
 * Checks the window layout recorder by laying out real widgets at known places and reading back
 * the file it writes, one JSON object a line for each window. One test calls the writer directly
 * on the fixture's window. The other switches recording on through an environment variable and
 * lets windows record themselves as they are shown. Both go through the same helpers, which turn a
 * line back into controls, rectangles and sizes. What is compared for a text is the room it has,
 * the size it needs and the extent of its ink, so no font's exact measures are assumed.
 */
#include "diagnostics/leiautedasjanelas.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <memory>

namespace {

QList<QJsonObject> Linhas(const QString& arquivo) {
    QFile entrada(arquivo);
    QList<QJsonObject> linhas;
    // A file that cannot be opened gives an empty list, so a test can ask before anything has been
    // written.
    if (entrada.open(QIODevice::ReadOnly)) {
        for (const QByteArray& linha : entrada.readAll().split('\n')) {
            // Splitting "a\nb\n" gives three pieces, the last one empty; it is not a window.
            if (!linha.isEmpty()) {
                // A line that does not parse still adds an empty object, so the list's size counts
                // lines, not valid layouts.
                linhas.append(QJsonDocument::fromJson(linha).object());
            }
        }
    }
    return linhas;
}

// Takes the first control of that name; an empty object means that the window's line lists none.
QJsonObject ControleChamado(const QJsonObject& janela, const QString& nome) {
    for (const QJsonValue& controle : janela[QStringLiteral("controles")].toArray()) {
        if (controle[QStringLiteral("nome")].toString() == nome) {
            return controle.toObject();
        }
    }
    return {};
}

// Reads x, y, width and height in that order. A missing key reads as four zeros, not as an error.
QRectF Retangulo(const QJsonValue& valor) {
    const QJsonArray n = valor.toArray();
    return {n[0].toDouble(), n[1].toDouble(), n[2].toDouble(), n[3].toDouble()};
}

QSizeF Tamanho(const QJsonValue& valor) {
    const QJsonArray n = valor.toArray();
    return {n[0].toDouble(), n[1].toDouble()};
}

// A window whose first label is too narrow for its text and whose second has room to spare, on a
// frame that holds them; one label stays hidden.
class Janela : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pasta_.isValid());
        arquivo_ = pasta_.filePath(QStringLiteral("leiaute.txt"));
        janela_.setWindowTitle(QStringLiteral("Configurações"));
        janela_.resize(300, 120);
        moldura_.setObjectName(QStringLiteral("Shape1"));
        moldura_.setGeometry(10, 10, 280, 100);
        // The first pair fixes the element type, pointer to label and name; the braces after it
        // convert to that type.
        for (auto [rotulo, nome] :
             {std::pair{&estreito_, "Label6"}, {&largo_, "Label7"}, {&escondido_, "Label8"}}) {
            rotulo->setObjectName(QString::fromLatin1(nome));
            rotulo->setText(QStringLiteral("Porta COM"));
        }
        // Too narrow for the text at 20 pixels, while the next label gives the same text 250.
        estreito_.setGeometry(10, 10, 20, 20);
        largo_.setGeometry(10, 40, 250, 20);
        // Hidden explicitly, so showing the window later does not bring this child back.
        escondido_.hide();
        botao_.setObjectName(QStringLiteral("cmdCONCLUIR"));
        botao_.setText(QStringLiteral("Concluir"));
        botao_.setGeometry(20, 80, 100, 24);
    }

    QTemporaryDir pasta_;
    QString arquivo_;
    // Declared before the widgets it holds: members are destroyed in reverse order, so each child
    // leaves its parent first and the window never deletes a member.
    QWidget janela_;
    QFrame moldura_{&janela_};
    QLabel estreito_{&moldura_};
    QLabel largo_{&moldura_};
    QLabel escondido_{&moldura_};
    QPushButton botao_{&janela_};
};

TEST_F(Janela, GravaCadaControleVisivelComOEspacoDoTextoEOQueElePrecisa) {
    // Qt counts a child as visible only once its window is shown.
    janela_.show();
    ASSERT_TRUE(GravaLeiaute(janela_, arquivo_));

    const auto linhas = Linhas(arquivo_);
    ASSERT_EQ(linhas.size(), 1);
    const QJsonObject& janela = linhas[0];
    EXPECT_EQ(janela[QStringLiteral("titulo")].toString(), QStringLiteral("Configurações"));
    EXPECT_EQ(janela[QStringLiteral("largura")].toInt(), 300);
    EXPECT_EQ(janela[QStringLiteral("altura")].toInt(), 120);
    EXPECT_EQ(janela[QStringLiteral("escala")].toDouble(), janela_.devicePixelRatioF());
    EXPECT_TRUE(ControleChamado(janela, QStringLiteral("Label8")).isEmpty());

    // Places are in the window, whatever holds the control.
    const QJsonObject estreito = ControleChamado(janela, QStringLiteral("Label6"));
    // The frame stands at (10, 10) in the window and the label at (10, 10) in the frame, which
    // makes (20, 20).
    EXPECT_EQ(Retangulo(estreito[QStringLiteral("retangulo")]), QRectF(20, 20, 20, 20));
    EXPECT_EQ(estreito[QStringLiteral("texto")].toString(), QStringLiteral("Porta COM"));
    const QRectF espacoEstreito = Retangulo(estreito[QStringLiteral("espaco")]);
    EXPECT_GT(Tamanho(estreito[QStringLiteral("precisa")]).width(), espacoEstreito.width());
    // The ink is told where the text would reach, past the right edge of its room.
    EXPECT_GT(Retangulo(estreito[QStringLiteral("tinta")]).right(), espacoEstreito.right());

    const QJsonObject largo = ControleChamado(janela, QStringLiteral("Label7"));
    const QSizeF precisa = Tamanho(largo[QStringLiteral("precisa")]);
    // Same text and font, so the same need, whatever the width of the label.
    EXPECT_EQ(precisa, Tamanho(estreito[QStringLiteral("precisa")]));
    const QRectF espacoLargo = Retangulo(largo[QStringLiteral("espaco")]);
    EXPECT_LE(precisa.width(), espacoLargo.width());
    EXPECT_TRUE(espacoLargo.contains(Retangulo(largo[QStringLiteral("tinta")])));

    const QJsonObject botao = ControleChamado(janela, QStringLiteral("cmdCONCLUIR"));
    // The button is a direct child of the window, so its own geometry needs no offset.
    EXPECT_EQ(Retangulo(botao[QStringLiteral("retangulo")]), QRectF(20, 80, 100, 24));
    const QRectF espacoDoBotao = Retangulo(botao[QStringLiteral("espaco")]);
    EXPECT_TRUE(QRectF(20, 80, 100, 24).contains(espacoDoBotao));
    EXPECT_LE(Tamanho(botao[QStringLiteral("precisa")]).width(), espacoDoBotao.width());

    const QJsonObject moldura = ControleChamado(janela, QStringLiteral("Shape1"));
    EXPECT_EQ(Retangulo(moldura[QStringLiteral("retangulo")]), QRectF(10, 10, 280, 100));
    EXPECT_FALSE(moldura.contains(QStringLiteral("texto")));
}

TEST_F(Janela, PedidoPeloAmbienteCadaJanelaQueSeMostraGravaAoSerPintada) {
    qputenv(kVariavelDoLeiaute, arquivo_.toUtf8());
    const std::unique_ptr<QObject> observador(RegistraLeiauteSePedido());
    // Unset before any window shows: the recording below has to work from what registration read,
    // and later tests in this process do not inherit the request.
    qunsetenv(kVariavelDoLeiaute);
    ASSERT_NE(observador, nullptr);
    // Registering alone writes nothing.
    EXPECT_TRUE(Linhas(arquivo_).isEmpty());

    janela_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela_));
    // The line comes with painting, some time after show(), so the file is read again until it is
    // there. Waiting for exact counts also fixes the indexes used below: 0 for this window, 1 for
    // the message box, 2 for the window shown again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Linhas(arquivo_).size() == 1; }));

    // A message box lays its text out itself: wrapped, it still fits the label it is drawn in.
    const QString texto = QStringLiteral(
        "A biblioteca do terminal tc400 não foi encontrada. Ela foi procurada na pasta do "
        "programa e nas pastas do sistema; instale-a na pasta do programa.");
    QMessageBox caixa(QMessageBox::Critical, QStringLiteral("Comunicador"), texto, QMessageBox::Ok);
    // open() returns at once, where exec() would hold the test until someone answered the box.
    caixa.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Linhas(arquivo_).size() == 2; }));
    const QJsonObject linhaDaCaixa = Linhas(arquivo_)[1];
    EXPECT_EQ(linhaDaCaixa[QStringLiteral("titulo")].toString(), QStringLiteral("Comunicador"));
    const QJsonObject rotulo = ControleChamado(linhaDaCaixa, QStringLiteral("qt_msgbox_label"));
    // Stops the test if the label is absent: the zeros read from an empty object would satisfy the
    // two comparisons of need and room below.
    ASSERT_EQ(rotulo[QStringLiteral("texto")].toString(), texto);
    const QRectF espaco = Retangulo(rotulo[QStringLiteral("espaco")]);
    const QSizeF precisa = Tamanho(rotulo[QStringLiteral("precisa")]);
    EXPECT_LE(precisa.width(), espaco.width());
    EXPECT_LE(precisa.height(), espaco.height());
    // Wrapped, not on one line.
    EXPECT_GT(precisa.height(), 1.5 * QFontMetricsF(caixa.font()).height());
    caixa.close();

    // Shown again, a window tells its layout again.
    janela_.hide();
    janela_.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Linhas(arquivo_).size() == 3; }));
    EXPECT_EQ(Linhas(arquivo_)[2][QStringLiteral("titulo")].toString(),
              QStringLiteral("Configurações"));
}

}  // namespace
