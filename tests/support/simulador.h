#pragma once
// Runs the terminal simulator (tc400-terminal) as a child process for a test: starts it with the
// test's flags, reads where it listens, and collects its command log while the test goes on.
// Plain C++ and POSIX, so that window tests can use it while their event loop is busy.

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace teste {

class Simulador {
public:
    Simulador() = default;
    ~Simulador();
    Simulador(const Simulador&) = delete;
    Simulador& operator=(const Simulador&) = delete;

    /// The tc400-terminal of this build.
    static std::string ExecutavelPadrao();

    /// Starts the simulator with `argumentos` (e.g. {"--listen", "127.0.0.1:0", "--generate",
    /// "100"}) and waits up to 10 s for its "listening" line (unless only --serial was given) and
    /// its "serial" line (when --serial was given). False with `*erro` saying why otherwise.
    /// Starting again ends the simulator started before.
    bool Inicia(const std::vector<std::string>& argumentos, std::string* erro,
                const std::string& executavel = ExecutavelPadrao());

    /// From the "listening HOST:PORT" line; empty / 0 when there was none.
    std::string Host() const { return host_; }
    int Porta() const { return porta_; }
    /// From the "serial PATH" line.
    std::string Serial() const { return serial_; }
    pid_t Pid() const { return pid_; }

    /// The commands logged so far, without their time of day: "connect", "setdate 2026-12-16",
    /// "settime 08:05:00", "download 100", "clear 100", "disconnect".
    std::vector<std::string> Comandos() const;
    /// The same commands as logged, each with the time of day it came in on this machine's clock:
    /// "08:05:00.123 setdate 2026-12-16".
    std::vector<std::string> Linhas() const;
    /// Waits until `vezes` commands starting with `prefixo` have been logged. False after `limite`.
    bool EsperaComando(const std::string& prefixo,
                       std::chrono::milliseconds limite = std::chrono::seconds(10), int vezes = 1);

    /// From now on every request is answered at once, whatever delay-ms said (SIGUSR1): for a
    /// test that has had what it needed a slow terminal for, so that the rest of the run does not
    /// keep it waiting.
    void SemAtraso();

    /// Ends the simulator (SIGTERM, SIGKILL after 5 s) and waits for it; its exit status, or 128 +
    /// the signal that ended it. Nothing happens the second time.
    int Termina();

private:
    void LeSaida();

    pid_t pid_ = -1;
    int saida_ = -1;
    int status_ = -1;
    std::string host_;
    int porta_ = 0;
    std::string serial_;
    std::thread leitor_;
    mutable std::mutex mutex_;
    std::condition_variable mudou_;
    std::vector<std::string> linhas_;  // every stdout line, as printed
    bool fim_ = false;
};

/// The lines of a text file (without line ends); empty when it cannot be read.
std::vector<std::string> LeLinhas(const std::string& caminho);

/// A fresh temporary folder for one test, removed with everything in it on destruction.
class PastaTemporaria {
public:
    PastaTemporaria();
    ~PastaTemporaria();
    PastaTemporaria(const PastaTemporaria&) = delete;
    PastaTemporaria& operator=(const PastaTemporaria&) = delete;
    /// The folder, without a trailing slash.
    const std::string& Caminho() const { return caminho_; }

private:
    std::string caminho_;
};

}  // namespace teste
