/*
 * Turns the raw bytes of a Canal into whole frames, over one input buffer in which the bytes from
 * inicio_ up to fim_ are received but not yet consumed. Recebe parses that window first and reads
 * more only while the frame is incomplete. A failed send, receive or drain sets falhou_, after
 * which Envia and Recebe refuse without touching the channel.
 */
#include "ligacao.h"

#include <algorithm>
#include <cstring>

namespace tc400 {

namespace {

constexpr std::size_t kBlocoDeLeitura = 64 * 1024;

}  // namespace

Ligacao::Ligacao(std::unique_ptr<Canal> canal) : canal_(std::move(canal)) {
    // Recebe never grows this buffer, so it must hold the largest answer plus a full read block.
    entrada_.resize(kMaxCargaResposta + kBytesCabecalho + kBytesCauda + kBlocoDeLeitura);
}

bool Ligacao::Falha() {
    falhou_ = true;
    return false;
}

std::unique_ptr<Ligacao> Ligacao::AbreTcp(const char* endereco, std::uint16_t porta, Prazo prazo) {
    auto canal = Canal::AbreTcp(endereco, porta, prazo);
    return canal ? std::unique_ptr<Ligacao>(new Ligacao(std::move(canal))) : nullptr;
}

std::unique_ptr<Ligacao> Ligacao::AbreSerial(const std::string& dispositivo) {
    auto canal = Canal::AbreSerial(dispositivo);
    return canal ? std::unique_ptr<Ligacao>(new Ligacao(std::move(canal))) : nullptr;
}

bool Ligacao::Envia(std::span<const std::uint8_t> bytes, Prazo prazo) {
    if (falhou_) return false;
    // A write cut short may leave half a frame on the wire, so the link cannot be reused.
    return canal_->Escreve(bytes, prazo) || Falha();
}

// Each arrival restarts the quiet period. With 50 ms of silence asked and 30 ms left before the
// deadline, it fails without reading.
bool Ligacao::DescartaAteSilencio(std::chrono::milliseconds silencio, Prazo prazo) {
    inicio_ = fim_ = 0;
    for (;;) {
        const auto quieto = std::chrono::steady_clock::now() + silencio;
        if (quieto > prazo) return Falha();
        const long n = canal_->Le(entrada_.data(), entrada_.size(), quieto);
        if (n == 0) return !falhou_;
        if (n < 0) return Falha();
    }
}

std::optional<Quadro> Ligacao::Recebe(Prazo prazo, bool ressincroniza) {
    if (falhou_) return std::nullopt;
    // The frame handed out last time is done with: its bytes may move now.
    if (inicio_ == fim_) {
        inicio_ = fim_ = 0;
    } else if (entrada_.size() - fim_ < kBlocoDeLeitura) {
        std::memmove(entrada_.data(), entrada_.data() + inicio_, fim_ - inicio_);
        fim_ -= inicio_;
        inicio_ = 0;
    }
    for (;;) {
        const Leitura leitura =
            LeQuadro(std::span<const std::uint8_t>(entrada_.data() + inicio_, fim_ - inicio_),
                     kMaxCargaResposta);
        if (leitura.estado == EstadoLeitura::Completo) {
            inicio_ += leitura.tamanho;
            return leitura.quadro;
        }
        if (leitura.estado == EstadoLeitura::Invalido) {
            if (!ressincroniza) {
                Falha();
                return std::nullopt;
            }
            const auto* inicio = entrada_.data() + inicio_;
            const auto* fim = entrada_.data() + fim_;
            // Starting one past the rejected byte guarantees progress. With no further kMagia0,
            // inicio_ reaches fim_ and the window empties.
            inicio_ = std::size_t(std::find(inicio + 1, fim, kMagia0) - entrada_.data());
            continue;
        }
        if (entrada_.size() - fim_ < kBlocoDeLeitura) {
            // Room for the largest frame plus one read always exists once compacted.
            std::memmove(entrada_.data(), entrada_.data() + inicio_, fim_ - inicio_);
            fim_ -= inicio_;
            inicio_ = 0;
        }
        // Nothing in time, the end of the link, or the device went away.
        const long n = canal_->Le(entrada_.data() + fim_, entrada_.size() - fim_, prazo);
        // Even a timeout is final here: a late answer could otherwise pass for the next request's.
        if (n <= 0) {
            Falha();
            return std::nullopt;
        }
        fim_ += std::size_t(n);
    }
}

}  // namespace tc400
