/*
 * Pins down how CSV rows and typed parameter values become text and how that text is read back.
 * Most tests are tables of input and expected result, joined by round trips that write a value,
 * read it and compare. Malformed text must give an absent value or a partial row, never an
 * exception, and two tests feed random text to check that. The tests share no data, and the random
 * ones set their own seed, so they can run in any order.
 */
#include "backend/schema/encoding/serialization_util.h"
#include "backend/schema/structs/outlets_struct.h"
#include "store/csv_row.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// A comma, a quote or a line break puts a field in quotes, and quotes inside it are doubled: say
// "hi" is written as "say ""hi""". The plain field c stays bare.
TEST(CsvRow, QuotesOnlyWhatNeedsIt)
{
    EXPECT_EQ(writeCsvRow({ "a,b", "c" }), "\"a,b\",c");
    EXPECT_EQ(writeCsvRow({ "say \"hi\"", "x\r\ny" }), "\"say \"\"hi\"\"\",\"x\r\ny\"");
    EXPECT_EQ(writeCsvRow({}), "");
}

// Fields are text and are never read as numbers, so 007 keeps its zeros, 1.50 its last digit and "
// 12 " its spaces. Empty fields and line breaks inside quotes must survive as well.
TEST(CsvRow, FieldsComeBackExactlyAsWritten)
{
    const QStringList rows[] = {
        { "a,b", "c" },
        { "007", "1.50", "-0", "1e5", " 12 " },
        { "{\"id\":\"1\",\"name\":\"Kopi, \\\"Susu\\\"\"}", "", "last" },
        { "x\r\ny", "tab\there", "ümlaut ☕" },
    };
    for (const QStringList &row : rows)
        EXPECT_EQ(readCsvRow(writeCsvRow(row)), row) << writeCsvRow(row).toStdString();
}

TEST(CsvRow, OnlyTheFirstRowIsRead)
{
    // A line break outside quotes ends the row, while one inside quotes is part of the field, as
    // the round trip above shows.
    EXPECT_EQ(readCsvRow(u"a,b\r\nc,d"), (QStringList { "a", "b" }));
}

TEST(CsvRow, MalformedInputReadsAsFarAsItGoes)
{
    // An unclosed quote takes in the rest of the text, comma included. Text after a closing quote
    // joins the same field, and two bare commas separate three empty fields.
    EXPECT_EQ(readCsvRow(u"\"unterminated,x"), (QStringList { "unterminated,x" }));
    EXPECT_EQ(readCsvRow(u"\"a\"b,c"), (QStringList { "ab", "c" }));
    EXPECT_EQ(readCsvRow(u",,"), (QStringList { "", "", "" }));
    // Random bytes never crash the reader.
    std::srand(3);
    // Texts of 0 to 19 characters are drawn from the six that matter to the reader: quote, comma,
    // both line-break characters and two letters. Nothing is compared; getting through the loop is
    // the test.
    for (int round = 0; round < 2000; ++round) {
        QString text;
        for (int i = 0, n = std::rand() % 20; i < n; ++i)
            text += QChar(u"\",\r\nab"[std::rand() % 6]);
        (void)readCsvRow(text);
    }
}

TEST(SerializeParam, EveryKind)
{
    EXPECT_EQ(serializeParam(qint64(-5), ParamType::Int), "-5");
    EXPECT_EQ(serializeParam(1.5, ParamType::Double), "1.5");
    EXPECT_EQ(serializeParam(QString("teks"), ParamType::String), "teks");
    EXPECT_EQ(serializeParam(true, ParamType::Bool), "true");
    // Times are written as milliseconds since the epoch, so the result does not depend on the time
    // zone of the machine.
    EXPECT_EQ(serializeParam(QDateTime::fromMSecsSinceEpoch(100), ParamType::DateTime), "100");
    EXPECT_EQ(serializeParam(DateTimeRange { QDateTime::fromMSecsSinceEpoch(100),
                                 QDateTime::fromMSecsSinceEpoch(200) },
                  ParamType::DateTimeRange),
        "100|200");
    EXPECT_EQ(serializeParam(LatLng { 1.5, -2 }, ParamType::LatLng), "1.5,-2");
    // Each channel takes two lower-case hex digits: 255 is ff, 0 is padded to 00 and 16 is 10.
    EXPECT_EQ(serializeParam(CssColor { 255, 0, 16 }, ParamType::Color), "#ff0010");
    EXPECT_EQ(serializeParam(Json::parse(R"({"a":[1]})"), ParamType::JSON), R"({"a":[1]})");
    const RecordPtr outlet = std::make_shared<OutletsStruct>(OutletsStruct({ .id = "o1" }));
    EXPECT_EQ(serializeParam(outlet, ParamType::DataStruct), R"({"id":"o1"})");
    EXPECT_EQ(serializeParam(QString("x"), ParamType::DataStruct), std::nullopt);
    EXPECT_EQ(serializeParam(ParamValue {}, ParamType::String), std::nullopt);
    // Each item is serialised to text on its own, which is why the numbers come out as JSON
    // strings. The absent item is dropped, leaving two entries from three.
    EXPECT_EQ(
        serializeParam(ParamList { qint64(1), ParamValue {}, qint64(2) }, ParamType::Int, true),
        R"(["1","2"])");
    // A value of the wrong kind is an internal failure: absent, never a throw.
    EXPECT_EQ(serializeParam(QString("x"), ParamType::Int), std::nullopt);
}

TEST(DeserializeParam, EveryKind)
{
    EXPECT_EQ(std::get<qint64>(deserializeParam(QString("-5"), ParamType::Int)), -5);
    // The whole text has to be a number; the leading 12 is not salvaged.
    EXPECT_TRUE(deserializeParam(QString("12abc"), ParamType::Int).isAbsent());
    EXPECT_EQ(std::get<double>(deserializeParam(QString("1.5"), ParamType::Double)), 1.5);
    EXPECT_TRUE(deserializeParam(QString("x"), ParamType::Double).isAbsent());
    EXPECT_EQ(std::get<bool>(deserializeParam(QString("true"), ParamType::Bool)), true);
    // A trailing space is enough to make this false. Unlike the number kinds, unrecognised text
    // here gives a value and not an absent one.
    EXPECT_EQ(std::get<bool>(deserializeParam(QString("true "), ParamType::Bool)), false);
    const auto range = deserializeParam(QString("100|200"), ParamType::DateTimeRange);
    EXPECT_EQ(std::get<DateTimeRange>(range).end.toMSecsSinceEpoch(), 200);
    // A range needs both ends; a single time is not taken as a range of no length.
    EXPECT_TRUE(deserializeParam(QString("100"), ParamType::DateTimeRange).isAbsent());
    EXPECT_EQ(std::get<LatLng>(deserializeParam(QString(" 1.5 , -2"), ParamType::LatLng)),
        (LatLng { 1.5, -2 }));
    EXPECT_EQ(std::get<CssColor>(deserializeParam(QString("#ff0010"), ParamType::Color)),
        (CssColor { 255, 0, 16, 255 }));
    EXPECT_TRUE(deserializeParam(std::nullopt, ParamType::String).isAbsent());
    EXPECT_TRUE(deserializeParam(QString("{}"), ParamType::DataStruct).isAbsent()); // no builder
}

// An empty number means that the text must be refused.
struct WholeNumberCase {
    const char *text;
    std::optional<qint64> number;
};

// Spaces around the number are dropped, but not those inside it. The limits are exact:
// 9223372036854775808 fits only with a minus sign, because the negative range of 64 bits reaches
// one further than the positive.
TEST(ParseWholeNumber, OneOptionalSignThenDigitsOnly)
{
    const WholeNumberCase cases[] = { { "0", 0 }, { "42", 42 }, { "+42", 42 }, { "-42", -42 },
        { "  7 ", 7 }, { "-9223372036854775808", std::numeric_limits<qint64>::min() },
        { "9223372036854775807", std::numeric_limits<qint64>::max() },
        { "9223372036854775808", std::nullopt }, { "++1", std::nullopt }, { "+-1", std::nullopt },
        { "--1", std::nullopt }, { "-+1", std::nullopt }, { "+", std::nullopt },
        { "-", std::nullopt }, { "", std::nullopt }, { "1 2", std::nullopt },
        { "1.0", std::nullopt }, { "0x10", std::nullopt }, { "1e3", std::nullopt },
        { "\u0661", std::nullopt } };
    for (const auto &[text, number] : cases)
        EXPECT_EQ(parseWholeNumber(QString::fromUtf8(text)), number) << text;
    // Digits of other scripts are not ours.
    EXPECT_EQ(parseWholeNumber(QStringLiteral("\u0661\u0662")), std::nullopt);
}

struct ColorCase {
    const char *text;
    std::optional<CssColor> color;
};

TEST(ParseCssColor, HexDigitsOnlyInEachForm)
{
    const ColorCase cases[] = { { "#fff", CssColor { 255, 255, 255, 255 } },
        { "#FF0010", CssColor { 255, 0, 16, 255 } }, { "#ff001080", CssColor { 255, 0, 16, 128 } },
        { "#0f08", CssColor { 0, 255, 0, 136 } },
        { "rgba(1, 2, 3, 0.5)", CssColor { 1, 2, 3, 128 } }, { "#-1-1-1", std::nullopt },
        { "#+f+f+f", std::nullopt }, { "# f f f", std::nullopt }, { "#ggg", std::nullopt },
        { "#ff00", CssColor { 255, 255, 0, 0 } }, { "#ff00f", std::nullopt }, { "#", std::nullopt },
        { "rgb(256, 0, 0)", std::nullopt } };
    for (const auto &[text, color] : cases)
        EXPECT_EQ(parseCssColor(QString::fromUtf8(text)), color) << text;
}

TEST(DeserializeParam, PlaceAndFileRoundTrip)
{
    const FFPlace place { { 1.25, 2.5 }, "Toko", "Jl. A", "Bandung", "Jabar", "ID", "40111" };
    const auto placeText = serializeParam(place, ParamType::FFPlace);
    EXPECT_EQ(std::get<FFPlace>(deserializeParam(placeText, ParamType::FFPlace)), place);

    // The byte ff is not valid text by itself and one optional member is empty; both must come
    // back unchanged. The explicit length keeps the byte array at exactly two bytes.
    const FFUploadedFile file { "a.png", QByteArray("\x01\xff", 2), 10.0, std::nullopt, "hash" };
    const auto fileText = serializeParam(file, ParamType::FFUploadedFile);
    EXPECT_EQ(
        std::get<FFUploadedFile>(deserializeParam(fileText, ParamType::FFUploadedFile)), file);
}

struct FileBytesCase {
    const char *bytes; // the file's "bytes" member
    std::optional<QByteArray> read; // absent: the file does not decode
};

// Fractions are cut off, then the lowest eight bits are kept: 300 is 12c in hex and gives 2c, and
// -1 gives ff. Numbers beyond the 64-bit range, such as -9.3e18, and numbers written as strings
// make the whole file absent, not just the one byte.
TEST(DeserializeParam, FileBytesAreTheLowBitsOfNumbersAnIntHolds)
{
    const FileBytesCase cases[] = {
        { "[1, 255]", QByteArray("\x01\xff", 2) },
        { "[300, -1]", QByteArray("\x2c\xff", 2) },
        { "[1.9]", QByteArray("\x01", 1) },
        { "[\"1\"]", std::nullopt },
        { "[1e300]", std::nullopt },
        { "[-9.3e18]", std::nullopt },
    };
    for (const auto &[bytes, read] : cases) {
        const QString text = QStringLiteral(R"({"name":"a.png","bytes":%1})").arg(bytes);
        const ParamValue value = deserializeParam(text, ParamType::FFUploadedFile);
        const FFUploadedFile *file = std::get_if<FFUploadedFile>(&value);
        // An absent value leaves the pointer null, so decoded and refused files go through the
        // same comparison.
        EXPECT_EQ(file ? std::optional(file->bytes) : std::nullopt, read) << bytes;
    }
}

TEST(DeserializeParam, RecordsThroughTheBuilder)
{
    const StructBuilder outlets = [](const Json &m) -> RecordPtr {
        return std::make_shared<OutletsStruct>(OutletsStruct::fromSerializableMap(m));
    };
    const auto value = deserializeParam(QString(R"({"id":"o1"})"), ParamType::DataStruct, outlets);
    EXPECT_EQ(dynamic_cast<const OutletsStruct &>(*std::get<RecordPtr>(value)).id(), "o1");
    // JSON null builds a record with nothing set, equal to a default one, while an array is
    // refused as not being a record.
    const auto fromNull = deserializeParam(QString("null"), ParamType::DataStruct, outlets);
    EXPECT_EQ(dynamic_cast<const OutletsStruct &>(*std::get<RecordPtr>(fromNull)), OutletsStruct());
    EXPECT_TRUE(deserializeParam(QString("[1]"), ParamType::DataStruct, outlets).isAbsent());
    // The outer array holds strings, each with the JSON text of one record, matching the way
    // serializeParam() writes lists.
    const auto list = deserializeParam(
        QString(R"(["{\"id\":\"a\"}","{\"id\":\"b\"}"])"), ParamType::DataStruct, outlets, true);
    EXPECT_EQ(std::get<ParamList>(list).size(), 2u);
}

// Bad text never raises out of the deserialiser, whatever the kind.
TEST(DeserializeParam, FuzzedTextNeverRaises)
{
    // The kinds are listed by hand, so a new ParamType is fuzzed only once it is added here.
    const ParamType kinds[] = { ParamType::Int, ParamType::Double, ParamType::String,
        ParamType::Bool, ParamType::DateTime, ParamType::DateTimeRange, ParamType::LatLng,
        ParamType::Color, ParamType::FFPlace, ParamType::FFUploadedFile, ParamType::JSON,
        ParamType::DataStruct };
    // Whole fragments come closer to valid JSON, colours and ranges than single random characters
    // would, so the text gets past the first check more often.
    const char *pieces[] = { "{", "}", "[", "]", "\"", "|", ",", "1", "-", ".", "e9", "#", "null",
        "\"bytes\":", "[300]", "\"latLng\":", "rgb(", ")", "\"name\":", " " };
    // Without a builder a record is absent at once, and the code that reads its fields would never
    // see the random text.
    const StructBuilder builder = [](const Json &m) -> RecordPtr {
        return std::make_shared<OutletsStruct>(OutletsStruct::fromSerializableMap(m));
    };
    std::srand(11);
    for (int round = 0; round < 4000; ++round) {
        QString text;
        for (int i = 0, n = std::rand() % 10; i < n; ++i)
            text += QString::fromLatin1(pieces[std::rand() % std::size(pieces)]);
        // Each text is tried as a single value and as a list, for 4000 rounds of 12 kinds, or
        // 96,000 calls.
        for (ParamType kind : kinds) {
            EXPECT_NO_THROW(deserializeParam(text, kind, builder));
            EXPECT_NO_THROW(deserializeParam(text, kind, builder, true));
        }
    }
}

} // namespace
