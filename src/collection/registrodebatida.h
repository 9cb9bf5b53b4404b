#pragma once
// A clocking record as the terminal library hands it over: 40 bytes, little-endian, the records
// of a batch one after another.

#include <QtEndian>
#include <QtGlobal>
#include <array>
#include <cstddef>
#include <span>

#include "collection/momentodabatida.h"

inline constexpr std::size_t kBytesDoRegistro = 40;

struct RegistroDeBatida {
    std::array<char, kBytesDoRegistro> bytes;

    /// The number under which the terminal knows the person who clocked (bytes 4 to 7).
    qint32 Pessoa() const { return qFromLittleEndian<qint32>(bytes.data() + 4); }
    /// The date-and-time text field (bytes 20 to 39).
    std::span<const char, kBytesDoTextoDaBatida> Texto() const {
        return std::span<const char, kBytesDoTextoDaBatida>(bytes.data() + 20,
                                                            kBytesDoTextoDaBatida);
    }
};
