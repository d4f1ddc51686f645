/*
 * Turns a round number into the same writes on each call, keeping no state in between. planOf
 * picks and orders the keys from one seeded generator, while valueFor sizes each value's padding
 * from a generator of its own. roundOf goes the other way by rebuilding the value and comparing
 * it. Changing the order or number of draws changes what the rounds hold.
 */
#include "store_kill/round_plan.h"

#include <algorithm>
#include <random>

namespace store_kill {

namespace {

constexpr int keyCount = 24;

// std::mt19937_64 and the distributions below are fully specified for
// integers, so the writer and the test draw the same numbers.
std::mt19937_64 generatorFor(qint64 round, qint64 salt)
{
    // Salt 0 serves the plan and 1 to 24 the keys' paddings. The factor is far larger, so
    // neighbouring rounds never share a seed: round 2 with salt 3 gives 2,000,009.
    return std::mt19937_64(static_cast<quint64>(round) * 1'000'003u + static_cast<quint64>(salt));
}

int drawBetween(std::mt19937_64 &generator, int low, int high)
{
    // Both ends count: 3 to 8 takes the remainder by 6 and adds 3.
    return low + static_cast<int>(generator() % static_cast<quint64>(high - low + 1));
}

// Mostly small, one in five large: tens of KB make the WAL reach its
// checkpoint every few dozen rounds.
int paddingLength(const QString &key, qint64 round)
{
    auto generator = generatorFor(round, allKeys().indexOf(key) + 1);
    return drawBetween(generator, 0, 4) == 0 ? drawBetween(generator, 8'000, 48'000)
                                             : drawBetween(generator, 0, 1'500);
}

QString prefixFor(const QString &key, qint64 round)
{
    return QLatin1String(clearTextMarker) + QLatin1Char('-') + key + QLatin1Char('-')
        + QString::number(round) + QLatin1Char('-');
}

Change changeOf(const QString &key, qint64 round, std::mt19937_64 &generator)
{
    if (drawBetween(generator, 0, 5) == 0)
        return { key, std::nullopt };
    return { key, valueFor(key, round) };
}

} // namespace

QStringList allKeys()
{
    QStringList keys;
    for (int index = 0; index < keyCount; ++index)
        keys << QStringLiteral("entry.%1").arg(index, 2, 10, QLatin1Char('0'));
    return keys;
}

QString valueFor(const QString &key, qint64 round)
{
    // Round 1 pads with b, round 26 with a again.
    const QChar filler(u'a' + static_cast<char16_t>(round % 26));
    return prefixFor(key, round) + QString(paddingLength(key, round), filler);
}

RoundPlan planOf(qint64 round)
{
    auto generator = generatorFor(round, 0);
    QStringList keys = allKeys();
    // A shuffle of our own: std::shuffle's draws differ between libraries.
    for (qsizetype index = keys.size() - 1; index > 0; --index)
        keys.swapItemsAt(index, drawBetween(generator, 0, static_cast<int>(index)));
    // At most 8 + 6 = 14 of the 24 keys are taken, so the index below stays in range and no key
    // comes twice.
    const int queued = drawBetween(generator, 3, 8);
    const int together = drawBetween(generator, 2, 6);
    RoundPlan plan;
    for (int index = 0; index < queued + together; ++index) {
        auto &list = index < queued ? plan.queued : plan.together;
        list << changeOf(keys.at(index), round, generator);
    }
    return plan;
}

std::optional<qint64> roundOf(const QString &key, const QString &value)
{
    const QString start
        = QLatin1String(clearTextMarker) + QLatin1Char('-') + key + QLatin1Char('-');
    if (!value.startsWith(start))
        return std::nullopt;
    bool isNumber = false;
    const qint64 round
        = value.mid(start.size()).section(QLatin1Char('-'), 0, 0).toLongLong(&isNumber);
    // Comparing the whole text rejects a value whose padding was cut or altered, even when its
    // round number still reads well.
    if (!isNumber || value != valueFor(key, round))
        return std::nullopt;
    return round;
}

} // namespace store_kill
