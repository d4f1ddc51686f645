#include "printing/connection/sigpipe_guard.h"

#include <pthread.h>

#include <ctime>

namespace {

sigset_t onlySigpipe()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    return set;
}

bool sigpipePending()
{
    sigset_t pending;
    sigpending(&pending);
    return sigismember(&pending, SIGPIPE) == 1;
}

} // namespace

SigpipeGuard::SigpipeGuard()
{
    wasPending_ = sigpipePending();
    const sigset_t set = onlySigpipe();
    pthread_sigmask(SIG_BLOCK, &set, &previousMask_);
}

SigpipeGuard::~SigpipeGuard()
{
    // A SIGPIPE from a failed write is directed at this thread: take it back
    // before unblocking, unless one was waiting already before we started.
    if (!wasPending_ && sigpipePending()) {
        const sigset_t set = onlySigpipe();
        const timespec now {};
        sigtimedwait(&set, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
}
