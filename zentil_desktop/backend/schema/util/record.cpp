/*
 * Supplies the parts of record reading and printing that need no record type: the wrong-type
 * error, the conversion of a key to text, and the diagnostic text of a JSON value.
 */
#include "backend/schema/util/record.h"

#include <cmath>
#include <limits>

namespace record {

void throwWrongType(const char *key, const char *expected, const Json &value)
{
    // A text under "stock" gives: "stock" must be a whole number, not string.
    throw RecordReadError(
        std::string("\"") + key + "\" must be " + expected + ", not " + value.type_name());
}

std::optional<QString> keyText(const Json &value)
{
    if (value.is_string())
        return toQString(value.get_ref<const std::string &>());
    // Unsigned goes first because is_number_integer() is also true for unsigned values, and a key
    // above the qint64 maximum would turn negative there.
    if (value.is_number_unsigned())
        return QString::number(value.get<quint64>());
    if (value.is_number_integer())
        return QString::number(value.get<qint64>());
    if (value.is_number_float()) {
        // Every whole number up to 2^53 is exact in a double; past it the
        // digits would be the parser's rounding, not the key.
        constexpr double exact = 9007199254740992.0;
        const double d = value.get<double>();
        // The range test precedes the cast, as converting a double outside qint64's range is
        // undefined.
        if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) <= exact)
            return QString::number(qint64(d));
    }
    return std::nullopt;
}

QString describeJson(const Json &value)
{
    // Texts print without quotes, so "5" and 5 look alike and the result cannot be parsed back.
    if (value.is_string())
        return toQString(value.get_ref<const std::string &>());
    if (value.is_object()) {
        QStringList entries;
        for (const auto &[key, v] : value.items())
            entries << toQString(key) + QStringLiteral(": ") + describeJson(v);
        return QLatin1Char('{') + entries.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    if (value.is_array()) {
        QStringList entries;
        for (const Json &v : value)
            entries << describeJson(v);
        return QLatin1Char('[') + entries.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    return toQString(value.dump());
}

} // namespace record
