/*
 * Words the outcomes of back-office loads as one short line for the cashier, and logs records that
 * could not be read. Both messages use namesWhere to pick the matching outcomes and join their
 * names; an empty result becomes nullopt, meaning nothing to say. Failed requests come before
 * unreadable records, so a mixed list yields the failure line alone.
 */
#include "actions/load_outcome.h"

#include <functional>

Q_LOGGING_CATEGORY(lcLoads, "zentil.loads")

namespace {

QString nameOf(LoadedData data)
{
    switch (data) {
    case LoadedData::Catalogue:
        return QStringLiteral("katalog");
    case LoadedData::Customers:
        return QStringLiteral("pelanggan");
    case LoadedData::Company:
        return QStringLiteral("perusahaan");
    case LoadedData::Stocks:
        return QStringLiteral("stok");
    }
    return {};
}

// "a", "a dan b", "a, b dan c".
QString joinedIndonesian(const QStringList &names)
{
    // An empty list gives an empty string, which the message functions take as no match.
    if (names.size() < 2)
        return names.value(0);
    return names.first(names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" dan ")
        + names.last();
}

// The kinds of the outcomes that `holds`, each once, in order.
QString namesWhere(
    const QList<LoadOutcome> &outcomes, const std::function<bool(const LoadOutcome &)> &holds)
{
    QStringList names;
    for (const LoadOutcome &outcome : outcomes) {
        const QString name = nameOf(outcome.data);
        // Two failed catalogue loads name "katalog" once; the order is that of the outcomes, not
        // of the enum.
        if (holds(outcome) && !names.contains(name))
            names << name;
    }
    return joinedIndonesian(names);
}

} // namespace

bool failedToLoad(const ApiCallResponse &reply)
{
    // False does not mean the load succeeded: a 401 gives false too.
    return !reply.succeeded() && reply.statusCode != 401;
}

std::optional<QString> unreadableMessage(const QList<LoadOutcome> &outcomes)
{
    const QString names
        = namesWhere(outcomes, [](const LoadOutcome &o) { return o.unreadableRecords > 0; });
    if (names.isEmpty())
        return std::nullopt;
    return QStringLiteral("Data %1 tidak terbaca").arg(names);
}

std::optional<QString> loadsMessage(const QList<LoadOutcome> &outcomes)
{
    const QString failed = namesWhere(outcomes, [](const LoadOutcome &o) { return o.failed; });
    if (failed.isEmpty())
        return unreadableMessage(outcomes);
    return QStringLiteral("Gagal memuat data %1, memakai data terakhir").arg(failed);
}

void reportUnreadableRecord(LoadedData what, const RecordReadError &error)
{
    qCWarning(lcLoads).noquote() << "A record of" << nameOf(what)
                                 << "could not be read:" << error.what();
}
