#pragma once
// The catalogue as data compiled into the program, generated from catalogo.tsv by gera_catalogo.
// Only resources/catalogo.cpp reads it; everyone else goes through resources/catalogo.h.

#include <cstdint>

#include "resources/catalogo.h"

/// Every text of the catalogue and of its index, one after another, without separators.
extern const char16_t kTextosDoCatalogo[];

/// A text as its place in kTextosDoCatalogo. Places rather than pointers: a table of pointers is
/// relocated by the loader, page by page, every time the program starts, whether the catalogue is
/// used or not.
struct TextoDoCatalogo {
    std::int32_t inicio;
    std::int32_t tamanho;
};

struct EntradaDoCatalogo {
    TextoDoCatalogo portugues, ingles, espanhol;
};

/// Entry i at position i - 1.
extern const EntradaDoCatalogo kEntradasDoCatalogo[kEntradasNoCatalogo];

struct ItemDoIndiceDoCatalogo {
    TextoDoCatalogo maiusculas;  // the Portuguese text through QString::toUpper
    std::int32_t entrada;
};

/// Every entry once, ordered by `maiusculas` as QStringView::compare orders them.
extern const ItemDoIndiceDoCatalogo kIndiceDoCatalogo[kEntradasNoCatalogo];
