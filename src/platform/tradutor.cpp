/*
 * Keeps one replaceable translation function and sends texts through it.
 */
#include "platform/tradutor.h"

namespace {
// Built on first use, so static initialisation order does not matter.
std::function<QString(const QString&)>& tradutorDaPlataforma() {
    static std::function<QString(const QString&)> tradutor;
    return tradutor;
}
}  // namespace

QString TraduzNaPlataforma(const QString& texto) {
    return tradutorDaPlataforma() ? tradutorDaPlataforma()(texto) : texto;
}

void DefineTradutorDaPlataforma(std::function<QString(const QString&)> tradutor) {
    tradutorDaPlataforma() = std::move(tradutor);
}
