/*
 * Turns lists, numbers and JSON into the text the store keeps, and back. Lists travel as one CSV
 * row, which decodeStringList splits before decodeJsonList parses each cell.
 */
#include "store/persisted_values.h"

#include "backend/schema/encoding/serialization_util.h"

Q_LOGGING_CATEGORY(lcState, "zentil.state")

namespace persisted {

void reportUndecodable(const char *what, const QString &error)
{
    // The error never carries the stored value itself.
    qCWarning(lcState).noquote() << QStringLiteral("Can't decode persisted %1. Error: %2.")
                                        .arg(QString::fromLatin1(what), error);
}

QString encodeJsonList(const QList<Json> &list)
{
    QStringList texts;
    texts.reserve(list.size());
    for (const Json &j : list)
        texts << toQString(j.dump());
    return writeCsvRow(texts);
}

std::optional<QStringList> decodeStringList(const std::optional<QString> &stored)
{
    if (!stored || stored->isEmpty())
        return std::nullopt;
    return readCsvRow(*stored);
}

std::optional<qint64> decodeInt(const std::optional<QString> &stored)
{
    // Nothing stored is parsed as empty text, so both get the same answer.
    return parseWholeNumber(stored.value_or(QString()));
}

std::optional<QList<Json>> decodeJsonList(const std::optional<QString> &stored)
{
    const auto texts = decodeStringList(stored);
    if (!texts)
        return std::nullopt;
    QList<Json> list;
    list.reserve(texts->size());
    for (const QString &text : *texts) {
        auto json = parseJson(text);
        // Valid JSON that is not an object passes here, unlike in decodeRecordText.
        if (!json)
            reportUndecodable("json", QStringLiteral("invalid JSON"));
        // With three texts and the second invalid, the list still has three entries, {} at index
        // 1.
        list.append(json ? std::move(*json) : Json::object());
    }
    return list;
}

} // namespace persisted
