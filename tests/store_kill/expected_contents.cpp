/*
 * Judges what a store holds after a kill against the flushed rounds and the one round still
 * running. problemsAfterKill first checks each value alone, then, if a round was unfinished, walks
 * its steps in call order to find one that landed in part or ahead of an earlier one. Both passes
 * append to the same list, which stays empty when the contents are acceptable. Lookups use at(),
 * which throws on a missing key, so the maps carry an absent value as nullopt, as emptyContents
 * sets them up.
 */
#include "store_kill/expected_contents.h"

namespace store_kill {

namespace {

// One call of the writer's: a queued write or removal, or the writeTogether.
struct Step {
    QString name;
    QList<Change> changes;
};

enum class StepSeen { Landed, NotLanded, CannotTell };

QList<Step> stepsOf(const RoundPlan &plan)
{
    QList<Step> steps;
    for (const Change &change : plan.queued)
        steps << Step { (change.value ? QStringLiteral("the write of ")
                                      : QStringLiteral("the removal of "))
                + change.key,
            { change } };
    steps << Step { QStringLiteral("the writeTogether"), plan.together };
    return steps;
}

QString wrongValueProblem(const QString &key, const StoreContents &durable,
    const std::optional<UnfinishedRound> &unfinished, const StoreContents &found)
{
    QString problem
        = QStringLiteral("%1 holds %2; every flushed round leaves %3")
              .arg(key, describeValue(key, found.at(key)), describeValue(key, durable.at(key)));
    if (unfinished)
        problem += QStringLiteral(" (round %1 unfinished)").arg(unfinished->round);
    return problem;
}

void checkEachValue(const StoreContents &durable, const std::optional<UnfinishedRound> &unfinished,
    const StoreContents &found, QStringList &problems)
{
    // A key may hold its durable value or the one the whole unfinished round ends with; without
    // such a round both maps are equal.
    StoreContents mayBe = durable;
    if (unfinished)
        applyRound(mayBe, unfinished->plan);
    for (const auto &[key, value] : found) {
        if (value != durable.at(key) && value != mayBe.at(key))
            problems << wrongValueProblem(key, durable, unfinished, found);
    }
}

// Only changes that differ from what was there tell whether a step landed.
StepSeen seenOf(const Step &step, const StoreContents &durable, const StoreContents &found,
    qint64 round, QStringList &problems)
{
    QStringList landed;
    QStringList notLanded;
    for (const Change &change : step.changes) {
        // Removing an already absent key, for example, looks the same whether it landed or not, so
        // it is no evidence.
        if (change.value == durable.at(change.key))
            continue;
        // A value that is neither the new nor the durable one joins neither list; checkEachValue
        // judges it.
        if (found.at(change.key) == change.value)
            landed << change.key;
        else if (found.at(change.key) == durable.at(change.key))
            notLanded << change.key;
    }
    if (!landed.isEmpty() && !notLanded.isEmpty())
        problems << QStringLiteral("round %1: %2 landed in part: %3 changed, %4 did not")
                        .arg(round)
                        .arg(step.name, landed.join(QLatin1Char(',')),
                            notLanded.join(QLatin1Char(',')));
    // Both lists are empty when nothing gave evidence, and both are filled when the step was
    // split, which is already reported above.
    if (landed.isEmpty() == notLanded.isEmpty())
        return StepSeen::CannotTell;
    return landed.isEmpty() ? StepSeen::NotLanded : StepSeen::Landed;
}

void checkCallOrder(const StoreContents &durable, const UnfinishedRound &unfinished,
    const StoreContents &found, QStringList &problems)
{
    std::optional<QString> firstNotLanded;
    for (const Step &step : stepsOf(unfinished.plan)) {
        const StepSeen seen = seenOf(step, durable, found, unfinished.round, problems);
        if (seen == StepSeen::NotLanded && !firstNotLanded)
            firstNotLanded = step.name;
        // Steps seen as Landed, NotLanded, Landed report the third against the second; Landed,
        // CannotTell, Landed passes.
        if (seen == StepSeen::Landed && firstNotLanded)
            problems << QStringLiteral("round %1: %2 landed, yet %3, queued before it, did not")
                            .arg(unfinished.round)
                            .arg(step.name, *firstNotLanded);
    }
}

} // namespace

StoreContents emptyContents()
{
    StoreContents contents;
    for (const QString &key : allKeys())
        contents[key] = std::nullopt;
    return contents;
}

void applyRound(StoreContents &contents, const RoundPlan &plan)
{
    for (const Change &change : plan.queued)
        contents[change.key] = change.value;
    // Applied after the queued changes, as in stepsOf, so a key in both ends with this value.
    for (const Change &change : plan.together)
        contents[change.key] = change.value;
}

QStringList problemsAfterKill(const StoreContents &durable,
    const std::optional<UnfinishedRound> &unfinished, const StoreContents &found)
{
    QStringList problems;
    checkEachValue(durable, unfinished, found, problems);
    if (unfinished)
        checkCallOrder(durable, *unfinished, found, problems);
    return problems;
}

QString describeValue(const QString &key, const std::optional<QString> &value)
{
    if (!value)
        return QStringLiteral("absent");
    if (const auto round = roundOf(key, *value))
        return QStringLiteral("round %1's value").arg(*round);
    return QStringLiteral("a value never written (%1 chars: \"%2\")")
        .arg(value->size())
        .arg(value->left(60));
}

} // namespace store_kill
