/*
 * Sets no limit and reports it through Valido, so that tests can skip.
 */
#include "limite_de_tamanho.h"

namespace teste {

struct LimiteDeTamanho::Antes {};

LimiteDeTamanho::LimiteDeTamanho(qint64) : antes_(new Antes) {}

LimiteDeTamanho::~LimiteDeTamanho() = default;

bool LimiteDeTamanho::Valido() const { return false; }

}  // namespace teste
