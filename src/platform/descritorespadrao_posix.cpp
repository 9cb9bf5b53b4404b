#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

#include "platform/descritorespadrao.h"

void GaranteDescritoresPadrao() {
    for (const int descritor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(descritor, F_GETFD) != -1 || errno != EBADF) continue;
        // The lower ones are open by now: the lowest free number is this one.
        const int nulo = ::open("/dev/null", descritor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (nulo >= 0 && nulo != descritor) {
            ::dup2(nulo, descritor);
            ::close(nulo);
        }
    }
}
