#pragma once

// Runs the till in another time zone for a scope, then puts the zone back.
#include <QByteArray>
#include <QtGlobal>

#include <ctime>

namespace test_support {

class TillTimeZone {
public:
    explicit TillTimeZone(const char *zone)
        : saved_(qgetenv("TZ"))
        , hadZone_(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~TillTimeZone()
    {
        if (hadZone_)
            qputenv("TZ", saved_);
        else
            qunsetenv("TZ");
        tzset();
    }
    TillTimeZone(const TillTimeZone &) = delete;
    TillTimeZone &operator=(const TillTimeZone &) = delete;

private:
    QByteArray saved_;
    bool hadZone_;
};

} // namespace test_support
