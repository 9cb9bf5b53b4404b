// janela-nua: the floors of the start-to-first-paint benchmark. A bare Qt window of the given
// size, shown and left to the event loop: nothing the program does before its first paint
// (language, catalogue, forms, settings file, terminal library) is here, only what Qt itself needs.
// Given a TEXT, the window also shows it in a label: the text floor, the same plus what showing any
// text at all costs (the font database, a font, its glyphs). Given SIZEs after it (points, a
// trailing "b" for bold, such as 8.25 or 12b), it shows TEXT once in each of them instead: the
// fonts floor, what a window pays to show text in those fonts, each one a font loaded, shaped and
// drawn, whatever else the window does. Given the fonts a window shows its texts in, that is the
// window's own floor, which its first paint is judged against (bench/mede.py). A SIZE=WORDS shows
// WORDS in that size instead of TEXT: given a window's own texts, what showing them costs,
// without anything else the window has (its controls, its picture, the program's work).
//
//   janela-nua WIDTH HEIGHT [TEXT [SIZE[=WORDS]...]]

#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstdlib>

int main(int argc, char* argv[]) {
    QApplication aplicacao(argc, argv);
    const int largura = argc > 2 ? std::atoi(argv[1]) : 0;
    const int altura = argc > 2 ? std::atoi(argv[2]) : 0;
    if (largura <= 0 || altura <= 0) {
        return 2;
    }
    QWidget janela;
    janela.setWindowTitle(QStringLiteral("Comunicador"));
    janela.setFixedSize(largura, altura);
    if (argc > 3) {
        const QString texto = QString::fromLocal8Bit(argv[3]);
        QStringList tamanhos, textos;
        for (int i = 4; i < argc; ++i) {
            const QString argumento = QString::fromLocal8Bit(argv[i]);
            const qsizetype igual = argumento.indexOf(QLatin1Char('='));
            tamanhos << argumento.left(igual);  // all of it without a '='
            textos << (igual < 0 ? texto : argumento.mid(igual + 1));
        }
        if (tamanhos.isEmpty()) {  // the application's own font
            tamanhos << QString();
            textos << texto;
        }
        for (int i = 0; i < tamanhos.size(); ++i) {
            auto* rotulo = new QLabel(textos[i], &janela);
            QString tamanho = tamanhos[i];
            if (!tamanho.isEmpty()) {
                QFont fonte = rotulo->font();
                fonte.setBold(tamanho.endsWith(QLatin1Char('b')));
                if (fonte.bold()) tamanho.chop(1);
                bool numero = false;
                fonte.setPointSizeF(tamanho.toDouble(&numero));
                if (!numero) return 2;
                rotulo->setFont(fonte);
            }
            rotulo->move(24, 24 + 24 * i);
        }
    }
    janela.show();
    return QApplication::exec();
}
