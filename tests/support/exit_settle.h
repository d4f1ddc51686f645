#pragma once

// What a test program does after its last test, before its application
// object goes.
namespace test_support {

// Work the last test left under way (a reply read in slices, a body decoded
// on a pool thread, objects deleted later) runs on until it waits for the
// network or is done. Parked only on a timer or a pool thread when the event
// loop is torn down, it would never be resumed nor freed, and the leak check
// at exit would report it.
void settleBeforeExit();

} // namespace test_support
