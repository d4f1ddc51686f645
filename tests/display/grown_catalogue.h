#pragma once

// The DEMO catalogue of the tests' back office grown for one journey and
// shrunk back after it, by the back office's own scripts
// (scripts/backoffice/seed-catalogue.mjs and trim-catalogue.mjs) run with
// its Node as the admin. The other tests find the demo's catalogue again.
#include "ff/core/json.h"

#include <QString>

namespace display_test {

class GrownCatalogue {
public:
    GrownCatalogue() = default;
    GrownCatalogue(const GrownCatalogue &) = delete;
    GrownCatalogue &operator=(const GrownCatalogue &) = delete;
    ~GrownCatalogue();

    // `more` items beyond the demo's own; false with error() set when the
    // script failed.
    bool grow(const Json &backOfficeInfo, int more);
    // Back to the demo's own items; also when destroyed after a grow().
    bool shrink();
    QString error() const { return error_; }

private:
    bool runScript(const char *script, int count);

    Json info_;
    bool grown_ = false;
    QString error_;
};

} // namespace display_test
