#include <algorithm>
#include <iterator>

#include "platform/codigoansi.h"

namespace {

// Windows-1252 is Latin-1 but for its bytes 0x80 to 0x9F, which hold these characters. The five
// bytes the page leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control characters
// of the same numbers, as Windows' own conversion reads them, so every byte reads back as it was.
// The table is the program's own: Qt would name the page through ICU, whose converters cost each
// start more than the window's first frame can spare, and which not every Qt is built with.
constexpr char16_t kDe80a9F[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool DoLatin1(char16_t unidade) { return unidade < 0x80 || (unidade >= 0xA0 && unidade <= 0xFF); }

char Byte(char16_t unidade) {
    if (DoLatin1(unidade)) return static_cast<char>(unidade);
    const auto* achado = std::find(std::begin(kDe80a9F), std::end(kDe80a9F), unidade);
    return achado == std::end(kDe80a9F) ? '?' : static_cast<char>(0x80 + (achado - kDe80a9F));
}

}  // namespace

QString NomeDoCodigoAnsi() { return QStringLiteral("windows-1252"); }

QByteArray CodificaNoCodigoAnsi(QStringView texto) {
    QByteArray bytes(texto.size(), Qt::Uninitialized);
    std::transform(texto.begin(), texto.end(), bytes.begin(),
                   [](QChar caractere) { return Byte(caractere.unicode()); });
    return bytes;
}

QString DecodificaDoCodigoAnsi(QByteArrayView bytes) {
    QString texto(bytes.size(), Qt::Uninitialized);
    std::transform(bytes.begin(), bytes.end(), texto.begin(), [](char byte) {
        const auto valor = static_cast<unsigned char>(byte);
        return QChar(valor >= 0x80 && valor < 0xA0 ? kDe80a9F[valor - 0x80] : char16_t(valor));
    });
    return texto;
}

bool CodigoAnsiDisponivel() { return true; }
