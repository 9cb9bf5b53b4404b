// A stand-in for the bridge tc400-ponte that introduces itself as the real one does, then fails the
// first request it gets the way its first argument says, as a bridge whose library went wrong
// would (the real bridge's path, which the program puts after it, is ignored):
//
//   disparate  answers as if to another call
//   termina    ends without answering
//   cala       never answers, until the program ends it
//   antiga     introduces itself as the bridge of the frames' first version did, the library's
//              path straight after the header, and then serves nothing
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "ponte_fio.h"

using namespace tc400::ponte;

namespace {

bool Escreve(const std::vector<std::uint8_t>& bytes) {
    return ::write(STDOUT_FILENO, bytes.data(), bytes.size()) == ssize_t(bytes.size());
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) return 2;
    std::vector<std::uint8_t> saida;
    // The first version's words held the path alone: its first character stood where the version
    // stands now.
    const bool antiga = std::strcmp(argv[1], "antiga") == 0;
    EscreveResposta(
        saida, Resposta{Chamada::Apresentacao,
                        Estado::Feito,
                        {antiga ? '/' : kVersaoDoFio},
                        {},
                        antiga ? "biblioteca/falsa/libtc400.so" : "/biblioteca/falsa/libtc400.so"});
    if (!Escreve(saida)) return 1;

    std::uint8_t entrada[64 * 1024];
    if (::read(STDIN_FILENO, entrada, sizeof entrada) <= 0) return 0;
    if (std::strcmp(argv[1], "disparate") == 0) {
        saida.clear();
        EscreveResposta(saida, Resposta{Chamada::Apresentacao, Estado::Feito, {}, {}, "?"});
        Escreve(saida);
    } else if (std::strcmp(argv[1], "termina") == 0) {
        return 3;
    }
    // Waits for the program to close its input or end it.
    while (::read(STDIN_FILENO, entrada, sizeof entrada) > 0) {
    }
    return 0;
}
