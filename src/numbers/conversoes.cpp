#include "numbers/conversoes.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

bool EhDigito(QChar c) { return c >= u'0' && c <= u'9'; }

// A number taken apart while it is read; the parts are plain ASCII, ready for from_chars.
struct NumeroLido {
    bool negativo = false;
    std::string inteira;   // digits before the point
    std::string fracao;    // digits after the point
    std::string expoente;  // digits of the exponent
    bool expoenteNegativo = false;
    bool temDigitos() const { return !inteira.empty() || !fracao.empty(); }
};

// from_chars leaves the value alone when it lies outside a double; tell overflow from underflow by
// the order of magnitude of the number as written.
double ForaDoAlcance(const NumeroLido& n) {
    long long expoente = 0;
    for (char c : n.expoente) {
        expoente = std::min(expoente * 10 + (c - '0'), 1000000000LL);
    }
    if (n.expoenteNegativo) {
        expoente = -expoente;
    }
    long long ordem = 0;
    const auto primeiro = n.inteira.find_first_not_of('0');
    if (primeiro != std::string::npos) {
        ordem = static_cast<long long>(n.inteira.size() - primeiro) - 1 + expoente;
    } else {
        const auto primeiroNaFracao = n.fracao.find_first_not_of('0');
        if (primeiroNaFracao == std::string::npos) {
            return n.negativo ? -0.0 : 0.0;
        }
        ordem = -static_cast<long long>(primeiroNaFracao) - 1 + expoente;
    }
    const double magnitude = ordem > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return n.negativo ? -magnitude : magnitude;
}

double Valor(const NumeroLido& n) {
    if (!n.temDigitos()) {
        return 0.0;
    }
    std::string texto = n.inteira.empty() ? std::string("0") : n.inteira;
    if (!n.fracao.empty()) {
        texto += '.';
        texto += n.fracao;
    }
    if (!n.expoente.empty()) {
        texto += n.expoenteNegativo ? "e-" : "e";
        texto += n.expoente;
    }
    double valor = 0.0;
    const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
    (void)fim;
    if (erro == std::errc::result_out_of_range) {
        return ForaDoAlcance(n);
    }
    return n.negativo ? -valor : valor;
}

// Reads one number from `texto` starting at `pos`. With `ignoraBrancos`, blanks, tabs and line
// feeds are passed over wherever they stand. Returns the position after the last character that
// belongs to the number (ignored blanks in the middle included, trailing ones not).
qsizetype LeNumero(QStringView texto, qsizetype pos, bool ignoraBrancos, NumeroLido& n) {
    const qsizetype tamanho = texto.size();
    auto pula = [&](qsizetype p) {
        if (ignoraBrancos) {
            while (p < tamanho && (texto[p] == u' ' || texto[p] == u'\t' || texto[p] == u'\n')) {
                ++p;
            }
        }
        return p;
    };
    auto digitos = [&](qsizetype p, std::string& destino) {
        for (p = pula(p); p < tamanho && EhDigito(texto[p]); p = pula(p + 1)) {
            destino += static_cast<char>(texto[p].unicode());
        }
        return p;
    };

    qsizetype p = pula(pos);
    if (p < tamanho && (texto[p] == u'+' || texto[p] == u'-')) {
        n.negativo = texto[p] == u'-';
        ++p;
    }
    qsizetype fim = pos;
    p = digitos(p, n.inteira);
    if (!n.inteira.empty()) {
        fim = p;
    }
    if (p < tamanho && texto[p] == u'.') {
        p = digitos(p + 1, n.fracao);
        if (n.temDigitos()) {
            fim = p;
        }
    }
    if (!n.temDigitos()) {
        return pos;
    }
    if (p < tamanho && (texto[p] == u'e' || texto[p] == u'E')) {
        qsizetype q = pula(p + 1);
        bool negativo = false;
        if (q < tamanho && (texto[q] == u'+' || texto[q] == u'-')) {
            negativo = texto[q] == u'-';
            ++q;
        }
        std::string expoente;
        q = digitos(q, expoente);
        if (!expoente.empty()) {  // an "e" without digits is not part of the number
            n.expoente = std::move(expoente);
            n.expoenteNegativo = negativo;
            fim = q;
        }
    }
    return fim;
}

}  // namespace

QStringView SemEspacosEmVolta(QStringView texto) {
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    while (inicio < fim && texto[inicio] == u' ') {
        ++inicio;
    }
    while (fim > inicio && texto[fim - 1] == u' ') {
        --fim;
    }
    return texto.sliced(inicio, fim - inicio);
}

double ValorInicial(QStringView texto) {
    NumeroLido n;
    LeNumero(texto, 0, true, n);
    return Valor(n);
}

std::optional<double> NumeroDoTexto(QStringView texto) {
    const QStringView nucleo = SemEspacosEmVolta(texto);
    NumeroLido n;
    const qsizetype fim = LeNumero(nucleo, 0, false, n);
    if (!n.temDigitos() || fim != nucleo.size()) {
        return std::nullopt;
    }
    return Valor(n);
}

// The number is rewritten in the plain form (grouping marks out, the decimal mark as ".") and
// then read as NumeroDoTexto reads it; a character that is neither a digit, a sign, an exponent
// nor one of the marks in its place makes it no number. A grouping mark counts only between the
// digits before the decimal mark, each group after the first holding exactly three: "1.00" under
// Brazilian marks is a typing slip, and guessing would pick a terminal nobody asked for.
std::optional<double> NumeroNoFormato(QStringView texto, const MarcasNumericas& marcas) {
    const QStringView nucleo = SemEspacosEmVolta(texto);
    QString simples;
    qsizetype i = 0;
    if (i < nucleo.size() && (nucleo[i] == u'+' || nucleo[i] == u'-')) simples += nucleo[i++];
    // The whole part, its groups checked as they end.
    bool agrupado = false;
    qsizetype digitosDoGrupo = 0;
    while (i < nucleo.size()) {
        if (EhDigito(nucleo[i])) {
            simples += nucleo[i++];
            ++digitosDoGrupo;
        } else if (!marcas.agrupamento.isEmpty() &&
                   nucleo.sliced(i).startsWith(marcas.agrupamento)) {
            if (digitosDoGrupo == 0 || digitosDoGrupo > 3 || (agrupado && digitosDoGrupo != 3)) {
                return std::nullopt;
            }
            agrupado = true;
            digitosDoGrupo = 0;
            i += marcas.agrupamento.size();
        } else {
            break;
        }
    }
    if (agrupado && digitosDoGrupo != 3) return std::nullopt;
    if (!marcas.decimal.isEmpty() && nucleo.sliced(i).startsWith(marcas.decimal)) {
        simples += u'.';
        i += marcas.decimal.size();
    }
    // The fraction and the exponent hold no mark of either kind.
    for (; i < nucleo.size(); ++i) {
        const QChar c = nucleo[i];
        if (!EhDigito(c) && c != u'e' && c != u'E' && c != u'+' && c != u'-') return std::nullopt;
        simples += c;
    }
    return NumeroDoTexto(simples);
}

bool LeComoNumero(QStringView texto) { return NumeroDoTexto(texto).has_value(); }

std::optional<qint32> ArredondaParaInteiro(double valor) {
    if (!std::isfinite(valor)) {
        return std::nullopt;
    }
    double inteiro = std::floor(valor);
    const double resto = valor - inteiro;
    if (resto > 0.5 || (resto == 0.5 && std::fmod(inteiro, 2.0) != 0.0)) {
        inteiro += 1.0;
    }
    if (inteiro < static_cast<double>(std::numeric_limits<qint32>::min()) ||
        inteiro > static_cast<double>(std::numeric_limits<qint32>::max())) {
        return std::nullopt;
    }
    return static_cast<qint32>(inteiro);
}

QString FormataNumero(qint64 valor, int digitos) {
    // The magnitude as unsigned, so that the lowest qint64 keeps all its digits.
    const quint64 magnitude = valor < 0 ? 0 - static_cast<quint64>(valor) : valor;
    const QString algarismos = QString::number(magnitude).rightJustified(digitos, u'0');
    return valor < 0 ? u'-' + algarismos : algarismos;
}
