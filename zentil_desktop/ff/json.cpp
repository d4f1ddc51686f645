/*
 * Converts between text and JSON values; malformed input gives an empty optional instead of an
 * exception.
 */
#include "ff/json.h"

std::optional<Json> parseJson(std::string_view utf8)
{
    Json value = Json::parse(utf8.begin(), utf8.end(), nullptr, false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

std::optional<Json> parseJson(const QString &text)
{
    // Held in a local because the view only points into these bytes.
    const QByteArray bytes = text.toUtf8();
    return parseJson(std::string_view(bytes.constData(), size_t(bytes.size())));
}

QString jsonText(const Json *value)
{
    if (!value)
        return QStringLiteral("null");
    // Returned bare, without the quotes and escapes dump() would add.
    if (value->is_string())
        return toQString(value->get_ref<const std::string &>());
    return toQString(value->dump());
}
