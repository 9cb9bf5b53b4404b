// Build tool: reads the terminal's drawing at each of its sizes (PNG files rendered from
// terminal.svg) and writes their pixels as C++ data compiled into the program, in the form a
// window shows them: premultiplied ARGB, the format Qt would convert the decoded file to. It
// stops the build when a file cannot be read or is not the square its place asks for.
//
// Usage: gera_desenhos <saida.cpp> <32-pixel PNG> <64-pixel PNG> <128-pixel PNG>

#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>
#include <QString>
#include <cstdio>
#include <cstdlib>

#include "resources/desenhos.h"

namespace {

constexpr int kLados[kTamanhosDoDesenho] = {32, 64, 128};

[[noreturn]] void Falha(const QString& motivo) {
    std::fprintf(stderr, "gera_desenhos: %s\n", qPrintable(motivo));
    std::exit(1);
}

QByteArray Pixels(const QString& arquivo, int lado) {
    QImageReader leitor(arquivo, "png");
    QImage imagem = leitor.read();
    if (imagem.isNull()) {
        Falha(QStringLiteral("%1: %2").arg(arquivo, leitor.errorString()));
    }
    if (imagem.size() != QSize(lado, lado)) {
        Falha(QStringLiteral("%1: %2 x %3 pixels, where %4 x %4 are expected")
                  .arg(arquivo)
                  .arg(imagem.width())
                  .arg(imagem.height())
                  .arg(lado));
    }
    imagem.convertTo(QImage::Format_ARGB32_Premultiplied);
    QByteArray saida = "const quint32 kLado" + QByteArray::number(lado) + "[] = {";
    for (int y = 0; y < lado; ++y) {
        const auto* linha = reinterpret_cast<const quint32*>(imagem.constScanLine(y));
        for (int x = 0; x < lado; ++x) {
            saida += x % 8 == 0 ? "\n    " : " ";
            saida += "0x" + QByteArray::number(linha[x], 16).rightJustified(8, '0') + "u,";
        }
    }
    return saida + "\n};\n\n";
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2 + kTamanhosDoDesenho) {
        Falha(QStringLiteral("usage: gera_desenhos <saida.cpp> <png 32> <png 64> <png 128>"));
    }
    QByteArray codigo =
        "// Written by gera_desenhos from the terminal's PNG files; edit terminal.svg and render\n"
        "// them again instead.\n\n#include \"resources/desenhos.h\"\n\nnamespace {\n\n";
    QByteArray tabela = "const DesenhoGuardado kDesenhosDoTerminal[kTamanhosDoDesenho] = {\n";
    for (int i = 0; i < kTamanhosDoDesenho; ++i) {
        const QByteArray lado = QByteArray::number(kLados[i]);
        codigo += Pixels(QString::fromLocal8Bit(argv[2 + i]), kLados[i]);
        tabela += "    {" + lado + ", kLado" + lado + "},\n";
    }
    codigo += "}  // namespace\n\n" + tabela + "};\n";
    QSaveFile saida(QString::fromLocal8Bit(argv[1]));
    if (!saida.open(QIODevice::WriteOnly) || saida.write(codigo) != codigo.size() ||
        !saida.commit()) {
        Falha(QStringLiteral("%1: %2").arg(saida.fileName(), saida.errorString()));
    }
    return 0;
}
