#include <windows.h>

#include <QProcess>

#include "sdk/inicio_suspenso_windows.h"
#include "sdk/processo_da_ponte.h"

namespace {

// How long the bridge gets to end by itself once its input is closed.
constexpr int kEsperaPeloFimMs = 3000;

// The job that holds every bridge of this program. Its one handle is the program's and is never
// closed by hand nor inherited: when the program ends, however it ends (the main application may
// end it with TerminateProcess in the middle of a call), the system closes the handle and ends the
// bridge, which would otherwise hold the serial port or the link until the library returned.
HANDLE TrabalhoDasPontes() {
    static const HANDLE trabalho = [] {
        const HANDLE novo = ::CreateJobObjectW(nullptr, nullptr);
        if (novo == nullptr) return HANDLE(nullptr);
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limites{};
        limites.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        if (!::SetInformationJobObject(novo, JobObjectExtendedLimitInformation, &limites,
                                       sizeof limites)) {
            ::CloseHandle(novo);
            return HANDLE(nullptr);
        }
        return novo;
    }();
    return trabalho;
}

// The job is taken whenever the system gives it. Windows 7 refuses it to a program that runs in a
// job of its own already (Windows 8 and later nest them): the bridge then runs without it, as it
// always did there, and still ends when its input closes once the library returns; refusing to
// start it would leave those operators without the vendor's library at all.
bool PoeNoTrabalhoDasPontes(HANDLE ponte, QString*) {
    if (const HANDLE trabalho = TrabalhoDasPontes()) {
        ::AssignProcessToJobObject(trabalho, ponte);
    }
    return true;
}

// QProcess holds the pipes and their overlapped reads and writes, which a deadline needs on
// Windows.
class ProcessoWindows final : public ProcessoDaPonte {
public:
    ~ProcessoWindows() override {
        if (processo_.state() == QProcess::NotRunning) return;
        processo_.closeWriteChannel();
        if (!processo_.waitForFinished(kEsperaPeloFimMs)) Mata();
    }

    bool Escreve(const std::uint8_t* bytes, std::size_t quantos) override {
        return processo_.write(reinterpret_cast<const char*>(bytes), qint64(quantos)) ==
               qint64(quantos);
    }

    bool Le(std::uint8_t* destino, std::size_t quantos, const QDeadlineTimer& prazo) override {
        while (quantos > 0) {
            if (processo_.bytesAvailable() == 0 &&
                !processo_.waitForReadyRead(int(prazo.remainingTime()))) {
                return false;  // no answer in time, or the bridge ended
            }
            const qint64 n = processo_.read(reinterpret_cast<char*>(destino), qint64(quantos));
            if (n < 0) return false;
            destino += n;
            quantos -= std::size_t(n);
        }
        return true;
    }

    void Mata() override {
        if (processo_.state() == QProcess::NotRunning) return;
        processo_.kill();
        processo_.waitForFinished(kEsperaPeloFimMs);
    }

    QProcess processo_;
};

}  // namespace

std::unique_ptr<ProcessoDaPonte> ProcessoDaPonte::Inicia(const QString& programa,
                                                         const QStringList& argumentos,
                                                         QString* erro) {
    auto processo = std::make_unique<ProcessoWindows>();
    processo->processo_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (!IniciaSuspenso(processo->processo_, programa, argumentos, PoeNoTrabalhoDasPontes, erro)) {
        return nullptr;
    }
    return processo;
}
