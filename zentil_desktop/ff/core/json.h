#pragma once

// Member order matters on the wire and in stored texts, so the whole program
// uses the order-keeping JSON value.
#include <nlohmann/json.hpp>

#include <QString>

using Json = nlohmann::ordered_json;

inline QString toQString(const std::string &utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

inline std::string toUtf8(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

// Parses JSON text; absent (never an exception) when it is not valid JSON.
std::optional<Json> parseJson(const QString &text);
std::optional<Json> parseJson(std::string_view utf8);

// A JSON value where a text is expected: a string as it is, anything else in
// its JSON text form (so an absent value reads as "null").
QString jsonText(const Json *value);

// A whole JSON number as a 64-bit integer: absent for anything else, for a
// fraction (10.5) and outside the 64-bit range; 10.0 is 10.
std::optional<qint64> wholeNumber(const Json &value);
