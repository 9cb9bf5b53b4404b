#pragma once
// The simulated terminal's clocking records, kept in order of arrival, each with a sequence
// number that is never reused while the simulator runs (a download names its records by a range
// of them, so records made later are never confused with them).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tc400 {

struct Batida {
    std::uint64_t sequencia;
    std::int32_t pessoa;
    std::uint8_t tamanho;  // bytes of texto in use
    std::array<char, 20> texto;
};

class Armazem {
public:
    /// `caminho` empty: records are kept in memory only.
    explicit Armazem(std::string caminho);

    /// Reads the file, creating it empty when missing. False with `*erro` naming the file and
    /// line when it cannot be read or a line is not "person;text".
    bool Carrega(std::string* erro);
    /// Rewrites the file through a temporary file and a rename, so that it is never half written.
    bool Grava(std::string* erro) const;

    void Acrescenta(std::int32_t pessoa, const std::string& texto);
    /// Adds `quantidade` records with increasing times ending about now and person numbers of a
    /// staff drawn from `semente`.
    void Gera(std::uint64_t quantidade, std::uint32_t semente);
    /// Erases the records of sequence numbers primeiro..ultimo; how many it erased.
    std::uint64_t ApagaFaixa(std::uint64_t primeiro, std::uint64_t ultimo);

    const std::vector<Batida>& Batidas() const { return batidas_; }

private:
    std::string caminho_;
    std::vector<Batida> batidas_;
    std::uint64_t proximaSequencia_ = 1;
};

}  // namespace tc400
