#pragma once

#include <chrono>

// How long the waits a cashier sees last: the start-up splash, the pause
// after the last key before a typed value counts, and the catalogue's restore
// after start. The application runs with these values; tests shorten them so
// they check the behaviour without sitting through it.
struct FFWaits {
    std::chrono::milliseconds splash { 1000 };
    std::chrono::milliseconds typingPause { 2000 };
    // The first frames are drawn before the stored catalogue is decoded.
    std::chrono::milliseconds catalogueRestore { 200 };

    // The waits in force, read each time a wait starts.
    static FFWaits &current();
};
