// The stand-in library against the terminal simulator, called through the program's own loader
// (src/sdk/tc400), over TCP and over a serial pseudo-terminal.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QString>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "program/mensagem.h"
#include "program/programa.h"
#include "protocolo.h"
#include "sdk/tc400.h"
#include "simulador.h"
#include "terminal_roteirizado.h"

using namespace std::chrono_literals;
using Registro = std::array<std::uint8_t, 40>;

namespace {

// Checks the CKT_ calls from both ends: what they answer to the caller, and what the simulator
// logged and left in its store file. The fixture starts a simulator in a temporary folder, sets
// the environment variable that leads the library to it, and registers over TCP or serial
// according to Meio. Most tests then open a download for a handle, poll it through Baixa, and look
// at the copied records or the store. The last test replaces the simulator with scripted byte
// sequences. Environment variables and registrations outlive a single test, so the fixture unsets
// the timeout before each test and unregisters the terminal after it.
enum class Meio { Tcp, Serial };
constexpr std::int32_t kTerminal = 12;
// Also the suffix of the variable Inicia sets, TC400_COM7, so the port number given to
// CKT_RegisterSno and the variable's name stay in step.
constexpr std::int32_t kCom = 7;

void PrintTo(Meio meio, std::ostream* saida) { *saida << (meio == Meio::Tcp ? "TCP" : "serial"); }

std::string NomeDoMeio(const ::testing::TestParamInfo<Meio>& info) {
    return info.param == Meio::Tcp ? "Tcp" : "Serial";
}

// The 40-byte record the library should hand over for a store line "person;text".
Registro RegistroDaLinha(const std::string& linha) {
    // Zeroed first, so that bytes 0 to 3 and 8 to 19 compare as zero, and a text shorter than 20
    // bytes ends in NULs: "2026-12-16 08:05:00" has 19 characters, leaving byte 39 at 0.
    Registro r{};
    const auto separador = linha.find(';');
    const auto pessoa = std::uint32_t(std::stol(linha.substr(0, separador)));
    // The person goes in at offset 4, low byte first: 4242 is 0x1092, so bytes 4 to 7 become 0x92,
    // 0x10, 0, 0.
    for (int i = 0; i < 4; ++i) r[4 + i] = std::uint8_t(pessoa >> (8 * i));
    const std::string texto = linha.substr(separador + 1);
    std::memcpy(r.data() + 20, texto.data(), std::min<std::size_t>(texto.size(), 20));
    return r;
}

// Takes all 20 bytes instead of stopping at a NUL, so a comparison also covers the last byte,
// where a full-length text has a space.
std::string TextoDoRegistro(const Registro& r) {
    return std::string(reinterpret_cast<const char*>(r.data() + 20), 20);
}

// `respostas` gets an entry for each poll, the failed one included; `totais` and `quantidades`
// skip a poll that answered 0. After a cut download `respostas` is therefore one entry longer than
// the other two.
struct Baixado {
    std::vector<std::int32_t> respostas;
    std::vector<std::int32_t> totais;
    std::vector<std::int32_t> quantidades;
    std::vector<Registro> registros;
};

// Polls as the collection run does, until the last batch or a failure, at most `maximo` times.
Baixado Baixa(std::int32_t handle, int maximo = 100000) {
    // A poll answers 2 when more batches follow, 1 with the last batch and 0 on failure. A small
    // `maximo` leaves the download unfinished on purpose, which the test of an incomplete download
    // relies on.
    Baixado b;
    for (int i = 0; i < maximo; ++i) {
        // Reset before each poll, so that a value the library did not write shows up as -1 in the
        // results, and an address from the previous batch, already given back, cannot be read
        // again.
        std::int32_t total = -1;
        std::int32_t quantidade = -1;
        std::uintptr_t lote = 0;
        const std::int32_t resposta =
            CKT_GetClockingRecordProgress(handle, &total, &quantidade, &lote);
        b.respostas.push_back(resposta);
        // On failure the outputs are not looked at: the answer is recorded, and the totals and
        // counts keep just the polls that delivered.
        if (resposta == 0) break;
        b.totais.push_back(total);
        b.quantidades.push_back(quantidade);
        for (std::int32_t k = 0; k < quantidade; ++k) {
            // Records lie 40 bytes apart, so the third one (k = 2) starts at lote + 80. They are
            // copied out here because the batch is handed back below and its address must not be
            // read afterwards.
            Registro r;
            std::memcpy(r.data(), reinterpret_cast<const void*>(lote + std::size_t(k) * 40), 40);
            b.registros.push_back(r);
        }
        // An empty last batch comes with address 0, which CKT_FreeMemory answers with 0; without
        // this check an empty terminal would fail the expectation.
        if (lote != 0) {
            EXPECT_EQ(CKT_FreeMemory(lote), 1);
        }
        // Tested after the copy, since the answer 1 arrives together with the last batch's
        // records.
        if (resposta == 1) break;
    }
    return b;
}

double SegundosDesde(std::chrono::steady_clock::time_point inicio) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
}

// Derives from TestWithParam, yet also serves plain TEST_F tests. Those have no parameter, so they
// must pass Meio::Tcp to Inicia themselves and not call GetParam().
class ComSimulador : public ::testing::TestWithParam<Meio> {
protected:
    void SetUp() override {
        CaminhoApp = QStringLiteral(PASTA_DO_PROGRAMA);
        // A message to the operator turns into a test failure, so no test here may provoke one.
        DefineMensageiro([](const QString& texto, Icone) {
            ADD_FAILURE() << "unexpected message: " << texto.toStdString();
        });
        // Ending the program becomes an exception, so that the test process survives and the test
        // in hand fails instead.
        DefineFimDoPrograma([](int status) { throw ProgramaEncerrado{status}; });
        ::unsetenv("TC400_TIMEOUT_MS");
    }
    void TearDown() override {
        // Done while the simulator still runs, so that the library lets go of the link before its
        // other end disappears. The answer is ignored: it is 0 when the test left nothing
        // registered.
        CKT_UnregisterSnoNet(kTerminal);
        sim.Termina();
        DefineMensageiro({});
        DefineFimDoPrograma({});
    }

    std::string Armazem() const { return pasta.Caminho() + "/registros.txt"; }

    // Starts the simulator as terminal 12 reached over `meio`, and points the library at it.
    void Inicia(Meio meio, std::vector<std::string> flags) {
        // Remembered for Registra, which has to choose the same medium as the simulator was
        // started with.
        meio_ = meio;
        flags.insert(flags.end(), {"--number", std::to_string(kTerminal), "--store", Armazem()});
        if (meio == Meio::Tcp) {
            // Port 0 lets the system pick a free port. The number is known once the simulator
            // runs, which is why TC400_PORT is set after the start, from sim.Porta().
            flags.insert(flags.end(), {"--listen", "127.0.0.1:0"});
        } else {
            flags.insert(flags.end(), {"--serial", pasta.Caminho() + "/com7"});
        }
        std::string erro;
        // A fatal assertion returns from Inicia alone; the calling test runs on, and its own
        // assertion on Registra() is what stops it.
        ASSERT_TRUE(sim.Inicia(flags, &erro)) << erro;
        if (meio == Meio::Tcp) {
            ::setenv("TC400_PORT", std::to_string(sim.Porta()).c_str(), 1);
        } else {
            ::setenv(("TC400_COM" + std::to_string(kCom)).c_str(), sim.Serial().c_str(), 1);
        }
    }

    std::int32_t Registra() {
        return meio_ == Meio::Tcp ? CKT_RegisterNet(kTerminal, "127.0.0.1")
                                  : CKT_RegisterSno(kTerminal, kCom);
    }

    // Reads the file as it is now. A test that compares a download with it must call this before
    // the clear, which removes the lines.
    std::vector<Registro> RegistrosDoArmazem() const {
        std::vector<Registro> registros;
        for (const auto& linha : teste::LeLinhas(Armazem()))
            registros.push_back(RegistroDaLinha(linha));
        return registros;
    }

    // Declared before `sim` so that it is destroyed after it: the simulator's store, and its
    // serial device if there is one, lie in this folder.
    teste::PastaTemporaria pasta;
    teste::Simulador sim;
    Meio meio_ = Meio::Tcp;
};

using PorMeio = ComSimulador;
// Runs each PorMeio test twice, with names ending in Tcp and Serial. The alias gives these tests a
// suite of their own, apart from the TEST_F tests of ComSimulador, which run once.
INSTANTIATE_TEST_SUITE_P(Tc400, PorMeio, ::testing::Values(Meio::Tcp, Meio::Serial), NomeDoMeio);

}  // namespace

TEST_P(PorMeio, RegistersSetsTheClockDownloadsInBatchesAndClears) {
    Inicia(GetParam(), {"--generate", "10000", "--batch", "100"});
    const auto armazenados = RegistrosDoArmazem();
    ASSERT_EQ(armazenados.size(), 10000u);

    ASSERT_EQ(Registra(), 1);
    EXPECT_EQ(CKT_SetDeviceDate(kTerminal, 2026, 12, 16), 1);
    EXPECT_EQ(CKT_SetDeviceTime(kTerminal, 8, 5, 0), 1);
    std::int32_t handle = 0;
    ASSERT_EQ(CKT_GetClockingRecordEx(kTerminal, &handle), 1);
    const Baixado b = Baixa(handle);

    // 10000 records in batches of 100 make 100 polls: 99 answer 2 and the hundredth answers 1. The
    // count below stops before the last answer, which is checked by itself.
    ASSERT_EQ(b.respostas.size(), 100u);
    EXPECT_EQ(std::count(b.respostas.begin(), b.respostas.end() - 1, 2), 99);
    EXPECT_EQ(b.respostas.back(), 1);
    EXPECT_EQ(b.quantidades, std::vector<std::int32_t>(100, 100));
    EXPECT_EQ(b.totais, std::vector<std::int32_t>(100, 10000));
    EXPECT_TRUE(b.registros == armazenados) << "records differ from the terminal's store";
    // The download is over: its handle answers no more.
    std::int32_t total = 0, quantidade = 0;
    std::uintptr_t lote = 0;
    EXPECT_EQ(CKT_GetClockingRecordProgress(handle, &total, &quantidade, &lote), 0);

    EXPECT_EQ(CKT_ClearClockingRecord(kTerminal, 0, 0), 1);
    EXPECT_EQ(CKT_UnregisterSnoNet(kTerminal), 1);
    // The simulator's log arrives on another thread. Waiting for the last expected command ensures
    // the earlier ones are in before the whole list is compared.
    ASSERT_TRUE(sim.EsperaComando("disconnect"));
    EXPECT_TRUE(teste::LeLinhas(Armazem()).empty());
    // The number after "clear" is how many records the terminal erased, here the same as it
    // delivered.
    EXPECT_EQ(sim.Comandos(),
              (std::vector<std::string>{"connect", "setdate 2026-12-16", "settime 08:05:00",
                                        "download 10000", "clear 10000", "disconnect"}));

    // The program may connect again after disconnecting.
    ASSERT_EQ(Registra(), 1);
    EXPECT_EQ(CKT_SetDeviceTime(kTerminal, 23, 59, 59), 1);
    EXPECT_TRUE(sim.EsperaComando("settime 23:59:59"));
}

TEST_P(PorMeio, ALinkCutInTheMiddleOfABatchAnswers0AtTheNextPollAndNothingIsErased) {
    ::setenv("TC400_TIMEOUT_MS", "500", 1);  // the serial line goes silent rather than closing
    Inicia(GetParam(), {"--generate", "1000", "--batch", "100", "--fault", "drop-after=250"});
    ASSERT_EQ(Registra(), 1);
    std::int32_t handle = 0;
    ASSERT_EQ(CKT_GetClockingRecordEx(kTerminal, &handle), 1);
    const Baixado b = Baixa(handle);
    // The cut comes after 250 records: batches one and two (200 records) are whole, while the
    // third has 50 of its 100. That partial batch is not delivered; its poll answers 0.
    EXPECT_EQ(b.respostas, (std::vector<std::int32_t>{2, 2, 0}));
    EXPECT_EQ(b.registros.size(), 200u);
    std::int32_t total = 0, quantidade = 0;
    std::uintptr_t lote = 0;
    EXPECT_EQ(CKT_GetClockingRecordProgress(handle, &total, &quantidade, &lote), 0);
    // The link is gone, so the clear fails as well, and the store below must still hold its 1000
    // lines.
    EXPECT_EQ(CKT_ClearClockingRecord(kTerminal, 0, 0), 0);

    EXPECT_EQ(teste::LeLinhas(Armazem()).size(), 1000u);
    ASSERT_TRUE(sim.EsperaComando("disconnect"));  // the cut
    const auto comandos = sim.Comandos();
    // Compares the start of each logged line, so a clear counts whatever number follows it.
    EXPECT_EQ(std::count_if(comandos.begin(), comandos.end(),
                            [](const std::string& c) { return c.rfind("clear", 0) == 0; }),
              0);
    // The terminal goes on serving: the next run downloads everything (the cut happens once).
    ASSERT_EQ(Registra(), 1);
    ASSERT_EQ(CKT_GetClockingRecordEx(kTerminal, &handle), 1);
    EXPECT_EQ(Baixa(handle).registros.size(), 1000u);
}

TEST_P(PorMeio, AClockingMadeAfterTheDownloadBeganSurvivesTheClear) {
    Inicia(GetParam(), {"--generate", "250", "--batch", "100", "--add-during-download",
                        "4242;2030-01-02 03:04:05"});
    ASSERT_EQ(Registra(), 1);
    std::int32_t handle = 0;
    ASSERT_EQ(CKT_GetClockingRecordEx(kTerminal, &handle), 1);
    const Baixado b = Baixa(handle);
    EXPECT_EQ(b.respostas.back(), 1);
    // The total was fixed when the download began: batches of 100, 100 and 50, without the
    // clocking added meanwhile. The store already has 251 lines at this point.
    EXPECT_EQ(b.registros.size(), 250u);
    EXPECT_EQ(teste::LeLinhas(Armazem()).size(), 251u);  // made while the download ran
    EXPECT_EQ(CKT_ClearClockingRecord(kTerminal, 0, 0), 1);
    // The clear covers the 250 records delivered, not whatever the store holds by then, so the
    // 251st line is what remains.
    EXPECT_TRUE(sim.EsperaComando("clear 250"));
    EXPECT_EQ(teste::LeLinhas(Armazem()), std::vector<std::string>{"4242;2030-01-02 03:04:05"});
}

TEST_P(PorMeio, WithoutACompleteDownloadTheClearErasesNothing) {
    Inicia(GetParam(), {"--generate", "5000", "--batch", "100"});
    ASSERT_EQ(Registra(), 1);
    // Answers 1 although nothing is erased: the command succeeds and the log shows "clear 0".
    EXPECT_EQ(CKT_ClearClockingRecord(kTerminal, 0, 0), 1);  // no download at all
    std::int32_t handle = 0;
    ASSERT_EQ(CKT_GetClockingRecordEx(kTerminal, &handle), 1);
    // Three of the 50 batches are taken, so 47 are still to come when the clear is called.
    EXPECT_EQ(Baixa(handle, 3).respostas, (std::vector<std::int32_t>{2, 2, 2}));
    // Left unfinished: the batches still under way are taken off the link first.
    EXPECT_EQ(CKT_ClearClockingRecord(kTerminal, 0, 0), 1);
    // A batch still on the link would be read as the answer to this call; the 1 shows that
    // requests and answers are in step again.
    EXPECT_EQ(CKT_SetDeviceDate(kTerminal, 2027, 1, 1), 1);
    // Unknown modes of clearing are not guessed at.
    EXPECT_EQ(CKT_ClearClockingRecord(kTerminal, 1, 0), 0);

    EXPECT_EQ(teste::LeLinhas(Armazem()).size(), 5000u);
    EXPECT_TRUE(sim.EsperaComando("setdate 2027-01-01"));
    // Three calls to clear but two lines: the one with mode 1 was refused without reaching the
    // terminal. There is no "disconnect", as the terminal is still registered.
    EXPECT_EQ(sim.Comandos(), (std::vector<std::string>{"connect", "clear 0", "download 5000",
                                                        "clear 0", "setdate 2027-01-01"}));
}

TEST_P(PorMeio, ATerminalThatAnswersTooLateAnswers0WithoutWaitingForIt) {
    ::setenv("TC400_TIMEOUT_MS", "300", 1);
    Inicia(GetParam(), {"--fault", "delay-ms=20000"});
    const auto inicio = std::chrono::steady_clock::now();
    EXPECT_EQ(Registra(), 0);
    // Answers 0 because the registration above failed, so there is no link to send the date over.
    EXPECT_EQ(CKT_SetDeviceDate(kTerminal, 2026, 12, 16), 0);
    const double segundos = SegundosDesde(inicio);
    // Shows that the library did wait for its 300 ms limit instead of giving up at once; 0.29
    // leaves a little room for clock differences.
    EXPECT_GE(segundos, 0.29);
    EXPECT_LT(segundos, 10.0);  // hang guard: the answer would come after 20 s
}

TEST_F(ComSimulador, UnreachableOrVanishedTerminalsAnswer0WithinTheTimeout) {
    ::setenv("TC400_TIMEOUT_MS", "300", 1);
    // `minimoSegundos` is 0 where the failure may be immediate and 0.29 where the 300 ms timeout
    // has to run out first.
    struct Caso {
        const char* nome;
        std::function<std::int32_t()> chamada;
        double minimoSegundos;
    };
    // A port nobody listens on: taken and given back.
    const int livre = [] {
        // Binding with port 0 makes the system assign a free one; getsockname tells which, and
        // closing the socket leaves the port without a listener.
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
        ::close(fd);
        return int(ntohs(a.sin_port));
    }();
    // A port that takes connections but never answers.
    const int mudo = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    ::bind(mudo, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(mudo, 4);
    ::getsockname(mudo, reinterpret_cast<sockaddr*>(&a), &n);
    // The socket listens but nothing calls accept: the system completes the connection from the
    // backlog by itself, so the library connects and then waits for an answer. The socket must
    // stay open until the cases have run.
    const int portaMuda = ntohs(a.sin_port);

    // The cases run in this order and share the environment, so a port set by one stays for the
    // next. The last one needs the failed registrations before it: no terminal may be registered
    // when it sets the date.
    const std::vector<Caso> casos = {
        {"nothing listens",
         [&] {
             ::setenv("TC400_PORT", std::to_string(livre).c_str(), 1);
             return CKT_RegisterNet(kTerminal, "127.0.0.1");
         },
         0},
        {"connection taken, never answered",
         [&] {
             ::setenv("TC400_PORT", std::to_string(portaMuda).c_str(), 1);
             return CKT_RegisterNet(kTerminal, "127.0.0.1");
         },
         0.29},
        {"not an IP address", [] { return CKT_RegisterNet(kTerminal, "terminal.example"); }, 0},
        {"TC400_PORT that is no port",
         [] {
             ::setenv("TC400_PORT", "50o5", 1);
             return CKT_RegisterNet(kTerminal, "127.0.0.1");
         },
         0},
        {"no such serial device",
         [&] {
             ::setenv("TC400_COM9", (pasta.Caminho() + "/nothing").c_str(), 1);
             return CKT_RegisterSno(kTerminal, 9);
         },
         0},
        {"serial device that is no terminal",
         [] {
             ::setenv("TC400_COM9", "/dev/null", 1);
             // /dev/null opens without error but is not a serial line, so the failure has to come
             // from a later step than in the case above.
             return CKT_RegisterSno(kTerminal, 9);
         },
         0},
        {"registration failed, so the date is not set",
         [] { return CKT_SetDeviceDate(kTerminal, 2026, 12, 16); }, 0},
    };
    for (const auto& caso : casos) {
        const auto inicio = std::chrono::steady_clock::now();
        EXPECT_EQ(caso.chamada(), 0) << caso.nome;
        const double segundos = SegundosDesde(inicio);
        EXPECT_GE(segundos, caso.minimoSegundos) << caso.nome;
        EXPECT_LT(segundos, 10.0) << caso.nome;  // hang guard
    }
    ::close(mudo);

    // Registered, then the terminal vanishes: the next call answers 0.
    Inicia(Meio::Tcp, {"--generate", "10"});
    ASSERT_EQ(Registra(), 1);
    // Stops the simulator without unregistering, so the library still counts the terminal as
    // registered when the next calls find the link dead.
    sim.Termina();
    const auto inicio = std::chrono::steady_clock::now();
    EXPECT_EQ(CKT_SetDeviceTime(kTerminal, 8, 0, 0), 0);
    std::int32_t handle = 0;
    EXPECT_EQ(CKT_GetClockingRecordEx(kTerminal, &handle), 0);
    EXPECT_LT(SegundosDesde(inicio), 10.0);
}

TEST_F(ComSimulador, RefusedDateOrTimeAnswers0AndTheLinkStays) {
    Inicia(Meio::Tcp, {"--generate", "3", "--fault", "refuse-date", "--fault", "refuse-time"});
    ASSERT_EQ(Registra(), 1);
    EXPECT_EQ(CKT_SetDeviceDate(kTerminal, 2026, 12, 16), 0);
    EXPECT_EQ(CKT_SetDeviceTime(kTerminal, 8, 5, 0), 0);
    std::int32_t handle = 0;
    ASSERT_EQ(CKT_GetClockingRecordEx(kTerminal, &handle), 1);
    // The download over the same registration proves that a refusal, unlike a timeout or a cut,
    // does not cost the link.
    EXPECT_EQ(Baixa(handle).registros.size(), 3u);
    ASSERT_TRUE(sim.EsperaComando("download"));  // the log is read on its own thread
    EXPECT_EQ(sim.Comandos(), (std::vector<std::string>{"connect", "setdate 2026-12-16 refused",
                                                        "settime 08:05:00 refused", "download 3"}));
    // Impossible values never reach the terminal.
    EXPECT_EQ(CKT_SetDeviceDate(kTerminal, 2026, 2, 30), 0);
    EXPECT_EQ(CKT_SetDeviceTime(kTerminal, 24, 0, 0), 0);
}

TEST_F(ComSimulador, ATerminalAnsweringAsAnotherNumberIsNotRegistered) {
    Inicia(Meio::Tcp, {"--fault", "wrong-number"});
    EXPECT_EQ(Registra(), 0);
    EXPECT_EQ(CKT_SetDeviceDate(kTerminal, 2026, 12, 16), 0);
    // Not even "connect" is logged: the library turned the terminal down on its first answer.
    EXPECT_TRUE(sim.Comandos().empty());
}

TEST_F(ComSimulador, DateTextsLieAtOffset20AsTheTerminalSentThem) {
    {
        // Written and closed before the simulator starts, which then serves these lines instead of
        // generated ones.
        std::FILE* f = std::fopen(Armazem().c_str(), "w");
        std::fputs("1;2026-12-16 08:00:00\n2;2026-12-16 08:00:01\n3;2026-12-16 08:00:02\n", f);
        std::fclose(f);
    }
    Inicia(Meio::Tcp, {"--fault", "full-date-text", "--fault", "bad-date-at=2"});
    ASSERT_EQ(Registra(), 1);
    std::int32_t handle = 0;
    ASSERT_EQ(CKT_GetClockingRecordEx(kTerminal, &handle), 1);
    const Baixado b = Baixa(handle);
    ASSERT_EQ(b.registros.size(), 3u);
    // Twenty characters, the last a space where a 19-character text would have a NUL: the text
    // fills its field and has no terminator.
    EXPECT_EQ(TextoDoRegistro(b.registros[0]), "2026-12-16 08:00:00 ");
    EXPECT_EQ(TextoDoRegistro(b.registros[1]), "0000-00-00 00:00:00 ");
    EXPECT_EQ(TextoDoRegistro(b.registros[2]), "2026-12-16 08:00:02 ");
    for (const Registro& r : b.registros) {
        EXPECT_EQ(std::count(r.begin(), r.begin() + 4, 0), 4);  // not read by the program
        EXPECT_EQ(std::count(r.begin() + 8, r.begin() + 20, 0), 12);
    }
    // The record with the ruined date still carries its person, 2, in the low byte at offset 4.
    EXPECT_EQ(b.registros[1][4], 2);
}

TEST_F(ComSimulador, AnEmptyTerminalDeliversOneEmptyLastBatch) {
    Inicia(Meio::Tcp, {});
    ASSERT_EQ(Registra(), 1);
    std::int32_t handle = 0;
    ASSERT_EQ(CKT_GetClockingRecordEx(kTerminal, &handle), 1);
    // Starting values that differ from the expected zeros, so the checks below pass only if the
    // library wrote all three.
    std::int32_t total = -1, quantidade = -1;
    std::uintptr_t lote = 1;
    EXPECT_EQ(CKT_GetClockingRecordProgress(handle, &total, &quantidade, &lote), 1);
    EXPECT_EQ(total, 0);
    EXPECT_EQ(quantidade, 0);
    EXPECT_EQ(lote, 0u);
    EXPECT_EQ(CKT_ClearClockingRecord(kTerminal, 0, 0), 1);
    EXPECT_TRUE(sim.EsperaComando("clear 0"));
}

TEST_F(ComSimulador, UnknownHandlesNumbersAndAddressesAnswer0AndBatchesOutliveTheLink) {
    Inicia(Meio::Tcp, {"--generate", "150", "--batch", "100"});
    ASSERT_EQ(Registra(), 1);
    std::int32_t handle = 0, total = 0, quantidade = 0;
    std::uintptr_t lote = 0;
    EXPECT_EQ(CKT_GetClockingRecordEx(kTerminal + 1, &handle), 0);
    EXPECT_EQ(CKT_SetDeviceDate(kTerminal + 1, 2026, 12, 16), 0);
    EXPECT_EQ(CKT_UnregisterSnoNet(kTerminal + 1), 0);
    EXPECT_EQ(CKT_GetClockingRecordEx(kTerminal, nullptr), 0);
    ASSERT_EQ(CKT_GetClockingRecordEx(kTerminal, &handle), 1);
    EXPECT_EQ(CKT_GetClockingRecordProgress(handle + 1000, &total, &quantidade, &lote), 0);
    // 150 records in batches of 100: the first poll delivers 100 and answers 2, leaving the
    // download unfinished when the link is dropped.
    ASSERT_EQ(CKT_GetClockingRecordProgress(handle, &total, &quantidade, &lote), 2);
    ASSERT_EQ(quantidade, 100);
    const auto primeiro = RegistrosDoArmazem().front();

    EXPECT_EQ(CKT_UnregisterSnoNet(kTerminal), 1);
    // This poll gets the same `lote` variable as the one that succeeded. The comparison below
    // depends on a failed poll leaving the address as it was.
    EXPECT_EQ(CKT_GetClockingRecordProgress(handle, &total, &quantidade, &lote), 0);
    // The batch is the program's until it hands it back, link or no link.
    EXPECT_EQ(std::memcmp(reinterpret_cast<const void*>(lote), primeiro.data(), 40), 0);
    EXPECT_EQ(CKT_FreeMemory(lote), 1);
    // A batch can be given back once; its address is unknown to the library from then on, just as
    // 0 is.
    EXPECT_EQ(CKT_FreeMemory(lote), 0);
    EXPECT_EQ(CKT_FreeMemory(0), 0);
}

TEST_F(ComSimulador, ANumberCanBeRegisteredAgainWithoutUnregistering) {
    Inicia(Meio::Tcp, {"--generate", "10"});
    ASSERT_EQ(Registra(), 1);
    ASSERT_EQ(Registra(), 1);
    EXPECT_EQ(CKT_SetDeviceDate(kTerminal, 2026, 12, 16), 1);
    EXPECT_TRUE(sim.EsperaComando("setdate"));
    // The second registration drops the first link before opening its own, hence a "disconnect"
    // the test did not ask for.
    EXPECT_EQ(sim.Comandos(),
              (std::vector<std::string>{"connect", "disconnect", "connect", "setdate 2026-12-16"}));
}

namespace {

std::vector<std::uint8_t> Resposta(const tc400::Resposta& r, std::int32_t terminal = kTerminal) {
    std::vector<std::uint8_t> bytes;
    tc400::EscreveResposta(bytes, terminal, r);
    return bytes;
}

// Takes the bytes by value, so the sound answer it starts from stays intact for the other cases.
// `posicao` must lie inside the frame; it is not checked.
std::vector<std::uint8_t> Estraga(std::vector<std::uint8_t> bytes, std::size_t posicao,
                                  std::uint8_t valor) {
    bytes[posicao] = valor;
    return bytes;
}

// Takes code and payload as raw numbers, for frames the typed answers cannot express, such as an
// unknown code or a hello answer of three bytes.
std::vector<std::uint8_t> Cru(std::uint8_t codigo, std::vector<std::uint8_t> carga) {
    std::vector<std::uint8_t> bytes;
    tc400::EscreveQuadro(bytes, tc400::Codigo(codigo), kTerminal, carga);
    return bytes;
}

// Announces exactly as many records as it carries, so the frame agrees with itself; a case goes
// wrong by clashing with the download announced before it.
std::vector<std::uint8_t> Lote(std::uint32_t download, std::uint32_t indice,
                               std::uint32_t quantidade) {
    std::vector<std::uint8_t> registros;
    for (std::uint32_t i = 0; i < quantidade; ++i) {
        tc400::EscreveRegistroNoFio(registros, 1, std::string("2026-12-16 08:00:00"));
    }
    return Resposta(tc400::RespostaLote{download, indice, quantidade, registros});
}

}  // namespace

// A terminal saying things that are not frames of ours, or that make no sense at that point:
// the library refuses them at once, with no wait for a timeout.
TEST_F(ComSimulador, MalformedAnswersAreRefused) {
    ::setenv("TC400_TIMEOUT_MS", "20000", 1);
    const auto ola = Resposta(tc400::RespostaOla{7});
    const auto download = Resposta(tc400::RespostaDownload{5, 5, 2, 1, 5});
    struct Caso {
        const char* nome;
        std::vector<std::vector<std::uint8_t>> roteiro;
        int respostaDoPoll;  // -1: the registration itself must fail
    };
    // Cases with -1 spoil the very first answer. Those with 0 first send a sound hello and
    // download, so the fault lies in the batch alone. The last case sends batches of 2, 2 and 1
    // and expects 2 from its first poll, which shows that the refusals come from the faults and
    // not from the script.
    const std::vector<Caso> casos = {
        {"bad magic", {Estraga(ola, 0, 'X')}, -1},
        {"unknown version", {Estraga(ola, 2, 9)}, -1},
        {"payload length past any answer", {Estraga(ola, 11, 0x7f)}, -1},
        {"bad checksum", {Estraga(ola, ola.size() - 1, ola.back() ^ 1)}, -1},
        {"answer as another terminal", {Resposta(tc400::RespostaOla{7}, kTerminal + 1)}, -1},
        {"hello answer of the wrong size", {Cru(0x81, {1, 2, 3})}, -1},
        {"unknown answer code", {Cru(0x99, {})}, -1},
        {"answer out of turn", {Resposta(tc400::RespostaApagados{3})}, -1},
        {"text instead of frames", {std::vector<std::uint8_t>{'O', 'K', '\r', '\n'}}, -1},
        {"batch of another download", {ola, download, Lote(6, 0, 2)}, 0},
        {"batch out of order", {ola, download, Lote(5, 1, 2)}, 0},
        {"batch shorter than announced", {ola, download, Lote(5, 0, 1)}, 0},
        {"batch larger than announced", {ola, download, Lote(5, 0, 3)}, 0},
        {"refusal instead of a batch",
         {ola, download, Resposta(tc400::RespostaRecusa{tc400::MotivoRecusa::ForaDeOrdem})},
         0},
        {"sound batches, for contrast",
         {ola, download, Lote(5, 0, 2), Lote(5, 1, 2), Lote(5, 2, 1)},
         2},
    };
    for (const auto& caso : casos) {
        // A new scripted terminal for each case, on its own port, so TC400_PORT is set again
        // before registering.
        teste::TerminalRoteirizado terminal(caso.roteiro);
        ::setenv("TC400_PORT", std::to_string(terminal.Porta()).c_str(), 1);
        const auto inicio = std::chrono::steady_clock::now();
        const std::int32_t registro = CKT_RegisterNet(kTerminal, "127.0.0.1");
        if (caso.respostaDoPoll < 0) {
            EXPECT_EQ(registro, 0) << caso.nome;
        } else {
            ASSERT_EQ(registro, 1) << caso.nome;
            std::int32_t handle = 0, total = 0, quantidade = 0;
            std::uintptr_t lote = 0;
            ASSERT_EQ(CKT_GetClockingRecordEx(kTerminal, &handle), 1) << caso.nome;
            EXPECT_EQ(CKT_GetClockingRecordProgress(handle, &total, &quantidade, &lote),
                      caso.respostaDoPoll)
                << caso.nome;
            if (lote != 0) CKT_FreeMemory(lote);
        }
        EXPECT_LT(SegundosDesde(inicio), 10.0) << caso.nome << ": waited instead of refusing";
        // Clears the registration so that the next case starts without one; after a registration
        // that failed it has no effect.
        CKT_UnregisterSnoNet(kTerminal);
    }
}
