#include "actions/load_outcome.h"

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
    if (names.size() < 2)
        return names.value(0);
    return names.first(names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" dan ")
        + names.last();
}

} // namespace

std::optional<QString> unreadableMessage(const QList<LoadOutcome> &outcomes)
{
    QStringList names;
    for (const LoadOutcome &outcome : outcomes) {
        const QString name = nameOf(outcome.data);
        if (outcome.unreadableRecords > 0 && !names.contains(name))
            names << name;
    }
    if (names.isEmpty())
        return std::nullopt;
    return QStringLiteral("Data %1 tidak terbaca").arg(joinedIndonesian(names));
}

void reportUnreadableRecord(LoadedData what, const RecordReadError &error)
{
    qCWarning(lcLoads).noquote() << "A record of" << nameOf(what)
                                 << "could not be read:" << error.what();
}
