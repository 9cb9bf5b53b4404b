// The bridge under its job's guard from its first instruction (Windows): started suspended,
// handed to the job while suspended, let run only then; ended unrun when the job refuses it.
#include "sdk/inicio_suspenso_windows.h"

#include <gtest/gtest.h>
#include <tlhelp32.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include "sdk/processo_da_ponte.h"

namespace {

QString DizSeNoTrabalho() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/diz_se_no_trabalho.exe");
}

// How many times the first thread of process `id` stands suspended now (0: it runs); -1 when no
// thread of it is found.
int Suspensoes(DWORD id) {
    const HANDLE foto = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (foto == INVALID_HANDLE_VALUE) return -1;
    int suspensoes = -1;
    THREADENTRY32 fio{};
    fio.dwSize = sizeof fio;
    for (BOOL ha = Thread32First(foto, &fio); ha && suspensoes < 0; ha = Thread32Next(foto, &fio)) {
        if (fio.th32OwnerProcessID != id) continue;
        if (const HANDLE linha = OpenThread(THREAD_SUSPEND_RESUME, FALSE, fio.th32ThreadID)) {
            const DWORD antes = SuspendThread(linha);
            if (antes != DWORD(-1)) {
                ResumeThread(linha);
                suspensoes = int(antes);
            }
            CloseHandle(linha);
        }
    }
    CloseHandle(foto);
    return suspensoes;
}

TEST(InicioSuspenso, APonteJaComecaNoTrabalho) {
    QString erro;
    const auto ponte = ProcessoDaPonte::Inicia(DizSeNoTrabalho(), {}, &erro);
    ASSERT_TRUE(ponte) << erro.toStdString();
    std::uint8_t resposta = 0;
    ASSERT_TRUE(ponte->Le(&resposta, 1, QDeadlineTimer(60'000)));
    EXPECT_EQ(resposta, '1');
}

struct Entrega {
    const char* nome;
    bool aceita;
};

class EntregaAoTrabalho : public testing::TestWithParam<Entrega> {};

TEST_P(EntregaAoTrabalho, SuspensoAteOTrabalhoAceitar) {
    // A job of the test's own stands for the program's.
    const HANDLE trabalho = CreateJobObjectW(nullptr, nullptr);
    ASSERT_NE(trabalho, nullptr);
    QProcess processo;
    int suspensoes = -1;
    QString erro;
    const bool iniciou = IniciaSuspenso(
        processo, DizSeNoTrabalho(), {},
        [&](HANDLE alvo, QString* motivo) {
            suspensoes = Suspensoes(DWORD(processo.processId()));
            if (!GetParam().aceita) {
                *motivo = QStringLiteral("recusado");
                return false;
            }
            return AssignProcessToJobObject(trabalho, alvo) != FALSE;
        },
        &erro);
    EXPECT_GE(suspensoes, 1) << "the process ran before the job had it";
    if (GetParam().aceita) {
        EXPECT_TRUE(iniciou) << erro.toStdString();
        EXPECT_TRUE(processo.waitForFinished(60'000));
        EXPECT_EQ(processo.readAllStandardOutput(), "1");
    } else {
        EXPECT_FALSE(iniciou);
        EXPECT_EQ(erro, "recusado");
        EXPECT_EQ(processo.state(), QProcess::NotRunning);
        // Not a byte: its own code never ran.
        EXPECT_EQ(processo.readAllStandardOutput(), "");
    }
    CloseHandle(trabalho);
}

INSTANTIATE_TEST_SUITE_P(Casos, EntregaAoTrabalho,
                         testing::Values(Entrega{"aceita", true}, Entrega{"recusa", false}),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
