#include "collection/linhadeexportacao.h"

namespace {

// Writes `valor` as `largura` decimal digits, zeros on the left, into `destino`.
void Digitos(char* destino, quint32 valor, int largura) {
    for (int i = largura - 1; i >= 0; --i) {
        destino[i] = char('0' + valor % 10);
        valor /= 10;
    }
}

int QuantidadeDeDigitos(quint32 valor) {
    int n = 1;
    while (valor >= 10) {
        valor /= 10;
        ++n;
    }
    return n;
}

bool LetraAscii(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

// Hand-made rather than QString::arg: the collection formats up to a million lines a run, and
// this keeps a line at a few dozen instructions with nothing allocated.
std::optional<LinhaDeExportacao> FormataLinha(qint32 pessoa, QDate data, QTime hora, char marcador,
                                              qint32 terminal) {
    if (!data.isValid() || !hora.isValid() || !LetraAscii(marcador) || terminal < 0) {
        return std::nullopt;
    }
    int ano = 0;
    int mes = 0;
    int dia = 0;
    data.getDate(&ano, &mes, &dia);
    if (ano < 1 || ano > 9999) {
        return std::nullopt;
    }

    LinhaDeExportacao linha;
    char* p = linha.data();
    if (pessoa >= 0) {
        Digitos(p, quint32(pessoa), 20);
    } else {
        // The sign stays inside the field: the last 20 characters of twenty zeros and "-n".
        const quint32 magnitude = 0u - quint32(pessoa);
        const int n = QuantidadeDeDigitos(magnitude);
        Digitos(p, 0, 20 - n - 1);
        p[20 - n - 1] = '-';
        Digitos(p + 20 - n, magnitude, n);
    }
    p += 20;
    Digitos(p, quint32(dia), 2);
    p[2] = '/';
    Digitos(p + 3, quint32(mes), 2);
    p[5] = '/';
    Digitos(p + 6, quint32(ano), 4);
    p += 10;
    Digitos(p, quint32(hora.hour()), 2);
    p[2] = ':';
    Digitos(p + 3, quint32(hora.minute()), 2);
    p += 5;
    *p++ = marcador;
    Digitos(p, quint32(terminal), 10);
    p += 10;
    *p++ = '\r';
    *p = '\n';
    return linha;
}
