/*
 * Pins down the helpers that format numbers and dates, query and cast JSON, and reshape lists, by
 * calling them with fixed input. The JSON helpers fit together: getJsonField gives a value,
 * getJsonFieldNodes gives pointers into the document, and castToType takes such a pointer, null
 * included. The default locale is the one shared state a test changes, and that test puts it back.
 */
#include "ff/core/ff_util.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatNumber, GroupsByThreeWithFullStops)
{
    struct Case {
        qint64 value;
        std::optional<QString> currency;
        const char *expected;
    };
    // The last value is the lowest qint64, whose magnitude is one more than the type's maximum, so
    // negating it before grouping would overflow. The sign goes after the currency: -5000 gives
    // Rp-5.000.
    const Case cases[] = {
        { 15000, "Rp", "Rp15.000" },
        { -5000, "Rp", "Rp-5.000" },
        { 0, "Rp", "Rp0" },
        { 999, "Rp", "Rp999" },
        { 1000, "Rp", "Rp1.000" },
        { 1000000, "Rp", "Rp1.000.000" },
        { 1234567, std::nullopt, "1.234.567" },
        { -100, std::nullopt, "-100" },
        { -123456, std::nullopt, "-123.456" },
        { std::numeric_limits<qint64>::min(), std::nullopt, "-9.223.372.036.854.775.808" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatNumber(c.value, c.currency), c.expected) << c.value;
}

TEST(FormatNumber, IgnoresTheMachineLocale)
{
    // A default-built QLocale is a copy of the current default, kept so that later tests do not
    // run under the last name in the loop.
    const QLocale previous;
    for (const char *name : { "de_DE", "fr_FR", "es_ES", "en_US", "id_ID" }) {
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        EXPECT_EQ(formatNumber(1234567, QStringLiteral("Rp")), "Rp1.234.567") << name;
    }
    QLocale::setDefault(previous);
}

TEST(DateTimeFormat, Patterns)
{
    const QDateTime dt(QDate(2024, 3, 5), QTime(14, 7, 9));
    EXPECT_EQ(dateTimeFormat("y-M-d", dt), "2024-3-5");
    EXPECT_EQ(dateTimeFormat("y-M-d ", dt), "2024-3-5 ");
    EXPECT_EQ(dateTimeFormat("d-M-y", dt), "5-3-2024");
    EXPECT_EQ(dateTimeFormat("dd MMM yyyy HH:mm", dt, QLocale("id_ID")), "05 Mar 2024 14:07");
    EXPECT_EQ(dateTimeFormat("yy 'at' HH:mm:ss", dt), "24 at 14:07:09");
    EXPECT_EQ(dateTimeFormat("y-M-d", std::nullopt), "");
}

TEST(DateTimeFormat, IndonesianMonthAbbreviations)
{
    // May, August, October and December differ from English, so a fallback to English names would
    // show.
    const QStringList expected
        = { "Jan", "Feb", "Mar", "Apr", "Mei", "Jun", "Jul", "Agu", "Sep", "Okt", "Nov", "Des" };
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(
            dateTimeFormat("MMM", QDateTime(QDate(2025, m, 1), QTime(0, 0)), QLocale("id_ID")),
            expected[m - 1]);
}

TEST(SecondsSinceEpoch, RoundsHalfAwayFromZero)
{
    // Milliseconds round to the nearest second: 1600 gives 2, 1499 gives 1, and the tie -1500 goes
    // to -2. A round trip therefore loses the fraction and can move ahead, below by 400 ms.
    EXPECT_EQ(secondsSinceEpoch(QDateTime::fromMSecsSinceEpoch(1600)), 2);
    EXPECT_EQ(secondsSinceEpoch(QDateTime::fromMSecsSinceEpoch(1499)), 1);
    EXPECT_EQ(secondsSinceEpoch(QDateTime::fromMSecsSinceEpoch(-1500)), -2);
    const QDateTime dt = QDateTime::fromMSecsSinceEpoch(1'700'000'000'600);
    EXPECT_EQ(dateTimeFromSecondsSinceEpoch(secondsSinceEpoch(dt)).toMSecsSinceEpoch(),
        1'700'000'001'000);
}

TEST(GetJsonField, MatchCountDecidesTheShape)
{
    const Json one = Json::parse(R"({"data": [{"id": "a"}]})");
    const Json many = Json::parse(R"({"data": [{"id": "a"}, {"id": "b"}], "name": "x"})");
    // One match comes back bare, several as an array. The third argument asks for a list: it wraps
    // a single match, yet leaves a match that is already an array as it is. No match gives no
    // value even then, so an empty data[:] does not turn into an empty array.
    EXPECT_EQ(*getJsonField(one, "$.data[:]"), Json::parse(R"({"id": "a"})"));
    EXPECT_EQ(*getJsonField(one, "$.data[:]", true), Json::parse(R"([{"id": "a"}])"));
    EXPECT_EQ(*getJsonField(many, "$.data[:].id"), Json::parse(R"(["a", "b"])"));
    EXPECT_EQ(*getJsonField(many, "$.data[0]"), Json::parse(R"({"id": "a"})"));
    EXPECT_EQ(*getJsonField(many, "$.name", true), Json::parse(R"(["x"])"));
    EXPECT_EQ(*getJsonField(many, "$.data", true), many["data"]);
    EXPECT_FALSE(getJsonField(many, "$.missing").has_value());
    EXPECT_FALSE(getJsonField(Json::parse(R"({"data": []})"), "$.data[:]", true).has_value());
}

TEST(GetJsonField, NodesPointIntoTheReply)
{
    const Json reply = Json::parse(R"({"data": [{"id": "a"}, {"id": "b"}]})");
    const auto nodes = getJsonFieldNodes(reply, "$.data[:]");
    ASSERT_EQ(nodes.size(), 2u);
    // Equal addresses prove that nothing is copied, so the nodes can be used only while reply
    // lives and keeps its structure.
    EXPECT_EQ(nodes[1], &reply["data"][1]);
    EXPECT_TRUE(getJsonFieldNodes(reply, "$[").empty());
}

TEST(GetJsonField, NullAndScalars)
{
    const Json data = Json::parse(R"({"data": null})");
    // A stored null counts as a match and is returned as JSON null, unlike a path that finds
    // nothing.
    EXPECT_EQ(*getJsonField(data, "$.data"), Json(nullptr));
    EXPECT_EQ(*getJsonField(data, "$.data", true), Json::array({ nullptr }));
    EXPECT_FALSE(getJsonField(Json(""), "$.data").has_value());
    EXPECT_FALSE(getJsonField(Json(5), "$.data").has_value());
    EXPECT_EQ(*getJsonField(Json(5), "$"), Json(5));
    EXPECT_FALSE(getJsonField(data, "$[").has_value()); // not a query
}

TEST(CastToType, WholeNumbers)
{
    const Json five = 5.0, whole = 12000, text = "12000", half = 12000.5;
    // A number is taken when nothing is lost: 5.0 gives 5, while 12000.5 throws. A null pointer
    // gives no value, but text is not parsed as a number and throws CastError.
    EXPECT_EQ(castToType<qint64>(&five), 5);
    EXPECT_EQ(castToType<qint64>(&whole), 12000);
    EXPECT_EQ(castToType<qint64>(nullptr), std::nullopt);
    EXPECT_THROW(castToType<qint64>(&text), CastError);
    EXPECT_THROW(castToType<qint64>(&half), CastError);
    EXPECT_EQ(castToType<double>(&whole), 12000.0);
    EXPECT_EQ(castToType<QString>(&text), "12000");
    EXPECT_THROW(castToType<bool>(&text), CastError);
}

TEST(ListHelpers, DivideUniqueSortEnumerate)
{
    EXPECT_EQ(divide(std::vector { 1, 2, 3 }, 0), (std::vector { 1, 0, 2, 0, 3 }));
    EXPECT_TRUE(divide(std::vector<int> {}, 0).empty());

    const std::vector<QString> skus = { "A", "B", "A" };
    EXPECT_EQ(
        unique(skus, [](const QString &s) { return s; }), (std::vector<QString> { "A", "B" }));

    const std::vector<QString> names = { "budi", "Ani", "ani", "Budi", "An" };
    // Order goes by character code, capitals before small letters, and a prefix such as An comes
    // before Ani.
    EXPECT_EQ(sortedList(names, [](const QString &s) { return s; }),
        (std::vector<QString> { "An", "Ani", "Budi", "ani", "budi" }));

    const auto pairs = enumerate(std::vector<QString> { "x", "y" });
    EXPECT_EQ(pairs[1].first, 1u);
    EXPECT_EQ(pairs[1].second, "y");

    EXPECT_EQ(withoutNulls(std::vector<std::optional<int>> { 1, std::nullopt, 3 }),
        (std::vector { 1, 3 }));
    EXPECT_EQ(withoutNulls(Json::parse(R"({"a": null, "b": 1})")), Json::parse(R"({"b": 1})"));
}

} // namespace
