#include "platform/codigoansi.h"

namespace {
// Qt names it through ICU, which Debian's Qt has.
constexpr char kNome[] = "windows-1252";
}  // namespace

QString NomeDoCodigoAnsi() { return QString::fromLatin1(kNome); }

QStringEncoder CodificadorAnsi() { return QStringEncoder(kNome); }

QStringDecoder DecodificadorAnsi() { return QStringDecoder(kNome); }
