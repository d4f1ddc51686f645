#pragma once

// The text forms of persisted state values, and their restore rules: a value
// that cannot be decoded keeps its field at the default.

#include "backend/schema/util/record.h"
#include "store/csv_row.h"

#include <QList>
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcState)

namespace persisted {

void reportUndecodable(const char *what, const QString &error);

template <Record R> QString encodeRecordList(const QList<R> &list)
{
    QStringList texts;
    texts.reserve(list.size());
    for (const R &r : list)
        texts << r.serialize();
    return writeCsvRow(texts);
}

QString encodeJsonList(const QList<Json> &list);

// The text of a list stored again at each change of one record, as the cart
// is at each scan: the same as encodeRecordList, with a record's text kept
// from the list encoded before while the record is the same and stands at
// the same place, or as many places later as the list shrank (after a line
// deleted before it). One per list, used by one thread at a time.
template <Record R> class RecordListTexts {
public:
    QString encode(const QList<R> &list)
    {
        const qsizetype shrunk = records_.size() - list.size();
        QStringList texts;
        texts.reserve(list.size());
        for (qsizetype at = 0; at < list.size(); ++at)
            texts << textOf(list[at], at, shrunk);
        records_ = list;
        texts_ = texts;
        return writeCsvRow(texts);
    }

private:
    QString textOf(const R &record, qsizetype at, qsizetype shrunk) const
    {
        for (const qsizetype before : { at, at + shrunk }) {
            if (before >= 0 && before < records_.size() && records_[before] == record)
                return texts_[before];
        }
        return record.serialize();
    }

    QList<R> records_;
    QStringList texts_;
};

// A stored list: absent when nothing or empty text is stored.
std::optional<QStringList> decodeStringList(const std::optional<QString> &stored);

std::optional<qint64> decodeInt(const std::optional<QString> &stored);

// One stored record text; a failure is reported and yields absent.
template <Record R> std::optional<R> decodeRecordText(const QString &text)
{
    auto json = parseJson(text);
    if (!json || !json->is_object()) {
        reportUndecodable("data type",
            json ? QStringLiteral("not a JSON object") : QStringLiteral("invalid JSON"));
        return std::nullopt;
    }
    return R::fromSerializableMap(*json);
}

template <Record R> std::optional<R> decodeRecord(const std::optional<QString> &stored)
{
    if (!stored)
        return std::nullopt;
    return decodeRecordText<R>(*stored);
}

// Elements that fail are dropped; the rest keep their stored order.
template <Record R> std::optional<QList<R>> decodeRecordList(const std::optional<QString> &stored)
{
    const auto texts = decodeStringList(stored);
    if (!texts)
        return std::nullopt;
    QList<R> list;
    list.reserve(texts->size());
    for (const QString &text : *texts) {
        if (auto r = decodeRecordText<R>(text))
            list.append(std::move(*r));
    }
    return list;
}

// Elements that fail become empty objects in their place.
std::optional<QList<Json>> decodeJsonList(const std::optional<QString> &stored);

// A stored list that holds nothing restores as absent, so the field keeps
// what it has.
template <typename T> std::optional<QList<T>> nonEmpty(std::optional<QList<T>> list)
{
    if (list && list->isEmpty())
        return std::nullopt;
    return list;
}

// The text form of each kind of state field: encode writes it, decode reads
// it back and yields absent for anything that does not decode.
template <typename T> struct Codec;

template <> struct Codec<QString> {
    static QString encode(const QString &value) { return value; }
    static std::optional<QString> decode(const std::optional<QString> &stored) { return stored; }
};

template <> struct Codec<qint64> {
    static QString encode(qint64 value) { return QString::number(value); }
    static std::optional<qint64> decode(const std::optional<QString> &stored)
    {
        return decodeInt(stored);
    }
};

template <> struct Codec<QStringList> {
    static QString encode(const QStringList &list) { return writeCsvRow(list); }
    static std::optional<QStringList> decode(const std::optional<QString> &stored)
    {
        return nonEmpty(decodeStringList(stored));
    }
};

template <> struct Codec<QList<Json>> {
    static QString encode(const QList<Json> &list) { return encodeJsonList(list); }
    static std::optional<QList<Json>> decode(const std::optional<QString> &stored)
    {
        return nonEmpty(decodeJsonList(stored));
    }
};

template <Record R> struct Codec<R> {
    static QString encode(const R &value) { return value.serialize(); }
    static std::optional<R> decode(const std::optional<QString> &stored)
    {
        return decodeRecord<R>(stored);
    }
};

template <Record R> struct Codec<QList<R>> {
    static QString encode(const QList<R> &list) { return encodeRecordList(list); }
    static std::optional<QList<R>> decode(const std::optional<QString> &stored)
    {
        return nonEmpty(decodeRecordList<R>(stored));
    }
};

} // namespace persisted
