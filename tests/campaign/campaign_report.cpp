#include "campaign/fault_campaign.h"

namespace campaign {

namespace {

QString faultsText(const CampaignFigures &figures)
{
    QStringList kinds;
    int total = 0;
    for (auto it = figures.faults.begin(); it != figures.faults.end(); ++it) {
        kinds << QStringLiteral("%1 %2").arg(test_support::faultName(it.key())).arg(it.value());
        total += it.value();
    }
    return QStringLiteral("%1 (%2)").arg(total).arg(kinds.join(QStringLiteral(", ")));
}

} // namespace

QString report(const CampaignFigures &figures)
{
    const Audit &audit = figures.audit;
    QStringList lines {
        QStringLiteral("Fault campaign, seed %1, time limit %2 ms")
            .arg(figures.plan.seed)
            .arg(figures.plan.timeLimitMs),
        QStringLiteral(
            "  sales:            %1 (paid at the till %2, kept for later %3, given up %4)")
            .arg(figures.plan.sales)
            .arg(figures.ends.value(SaleEnd::Paid))
            .arg(figures.ends.value(SaleEnd::Kept))
            .arg(figures.ends.value(SaleEnd::Stuck)),
        QStringLiteral("  requests:         %1; outbox passes between sales %2")
            .arg(figures.requests)
            .arg(figures.outboxPasses),
        QStringLiteral("  faults:           %1").arg(faultsText(figures)),
        QStringLiteral("  outages:          %1 sales rung up while out of reach (%2 "
                       "connections refused)")
            .arg(figures.salesWhileDown)
            .arg(figures.refusedWhileDown),
        QStringLiteral("  orders stored:    %1").arg(audit.ordersStored),
        QStringLiteral("  duplicates:       %1").arg(audit.duplicates),
        QStringLiteral("  lost:             %1").arg(audit.lost),
        QStringLiteral("  wrong lines:      %1").arg(audit.wrongLines),
        QStringLiteral("  stock mismatches: %1").arg(audit.stockMismatches),
        QStringLiteral("  outbox left:      %1").arg(figures.outboxLeft),
        QStringLiteral("  time to drain:    %1 ms (%2 sales waiting in the outbox)")
            .arg(figures.drainMs)
            .arg(figures.waitingAtHeal),
    };
    for (const QString &finding : audit.findings)
        lines << QStringLiteral("  FINDING ") + finding;
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace campaign
