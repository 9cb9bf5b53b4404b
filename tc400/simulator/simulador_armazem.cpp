/*
 * Keeps the simulated terminal's records in memory, in order of sequence number, and mirrors them
 * to a text file. Loading turns each line into a record through LeBatida, and saving writes the
 * whole list back in the same form. Adding, generating and erasing change only memory, so a caller
 * that wants the change on disk must call Grava afterwards. Sequence numbers are not saved: a new
 * run counts again from 1.
 */
#include "simulador_armazem.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <random>

#include "simulador_opcoes.h"

namespace tc400 {

Armazem::Armazem(std::string caminho) : caminho_(std::move(caminho)) {}

// Adds to whatever is already held; when a bad line stops it, the records read before that line
// stay in memory.
bool Armazem::Carrega(std::string* erro) {
    if (caminho_.empty()) return true;
    std::ifstream arquivo(caminho_, std::ios::binary);
    if (!arquivo) {
        if (errno != ENOENT) {
            *erro = caminho_ + ": " + std::strerror(errno);
            return false;
        }
        return Grava(erro);
    }
    std::string linha;
    std::size_t numeroDaLinha = 0;
    while (std::getline(arquivo, linha)) {
        ++numeroDaLinha;
        if (!linha.empty() && linha.back() == '\r') linha.pop_back();
        if (linha.empty()) continue;
        std::int32_t pessoa = 0;
        std::string texto;
        if (!LeBatida(linha, &pessoa, &texto)) {
            *erro = caminho_ + ":" + std::to_string(numeroDaLinha) +
                    ": not \"person;yyyy-mm-dd hh:mm:ss\" (text of 1 to 20 characters)";
            return false;
        }
        Acrescenta(pessoa, texto);
    }
    // getline ends the loop on a read error as well as at the end of the file. Without this test a
    // partial list would pass as complete, and the next Grava would replace the file with it.
    if (arquivo.bad()) {
        *erro = caminho_ + ": cannot be read";
        return false;
    }
    return true;
}

bool Armazem::Grava(std::string* erro) const {
    if (caminho_.empty()) return true;
    const std::string temporario = caminho_ + ".tmp";
    auto falha = [&](const std::string& oque) {
        *erro = oque + ": " + std::strerror(errno);
        ::unlink(temporario.c_str());
        return false;
    };
    const int fd = ::open(temporario.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return falha(temporario);
    std::string bloco;
    bloco.reserve(1 << 20);
    // write may take only part of the block, so the loop goes on from what was done, and an
    // interrupted call is repeated.
    auto despeja = [&]() {
        std::size_t feito = 0;
        while (feito < bloco.size()) {
            const ssize_t n = ::write(fd, bloco.data() + feito, bloco.size() - feito);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            feito += std::size_t(n);
        }
        bloco.clear();
        return true;
    };
    for (const Batida& b : batidas_) {
        bloco += std::to_string(b.pessoa);
        bloco += ';';
        bloco.append(b.texto.data(), b.tamanho);
        bloco += '\n';
        // A line takes at most 33 bytes (11 for -2147483648, the separator, 20 of text, the
        // newline), so flushing from 1048512 bytes on keeps the block within its reserved 1048576.
        if (bloco.size() >= (1 << 20) - 64 && !despeja()) {
            ::close(fd);
            return falha(temporario);
        }
    }
    // fsync before rename: after a crash the file holds either the old records or the new ones.
    if (!despeja() || ::fsync(fd) != 0) {
        ::close(fd);
        return falha(temporario);
    }
    if (::close(fd) != 0) return falha(temporario);
    if (::rename(temporario.c_str(), caminho_.c_str()) != 0) return falha(caminho_);
    return true;
}

// Numbers only grow and records go to the end, which keeps batidas_ sorted for the searches in
// ApagaFaixa.
void Armazem::Acrescenta(std::int32_t pessoa, const std::string& texto) {
    Batida b{
        proximaSequencia_++, pessoa, std::uint8_t(std::min<std::size_t>(texto.size(), 20)), {}};
    std::memcpy(b.texto.data(), texto.data(), b.tamanho);
    batidas_.push_back(b);
}

void Armazem::Gera(std::uint64_t quantidade, std::uint32_t semente) {
    std::mt19937 gerador(semente);
    // A staff of badge numbers, some people clocking more often than others.
    std::vector<std::int32_t> equipe(std::uniform_int_distribution<int>(40, 250)(gerador));
    std::uniform_int_distribution<std::int32_t> cracha(1, 99999);
    for (auto& pessoa : equipe) pessoa = cracha(gerador);
    std::geometric_distribution<std::size_t> quem(0.02);
    std::uniform_int_distribution<std::int64_t> passo(1, 120);
    // Steps average 60.5 seconds, so going back 61 per record ends near now: 100 records start
    // 6100 seconds ago and advance about 6050.
    std::time_t instante = std::time(nullptr) - std::time_t(quantidade) * 61;
    batidas_.reserve(batidas_.size() + quantidade);
    for (std::uint64_t i = 0; i < quantidade; ++i) {
        instante += passo(gerador);
        std::tm partes{};
        ::gmtime_r(&instante, &partes);
        char texto[32];
        const int n = std::snprintf(texto, sizeof texto, "%04d-%02d-%02d %02d:%02d:%02d",
                                    partes.tm_year + 1900, partes.tm_mon + 1, partes.tm_mday,
                                    partes.tm_hour, partes.tm_min, partes.tm_sec);
        // Low indices are drawn most often, and the remainder wraps draws past the staff: with 100
        // people, a draw of 260 picks index 60.
        Acrescenta(equipe[quem(gerador) % equipe.size()], std::string(texto, std::size_t(n)));
    }
}

// Both ends are included and gaps do no harm: with 1, 2, 5 and 6 held, the range 2..5 erases two
// records.
std::uint64_t Armazem::ApagaFaixa(std::uint64_t primeiro, std::uint64_t ultimo) {
    if (ultimo < primeiro) return 0;
    const auto porSequencia = [](const Batida& b, std::uint64_t s) { return b.sequencia < s; };
    const auto inicio = std::lower_bound(batidas_.begin(), batidas_.end(), primeiro, porSequencia);
    const auto fim =
        std::upper_bound(inicio, batidas_.end(), ultimo,
                         [](std::uint64_t s, const Batida& b) { return s < b.sequencia; });
    const auto apagadas = std::uint64_t(fim - inicio);
    batidas_.erase(inicio, fim);
    return apagadas;
}

}  // namespace tc400
