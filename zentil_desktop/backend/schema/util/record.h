/*
 * Turns a field list into a record class and converts it between typed fields, back-office JSON
 * and a stored map whose values are texts. ZD_RECORD generates the class, whose methods forward to
 * the templates in namespace record; these walk the fields through visitFields() and leave each
 * value to its codec. The two map pairs are separate formats: a stock of 5 is the number 5 in
 * toMap() but the text "5" in toSerializableMap(). Absent fields are left out of both maps, while
 * the value accessors, equality and hashing see the type's default instead.
 */
#pragma once

// One pattern for every record: a field list, written once per record as an
// X-macro, gives the members, accessors, readers, writers, equality, hash and
// text form. Each field is F(Kind, name, Name, "json_key"); the kind picks
// the field's codec and, through FieldValueOf, its value type (RecordId
// fields hold a QString).

#include "backend/schema/util/record_codec.h"

#include <optional>

namespace record {

// The default is value-initialised, so an absent qint64 gives 0 and an absent bool gives false.
template <typename T> T valueOrDefault(const std::optional<T> &v)
{
    return v ? *v : T {};
}

// Dart-like map text for diagnostics: {key: value, key: value}.
QString describeJson(const Json &value);

// Builds a record from back-office JSON. A missing key and a null both leave the field absent, and
// keys outside the field list are ignored. A wrong type inside any field makes the codec throw, so
// no partly read record is returned.
template <Record R> R fromMap(const Json &map)
{
    if (!map.is_object())
        throw RecordReadError(toUtf8(R::className()) + ": expected a JSON object");
    // The fields are gathered in a plain Fields value first and moved into the record once all of
    // them have been read.
    typename R::Fields fields;
    R::visitFields([&](const char *key, auto member, auto codec) {
        auto it = map.find(key);
        if (it != map.end())
            fields.*member = codec.read(key, *it);
    });
    return R(std::move(fields));
}

// Tolerant only about the outer value: a bare id or null gives none, but an object goes through
// fromMap() and still throws when one of its own fields has the wrong type.
template <Record R> std::optional<R> maybeFromMap(const Json &value)
{
    if (!value.is_object())
        return std::nullopt;
    return fromMap<R>(value);
}

// The reverse of fromMap(), with nested records written as JSON objects. An absent field gets no
// key at all, not a null, so a field that was read as null is missing from the output.
template <Record R> Json toMap(const R &r)
{
    Json map = Json::object();
    R::visitFields([&](const char *key, auto member, auto codec) {
        const auto &field = r.fields().*member;
        if (field)
            map[key] = codec.write(*field);
    });
    return map;
}

// Writes each present field as text, whatever its kind. A nested record becomes the JSON text of
// its own stored map, so its quotes are escaped once more at each level of nesting. The codec's
// store() must therefore stay the counterpart of its restore().
template <Record R> Json toSerializableMap(const R &r)
{
    Json map = Json::object();
    R::visitFields([&](const char *key, auto member, auto codec) {
        const auto &field = r.fields().*member;
        if (field)
            map[key] = toUtf8(codec.store(*field));
    });
    return map;
}

// Reads the stored form without throwing for a map that is not an object: that gives a record with
// no fields set. A field whose text the codec's restore() turns down becomes absent and the other
// fields are still read, unlike fromMap(), where one bad field ends the read.
template <Record R> R fromSerializableMap(const Json &map)
{
    typename R::Fields fields;
    if (!map.is_object())
        return R(std::move(fields));
    R::visitFields([&](const char *key, auto member, auto codec) {
        auto it = map.find(key);
        if (it != map.end())
            fields.*member = codec.restore(jsonText(&*it));
    });
    return R(std::move(fields));
}

// Fields compare through their accessors: an absent field equals its default.
template <Record R> bool equals(const R &a, const R &b)
{
    // visitFields() cannot be stopped early, so once a difference is found this flag makes the
    // remaining visits skip their comparison.
    bool equal = true;
    R::visitFields([&](const char *, auto member, auto) {
        if (equal)
            equal = valueOrDefault(a.fields().*member) == valueOrDefault(b.fields().*member);
    });
    return equal;
}

// Hashes the same defaulted values that equals() compares, so records that are equal also hash
// equally, even when a field is absent in one and set to its default in the other. Field order
// counts: two fields hashing to 3 and 5 give (0 * 31 + 3) * 31 + 5 = 98, and swapped they give
// 158.
template <Record R> std::size_t hash(const R &r)
{
    std::size_t seed = 0;
    R::visitFields([&](const char *, auto member, auto codec) {
        seed = combineHash(seed, codec.hash(valueOrDefault(r.fields().*member)));
    });
    return seed;
}

// Goes through toMap(), so absent fields do not show: a record with only a stock of 5 prints as
// StocksStruct({stock: 5}).
template <Record R> QString describe(const R &r)
{
    return R::className() + QLatin1Char('(') + describeJson(r.toMap()) + QLatin1Char(')');
}

} // namespace record

// Lets records serve as keys in Qt's hash containers, which look for a qHash() overload and pass
// in their own seed.
template <Record R> std::size_t qHash(const R &r, std::size_t seed = 0)
{
    return record::combineHash(seed, r.hash());
}

// One optional member per field, which is what keeps "absent" apart from a stored default.
#define ZD_RECORD_MEMBER(Type, name, Name, key) std::optional<record::FieldValueOf<Type>> name;
// The getter returns a copy with the default filled in, so it cannot show whether the field was
// set. After setStock(0), stock() is 0 and hasStock() is true; after setStock(std::nullopt),
// stock() is still 0 but hasStock() is false.
#define ZD_RECORD_ACCESSORS(Type, name, Name, key)                                                 \
    record::FieldValueOf<Type> name() const                                                        \
    {                                                                                              \
        return record::valueOrDefault(f_.name);                                                    \
    }                                                                                              \
    bool has##Name() const                                                                         \
    {                                                                                              \
        return f_.name.has_value();                                                                \
    }                                                                                              \
    void set##Name(std::optional<record::FieldValueOf<Type>> value)                                \
    {                                                                                              \
        f_.name = std::move(value);                                                                \
    }
// Hands the visitor the JSON key, a pointer to the member and an empty codec object. The codec is
// passed for its type alone, so a generic lambda can call the right static functions for each
// field.
#define ZD_RECORD_VISIT(Type, name, Name, key)                                                     \
    visit(key, &Fields::name, record::FieldCodec<Type> {});

// Expands the field list three times, for members, accessors and visits, so a field added to the
// list reaches every conversion, equality and the hash at once. The class must derive publicly
// from BaseStruct, for the override and for the Record concept. The macro ends in a private
// section: anything declared after it is private until another access label.
#define ZD_RECORD(Class, FIELDS)                                                                   \
public:                                                                                            \
    struct Fields {                                                                                \
        FIELDS(ZD_RECORD_MEMBER)                                                                   \
    };                                                                                             \
    Class() = default;                                                                             \
    explicit Class(Fields fields)                                                                  \
        : f_(std::move(fields))                                                                    \
    {                                                                                              \
    }                                                                                              \
    FIELDS(ZD_RECORD_ACCESSORS)                                                                    \
    const Fields &fields() const                                                                   \
    {                                                                                              \
        return f_;                                                                                 \
    }                                                                                              \
    template <typename Visit> static void visitFields(Visit &&visit)                               \
    {                                                                                              \
        FIELDS(ZD_RECORD_VISIT)                                                                    \
    }                                                                                              \
    static QString className()                                                                     \
    {                                                                                              \
        return QStringLiteral(#Class);                                                             \
    }                                                                                              \
    static Class fromMap(const Json &map)                                                          \
    {                                                                                              \
        return record::fromMap<Class>(map);                                                        \
    }                                                                                              \
    static std::optional<Class> maybeFromMap(const Json &value)                                    \
    {                                                                                              \
        return record::maybeFromMap<Class>(value);                                                 \
    }                                                                                              \
    static Class fromSerializableMap(const Json &map)                                              \
    {                                                                                              \
        return record::fromSerializableMap<Class>(map);                                            \
    }                                                                                              \
    Json toMap() const                                                                             \
    {                                                                                              \
        return record::toMap(*this);                                                               \
    }                                                                                              \
    Json toSerializableMap() const override                                                        \
    {                                                                                              \
        return record::toSerializableMap(*this);                                                   \
    }                                                                                              \
    bool operator==(const Class &other) const                                                      \
    {                                                                                              \
        return record::equals(*this, other);                                                       \
    }                                                                                              \
    std::size_t hash() const                                                                       \
    {                                                                                              \
        return record::hash(*this);                                                                \
    }                                                                                              \
    QString toString() const                                                                       \
    {                                                                                              \
        return record::describe(*this);                                                            \
    }                                                                                              \
                                                                                                   \
private:                                                                                           \
    Fields f_;
