// The record's date-and-time reader: any 20 bytes from the terminal either give a real moment,
// which always makes a whole export line, or nothing.

#include <QDate>
#include <QTime>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "collection/linhadeexportacao.h"
#include "collection/momentodabatida.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    // The field is exactly 20 bytes in the record; what the input lacks stays NUL.
    char campo[kBytesDoTextoDaBatida] = {};
    std::memcpy(campo, dados, std::min(tamanho, sizeof campo));
    const std::optional<MomentoDaBatida> momento =
        LeMomentoDaBatida(std::span<const char, kBytesDoTextoDaBatida>(campo));
    if (!momento) return 0;

    const MomentoDaBatida& m = *momento;
    if (m.ano < 1 || m.ano > 9999 || !QDate::isValid(m.ano, m.mes, m.dia) ||
        !QTime::isValid(m.hora, m.minuto, m.segundo)) {
        std::abort();
    }

    // The collection writes every moment the reader gives: the line must always come out whole.
    const auto linha = FormataLinha(2147483647, *momento, 'E', 2147483647);
    if (!linha) std::abort();
    if ((*linha)[kCaracteresDaLinha] != '\r' || (*linha)[kCaracteresDaLinha + 1] != '\n') {
        std::abort();
    }
    for (std::size_t i = 0; i < kCaracteresDaLinha; ++i) {
        const char c = (*linha)[i];
        const bool permitido = (c >= '0' && c <= '9') || c == '/' || c == ':' || c == 'E';
        if (!permitido) std::abort();
    }
    return 0;
}
