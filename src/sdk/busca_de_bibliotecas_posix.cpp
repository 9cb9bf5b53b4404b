#include "sdk/busca_de_bibliotecas.h"

// The dynamic loader searches LD_LIBRARY_PATH, the cache and the system's folders, never the
// current folder.
void TiraAPastaAtualDaBusca() {}
