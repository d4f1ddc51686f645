#pragma once

// Small shared operations of screens and records: money formatting, dates,
// JSONPath reads, numeric casts and list helpers. None of them keeps state.

#include "ff/core/json.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <unordered_set>
#include <utility>
#include <vector>

// Digits grouped by three with "." whatever the machine's locale; with a
// currency the text follows it without a blank: Rp15.000, Rp-5.000.
QString formatNumber(qint64 value, const std::optional<QString> &currency = std::nullopt);

// A date pattern in the common syntax ("y-M-d", "dd MMM yyyy HH:mm"); empty
// text for no date. The locale defaults to the user's.
QString dateTimeFormat(const QString &pattern, const std::optional<QDateTime> &dateTime,
    const QLocale &locale = QLocale());

QDateTime dateTimeFromSecondsSinceEpoch(qint64 seconds);
// Milliseconds since the epoch / 1000, rounded half away from zero.
qint64 secondsSinceEpoch(const QDateTime &dateTime);

// Reads a value out of JSON with an RFC 9535 query: none for no match, the
// value for one match (wrapped in a list with forList unless it is a list),
// a list of the values for more.
std::optional<Json> getJsonField(const Json &json, const QString &path, bool forList = false);
// The matched nodes themselves, pointing into json: for large replies that
// are only read, this saves copying every element.
std::vector<const Json *> getJsonFieldNodes(const Json &json, const QString &path);

// A failed cast: the action that asked for it ends there.
class CastError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// None stays none; numbers convert to double, whole numbers (12000.0 too) to
// qint64; any other value must already have the requested type.
template <typename T> std::optional<T> castToType(const Json *value);
template <> std::optional<qint64> castToType<qint64>(const Json *value);
template <> std::optional<double> castToType<double>(const Json *value);
template <> std::optional<QString> castToType<QString>(const Json *value);
template <> std::optional<bool> castToType<bool>(const Json *value);

template <typename T> std::vector<T> withoutNulls(const std::vector<std::optional<T>> &list)
{
    std::vector<T> kept;
    for (const auto &v : list) {
        if (v)
            kept.push_back(*v);
    }
    return kept;
}

// A JSON list or object without its null elements or members, order kept.
Json withoutNulls(const Json &collection);

// The parts with the separator between each neighbouring pair.
template <typename T> std::vector<T> divide(const std::vector<T> &parts, const T &separator)
{
    std::vector<T> divided;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            divided.push_back(separator);
        divided.push_back(parts[i]);
    }
    return divided;
}

template <typename T> std::vector<std::pair<std::size_t, T>> enumerate(const std::vector<T> &list)
{
    std::vector<std::pair<std::size_t, T>> pairs;
    for (std::size_t i = 0; i < list.size(); ++i)
        pairs.emplace_back(i, list[i]);
    return pairs;
}

// A sorted copy; keys compare as texts code unit by code unit, so upper-case
// letters sort before lower-case ones. Equal keys keep their order.
template <typename Container, typename KeyOf>
auto sortedList(const Container &collection, KeyOf keyOf)
{
    std::vector<typename Container::value_type> sorted(collection.begin(), collection.end());
    std::stable_sort(sorted.begin(), sorted.end(),
        [&](const auto &a, const auto &b) { return QString(keyOf(a)) < QString(keyOf(b)); });
    return sorted;
}

// The first element for each key, in order.
template <typename Container, typename KeyOf> auto unique(const Container &list, KeyOf keyOf)
{
    std::vector<typename Container::value_type> kept;
    std::unordered_set<std::decay_t<decltype(keyOf(*list.begin()))>> seen;
    for (const auto &element : list) {
        if (seen.insert(keyOf(element)).second)
            kept.push_back(element);
    }
    return kept;
}
