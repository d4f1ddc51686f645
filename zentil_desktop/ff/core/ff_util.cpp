/*
 * Implements the shared helpers for money, epoch seconds, JSONPath reads and casts. A JSONPath
 * read goes through cachedQuery, which parses each path once per thread, then getJsonFieldNodes,
 * which collects pointers into the caller's document, and getJsonField, which copies the matches
 * out. Bad paths and abandoned queries are logged and read as no match, whereas a cast of the
 * wrong type throws.
 */
#include "ff/core/ff_util.h"

#include "ff/core/jsonpath/jsonpath.h"

#include <QHash>
#include <QLoggingCategory>

#include <limits>

Q_LOGGING_CATEGORY(lcFfUtil, "zentil.util")

QString formatNumber(qint64 value, const std::optional<QString> &currency)
{
    // The magnitude as unsigned so the most negative number formats too.
    const quint64 magnitude = value < 0 ? quint64(0) - quint64(value) : quint64(value);
    const QString digits = QString::number(magnitude);
    QString grouped;
    grouped.reserve(digits.size() + digits.size() / 3 + 1);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A dot goes in where the digits left are a multiple of three: 15000 gets one before index
        // 2, giving 15.000.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += QLatin1Char('.');
        grouped += digits[i];
    }
    // The sign is added before the currency, so it lands between the two, as in Rp-5.000.
    if (value < 0)
        grouped.prepend(QLatin1Char('-'));
    return currency ? *currency + grouped : grouped;
}

QDateTime dateTimeFromSecondsSinceEpoch(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds);
}

qint64 secondsSinceEpoch(const QDateTime &dateTime)
{
    const qint64 ms = dateTime.toMSecsSinceEpoch();
    qint64 seconds = ms / 1000;
    const qint64 rest = ms % 1000;
    // Division truncates toward zero, so the remainder carries the sign: 1500 ms gives 1 rest 500
    // and becomes 2, and -1500 becomes -2.
    if (rest >= 500)
        ++seconds;
    else if (rest <= -500)
        --seconds;
    return seconds;
}

namespace {

// Paths are fixed texts, so each is parsed once.
const jsonpath::Query *cachedQuery(const QString &path)
{
    // Each thread has its own cache, so no lock is needed. Failed parses are stored as well, so a
    // bad path is warned about once per thread.
    thread_local QHash<QString, std::optional<jsonpath::Query>> cache;
    auto it = cache.find(path);
    if (it == cache.end()) {
        std::string error;
        auto query = jsonpath::Query::parse(toUtf8(path), &error);
        if (!query)
            qCWarning(lcFfUtil).noquote() << "Invalid JSONPath" << path << ":" << error.c_str();
        it = cache.insert(path, std::move(query));
    }
    // This points into the hash, where a later insert may move entries, so use it before the next
    // lookup.
    return it->has_value() ? &**it : nullptr;
}

} // namespace

// The pointers are valid only while json lives and is not changed.
std::vector<const Json *> getJsonFieldNodes(const Json &json, const QString &path)
{
    const jsonpath::Query *query = cachedQuery(path);
    if (!query)
        return {};
    jsonpath::Work work;
    std::string error;
    auto nodes = query->select(json, work, &error);
    if (!nodes)
        qCWarning(lcFfUtil).noquote() << "JSONPath" << path << "gave up:" << error.c_str();
    return nodes.value_or(std::vector<const Json *> {});
}

std::optional<Json> getJsonField(const Json &json, const QString &path, bool forList)
{
    const std::vector<const Json *> nodes = getJsonFieldNodes(json, path);
    if (nodes.empty())
        return std::nullopt;
    if (nodes.size() > 1) {
        Json list = Json::array();
        list.get_ref<Json::array_t &>().reserve(nodes.size());
        for (const Json *node : nodes)
            list.push_back(*node);
        return list;
    }
    const Json &value = *nodes.front();
    // Only a single match is wrapped here; no match has already returned nothing, not an empty
    // list.
    if (forList && !value.is_array())
        return Json::array({ value });
    return value;
}

template <> std::optional<qint64> castToType<qint64>(const Json *value)
{
    if (!value || value->is_null())
        return std::nullopt;
    // 12000.0 passes as 12000, while 10.5 or a number beyond 64 bits falls through to the throw.
    if (auto n = wholeNumber(*value))
        return n;
    throw CastError("cannot cast " + value->dump() + " to a whole number");
}

template <> std::optional<double> castToType<double>(const Json *value)
{
    if (!value || value->is_null())
        return std::nullopt;
    if (value->is_number())
        return value->get<double>();
    throw CastError("cannot cast " + value->dump() + " to a floating point number");
}

template <> std::optional<QString> castToType<QString>(const Json *value)
{
    if (!value || value->is_null())
        return std::nullopt;
    if (value->is_string())
        return toQString(value->get_ref<const std::string &>());
    throw CastError("cannot cast " + value->dump() + " to a text");
}

template <> std::optional<bool> castToType<bool>(const Json *value)
{
    if (!value || value->is_null())
        return std::nullopt;
    if (value->is_boolean())
        return value->get<bool>();
    throw CastError("cannot cast " + value->dump() + " to a bool");
}

// Only the top level is filtered; nulls inside nested lists or objects stay. A value that is
// neither comes back as it is.
Json withoutNulls(const Json &collection)
{
    if (collection.is_array()) {
        Json kept = Json::array();
        for (const Json &v : collection) {
            if (!v.is_null())
                kept.push_back(v);
        }
        return kept;
    }
    if (collection.is_object()) {
        Json kept = Json::object();
        for (const auto &[key, v] : collection.items()) {
            if (!v.is_null())
                kept[key] = v;
        }
        return kept;
    }
    return collection;
}
