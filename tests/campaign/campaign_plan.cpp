#include "campaign/campaign_plan.h"

#include <QtGlobal>

#include <random>

namespace campaign {

using Fault = test_support::FaultProxy::Fault;

QList<test_support::FaultProxy::Odds> everyFault()
{
    // The ones that wait out the time limit are rarer: they cost a second each.
    return { { Fault::Refused, 0.03 }, { Fault::Drop, 0.03 }, { Fault::LoseReply, 0.04 },
        { Fault::CloseAfterHeaders, 0.03 }, { Fault::Late, 0.02 }, { Fault::Silent, 0.01 },
        { Fault::Answer500, 0.03 }, { Fault::Answer502, 0.03 }, { Fault::Answer503, 0.03 },
        { Fault::Garbled, 0.03 }, { Fault::Slow, 0.01 } };
}

QList<bool> outageSchedule(int sales, quint32 seed)
{
    std::mt19937 random(seed);
    const auto draw = [&random](int lowest, int highest) {
        return std::uniform_int_distribution<int>(lowest, highest)(random);
    };
    QList<bool> down(sales, false);
    for (int sale = 0; sale < sales; ++sale) {
        // One sale in twenty-five begins an outage of two to eight sales.
        if (draw(1, 25) == 1)
            for (int end = std::min(sales, sale + draw(2, 8)); sale < end; ++sale)
                down[sale] = true;
    }
    for (int sale = std::max(0, sales - std::max(3, sales / 20)); sale < sales; ++sale)
        down[sale] = true;
    return down;
}

CampaignPlan planFromEnvironment(CampaignPlan plan)
{
    bool ok = false;
    if (const int sales = qEnvironmentVariableIntValue("ZENTIL_CAMPAIGN_SALES", &ok); ok)
        plan.sales = sales;
    if (const int seed = qEnvironmentVariableIntValue("ZENTIL_CAMPAIGN_SEED", &ok); ok)
        plan.seed = quint32(seed);
    if (const double slow = qEnvironmentVariable("ZENTIL_CAMPAIGN_SLOW").toDouble(&ok); ok)
        for (auto &odds : plan.odds)
            if (odds.fault == Fault::Slow)
                odds.probability = slow;
    return plan;
}

} // namespace campaign
