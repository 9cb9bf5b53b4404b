#include "collection/momentodabatida.h"

#include <QDate>
#include <string_view>

namespace {

bool Branco(char c) { return c == ' ' || c == '\t'; }

// The number of exactly `largura` digits at `texto[inicio]`; -1 when one of them is no digit.
int Numero(std::string_view texto, std::size_t inicio, std::size_t largura) {
    int valor = 0;
    for (std::size_t i = inicio; i < inicio + largura; ++i) {
        const char c = texto[i];
        if (c < '0' || c > '9') return -1;
        valor = valor * 10 + (c - '0');
    }
    return valor;
}

}  // namespace

// Hand-made rather than QDateTime::fromString: it runs once per record, up to a million times a
// run, and the two forms are fixed.
std::optional<MomentoDaBatida> LeMomentoDaBatida(
    std::span<const char, kBytesDoTextoDaBatida> texto) {
    std::size_t tamanho = 0;
    while (tamanho < texto.size() && texto[tamanho] != '\0') ++tamanho;
    std::string_view t(texto.data(), tamanho);
    while (!t.empty() && Branco(t.front())) t.remove_prefix(1);
    while (!t.empty() && Branco(t.back())) t.remove_suffix(1);
    // The date, a blank, then "hh:mm" or "hh:mm:ss".
    if ((t.size() != 16 && t.size() != 19) || t[10] != ' ' || t[13] != ':' ||
        (t.size() == 19 && t[16] != ':')) {
        return std::nullopt;
    }

    MomentoDaBatida m{-1, -1, -1, -1, -1, 0};
    if (t[4] == '-' && t[7] == '-') {
        m.ano = Numero(t, 0, 4);
        m.mes = Numero(t, 5, 2);
        m.dia = Numero(t, 8, 2);
    } else if (t[2] == '/' && t[5] == '/') {
        m.dia = Numero(t, 0, 2);
        m.mes = Numero(t, 3, 2);
        m.ano = Numero(t, 6, 4);
    }
    m.hora = Numero(t, 11, 2);
    m.minuto = Numero(t, 14, 2);
    if (t.size() == 19) m.segundo = Numero(t, 17, 2);
    if (m.ano < 1 || m.mes < 0 || m.dia < 0 || !QDate::isValid(m.ano, m.mes, m.dia) || m.hora < 0 ||
        m.hora > 23 || m.minuto < 0 || m.minuto > 59 || m.segundo < 0 || m.segundo > 59) {
        return std::nullopt;
    }
    return m;
}
