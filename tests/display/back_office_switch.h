#pragma once

// The tests' back office taken away mid-shift and brought back: the
// fixture's server stopped, then started again on its data and port, so a
// till pointed at it finds it where it was.
#include <QString>

namespace display_test {

class BackOfficeSwitch {
public:
    BackOfficeSwitch() = default;
    // Brings it back if it is away: the tests after this one need it.
    ~BackOfficeSwitch();
    BackOfficeSwitch(const BackOfficeSwitch &) = delete;
    BackOfficeSwitch &operator=(const BackOfficeSwitch &) = delete;

    // False with error() set when the fixture failed.
    bool takeAway();
    bool bringBack();
    bool away() const { return away_; }
    QString error() const { return error_; }

private:
    bool runFixture(const QString &command);

    bool away_ = false;
    QString error_;
};

} // namespace display_test
