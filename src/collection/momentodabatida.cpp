#include "collection/momentodabatida.h"

#include <cstring>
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

// The text at `texto[inicio]`, which is "hh:mm" or "hh:mm:ss" up to the end.
std::optional<QTime> Hora(std::string_view texto, std::size_t inicio) {
    const std::size_t resto = texto.size() - inicio;
    if (resto != 5 && resto != 8) return std::nullopt;
    if (texto[inicio + 2] != ':' || (resto == 8 && texto[inicio + 5] != ':')) return std::nullopt;
    const int hora = Numero(texto, inicio, 2);
    const int minuto = Numero(texto, inicio + 3, 2);
    const int segundo = resto == 8 ? Numero(texto, inicio + 6, 2) : 0;
    if (hora < 0 || minuto < 0 || segundo < 0 || !QTime::isValid(hora, minuto, segundo)) {
        return std::nullopt;
    }
    return QTime(hora, minuto, segundo);
}

}  // namespace

// Hand-made rather than QDateTime::fromString: it runs once per record, up to a million times a
// run, and the two forms are fixed.
std::optional<MomentoDaBatida> LeMomentoDaBatida(
    std::span<const char, kBytesDoTextoDaBatida> texto) {
    const void* nul = std::memchr(texto.data(), '\0', texto.size());
    std::string_view t(texto.data(), nul ? std::size_t(static_cast<const char*>(nul) - texto.data())
                                         : texto.size());
    while (!t.empty() && Branco(t.front())) t.remove_prefix(1);
    while (!t.empty() && Branco(t.back())) t.remove_suffix(1);
    if (t.size() < 16 || t[10] != ' ') return std::nullopt;

    int ano = -1;
    int mes = -1;
    int dia = -1;
    if (t[4] == '-' && t[7] == '-') {
        ano = Numero(t, 0, 4);
        mes = Numero(t, 5, 2);
        dia = Numero(t, 8, 2);
    } else if (t[2] == '/' && t[5] == '/') {
        dia = Numero(t, 0, 2);
        mes = Numero(t, 3, 2);
        ano = Numero(t, 6, 4);
    }
    if (ano < 1 || mes < 0 || dia < 0 || !QDate::isValid(ano, mes, dia)) return std::nullopt;
    const auto hora = Hora(t, 11);
    if (!hora) return std::nullopt;
    return MomentoDaBatida{QDate(ano, mes, dia), *hora};
}
