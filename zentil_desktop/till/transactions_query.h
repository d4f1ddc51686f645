#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// What the order history is narrowed to: a range of the till's local days,
// an outlet and a piece of the order number (empty texts mean no filter).
struct TransactionFilters {
    std::optional<QDateTime> dateStart;
    std::optional<QDateTime> dateEnd;
    QString outlet;
    QString orderNumber;
};

// The instant a day of the till's calendar begins, written in UTC with a 'Z'
// so that the back office compares it as that instant whatever its own time
// zone. The day is the local date of `day`.
QString localDayStartUtc(const QDate &day);

// The order query for the filters. The range runs from the start of the
// first day to the start of the day after the last one, that one excluded:
// an order of the last day's last minute or second is inside. A missing date
// leaves that side of the range open.
QString transactionsQuery(const TransactionFilters &filters);
