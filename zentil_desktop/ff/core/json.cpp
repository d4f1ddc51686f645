/*
 * Converts between JSON text, Qt strings and whole numbers, reporting unusable input as an absent
 * value.
 */
#include "ff/core/json.h"

std::optional<Json> parseJson(std::string_view utf8)
{
    // The last argument turns exceptions off, so bad text yields a discarded value instead.
    Json value = Json::parse(utf8.begin(), utf8.end(), nullptr, false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

std::optional<Json> parseJson(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    return parseJson(std::string_view(bytes.constData(), size_t(bytes.size())));
}

QString jsonText(const Json *value)
{
    if (!value)
        return QStringLiteral("null");
    // Strings are returned without the quotes and escapes that dump() would add.
    if (value->is_string())
        return toQString(value->get_ref<const std::string &>());
    return toQString(value->dump());
}

std::optional<qint64> wholeNumber(const Json &value)
{
    // Unsigned first: is_number_integer() holds for unsigned numbers too.
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        // 9223372036854775807 is the largest value that fits; one more is absent.
        if (u > std::uint64_t(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(u);
    }
    if (value.is_number_integer())
        return value.get<qint64>();
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // Only whole values inside the 64-bit range convert (10.0 yes, 10.5 no).
        if (!std::isfinite(d) || std::trunc(d) != d || d < -9.2233720368547758e18
            || d >= 9.2233720368547758e18)
            return std::nullopt;
        // The upper bound is excluded because 2^63 is one past the largest qint64, while -2^63
        // still fits.
        return qint64(d);
    }
    return std::nullopt;
}
