#pragma once

// What the kill test's writer writes in each round. The writer and the test
// derive it from the round number alone, so the test knows every value the
// writer could have written without being told.
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace store_kill {

// Starts every value, so a value found in the clear in a file stands out.
inline constexpr char clearTextMarker[] = "CLEARTEXT-MARKER";

struct Change {
    QString key;
    std::optional<QString> value; // absent: a removal
};

struct RoundPlan {
    QList<Change> queued; // one by one through write and remove, in this order
    QList<Change> together; // then in one writeTogether
};

// The keys the writer uses; each round touches some of them, each at most once.
QStringList allKeys();

// The one value the writer writes under key in round: the marker, the key,
// the round and a padding from none to tens of KB, so the WAL grows and
// checkpoints.
QString valueFor(const QString &key, qint64 round);

RoundPlan planOf(qint64 round);

// The round whose valueFor(key, round) value is; absent for any other text.
std::optional<qint64> roundOf(const QString &key, const QString &value);

} // namespace store_kill
