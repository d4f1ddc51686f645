#pragma once

#include <signal.h>

// While alive, a write to a reader that went away fails with EPIPE on this
// thread instead of killing the process; the SIGPIPE it raised is dropped.
// Leaves the process's signal handling alone (a library has no business there).
class SigpipeGuard final {
public:
    SigpipeGuard();
    ~SigpipeGuard();
    SigpipeGuard(const SigpipeGuard &) = delete;
    SigpipeGuard &operator=(const SigpipeGuard &) = delete;

private:
    sigset_t previousMask_;
    bool wasPending_ = false;
};
