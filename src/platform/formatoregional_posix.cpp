#include "platform/formatoregional.h"

// Linux has no regional settings of the Windows kind for the program to follow, and the main
// application writes plain digits: the point, as everywhere in the program's files.
MarcasNumericas MarcasNumericasDoSistema() { return {QStringLiteral("."), QString()}; }
