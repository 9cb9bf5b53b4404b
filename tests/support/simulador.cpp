/*
 * Spawns the simulator with its standard output on a pipe and turns what it prints into state a
 * test can query or wait for. A reader thread cuts the stream into lines, stores them under the
 * mutex and wakes the waiters, while the test's thread starts, queries and stops the child.
 * Stopping follows a fixed order: end the child, join the reader, close the pipe. The file also
 * has small helpers for text files and temporary folders.
 */
#include "simulador.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

extern char** environ;

namespace teste {

namespace {

bool TemOpcao(const std::vector<std::string>& argumentos, const std::string& nome) {
    return std::any_of(argumentos.begin(), argumentos.end(), [&](const std::string& a) {
        return a == nome || a.rfind(nome + "=", 0) == 0;
    });
}

// "12:00:01.234 setdate 2026-12-16" -> "setdate 2026-12-16"; other lines stay as they are.
std::string SemHora(const std::string& linha) {
    // The time and its space take 13 characters, so the command starts at index 13, and a line
    // with nothing after them is left whole.
    const bool hora = linha.size() > 13 && linha[2] == ':' && linha[5] == ':' && linha[8] == '.' &&
                      linha[12] == ' ';
    return hora ? linha.substr(13) : linha;
}

}  // namespace

std::string Simulador::ExecutavelPadrao() { return TC400_TERMINAL_EXECUTAVEL; }

Simulador::~Simulador() { Termina(); }

bool Simulador::Inicia(const std::vector<std::string>& argumentos, std::string* erro,
                       const std::string& executavel) {
    Termina();  // a Simulador may be started again
    {
        std::lock_guard trava(mutex_);
        host_.clear();
        porta_ = 0;
        serial_.clear();
        linhas_.clear();
        fim_ = false;
        status_ = -1;
    }
    int tubo[2];
    // Close-on-exec keeps other children of the test from inheriting the write end, which would
    // hold the pipe open after the simulator ended. The copy made by dup2 does not carry the flag.
    if (::pipe2(tubo, O_CLOEXEC) != 0) {
        *erro = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_adddup2(&acoes, tubo[1], STDOUT_FILENO);
    std::vector<std::string> todos{executavel};
    todos.insert(todos.end(), argumentos.begin(), argumentos.end());
    std::vector<char*> argv;
    for (auto& a : todos) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int r = ::posix_spawn(&pid_, executavel.c_str(), &acoes, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acoes);
    ::close(tubo[1]);
    if (r != 0) {
        ::close(tubo[0]);
        pid_ = -1;
        *erro = executavel + ": " + std::strerror(r);
        return false;
    }
    saida_ = tubo[0];
    leitor_ = std::thread([this] { LeSaida(); });

    // With both flags it waits for both lines, with --serial alone only for the serial one, and
    // with neither for the listening one.
    const bool esperaEscuta = TemOpcao(argumentos, "--listen") || !TemOpcao(argumentos, "--serial");
    const bool esperaSerial = TemOpcao(argumentos, "--serial");
    std::unique_lock trava(mutex_);
    const bool pronto = mudou_.wait_for(trava, std::chrono::seconds(10), [&] {
        return fim_ || ((!esperaEscuta || porta_ != 0) && (!esperaSerial || !serial_.empty()));
    });
    if (!pronto || fim_) {
        // Termina joins the reader, which needs this mutex to set `fim_`; holding it here would
        // deadlock.
        trava.unlock();
        *erro =
            "tc400-terminal did not say where it serves; exit status " + std::to_string(Termina());
        return false;
    }
    return true;
}

void Simulador::LeSaida() {
    std::string pendente;
    char bloco[4096];
    for (;;) {
        const ssize_t n = ::read(saida_, bloco, sizeof bloco);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        // A read can end in the middle of a line, so the rest waits here for the next block.
        pendente.append(bloco, std::size_t(n));
        std::size_t fim;
        while ((fim = pendente.find('\n')) != std::string::npos) {
            const std::string linha = pendente.substr(0, fim);
            pendente.erase(0, fim + 1);
            std::lock_guard trava(mutex_);
            if (linha.rfind("listening ", 0) == 0) {
                const std::string endereco = linha.substr(10);
                const auto doisPontos = endereco.rfind(':');
                host_ = endereco.substr(0, doisPontos);
                porta_ = std::atoi(endereco.c_str() + doisPontos + 1);
            } else if (linha.rfind("serial ", 0) == 0) {
                serial_ = linha.substr(7);
            } else {
                linhas_.push_back(linha);
            }
            mudou_.notify_all();
        }
    }
    std::lock_guard trava(mutex_);
    fim_ = true;
    mudou_.notify_all();
}

std::vector<std::string> Simulador::Comandos() const {
    std::lock_guard trava(mutex_);
    std::vector<std::string> comandos;
    for (const auto& linha : linhas_) comandos.push_back(SemHora(linha));
    return comandos;
}

std::vector<std::string> Simulador::Linhas() const {
    std::lock_guard trava(mutex_);
    return linhas_;
}

bool Simulador::EsperaComando(const std::string& prefixo, std::chrono::milliseconds limite,
                              int vezes) {
    std::unique_lock trava(mutex_);
    // Counts from the start of the log, so a command that came before the call counts too.
    return mudou_.wait_for(trava, limite, [&] {
        const auto n = std::count_if(linhas_.begin(), linhas_.end(), [&](const std::string& l) {
            return SemHora(l).rfind(prefixo, 0) == 0;
        });
        return n >= vezes;
    });
}

void Simulador::SemAtraso() {
    // The guard matters: kill with pid -1 would signal every process the user may signal.
    if (pid_ > 0) ::kill(pid_, SIGUSR1);
}

int Simulador::Termina() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        pid_t r = 0;
        // 500 polls of 10 ms make the 5 s; waitpid gives 0 while the child still runs.
        for (int i = 0; i < 500 && (r = ::waitpid(pid_, &status, WNOHANG)) == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (r == 0) {
            ::kill(pid_, SIGKILL);
            r = ::waitpid(pid_, &status, 0);
        }
        // Exit status 3 stays 3, an end by SIGKILL (9) gives 137, and a failed wait gives -1.
        status_ = r < 0 ? -1 : WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        pid_ = -1;
    }
    // The reader stops at the end of the pipe, and the descriptor is closed only once nothing
    // reads it.
    if (leitor_.joinable()) leitor_.join();
    if (saida_ >= 0) {
        ::close(saida_);
        saida_ = -1;
    }
    return status_;
}

std::vector<std::string> LeLinhas(const std::string& caminho) {
    std::ifstream arquivo(caminho, std::ios::binary);
    std::vector<std::string> linhas;
    std::string linha;
    while (std::getline(arquivo, linha)) {
        if (!linha.empty() && linha.back() == '\r') linha.pop_back();
        linhas.push_back(linha);
    }
    return linhas;
}

PastaTemporaria::PastaTemporaria() {
    std::string modelo = (std::filesystem::temp_directory_path() / "tc400-teste-XXXXXX").string();
    // mkdtemp fills in the X's in place; on failure the path stays empty and the destructor
    // removes nothing.
    if (::mkdtemp(modelo.data()) != nullptr) caminho_ = modelo;
}

PastaTemporaria::~PastaTemporaria() {
    std::error_code erro;
    if (!caminho_.empty()) std::filesystem::remove_all(caminho_, erro);
}

}  // namespace teste
