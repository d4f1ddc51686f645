#pragma once

#include <chrono>

// How long the waits a cashier sees last: the start-up splash, the pause
// after the last key before a typed value counts, and the catalogue's restore
// after start. The application runs with these values; tests shorten them so
// they check the behaviour without sitting through it.
struct FFWaits {
    std::chrono::milliseconds splash { 1000 };
    std::chrono::milliseconds typingPause { 2000 };
    // After this the stored catalogue is read, off the user-interface thread.
    // At once: its compact form is read in a fraction of the splash, and
    // the first frames are drawn meanwhile.
    std::chrono::milliseconds catalogueRestore { 0 };

    // The waits in force, read each time a wait starts.
    static FFWaits &current();
};
