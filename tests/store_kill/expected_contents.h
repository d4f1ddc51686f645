#pragma once

// What the store may hold after a kill: every round the writer reported
// flushed, and of the round it was in, the changes in call order up to some
// point, its writeTogether whole or not at all.
#include "store_kill/round_plan.h"

#include <QStringList>

#include <map>
#include <optional>

namespace store_kill {

// The value under each of allKeys(); absent: none.
using StoreContents = std::map<QString, std::optional<QString>>;

StoreContents emptyContents();

void applyRound(StoreContents &contents, const RoundPlan &plan);

struct UnfinishedRound {
    qint64 round = 0;
    RoundPlan plan;
};

// Each way in which found is not what a kill may leave of durable and the
// unfinished round; empty when it is.
QStringList problemsAfterKill(const StoreContents &durable,
    const std::optional<UnfinishedRound> &unfinished, const StoreContents &found);

// "absent", "round N's value" or the start of a value the writer never writes.
QString describeValue(const QString &key, const std::optional<QString> &value);

} // namespace store_kill
