#pragma once

// What a load from the back office came to, as far as the cashier is told:
// records a reply holds that cannot be read are left out and counted, the
// readable ones kept, and the screen says so in one short line.

#include "backend/api_requests/api_manager.h"
#include "backend/schema/util/record.h"

#include <QList>
#include <QLoggingCategory>
#include <QString>

#include <optional>

Q_DECLARE_LOGGING_CATEGORY(lcLoads)

enum class LoadedData { Catalogue, Customers, Company, Stocks };

struct LoadOutcome {
    LoadedData data = LoadedData::Catalogue;
    // Records of the reply that could not be read, left out of what was stored.
    qsizetype unreadableRecords = 0;
    // The request did not succeed: what the till shows is from the last
    // load that did.
    bool failed = false;

    bool operator==(const LoadOutcome &) const = default;
};

// A load whose request did not succeed. A refused sign-in (401) is not
// counted: the application tells that on its own, and it is what the
// cashier must act on.
bool failedToLoad(const ApiCallResponse &reply);

// "Data katalog tidak terbaca", or the kinds joined ("Data katalog dan
// pelanggan tidak terbaca"); none when every record could be read.
std::optional<QString> unreadableMessage(const QList<LoadOutcome> &outcomes);
// "Gagal memuat data pelanggan, memakai data terakhir" for the loads that
// failed, joined the same way; else the unreadable records' line, if any.
std::optional<QString> loadsMessage(const QList<LoadOutcome> &outcomes);

// Logs why a record of `what` could not be read: the field and the kinds of
// value only, never the value itself.
void reportUnreadableRecord(LoadedData what, const RecordReadError &error);

// A back-office object read as a record; none (logged) when it cannot be read.
template <Record R> std::optional<R> readRecord(const Json &object, LoadedData what)
{
    try {
        return R::fromMap(object);
    } catch (const RecordReadError &error) {
        reportUnreadableRecord(what, error);
        return std::nullopt;
    }
}

template <Record R> struct ReadRecords {
    QList<R> records;
    qsizetype unreadable = 0;
};

// The object elements of a JSON list read as records, in order. Elements that
// are not objects are dropped, as ever; objects that cannot be read are
// counted (and logged) and the others kept.
template <Record R> ReadRecords<R> readRecordList(const Json &list, LoadedData what)
{
    ReadRecords<R> read;
    if (!list.is_array())
        return read;
    read.records.reserve(qsizetype(list.size()));
    for (const Json &element : list) {
        if (!element.is_object())
            continue;
        if (auto record = readRecord<R>(element, what))
            read.records.append(std::move(*record));
        else
            ++read.unreadable;
    }
    return read;
}
