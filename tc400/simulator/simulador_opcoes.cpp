/*
 * Turns the command line into one Opcoes value, or a message naming the argument that failed.
 * LeOpcoes walks the arguments, splits each into name and value, and hands the value to LeNumero,
 * LeFalha or LeBatida, which report failure by returning false; one message for a bad value is
 * then built at the end of the turn. Nothing here touches files or the network, so a well-formed
 * address or path that cannot be used still passes this stage.
 */
#include "simulador_opcoes.h"

#include <charconv>
#include <limits>

namespace tc400 {

namespace {

// Accepts a number only when the whole text is consumed and it lies in minimo..maximo, both
// included. from_chars skips no blanks and takes no plus sign, so " 5", "+5", "5x" and "" all
// fail, as does a value too large for T. *valor is written on success alone, so a failed parse
// leaves it as it was.
template <typename T>
bool LeNumero(const std::string& texto, T minimo, T maximo, T* valor) {
    T v{};
    const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), v);
    if (erro != std::errc() || fim != texto.data() + texto.size() || v < minimo || v > maximo) {
        return false;
    }
    *valor = v;
    return true;
}

// Reads one "name" or "name=value"; faults from several calls add up in *falhas. A flag given a
// value, such as "refuse-date=1", matches no branch and is rejected.
bool LeFalha(const std::string& falha, Falhas* falhas) {
    const auto igual = falha.find('=');
    const std::string nome = falha.substr(0, igual);
    // A missing value becomes the empty text, which LeNumero rejects, so "drop-after" and
    // "drop-after=" both fail without a check of their own.
    const std::string valor = igual == std::string::npos ? "" : falha.substr(igual + 1);
    const bool temValor = igual != std::string::npos;
    constexpr auto kMax64 = std::numeric_limits<std::uint64_t>::max();
    if (nome == "refuse-date" && !temValor) {
        falhas->recusaData = true;
    } else if (nome == "refuse-time" && !temValor) {
        falhas->recusaHora = true;
    } else if (nome == "full-date-text" && !temValor) {
        falhas->textoCheio = true;
    } else if (nome == "wrong-number" && !temValor) {
        falhas->numeroErrado = true;
    } else if (nome == "drop-after") {
        std::uint64_t n = 0;
        if (!LeNumero<std::uint64_t>(valor, 0, kMax64, &n)) return false;
        falhas->cortaApos = n;
    } else if (nome == "delay-ms") {
        if (!LeNumero<std::uint32_t>(valor, 0, 3'600'000, &falhas->atrasoMs)) return false;
    } else if (nome == "bad-date-at") {
        std::uint64_t n = 0;
        if (!LeNumero<std::uint64_t>(valor, 1, kMax64, &n)) return false;
        falhas->dataRuimEm = n;
    } else {
        return false;
    }
    return true;
}

}  // namespace

// Splits at the first ';', so "12;2024-01-02 03:04:05" gives person 12 and a 19-byte text, and
// later semicolons belong to the text. *pessoa and *texto may already be overwritten when it
// returns false, so they count only after true.
bool LeBatida(const std::string& linha, std::int32_t* pessoa, std::string* texto) {
    const auto separador = linha.find(';');
    if (separador == std::string::npos) return false;
    if (!LeNumero<std::int32_t>(linha.substr(0, separador),
                                std::numeric_limits<std::int32_t>::min(),
                                std::numeric_limits<std::int32_t>::max(), pessoa)) {
        return false;
    }
    *texto = linha.substr(separador + 1);
    if (texto->empty() || texto->size() > 20) return false;
    // The length 3 is explicit because a plain literal would end at its NUL and leave that byte
    // unchecked.
    return texto->find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

std::optional<Opcoes> LeOpcoes(const std::vector<std::string>& argumentos, std::string* erro) {
    Opcoes opcoes;
    for (std::size_t i = 0; i < argumentos.size(); ++i) {
        std::string nome = argumentos[i];
        std::optional<std::string> valor;
        // Splits at the first '=' alone: "--fault=drop-after=10" gives "--fault" and
        // "drop-after=10", which LeFalha splits again. Arguments without the leading "--" keep
        // their '='.
        if (const auto igual = nome.find('=');
            nome.rfind("--", 0) == 0 && igual != std::string::npos) {
            valor = nome.substr(igual + 1);
            nome = nome.substr(0, igual);
        }
        // Tested before a value is looked for, since help takes none. The walk goes on, so a bad
        // argument after it still makes the call fail.
        if (nome == "--help" || nome == "-h") {
            opcoes.ajuda = true;
            continue;
        }
        if (!valor) {
            if (i + 1 >= argumentos.size()) {
                *erro = nome + " needs a value (see --help)";
                return std::nullopt;
            }
            // Advancing i consumes the value, so the next turn does not read it as an option, even
            // when it begins with "--".
            valor = argumentos[++i];
        }
        bool certo = true;
        if (nome == "--number") {
            certo =
                LeNumero<std::int32_t>(*valor, std::numeric_limits<std::int32_t>::min(),
                                       std::numeric_limits<std::int32_t>::max(), &opcoes.numero);
        } else if (nome == "--store") {
            opcoes.armazem = *valor;
            certo = !valor->empty();
        } else if (nome == "--generate") {
            certo = LeNumero<std::uint64_t>(*valor, 0, 100'000'000, &opcoes.gerar);
        } else if (nome == "--seed") {
            certo = LeNumero<std::uint32_t>(*valor, 0, std::numeric_limits<std::uint32_t>::max(),
                                            &opcoes.semente);
        } else if (nome == "--listen") {
            opcoes.escuta = *valor;
            // A colon must be there because the server splits host and port at the last one; the
            // rest is checked when the address is opened.
            certo = valor->rfind(':') != std::string::npos;
        } else if (nome == "--serial") {
            opcoes.serial = *valor;
            certo = !valor->empty();
        } else if (nome == "--batch") {
            certo = LeNumero<std::uint32_t>(*valor, 1, 10000, &opcoes.porLote);
        } else if (nome == "--fault") {
            certo = LeFalha(*valor, &opcoes.falhas);
        } else if (nome == "--add-during-download") {
            std::int32_t pessoa = 0;
            std::string texto;
            certo = LeBatida(*valor, &pessoa, &texto);
            if (certo) opcoes.adicionarDuranteDownload.emplace_back(pessoa, texto);
        } else {
            *erro = "unknown option " + nome + " (see --help)";
            return std::nullopt;
        }
        if (!certo) {
            *erro = "bad value for " + nome + ": " + *valor + " (see --help)";
            return std::nullopt;
        }
    }
    // Decided after the loop, as it depends on both options: "--serial" alone leaves escuta empty,
    // and so no TCP.
    if (!opcoes.escuta && !opcoes.serial) opcoes.escuta = "127.0.0.1:5005";
    return opcoes;
}

std::string TextoDeAjuda() {
    return R"(usage: tc400-terminal [options]

Plays one tc400 time-attendance terminal for the stand-in tc400 library, over TCP and/or a
serial pseudo-terminal. Keeps clocking records and erases them only when the library asks.

  --number N          terminal number it answers to (default 1)
  --store FILE        its records, one per line "person;yyyy-mm-dd hh:mm:ss"; created when
                      missing, rewritten atomically (temporary file, then rename) on every
                      change. Without it the records live in memory only.
  --generate N        add N plausible records (increasing times ending about now, a staff of
                      person numbers) before serving
  --seed N            seed of --generate (default 1): the same seed gives the same records
  --listen HOST:PORT  TCP address to listen on (default 127.0.0.1:5005; port 0 picks a free one)
  --serial PATH       open a pseudo-terminal and make PATH a symbolic link to it (for
                      TC400_COM<n>=PATH); without --listen, no TCP then
  --batch N           records per batch, 1 to 10000 (default 100)
  --add-during-download "person;yyyy-mm-dd hh:mm:ss"
                      a clocking made on the terminal just after each download starts (its
                      records already counted); repeatable
  --fault F           misbehave, repeatable:
      refuse-date     refuse to set the date
      refuse-time     refuse to set the time
      drop-after=N    once, cut the link after N records sent since start (TCP: close it,
                      mid-batch when N falls inside one; serial: go silent until the next
                      registration)
      delay-ms=N      answer every request N milliseconds late
      bad-date-at=N   record N (1-based) of every download carries "0000-00-00 00:00:00"
      full-date-text  date texts padded with spaces to 20 characters, with no NUL
      wrong-number    answer as terminal number N+1 (registration then fails)

Before serving it prints "listening HOST:PORT" and/or "serial PATH", one line each. Then one
line per command served, with the time of day: "hh:mm:ss.mmm connect", "setdate yyyy-mm-dd",
"settime hh:mm:ss", "download N", "clear N", "disconnect" (a refused date or time ends in
" refused"). Problems on a link go to standard error; a bad frame closes that link (on the
serial line: ends its session) and the terminal goes on serving. SIGTERM or SIGINT end it;
SIGUSR1 ends delay-ms: every request from then on is answered at once.
)";
}

}  // namespace tc400
