#pragma once

// A compact byte form of records whose fields are texts, whole numbers and
// nested records: the record's present fields as a bit set (a varint, a bit
// per field in declaration order), then each present field in that order: a
// text as its UTF-8 length and bytes, a number as a zigzag varint, a nested
// record the same way. A large catalogue takes less in this form than as
// JSON, and reads back without a parser.

#include "backend/schema/util/record.h"

#include <QByteArray>
#include <QByteArrayView>

#include <type_traits>

namespace compact {

class Writer {
public:
    explicit Writer(QByteArray &out)
        : out_(out)
    {
    }
    void varint(quint64 value);
    void number(qint64 value);
    void text(const QString &value);

private:
    QByteArray &out_;
};

// Reads forward through bytes; every read checks the bounds and fails
// (false, or nothing) past the end, so a damaged form is refused, not read
// beyond.
class Reader {
public:
    explicit Reader(QByteArrayView bytes)
        : at_(bytes.data())
        , end_(bytes.data() + bytes.size())
    {
    }
    bool varint(quint64 &value);
    bool number(qint64 &value);
    // The text's UTF-8 bytes, in place.
    bool textBytes(QByteArrayView &bytes);
    bool atEnd() const { return at_ == end_; }
    const char *position() const { return at_; }

private:
    const char *at_;
    const char *end_;
};

template <typename T> inline constexpr bool kAlwaysFalse = false;

template <typename Field> using ValueOf = typename std::remove_cvref_t<Field>::value_type;

template <Record R> void write(Writer &out, const R &record);

template <typename V> void writeValue(Writer &out, const V &value)
{
    if constexpr (std::is_same_v<V, QString>)
        out.text(value);
    else if constexpr (std::is_same_v<V, qint64>)
        out.number(value);
    else if constexpr (Record<V>)
        write(out, value);
    else
        static_assert(kAlwaysFalse<V>, "a field kind the compact form does not hold");
}

template <Record R> void write(Writer &out, const R &record)
{
    quint64 present = 0;
    int bit = 0;
    R::visitFields([&](const char *, auto member, auto) {
        if (record.fields().*member)
            present |= quint64(1) << bit;
        ++bit;
    });
    out.varint(present);
    R::visitFields([&](const char *, auto member, auto) {
        if (const auto &field = record.fields().*member)
            writeValue(out, *field);
    });
}

template <Record R> bool read(Reader &in, R &record);

template <typename V> bool readValue(Reader &in, V &value)
{
    if constexpr (std::is_same_v<V, QString>) {
        QByteArrayView bytes;
        if (!in.textBytes(bytes))
            return false;
        value = QString::fromUtf8(bytes);
        return true;
    } else if constexpr (std::is_same_v<V, qint64>) {
        return in.number(value);
    } else {
        return read(in, value);
    }
}

template <Record R> bool read(Reader &in, R &record)
{
    quint64 present = 0;
    if (!in.varint(present))
        return false;
    typename R::Fields fields;
    bool ok = true;
    int bit = 0;
    R::visitFields([&](const char *, auto member, auto) {
        if (ok && (present >> bit++ & 1)) {
            ValueOf<decltype(fields.*member)> value {};
            ok = readValue(in, value);
            fields.*member = std::move(value);
        }
    });
    record = R(std::move(fields));
    return ok;
}

template <Record R> bool skip(Reader &in);

template <typename V> bool skipValue(Reader &in)
{
    if constexpr (std::is_same_v<V, QString>) {
        QByteArrayView bytes;
        return in.textBytes(bytes);
    } else if constexpr (std::is_same_v<V, qint64>) {
        qint64 number = 0;
        return in.number(number);
    } else {
        return skip<V>(in);
    }
}

// Passes over one record, checking that all of it is there; builds nothing.
template <Record R> bool skip(Reader &in)
{
    quint64 present = 0;
    if (!in.varint(present))
        return false;
    bool ok = true;
    int bit = 0;
    R::visitFields([&](const char *, auto member, auto) {
        if (ok && (present >> bit++ & 1))
            ok = skipValue<ValueOf<decltype(std::declval<typename R::Fields>().*member)>>(in);
    });
    return ok;
}

// Moves in to the field `target` of the record that starts there; false when
// that field is absent or the form is cut short. Nothing is built on the way.
template <Record R, typename Member> bool seekField(Reader &in, Member target)
{
    quint64 present = 0;
    if (!in.varint(present))
        return false;
    bool found = false;
    bool ok = true;
    int bit = 0;
    R::visitFields([&](const char *, auto member, auto) {
        const bool here = present >> bit++ & 1;
        if (found || !ok)
            return;
        if constexpr (std::is_same_v<decltype(member), Member>) {
            if (member == target) {
                found = here;
                ok = here;
                return;
            }
        }
        if (here)
            ok = skipValue<ValueOf<decltype(std::declval<typename R::Fields>().*member)>>(in);
    });
    return found;
}

} // namespace compact
