/*
 * Reads the string and number tokens of a query from a shared cursor, moving it past what was
 * accepted and failing through the cursor on malformed input. Strings are decoded to UTF-8 while
 * they are read. Filter numbers are first checked against the JSON grammar and then converted from
 * the text they span, while indexes and slice bounds take a stricter path that builds the value
 * digit by digit.
 */
#include "ff/core/jsonpath/literals.h"

#include "ff/core/jsonpath/utf8.h"

#include <charconv>
#include <clocale>
#include <cstdlib>

namespace jsonpath::literals {

namespace {

int hexValue(char c)
{
    // The three ranges do not overlap; 'f' gives 5 + 10 = 15.
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // No digit has this value, so readHex4 can test for a negative result.
    return -1;
}

char32_t readHex4(Cursor &cursor)
{
    char32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = hexValue(cursor.peek());
        if (digit < 0)
            cursor.fail("expected four hex digits");
        cursor.take();
        // Each digit moves the earlier ones up four bits: "00e9" gives 0, 0, 14 and then 14 * 16 +
        // 9 = 233.
        value = value * 16 + static_cast<char32_t>(digit);
    }
    return value;
}

bool isHighSurrogate(char32_t cp)
{
    return cp >= 0xD800 && cp <= 0xDBFF;
}

bool isLowSurrogate(char32_t cp)
{
    return cp >= 0xDC00 && cp <= 0xDFFF;
}

// Reads the part after "\u", joining a surrogate pair into one code point.
char32_t readUnicodeEscape(Cursor &cursor)
{
    const char32_t first = readHex4(cursor);
    if (isLowSurrogate(first))
        cursor.fail("lone low surrogate");
    if (!isHighSurrogate(first))
        return first;
    // The low half must follow at once as a second escape.
    if (!cursor.consume("\\u"))
        cursor.fail("high surrogate without its low half");
    const char32_t second = readHex4(cursor);
    if (!isLowSurrogate(second))
        cursor.fail("high surrogate without its low half");
    // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
    return 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
}

void readEscape(Cursor &cursor, char quote, std::string &out)
{
    // The two strings run in parallel, so their order must match: 'n' is at index 2 in the first,
    // and index 2 of the second is the line feed.
    static constexpr std::string_view letters = "bfnrt/\\";
    static constexpr std::string_view meanings = "\b\f\n\r\t/\\";
    const char c = cursor.take();
    if (c == 'u') {
        utf8::append(out, readUnicodeEscape(cursor));
        return;
    }
    if (const std::size_t found = letters.find(c); c != '\0' && found != std::string_view::npos) {
        out += meanings[found];
        return;
    }
    // Only the quote that delimits the string may be escaped.
    if (c != quote)
        cursor.fail("invalid escape");
    out += c;
}

// Reads with the "C" locale, whatever locale the Qt application set; out of
// range values become infinity or zero as strtod gives them.
Json toNumber(std::string_view text, bool integral)
{
    // An integer too large for 64 bits makes from_chars report an error and falls through to the
    // floating-point conversion, so it may lose precision but is not refused.
    if (integral) {
        std::int64_t value = 0;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
        if (result.ec == std::errc())
            return value;
    }
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t {});
    // strtod_l needs a terminated string, and a view into the query does not end in one.
    const std::string copy(text);
    return strtod_l(copy.c_str(), nullptr, cLocale);
}

} // namespace

std::string readString(Cursor &cursor)
{
    // Remembered because only the same quote ends the string; the other kind may stand inside it
    // unescaped.
    const char quote = cursor.take();
    if (quote != '\'' && quote != '"')
        cursor.fail("expected a quoted string");
    std::string out;
    for (;;) {
        if (cursor.atEnd())
            cursor.fail("unterminated string");
        const char c = cursor.take();
        if (c == quote)
            return out;
        if (c == '\\')
            readEscape(cursor, quote, out);
        else if (static_cast<unsigned char>(c) < 0x20)
            cursor.fail("control character in string");
        else
            out += c;
    }
}

std::optional<std::int64_t> readOptionalInteger(Cursor &cursor)
{
    // Looks past a sign without taking it, so a lone "-" also leaves the cursor alone. Once a
    // digit is seen, readInteger may still fail, as it does for "-0".
    const bool negative = cursor.peek() == '-';
    if (!Cursor::isDigit(cursor.peek(negative ? 1 : 0)))
        return std::nullopt;
    return readInteger(cursor);
}

std::int64_t readInteger(Cursor &cursor)
{
    const bool negative = cursor.consume("-");
    if (!Cursor::isDigit(cursor.peek()))
        cursor.fail("expected an integer");
    // A zero ends the integer at once: in "01" the 1 stays unread.
    if (cursor.peek() == '0') {
        if (negative)
            cursor.fail("\"-0\" is not an integer here");
        cursor.take();
        return 0;
    }
    std::int64_t value = 0;
    while (Cursor::isDigit(cursor.peek())) {
        value = value * 10 + (cursor.take() - '0');
        // Tested after each digit, so value is at most 2^53 - 1 before the next multiplication and
        // the 64-bit product cannot overflow.
        if (value > kMaxSafeInteger)
            cursor.fail("integer out of range");
    }
    return negative ? -value : value;
}

Json readNumber(Cursor &cursor)
{
    const std::size_t start = cursor.position();
    cursor.consume("-");
    if (cursor.consume("0")) {
        // A leading zero stands alone.
    } else if (Cursor::isDigit(cursor.peek())) {
        while (Cursor::isDigit(cursor.peek()))
            cursor.take();
    } else {
        cursor.fail("expected a number");
    }
    // Judged by notation, not value: "1e2" is whole but still goes through the floating-point
    // conversion.
    bool integral = true;
    if (cursor.consume(".")) {
        integral = false;
        if (!Cursor::isDigit(cursor.peek()))
            cursor.fail("expected digits after the decimal point");
        while (Cursor::isDigit(cursor.peek()))
            cursor.take();
    }
    if (cursor.peek() == 'e' || cursor.peek() == 'E') {
        integral = false;
        cursor.take();
        if (cursor.peek() == '+' || cursor.peek() == '-')
            cursor.take();
        if (!Cursor::isDigit(cursor.peek()))
            cursor.fail("expected digits in the exponent");
        while (Cursor::isDigit(cursor.peek()))
            cursor.take();
    }
    // The digits were only checked and skipped above; the conversion sees the whole span, sign
    // included.
    return toNumber(cursor.readSince(start), integral);
}

} // namespace jsonpath::literals
