#include "collection/linhadeexportacao.h"

#include <QDate>
#include <cstring>

namespace {

// Writes `valor` right-aligned in the `Largura` characters at `destino`, zeros on the left.
// Returns the first character left of its digits. A width known when compiling lets the
// compiler unroll the whole field.
template <int Largura>
char* Digitos(char* destino, quint32 valor) {
    std::memset(destino, '0', Largura);
    char* p = destino + Largura;
    do {
        *--p = char('0' + valor % 10);
        valor /= 10;
    } while (valor != 0 && p > destino);
    return p;
}

bool LetraAscii(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

// Hand-made rather than QString::arg: the collection formats up to a million lines a run, and
// this keeps a line at a few dozen instructions with nothing allocated.
std::optional<LinhaDeExportacao> FormataLinha(qint32 pessoa, const MomentoDaBatida& m,
                                              char marcador, qint32 terminal) {
    if (m.ano < 1 || m.ano > 9999 || !QDate::isValid(m.ano, m.mes, m.dia) || m.hora < 0 ||
        m.hora > 23 || m.minuto < 0 || m.minuto > 59 || !LetraAscii(marcador) || terminal < 0) {
        return std::nullopt;
    }

    LinhaDeExportacao linha;
    char* p = linha.data();
    if (pessoa >= 0) {
        Digitos<20>(p, quint32(pessoa));
    } else {
        // The sign stays inside the field: the last 20 characters of twenty zeros and "-n".
        p[0] = '0';
        *(Digitos<19>(p + 1, 0u - quint32(pessoa)) - 1) = '-';
    }
    p += 20;
    Digitos<2>(p, quint32(m.dia));
    p[2] = '/';
    Digitos<2>(p + 3, quint32(m.mes));
    p[5] = '/';
    Digitos<4>(p + 6, quint32(m.ano));
    p += 10;
    Digitos<2>(p, quint32(m.hora));
    p[2] = ':';
    Digitos<2>(p + 3, quint32(m.minuto));
    p += 5;
    *p++ = marcador;
    Digitos<10>(p, quint32(terminal));
    p += 10;
    *p++ = '\r';
    *p = '\n';
    return linha;
}
