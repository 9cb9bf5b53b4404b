/*
 * Sets the process-wide file size limit in the constructor and puts back both the limit and the
 * signal's action in the destructor.
 */
#include <signal.h>
#include <sys/resource.h>

#include "limite_de_tamanho.h"

namespace teste {

struct LimiteDeTamanho::Antes {
    rlimit limite{};
    struct sigaction sinal {};
    bool valido = false;
};

LimiteDeTamanho::LimiteDeTamanho(qint64 bytes) : antes_(new Antes) {
    struct sigaction ignora {};
    ignora.sa_handler = SIG_IGN;
    if (::sigaction(SIGXFSZ, &ignora, &antes_->sinal) != 0 ||
        ::getrlimit(RLIMIT_FSIZE, &antes_->limite) != 0) {
        return;
    }
    // Only the soft limit changes; the hard one stays, so the destructor can raise the soft limit
    // back without privileges.
    rlimit limite = antes_->limite;
    limite.rlim_cur = rlim_t(bytes);
    antes_->valido = ::setrlimit(RLIMIT_FSIZE, &limite) == 0;
}

LimiteDeTamanho::~LimiteDeTamanho() {
    ::setrlimit(RLIMIT_FSIZE, &antes_->limite);
    ::sigaction(SIGXFSZ, &antes_->sinal, nullptr);
}

bool LimiteDeTamanho::Valido() const { return antes_->valido; }

}  // namespace teste
