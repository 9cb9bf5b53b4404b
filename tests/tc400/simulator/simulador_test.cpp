// The terminal simulator itself: what it makes of bad input, its store, its help.

#include "simulador.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <thread>

#include "program/programa.h"
#include "protocolo.h"
#include "sdk/tc400.h"

namespace {

// Must agree with the "--number" "3" that the tests pass to the simulator; Pedido and Cru put it
// in their frames.
constexpr std::int32_t kTerminal = 3;

// The caller owns the descriptor and closes it. On failure it is already closed and the result is
// -1.
int Conecta(int porta) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(std::uint16_t(porta));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads until the peer closes the link: true when it did within 5 s. What it answered before
// closing is kept in `*lido`.
bool FechadoPeloOutroLado(int fd, std::vector<std::uint8_t>* lido) {
    // Gives 100 rounds of at most 50 ms. A round that brings data ends early but still counts, so
    // a peer that keeps talking uses up the rounds sooner.
    for (int i = 0; i < 100; ++i) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        std::uint8_t bloco[4096];
        const ssize_t n = ::read(fd, bloco, sizeof bloco);
        // An error counts as closed too: a peer that closes with unread bytes may reset the link,
        // and the read then fails instead of returning 0.
        if (n <= 0) return true;
        lido->insert(lido->end(), bloco, bloco + n);
    }
    return false;
}

std::vector<std::uint8_t> Pedido(const tc400::Pedido& p, std::int32_t terminal = kTerminal) {
    std::vector<std::uint8_t> bytes;
    tc400::EscrevePedido(bytes, terminal, p);
    return bytes;
}

std::vector<std::uint8_t> Cru(std::uint8_t codigo, std::vector<std::uint8_t> carga) {
    std::vector<std::uint8_t> bytes;
    tc400::EscreveQuadro(bytes, tc400::Codigo(codigo), kTerminal, carga);
    return bytes;
}

class Simulador : public ::testing::Test {
protected:
    void SetUp() override {
        CaminhoApp = QStringLiteral(PASTA_DO_PROGRAMA);
        // The handler throws, so a call to it leaves through an exception that carries the exit
        // status. TearDown puts an empty handler back, so this one does not outlast the test.
        DefineFimDoPrograma([](int status) { throw ProgramaEncerrado{status}; });
        ::setenv("TC400_TIMEOUT_MS", "2000", 1);
    }
    void TearDown() override {
        // Also runs after tests that never registered, so the result is not checked. The simulator
        // still exists here, because the fixture's members are destroyed only after TearDown.
        CKT_UnregisterSnoNet(kTerminal);
        DefineFimDoPrograma({});
    }

    std::string Armazem() const { return pasta.Caminho() + "/registros.txt"; }

    // Declared before the simulator and therefore destroyed after it: the folder with the store
    // and the serial links must outlive the process that uses them.
    teste::PastaTemporaria pasta;
    teste::Simulador sim;
};

}  // namespace

TEST_F(Simulador, BadInputClosesThatLinkAndTheTerminalGoesOnServing) {
    std::string erro;
    ASSERT_TRUE(sim.Inicia(
        {"--number", "3", "--listen", "127.0.0.1:0", "--generate", "20", "--store", Armazem()},
        &erro))
        << erro;
    std::mt19937 aleatorio(7);
    std::vector<std::uint8_t> ruido(300);
    for (auto& b : ruido) b = std::uint8_t(aleatorio());
    // Keeps the noise from starting with the 'T' of a real frame, so it is wrong from its first
    // byte whatever the generator gives.
    ruido[0] = 'x';
    auto ola = Pedido(tc400::PedidoOla{});
    auto checksumErrado = ola;
    checksumErrado.back() ^= 1;
    auto longoDemais = ola;
    // The announced payload never follows. A simulator that waited for it would keep the link
    // open, and the case would fail when the 5 s run out.
    longoDemais[9] = 0x10;  // 4 KiB payload, past any request
    // The first four cases are broken as frames. The others have a right checksum but an unknown
    // code or impossible values, and the last puts a good hello before the bad time, so the link
    // must close even after a request that was in order.
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> casos = {
        {"random bytes", ruido},
        {"a line of text", {'A', 'T', '\r', '\n'}},
        {"bad checksum", checksumErrado},
        {"header claiming a long payload", longoDemais},
        {"unknown request code", Cru(0x55, {})},
        {"an answer sent as a request", Cru(0x81, {0, 0, 0, 0})},
        {"date of month 13", Cru(0x02, {0xea, 0x07, 13, 1})},
        {"hello, then a time with 61 seconds",
         [&] {
             auto b = ola;
             const auto hora = Cru(0x03, {10, 0, 61});
             b.insert(b.end(), hora.begin(), hora.end());
             return b;
         }()},
    };
    for (const auto& [nome, bytes] : casos) {
        // Each case needs its own link, since the one before was closed. Connecting again also
        // shows that the terminal outlived the previous case.
        const int fd = Conecta(sim.Porta());
        ASSERT_GE(fd, 0) << nome;
        ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
        std::vector<std::uint8_t> lido;
        EXPECT_TRUE(FechadoPeloOutroLado(fd, &lido)) << nome;
        ::close(fd);
    }
    // Still serving, records untouched.
    ::setenv("TC400_PORT", std::to_string(sim.Porta()).c_str(), 1);
    ASSERT_EQ(CKT_RegisterNet(kTerminal, "127.0.0.1"), 1);
    std::int32_t handle = 0, total = 0, quantidade = 0;
    std::uintptr_t lote = 0;
    ASSERT_EQ(CKT_GetClockingRecordEx(kTerminal, &handle), 1);
    // A result of 1 marks the last batch and 2 says that more follow, so here the 20 generated
    // records must arrive in a single batch.
    EXPECT_EQ(CKT_GetClockingRecordProgress(handle, &total, &quantidade, &lote), 1);
    EXPECT_EQ(quantidade, 20);
    CKT_FreeMemory(lote);
}

TEST_F(Simulador, RequestsForAnotherNumberOrBeforeTheHandshakeAreRefusedNotServed) {
    std::string erro;
    ASSERT_TRUE(sim.Inicia({"--number", "3", "--listen", "127.0.0.1:0"}, &erro)) << erro;
    const int fd = Conecta(sim.Porta());
    ASSERT_GE(fd, 0);
    // Both requests travel in one send, and the answers must come in the same order: first the
    // refusal for lack of a session, then the one for the hello addressed to terminal 4.
    auto pedidos = Pedido(tc400::PedidoData{2026, 12, 16});  // no handshake yet
    const auto outro = Pedido(tc400::PedidoOla{}, kTerminal + 1);
    pedidos.insert(pedidos.end(), outro.begin(), outro.end());
    ::send(fd, pedidos.data(), pedidos.size(), MSG_NOSIGNAL);
    std::vector<std::uint8_t> lido;
    for (int i = 0; i < 100; ++i) {
        std::uint8_t bloco[256];
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) > 0) {
            const ssize_t n = ::read(fd, bloco, sizeof bloco);
            if (n <= 0) break;
            lido.insert(lido.end(), bloco, bloco + n);
        }
        // Both expected answers are refusals of the same size, so twice the size of the first
        // means that both are in. Until then the loop goes on, for at most 100 rounds.
        const auto primeira = tc400::LeQuadro(lido, tc400::kMaxCargaResposta);
        if (primeira.estado == tc400::EstadoLeitura::Completo &&
            lido.size() >= primeira.tamanho * 2) {
            break;
        }
    }
    ::close(fd);
    std::span<const std::uint8_t> resto(lido);
    for (const auto motivo : {tc400::MotivoRecusa::SemSessao, tc400::MotivoRecusa::OutroTerminal}) {
        const auto leitura = tc400::LeQuadro(resto, tc400::kMaxCargaResposta);
        ASSERT_EQ(leitura.estado, tc400::EstadoLeitura::Completo);
        const auto resposta = tc400::DecodificaResposta(leitura.quadro);
        ASSERT_TRUE(resposta);
        const auto* recusa = std::get_if<tc400::RespostaRecusa>(&*resposta);
        ASSERT_NE(recusa, nullptr);
        EXPECT_EQ(recusa->motivo, motivo);
        // The answer bears the simulator's own number, even when the request was addressed to
        // another.
        EXPECT_EQ(leitura.quadro.terminal, kTerminal);
        resto = resto.subspan(leitura.tamanho);
    }
    EXPECT_TRUE(sim.Comandos().empty());
}

TEST_F(Simulador, SerialNoiseEndsTheSessionAndTheNextRegistrationWorks) {
    std::string erro;
    const std::string com = pasta.Caminho() + "/com1";
    ASSERT_TRUE(sim.Inicia({"--number", "3", "--serial", com, "--generate", "5"}, &erro)) << erro;
    ::setenv("TC400_COM1", com.c_str(), 1);
    // Port 1 goes with the path in TC400_COM1 set just above.
    ASSERT_EQ(CKT_RegisterSno(kTerminal, 1), 1);
    {
        const int fd = ::open(com.c_str(), O_RDWR | O_NOCTTY);
        ASSERT_GE(fd, 0);
        // Begins with the magic and version of a real frame, so the noise is not dropped at its
        // first byte. The length is then read from the text: bytes 8 to 10, "ge ", already make
        // 2123111, far more than any request may carry. The 'g' after \x01 matters too, as a
        // hexadecimal digit there would become part of the escape.
        const std::string ruido = "T4\x01garbage on the line\xff\xfe";
        ASSERT_EQ(::write(fd, ruido.data(), ruido.size()), ssize_t(ruido.size()));
        ::close(fd);
    }
    // Waits until the simulator has ended the old session, or the new registration could run into
    // it.
    ASSERT_TRUE(sim.EsperaComando("disconnect"));
    ASSERT_EQ(CKT_RegisterSno(kTerminal, 1), 1);
    EXPECT_EQ(CKT_SetDeviceDate(kTerminal, 2026, 12, 16), 1);
    EXPECT_TRUE(sim.EsperaComando("setdate 2026-12-16"));
}

TEST_F(Simulador, KeepsTheStoreItFindsAndAddsGeneratedRecordsAfterIt) {
    {
        std::FILE* f = std::fopen(Armazem().c_str(), "w");
        // Mixes line endings, a negative number and a blank last line. The blank one is no record,
        // so 2 stored and 500 generated make the 502 lines expected below.
        std::fputs("17;2026-12-15 07:58:00\r\n-4;2026-12-15 12:01:30\n\n", f);
        std::fclose(f);
    }
    std::string erro;
    ASSERT_TRUE(sim.Inicia(
        {"--number", "3", "--listen", "127.0.0.1:0", "--store", Armazem(), "--generate", "500"},
        &erro))
        << erro;
    const auto linhas = teste::LeLinhas(Armazem());
    ASSERT_EQ(linhas.size(), 502u);
    EXPECT_EQ(linhas[0], "17;2026-12-15 07:58:00");
    EXPECT_EQ(linhas[1], "-4;2026-12-15 12:01:30");
    // Generated numbers run from 1 to 99999 without leading zeros. The -4 from the old store would
    // not match, so the loop starts after the two old lines.
    const std::regex forma(R"(([1-9][0-9]{0,4});(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d))");
    std::string anterior;
    std::set<std::string> pessoas;
    for (std::size_t i = 2; i < linhas.size(); ++i) {
        std::smatch partes;
        ASSERT_TRUE(std::regex_match(linhas[i], partes, forma)) << linhas[i];
        // Comparing texts is enough to order the times, because their parts have a fixed width and
        // go from year to second. The first one is compared with an empty text and passes.
        EXPECT_GT(partes[2].str(), anterior) << "times must increase: " << linhas[i];
        anterior = partes[2].str();
        pessoas.insert(partes[1].str());
    }
    EXPECT_GT(pessoas.size(), 5u) << "a staff, not one person";
    EXPECT_EQ(sim.Termina(), 0);
    EXPECT_FALSE(std::filesystem::exists(Armazem() + ".tmp"));
}

TEST_F(Simulador, AStoreLineThatIsNoRecordStopsItBeforeServing) {
    {
        std::FILE* f = std::fopen(Armazem().c_str(), "w");
        // The first line is sound and the second has a word where the number belongs, so one bad
        // line is enough to refuse the whole store.
        std::fputs("17;2026-12-15 07:58:00\nseventeen;2026-12-15 07:58:00\n", f);
        std::fclose(f);
    }
    std::string erro;
    EXPECT_FALSE(sim.Inicia({"--listen", "127.0.0.1:0", "--store", Armazem()}, &erro));
    EXPECT_NE(erro.find("exit status 1"), std::string::npos) << erro;
    EXPECT_EQ(teste::LeLinhas(Armazem()).size(), 2u);  // left as it was
}

// A terminal ten minutes late answers at once after SIGUSR1: a test that has seen what it needed
// the slow terminal for does not wait out the rest of the run.
TEST_F(Simulador, ADelayEndsOnSigusr1) {
    std::string erro;
    ASSERT_TRUE(sim.Inicia({"--number", "3", "--listen", "127.0.0.1:0", "--fault",
                            "delay-ms=600000", "--store", Armazem()},
                           &erro))
        << erro;
    const int fd = Conecta(sim.Porta());
    ASSERT_GE(fd, 0);
    const auto ola = Pedido(tc400::PedidoOla{});
    ASSERT_EQ(::send(fd, ola.data(), ola.size(), MSG_NOSIGNAL), ssize_t(ola.size()));
    sim.SemAtraso();
    pollfd p{fd, POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 10'000), 1) << "no answer after SIGUSR1";
    std::uint8_t resposta[64];
    EXPECT_GT(::read(fd, resposta, sizeof resposta), 0);
    ::close(fd);
}

TEST_F(Simulador, HelpNamesEveryFlagAndFault) {
    std::FILE* saida = ::popen((teste::Simulador::ExecutavelPadrao() + " --help").c_str(), "r");
    ASSERT_NE(saida, nullptr);
    std::string ajuda;
    char bloco[1024];
    while (std::size_t n = std::fread(bloco, 1, sizeof bloco, saida)) ajuda.append(bloco, n);
    EXPECT_EQ(::pclose(saida), 0);
    for (const char* termo :
         {"--number", "--store", "--generate", "--listen", "--serial", "--batch", "--fault",
          "--add-during-download", "refuse-date", "refuse-time",
          "drop-after=", "delay-ms=", "bad-date-at=", "full-date-text", "wrong-number", "SIGUSR1",
          "listening", "setdate", "clear"}) {
        EXPECT_NE(ajuda.find(termo), std::string::npos) << termo;
    }
}

// A program that vanished in the middle of a download leaves answers on the serial line that
// nobody read; the next program to register on that line must not take them for its own.
TEST_F(Simulador, ASerialLineLeftMidDownloadServesTheNextProgram) {
    std::string erro;
    const std::string com = pasta.Caminho() + "/com2";
    ASSERT_TRUE(sim.Inicia({"--number", "3", "--serial", com, "--generate", "3000"}, &erro))
        << erro;
    {
        const int fd = ::open(com.c_str(), O_RDWR | O_NOCTTY);
        ASSERT_GE(fd, 0);
        auto pedidos = Pedido(tc400::PedidoOla{});
        const auto download = Pedido(tc400::PedidoDownload{});
        pedidos.insert(pedidos.end(), download.begin(), download.end());
        // Asks for batches 0 to 15 of download 1 without reading any answer, so that number is
        // taken for granted.
        for (std::uint32_t i = 0; i < 16; ++i) {
            const auto lote = Pedido(tc400::PedidoLote{1, i});
            pedidos.insert(pedidos.end(), lote.begin(), lote.end());
        }
        ASSERT_EQ(::write(fd, pedidos.data(), pedidos.size()), ssize_t(pedidos.size()));
        ASSERT_TRUE(sim.EsperaComando("download 3000"));
        // The command above only shows that the download began; the pause gives the simulator time
        // to put batch answers on the line before it is closed.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ::close(fd);
    }
    ::setenv("TC400_COM2", com.c_str(), 1);
    ASSERT_EQ(CKT_RegisterSno(kTerminal, 2), 1);
    std::int32_t handle = 0, total = 0, quantidade = 0;
    std::uintptr_t lote = 0;
    ASSERT_EQ(CKT_GetClockingRecordEx(kTerminal, &handle), 1);
    std::int32_t resposta = 0;
    std::int64_t recebidos = 0;
    // Goes on while the result is 2, adds the last batch on 1 and adds nothing on 0, the failure.
    // Each batch is released before the next call overwrites its address. Leftover answers taken
    // as new would break the exact sum of 3000 or the final 1.
    do {
        resposta = CKT_GetClockingRecordProgress(handle, &total, &quantidade, &lote);
        if (resposta != 0) recebidos += quantidade;
        if (lote != 0) CKT_FreeMemory(lote);
    } while (resposta == 2);
    EXPECT_EQ(resposta, 1);
    EXPECT_EQ(recebidos, 3000);
}
