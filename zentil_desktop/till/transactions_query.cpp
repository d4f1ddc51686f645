/*
 * Builds the order query from whichever filters are set, turning the till's local days into UTC
 * instants; with no filters it is empty.
 */
#include "till/transactions_query.h"

#include "backend/api_requests/api_manager.h"

#include <QTimeZone>

QString localDayStartUtc(const QDate &day)
{
    // At UTC+7, day 10 begins at 17:00 UTC on day 9.
    const QDateTime start(day, QTime(0, 0), Qt::LocalTime);
    return start.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss'Z'"));
}

QString transactionsQuery(const TransactionFilters &filters)
{
    QStringList parts;
    if (filters.dateStart)
        parts << QStringLiteral("filter[date_created][_gte]=")
                + localDayStartUtc(filters.dateStart->toLocalTime().date());
    // With day 10 as the last day at UTC+7, the bound is 17:00 UTC on day 10.
    if (filters.dateEnd)
        parts << QStringLiteral("filter[_and][0][date_created][_lt]=")
                + localDayStartUtc(filters.dateEnd->toLocalTime().date().addDays(1));
    if (!filters.outlet.isEmpty())
        parts << QStringLiteral("filter[outlet][_eq]=") + encodeUriComponent(filters.outlet);
    if (!filters.orderNumber.isEmpty())
        parts << QStringLiteral("filter[order_number][_contains]=")
                + encodeUriComponent(filters.orderNumber);
    return parts.join(QLatin1Char('&'));
}
