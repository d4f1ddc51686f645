#pragma once

// How each kind of record field is read from back-office JSON, written back,
// stored as text and compared. The record template in record.h applies these
// to every field of a record in declaration order.

#include "backend/schema/encoding/serialization_util.h"
#include "backend/schema/util/base_struct.h"

#include <QHashFunctions>

#include <concepts>
#include <vector>

template <typename T>
concept Record = std::derived_from<T, BaseStruct>;

// The field kind of a record key or relation: Directus gives a collection
// either UUID keys (JSON texts) or auto-increment integer keys (JSON
// numbers). Either way the field holds the key as text, so the rest of the
// program compares, stores and sends one form.
struct RecordId { };

namespace record {

[[noreturn]] void throwWrongType(const char *key, const char *expected, const Json &value);
// A key's text: a JSON text as it is, a whole JSON number as its decimal
// digits (5 and 5.0 give "5"). None for anything else, and for a number
// whose digits a double cannot hold exactly (beyond 2^53) or with a fraction:
// no back office has such a key, and guessing digits would send back a key
// that matches nothing.
std::optional<QString> keyText(const Json &value);

// What a field of kind T holds: the kind itself, except a key, held as text.
template <typename T> struct FieldValue {
    using type = T;
};
template <> struct FieldValue<RecordId> {
    using type = QString;
};
template <typename T> using FieldValueOf = typename FieldValue<T>::type;
inline std::size_t combineHash(std::size_t seed, std::size_t value)
{
    return seed * 31 + value;
}

template <typename T> struct FieldCodec;

template <> struct FieldCodec<QString> {
    static std::optional<QString> read(const char *key, const Json &v)
    {
        if (v.is_null())
            return std::nullopt;
        if (!v.is_string())
            throwWrongType(key, "a text", v);
        return toQString(v.get_ref<const std::string &>());
    }
    static Json write(const QString &v) { return toUtf8(v); }
    static QString store(const QString &v) { return v; }
    static std::optional<QString> restore(const QString &text) { return text; }
    static std::size_t hash(const QString &v) { return qHash(v); }
};

// A key reads from a text or a whole number and is otherwise a text field.
template <> struct FieldCodec<RecordId> : FieldCodec<QString> {
    static std::optional<QString> read(const char *key, const Json &v)
    {
        if (v.is_null())
            return std::nullopt;
        if (auto text = keyText(v))
            return text;
        throwWrongType(key, "a text or a whole number", v);
    }
};

template <> struct FieldCodec<qint64> {
    static std::optional<qint64> read(const char *key, const Json &v)
    {
        if (v.is_null())
            return std::nullopt;
        if (auto n = wholeNumber(v))
            return n;
        throwWrongType(key, "a whole number", v);
    }
    static Json write(qint64 v) { return v; }
    static QString store(qint64 v) { return QString::number(v); }
    static std::optional<qint64> restore(const QString &text) { return parseWholeNumber(text); }
    static std::size_t hash(qint64 v) { return qHash(v); }
};

template <> struct FieldCodec<bool> {
    static std::optional<bool> read(const char *key, const Json &v)
    {
        if (v.is_null())
            return std::nullopt;
        if (!v.is_boolean())
            throwWrongType(key, "a bool", v);
        return v.get<bool>();
    }
    static Json write(bool v) { return v; }
    static QString store(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
    static std::optional<bool> restore(const QString &text)
    {
        return text == QLatin1String("true");
    }
    static std::size_t hash(bool v) { return qHash(v); }
};

// A nested record: a value that is not an object reads as absent, not as an
// error (a relation the query did not expand arrives as a bare id).
template <Record R> struct FieldCodec<R> {
    static std::optional<R> read(const char *, const Json &v) { return R::maybeFromMap(v); }
    static Json write(const R &v) { return v.toMap(); }
    static QString store(const R &v) { return v.serialize(); }
    static std::optional<R> restore(const QString &text)
    {
        auto object = decodeStructText(text);
        if (!object)
            return std::nullopt;
        return R::fromSerializableMap(*object);
    }
    static std::size_t hash(const R &v) { return v.hash(); }
};

// A list of nested records: the object elements of a JSON list, in order.
template <Record R> struct FieldCodec<std::vector<R>> {
    static std::optional<std::vector<R>> read(const char *, const Json &v)
    {
        if (!v.is_array())
            return std::nullopt;
        std::vector<R> list;
        for (const Json &element : v) {
            if (element.is_object())
                list.push_back(R::fromMap(element));
        }
        return list;
    }
    static Json write(const std::vector<R> &list)
    {
        Json array = Json::array();
        for (const R &r : list)
            array.push_back(r.toMap());
        return array;
    }
    static QString store(const std::vector<R> &list)
    {
        Json texts = Json::array();
        for (const R &r : list)
            texts.push_back(toUtf8(r.serialize()));
        return toQString(texts.dump());
    }
    static std::optional<std::vector<R>> restore(const QString &text)
    {
        auto array = parseJson(text);
        if (!array || !array->is_array()) {
            logDeserializeError(QStringLiteral("a stored record list is not a JSON array"));
            return std::nullopt;
        }
        std::vector<R> list;
        for (const Json &element : *array) {
            if (auto r = FieldCodec<R>::restore(jsonText(&element)))
                list.push_back(std::move(*r));
        }
        return list;
    }
    static std::size_t hash(const std::vector<R> &list)
    {
        std::size_t seed = 0;
        for (const R &r : list)
            seed = combineHash(seed, r.hash());
        return seed;
    }
};

} // namespace record
