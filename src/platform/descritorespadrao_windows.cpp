/*
 * Does nothing when called, so shared startup code can call it without a platform check.
 */
#include "platform/descritorespadrao.h"

void GaranteDescritoresPadrao() {}
