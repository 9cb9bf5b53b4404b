// janela-nua: the floor of the start-to-first-paint benchmark. A bare Qt window of the given size,
// shown and left to the event loop: nothing the program does before its first paint (language,
// catalogue, forms, settings file, terminal library) is here, only what Qt itself needs.
// Given a TEXT, the window also shows it in a label: the same floor plus what showing any text at
// all costs (the font database, a font, its glyphs), to tell that share of a window's start apart.
//
//   janela-nua WIDTH HEIGHT [TEXT]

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
        auto* rotulo = new QLabel(QString::fromLocal8Bit(argv[3]), &janela);
        rotulo->move(24, 24);
    }
    janela.show();
    return QApplication::exec();
}
