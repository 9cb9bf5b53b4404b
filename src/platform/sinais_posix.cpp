#include <signal.h>

#include "platform/sinais.h"

// Both signals kill by default. Ignored, the write answers EFBIG or EPIPE instead; the bridge the
// program starts inherits the same, and already ignores SIGPIPE itself.
void RecusaEscritasSemMorrer() {
    ::signal(SIGXFSZ, SIG_IGN);
    ::signal(SIGPIPE, SIG_IGN);
}
