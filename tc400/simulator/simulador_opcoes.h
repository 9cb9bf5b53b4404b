#pragma once
// The simulator's command line.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tc400 {

/// Misbehaviours a test can ask the simulated terminal for.
struct Falhas {
    bool recusaData = false;
    bool recusaHora = false;
    std::optional<std::uint64_t> cortaApos;   // cut the link once, after this many records sent
    std::uint32_t atrasoMs = 0;               // answer every request this late
    std::optional<std::uint64_t> dataRuimEm;  // record N (1-based) of every download is no date
    bool textoCheio = false;                  // date texts of 20 characters, no NUL
    bool numeroErrado = false;                // answers as another terminal number
};

struct Opcoes {
    std::int32_t numero = 1;
    std::string armazem;  // empty: records kept in memory only
    std::uint64_t gerar = 0;
    std::uint32_t semente = 1;
    std::optional<std::string> escuta;  // HOST:PORT
    std::optional<std::string> serial;  // path of the link to the pseudo-terminal
    std::uint32_t porLote = 100;
    Falhas falhas;
    std::vector<std::pair<std::int32_t, std::string>> adicionarDuranteDownload;
    bool ajuda = false;
};

/// The options of `argumentos` (without the program name), or nothing with `*erro` saying which
/// argument is wrong. Without --listen and --serial, the terminal listens on 127.0.0.1:5005.
std::optional<Opcoes> LeOpcoes(const std::vector<std::string>& argumentos, std::string* erro);

std::string TextoDeAjuda();

/// "person;date-and-time text": the text is 1 to 20 bytes with no line break or NUL.
bool LeBatida(const std::string& linha, std::int32_t* pessoa, std::string* texto);

}  // namespace tc400
