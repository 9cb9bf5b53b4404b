/*
 * Gives both platforms' file code one translated text for refusing a name.
 */
#include "platform/arquivocomum.h"

#include "platform/tradutor.h"

QString NaoEhArquivoComum() { return TraduzNaPlataforma(QStringLiteral("não é um arquivo comum")); }
