/*
 * An empty body lets callers stay free of platform checks.
 */
#include "platform/sinais.h"

void RecusaEscritasSemMorrer() {}
