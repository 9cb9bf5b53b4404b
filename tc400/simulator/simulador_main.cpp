// tc400-terminal: a simulated tc400 terminal for the stand-in library. See --help.

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "simulador_armazem.h"
#include "simulador_opcoes.h"
#include "simulador_servidor.h"

namespace {
volatile std::sig_atomic_t parar = 0;
void Para(int) { parar = 1; }
volatile std::sig_atomic_t semAtraso = 0;
void SemAtraso(int) { semAtraso = 1; }
}  // namespace

int main(int argc, char** argv) {
    std::string erro;
    const auto opcoes = tc400::LeOpcoes(std::vector<std::string>(argv + 1, argv + argc), &erro);
    if (!opcoes) {
        std::fprintf(stderr, "tc400-terminal: %s\n", erro.c_str());
        return 2;
    }
    if (opcoes->ajuda) {
        std::fputs(tc400::TextoDeAjuda().c_str(), stdout);
        return 0;
    }
    // No SA_RESTART: the poll loop must wake up to see the request to stop.
    struct sigaction acao {};
    acao.sa_handler = Para;
    sigemptyset(&acao.sa_mask);
    sigaction(SIGTERM, &acao, nullptr);
    sigaction(SIGINT, &acao, nullptr);
    // A test that has seen what it needed a slow terminal for lets the rest of the run go fast.
    acao.sa_handler = SemAtraso;
    sigaction(SIGUSR1, &acao, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    tc400::Armazem armazem(opcoes->armazem);
    if (!armazem.Carrega(&erro)) {
        std::fprintf(stderr, "tc400-terminal: %s\n", erro.c_str());
        return 1;
    }
    if (opcoes->gerar > 0) {
        armazem.Gera(opcoes->gerar, opcoes->semente);
        if (!armazem.Grava(&erro)) {
            std::fprintf(stderr, "tc400-terminal: %s\n", erro.c_str());
            return 1;
        }
    }
    if (!tc400::ServeTerminal(*opcoes, armazem, &parar, &semAtraso, &erro)) {
        std::fprintf(stderr, "tc400-terminal: %s\n", erro.c_str());
        return 1;
    }
    return 0;
}
