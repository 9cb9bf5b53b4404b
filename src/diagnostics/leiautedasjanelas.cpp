#include "diagnostics/leiautedasjanelas.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <optional>
#include <vector>

namespace {

// What a control shows and where, in the control's own pixels: the rectangle it may draw its text
// or picture in, the width and height that needs as Qt lays text out (advances and line height),
// and where ink lands (the glyphs' own extent; a blank text has none).
struct Conteudo {
    QString texto;
    QRectF espaco;
    QSizeF precisa;
    QRectF tinta;
};

QJsonArray Numeros(const QRectF& r) { return {r.x(), r.y(), r.width(), r.height()}; }

// Where the glyphs of `texto` land when its lines take `caixa` (each line ascent plus descent high,
// the first line's baseline one ascent below the top). Lines are taken as wide as the box, and the
// highest and lowest glyphs of the text as standing on the first and the last line.
QRectF Tinta(const QFontMetricsF& metricas, const QString& texto, const QRectF& caixa) {
    const QRectF glifos = metricas.tightBoundingRect(texto);
    if (glifos.isEmpty()) {
        return {};
    }
    const qreal umaLinha = metricas.ascent() + metricas.descent();
    if (caixa.height() <= umaLinha + 0.5) {
        return glifos.translated(caixa.x(), caixa.y() + metricas.ascent());
    }
    return QRectF(QPointF(caixa.left(), caixa.top() + metricas.ascent() + glifos.top()),
                  QPointF(caixa.right(), caixa.bottom() - metricas.descent() + glifos.bottom()));
}

// A line of text placed in `espaco` as the styles draw a control's text: centred up and down,
// across as `alinhamento` says.
Conteudo UmaLinha(const QWidget& controle, const QString& texto, const QRectF& espaco,
                  Qt::Alignment alinhamento, int jeito = 0) {
    const QFontMetricsF metricas(controle.font(), &controle);
    const QSizeF precisa = metricas.size(jeito, texto);
    const qreal altura = metricas.ascent() + metricas.descent();
    qreal x = espaco.left();
    if (alinhamento & Qt::AlignHCenter) {
        x += (espaco.width() - precisa.width()) / 2;
    } else if (alinhamento & Qt::AlignRight) {
        x = espaco.right() - precisa.width();
    }
    const QRectF linha(x, espaco.top() + (espaco.height() - altura) / 2, precisa.width(), altura);
    return Conteudo{texto, espaco, precisa, Tinta(metricas, texto, linha)};
}

// A label's text is laid out as QLabel does (wrapped at the label's width when it wraps); its
// picture is placed as its alignment says.
std::optional<Conteudo> ConteudoDoRotulo(const QLabel& rotulo) {
    const QRectF espaco = rotulo.contentsRect().adjusted(rotulo.margin(), rotulo.margin(),
                                                         -rotulo.margin(), -rotulo.margin());
    if (!rotulo.text().isEmpty()) {
        const int jeito = int(rotulo.alignment()) | (rotulo.wordWrap() ? Qt::TextWordWrap : 0);
        const QFontMetricsF metricas(rotulo.font(), &rotulo);
        const QRectF linhas = metricas.boundingRect(espaco, jeito, rotulo.text());
        return Conteudo{rotulo.text(), espaco, linhas.size(),
                        Tinta(metricas, rotulo.text(), linhas)};
    }
    const QPixmap figura = rotulo.pixmap();
    if (!figura.isNull()) {
        const QSizeF tamanho = figura.deviceIndependentSize();
        const QRect onde = QStyle::alignedRect(rotulo.layoutDirection(), rotulo.alignment(),
                                               tamanho.toSize(), espaco.toRect());
        return Conteudo{QString(), espaco, tamanho, QRectF(onde)};
    }
    return std::nullopt;
}

std::optional<Conteudo> ConteudoDoBotao(const QAbstractButton& botao) {
    QStyleOptionButton opcao;
    opcao.initFrom(&botao);
    opcao.text = botao.text();
    opcao.icon = botao.icon();
    opcao.iconSize = botao.iconSize();
    QRectF espaco = botao.style()->subElementRect(QStyle::SE_PushButtonContents, &opcao, &botao);
    if (!botao.icon().isNull()) {
        // The style puts the icon left of the text, a few pixels apart.
        espaco.setLeft(espaco.left() + botao.iconSize().width() + 4);
    }
    return UmaLinha(botao, botao.text(), espaco, Qt::AlignHCenter, Qt::TextShowMnemonic);
}

std::optional<Conteudo> ConteudoDaCaixa(const QLineEdit& caixa) {
    QStyleOptionFrame opcao;
    opcao.initFrom(&caixa);
    opcao.rect = caixa.rect();
    opcao.lineWidth = caixa.hasFrame()
                          ? caixa.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcao, &caixa)
                          : 0;
    opcao.midLineWidth = 0;
    opcao.state |= QStyle::State_Sunken;
    // QLineEdit keeps two pixels on each side and one above and below inside its contents.
    const QRectF espaco = caixa.style()
                              ->subElementRect(QStyle::SE_LineEditContents, &opcao, &caixa)
                              .marginsRemoved(caixa.textMargins())
                              .adjusted(2, 1, -2, -1);
    return UmaLinha(caixa, caixa.text(), espaco, caixa.alignment());
}

// A list shows one item at a time: the width needed is that of its widest item.
std::optional<Conteudo> ConteudoDaLista(const QComboBox& lista) {
    QStyleOptionComboBox opcao;
    opcao.initFrom(&lista);
    opcao.editable = lista.isEditable();
    opcao.frame = lista.hasFrame();
    opcao.currentText = lista.currentText();
    const QRectF espaco = lista.style()->subControlRect(QStyle::CC_ComboBox, &opcao,
                                                        QStyle::SC_ComboBoxEditField, &lista);
    Conteudo conteudo = UmaLinha(lista, lista.currentText(), espaco, Qt::AlignLeft);
    const QFontMetricsF metricas(lista.font(), &lista);
    for (int i = 0; i < lista.count(); ++i) {
        conteudo.precisa.setWidth(
            qMax(conteudo.precisa.width(), metricas.horizontalAdvance(lista.itemText(i))));
    }
    return conteudo;
}

std::optional<Conteudo> ConteudoDe(const QWidget& controle) {
    if (const auto* rotulo = qobject_cast<const QLabel*>(&controle)) {
        return ConteudoDoRotulo(*rotulo);
    }
    if (const auto* botao = qobject_cast<const QAbstractButton*>(&controle)) {
        return ConteudoDoBotao(*botao);
    }
    if (const auto* caixa = qobject_cast<const QLineEdit*>(&controle)) {
        return ConteudoDaCaixa(*caixa);
    }
    if (const auto* lista = qobject_cast<const QComboBox*>(&controle)) {
        return ConteudoDaLista(*lista);
    }
    return std::nullopt;
}

QJsonObject Controle(const QWidget& janela, const QWidget& controle) {
    const QPoint origem = controle.mapTo(&janela, QPoint(0, 0));
    QJsonObject objeto{
        {QStringLiteral("nome"), controle.objectName()},
        {QStringLiteral("classe"), QString::fromLatin1(controle.metaObject()->className())},
        {QStringLiteral("retangulo"), Numeros(QRectF(origem, controle.size()))},
    };
    if (const auto conteudo = ConteudoDe(controle)) {
        objeto.insert(QStringLiteral("texto"), conteudo->texto);
        objeto.insert(QStringLiteral("espaco"), Numeros(conteudo->espaco.translated(origem)));
        objeto.insert(QStringLiteral("precisa"),
                      QJsonArray{conteudo->precisa.width(), conteudo->precisa.height()});
        if (!conteudo->tinta.isEmpty()) {
            objeto.insert(QStringLiteral("tinta"), Numeros(conteudo->tinta.translated(origem)));
        }
    }
    return objeto;
}

// Watches every widget of the application for the first paint of a window after it shows.
class Observador : public QObject {
public:
    Observador(const QString& arquivo, QObject* pai) : QObject(pai), arquivo_(arquivo) {}

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::Show) {
            auto* janela = qobject_cast<QWidget*>(objeto);
            if (janela != nullptr && janela->isWindow() &&
                (janela->windowType() == Qt::Window || janela->windowType() == Qt::Dialog)) {
                aPintar_.push_back(janela);
            }
        } else if (evento->type() == QEvent::Paint) {
            for (auto i = aPintar_.begin(); i != aPintar_.end();) {
                if (i->isNull()) {
                    i = aPintar_.erase(i);
                } else if (i->data() == objeto) {
                    GravaLeiaute(**i, arquivo_);
                    i = aPintar_.erase(i);
                } else {
                    ++i;
                }
            }
        }
        return false;
    }

private:
    QString arquivo_;
    std::vector<QPointer<QWidget>> aPintar_;
};

}  // namespace

bool GravaLeiaute(const QWidget& janela, const QString& arquivo) {
    QJsonArray controles;
    for (const QWidget* controle : janela.findChildren<QWidget*>()) {
        if (controle->isVisible() && !controle->isWindow()) {
            controles.append(Controle(janela, *controle));
        }
    }
    const QJsonObject objeto{
        {QStringLiteral("titulo"), janela.windowTitle()},
        {QStringLiteral("classe"), QString::fromLatin1(janela.metaObject()->className())},
        {QStringLiteral("escala"), janela.devicePixelRatioF()},
        {QStringLiteral("largura"), janela.width()},
        {QStringLiteral("altura"), janela.height()},
        {QStringLiteral("controles"), controles},
    };
    QFile saida(arquivo);
    if (!saida.open(QIODevice::WriteOnly | QIODevice::Append)) {
        return false;
    }
    const QByteArray linha = QJsonDocument(objeto).toJson(QJsonDocument::Compact) + '\n';
    return saida.write(linha) == linha.size() && saida.flush();
}

QObject* RegistraLeiauteDasJanelas(const QString& arquivo) {
    auto* observador = new Observador(arquivo, qApp);
    qApp->installEventFilter(observador);
    return observador;
}

QObject* RegistraLeiauteSePedido() {
    const QString arquivo = qEnvironmentVariable(kVariavelDoLeiaute);
    return arquivo.isEmpty() ? nullptr : RegistraLeiauteDasJanelas(arquivo);
}
