#pragma once

#include <functional>

// Called by a flow after each step that changed the state store, so that a
// screen showing the store can redraw between the steps.
using AfterWrite = std::function<void()>;
