#include "collection/momentodabatida.h"

#include <QDate>
#include <string_view>

namespace {

bool Branco(char c) { return c == ' ' || c == '\t'; }
bool Digito(char c) { return c >= '0' && c <= '9'; }

// Walks the text once, field by field; every step that does not find what it wants spoils the
// reading, and the later steps then find nothing either.
class Leitor {
public:
    explicit Leitor(std::string_view texto) : t_(texto) {}

    /// The number of `minimo` to `maximo` digits that starts here; -1 when there are fewer, or
    /// more (a digit right after the widest number is part of no field).
    int Numero(std::size_t minimo, std::size_t maximo) {
        std::size_t digitos = 0;
        int valor = 0;
        while (i_ < t_.size() && Digito(t_[i_]) && digitos <= maximo) {
            valor = valor * 10 + (t_[i_] - '0');
            ++i_;
            ++digitos;
        }
        if (digitos < minimo || digitos > maximo) certo_ = false;
        return certo_ ? valor : -1;
    }

    /// The character here, when it is one of `aceitos`; 0 otherwise.
    char Um(std::string_view aceitos) {
        if (!certo_ || i_ >= t_.size() || aceitos.find(t_[i_]) == std::string_view::npos) {
            certo_ = false;
            return 0;
        }
        return t_[i_++];
    }

    bool Fim() const { return i_ == t_.size(); }
    bool Certo() const { return certo_; }
    /// How many digits follow from here.
    std::size_t DigitosAdiante() const {
        std::size_t n = 0;
        while (i_ + n < t_.size() && Digito(t_[i_ + n])) ++n;
        return n;
    }

private:
    std::string_view t_;
    std::size_t i_ = 0;
    bool certo_ = true;
};

}  // namespace

// Hand-made rather than QDateTime::fromString: it runs once per record, up to a million times a
// run. The vendor's library does not document its form, so every form that can be read one way
// only is taken: the year first, or the day first as the operators' regional setting writes it;
// a month first ("01/23/2017") is never guessed.
std::optional<MomentoDaBatida> LeMomentoDaBatida(
    std::span<const char, kBytesDoTextoDaBatida> texto) {
    std::size_t tamanho = 0;
    while (tamanho < texto.size() && texto[tamanho] != '\0') ++tamanho;
    std::string_view t(texto.data(), tamanho);
    while (!t.empty() && Branco(t.front())) t.remove_prefix(1);
    while (!t.empty() && Branco(t.back())) t.remove_suffix(1);

    Leitor leitor(t);
    MomentoDaBatida m{-1, -1, -1, -1, -1, 0};
    if (leitor.DigitosAdiante() == 4) {
        m.ano = leitor.Numero(4, 4);
        const char separador = leitor.Um("-/");
        m.mes = leitor.Numero(1, 2);
        leitor.Um(std::string_view(&separador, 1));
        m.dia = leitor.Numero(1, 2);
    } else {
        m.dia = leitor.Numero(1, 2);
        const char separador = leitor.Um("/-");
        m.mes = leitor.Numero(1, 2);
        leitor.Um(std::string_view(&separador, 1));
        m.ano = leitor.Numero(4, 4);
    }
    leitor.Um(" T");
    m.hora = leitor.Numero(1, 2);
    leitor.Um(":");
    m.minuto = leitor.Numero(2, 2);
    if (!leitor.Fim()) {
        leitor.Um(":");
        m.segundo = leitor.Numero(2, 2);
    }
    if (!leitor.Certo() || !leitor.Fim() || m.ano < 1 || !QDate::isValid(m.ano, m.mes, m.dia) ||
        m.hora > 23 || m.minuto > 59 || m.segundo > 59) {
        return std::nullopt;
    }
    return m;
}
