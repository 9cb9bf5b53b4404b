/*
 * Reports the ANSI code page as available only when both its encoder and decoder are valid.
 */
#include "platform/codigoansi.h"

bool CodigoAnsiDisponivel() { return CodificadorAnsi().isValid() && DecodificadorAnsi().isValid(); }
