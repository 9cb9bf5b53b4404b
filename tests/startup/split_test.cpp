/*
 * Runs Split over a table of texts, delimiters and expected pieces, comparing whole lists so that
 * a missing or extra empty piece fails the case.
 */
#include "startup/split.h"

#include <gtest/gtest.h>

namespace {

struct CasoSplit {
    const char* texto;
    const char* delimitador;
    QStringList pecas;
};

// A delimiter at the start or after another one yields an empty piece, but one at the very end
// adds none: "12 " gives one piece, and two blanks give two.
const CasoSplit kCasos[] = {
    {"12 COL", " ", {"12", "COL"}},
    {"12  COL", " ", {"12", "", "COL"}},
    {"12 ", " ", {"12"}},
    {" COL", " ", {"", "COL"}},
    {"", " ", {}},
    {"x", " ", {"x"}},
    {" ", " ", {""}},
    {"  ", " ", {"", ""}},
    {"12 COL a b", " ", {"12", "COL", "a", "b"}},
    {"a--b----c--", "--", {"a", "b", "", "c"}},
    {"a---b", "--", {"a", "-b"}},  // occurrences do not overlap
    {"aXbxc", "x", {"aXb", "c"}},  // letter case counts
    {"abc", "", {"abc"}},
    {"", "", {}},
};

TEST(Split, CortaEmCadaOcorrencia) {
    for (const auto& caso : kCasos) {
        EXPECT_EQ(Split(caso.texto, caso.delimitador), caso.pecas)
            << '"' << caso.texto << "\" at \"" << caso.delimitador << '"';
    }
}

}  // namespace
