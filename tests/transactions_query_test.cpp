// The Transactions screen's order query and the reading of its reply, without
// a back office or a screen: the day range in the till's own time zone, the
// filters, and what a reply turns into.
#include "support/till_time_zone.h"
#include "till/transactions_load.h"
#include "till/transactions_query.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Checks the text of the order query for given filters and the list of orders read from a reply,
// both as plain function calls. The first tests set a time zone, build filters from local times
// with this helper and compare the whole query string. The zone must be set before the helper is
// called, because a local time takes its meaning from the zone in force. The reply tests parse
// small JSON bodies and look at which entries become orders.
QDateTime local(int y, int m, int d, int h = 0, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s), Qt::LocalTime);
}

// Both bounds are local midnights written in UTC. The start is included and the end is the
// midnight after the last day, left out by _lt, so the last day counts in full.
TEST(TransactionsQuery, RangeCoversWholeLocalDaysInUtcAndNarrowsByOutletAndNumber)
{
    // The filters are built inside the zone: local times mean that zone.
    struct Row {
        const char *name;
        const char *zone;
        std::function<TransactionFilters()> filters;
        QString expected;
    };
    const QList<Row> rows {
        { "Jakarta days, outlet and number", "Asia/Jakarta",
            [] {
                // The times of day do not matter: 5 January starts in Jakarta at 17:00Z on the
                // 4th, and the 7th ends at 17:00Z on the 7th.
                return TransactionFilters { local(2024, 1, 5, 9, 30), local(2024, 1, 7, 8), "12",
                    "A01" };
            },
            "filter[date_created][_gte]=2024-01-04T17:00:00Z"
            "&filter[_and][0][date_created][_lt]=2024-01-07T17:00:00Z"
            "&filter[outlet][_eq]=12&filter[order_number][_contains]=A01" },
        { "one day chosen late in the evening", "Asia/Jakarta",
            [] {
                // One second before midnight still means 1 March. Its start falls on 29 February
                // in UTC, as 2024 is a leap year.
                return TransactionFilters { local(2024, 3, 1, 23, 59, 59),
                    local(2024, 3, 1, 23, 59, 59), {}, {} };
            },
            "filter[date_created][_gte]=2024-02-29T17:00:00Z"
            "&filter[_and][0][date_created][_lt]=2024-03-01T17:00:00Z" },
        { "last day of the year", "Asia/Jakarta",
            [] {
                return TransactionFilters { local(2024, 12, 31), local(2024, 12, 31), {}, {} };
            },
            "filter[date_created][_gte]=2024-12-30T17:00:00Z"
            "&filter[_and][0][date_created][_lt]=2024-12-31T17:00:00Z" },
        { "a till in UTC", "UTC",
            [] {
                return TransactionFilters { local(2024, 1, 5), local(2024, 1, 5), {}, {} };
            },
            "filter[date_created][_gte]=2024-01-05T00:00:00Z"
            "&filter[_and][0][date_created][_lt]=2024-01-06T00:00:00Z" },
        { "a till west of Greenwich", "America/New_York",
            [] {
                // New York is four hours behind UTC in July, so the bounds move later instead of
                // earlier.
                return TransactionFilters { local(2024, 7, 4), local(2024, 7, 4), {}, {} };
            },
            "filter[date_created][_gte]=2024-07-04T04:00:00Z"
            "&filter[_and][0][date_created][_lt]=2024-07-05T04:00:00Z" },
        { "no dates: the range is open", "Asia/Jakarta",
            [] {
                return TransactionFilters { std::nullopt, std::nullopt, {}, {} };
            },
            "" },
        { "only an end date", "Asia/Jakarta",
            [] {
                // The end bound keeps its [_and][0] form even when there is no start bound beside
                // it.
                return TransactionFilters { std::nullopt, local(2024, 1, 7), {}, {} };
            },
            "filter[_and][0][date_created][_lt]=2024-01-07T17:00:00Z" },
        { "a start later than the end is sent as it is", "Asia/Jakarta",
            [] {
                // The bounds are neither swapped nor dropped, so this query asks for a range that
                // no instant can meet.
                return TransactionFilters { local(2024, 1, 9), local(2024, 1, 7), {}, {} };
            },
            "filter[date_created][_gte]=2024-01-08T17:00:00Z"
            "&filter[_and][0][date_created][_lt]=2024-01-07T17:00:00Z" },
        { "search text percent-encoded", "Asia/Jakarta",
            [] {
                // A bare & or = would be read as part of the query's own structure. The ü becomes
                // its two UTF-8 bytes, %C3%BC.
                return TransactionFilters { std::nullopt, std::nullopt, "7", "A 1&b=c/ü" };
            },
            "filter[outlet][_eq]=7&filter[order_number][_contains]=A%201%26b%3Dc%2F%C3%BC" },
    };
    for (const Row &row : rows) {
        // Lives for one row only, and must be there before row.filters() is called in the next
        // line.
        test_support::TillTimeZone zone(row.zone);
        EXPECT_EQ(transactionsQuery(row.filters()), row.expected) << row.name;
    }
}

TEST(TransactionsQuery, DayStartFollowsTheTillsZone)
{
    test_support::TillTimeZone zone("Asia/Jakarta");
    // Midnight in Jakarta is 17:00Z on the day before, here even in the year before.
    EXPECT_EQ(localDayStartUtc(QDate(2024, 1, 1)), "2023-12-31T17:00:00Z");
}

TEST(TransactionsReply, RowsKeepOrderAndDropWhatIsNotAnOrder)
{
    // The bare 7 is no object, and u2 has a total that is not a number, so both are dropped. u3
    // lacks a number and a total but stays, which leaves two of the four entries.
    const Json body = Json::parse(R"({"data": [
        {"id": "u1", "order_number": "A01", "customer_name": "Budi", "total": 15000, "status": "completed"},
        7,
        {"id": "u2", "order_number": "A02", "total": "not a number"},
        {"id": "u3", "status": "cancel"}
    ]})");
    const QList<OrdersStruct> orders = ordersFromBody(body);
    ASSERT_EQ(orders.size(), 2);
    EXPECT_EQ(orders[0].orderNumber(), "A01");
    EXPECT_EQ(orders[0].total(), 15000);
    EXPECT_EQ(orders[1].status(), "cancel");
    // A missing field stays recognisable as missing and is not just an empty text.
    EXPECT_FALSE(orders[1].hasOrderNumber());
}

TEST(TransactionsReply, NoRowsWithoutADataList)
{
    // An empty list, a `data` that is no list, a body without `data`, and a body that is itself a
    // list: each gives no orders and no exception.
    for (const char *text : { R"({"data": []})", R"({"data": {}})", R"({"errors": []})", "[]" })
        EXPECT_TRUE(ordersFromBody(Json::parse(text)).isEmpty()) << text;
}

} // namespace
