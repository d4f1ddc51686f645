#pragma once

#include "support/fault_proxy.h"

#include <QList>

namespace campaign {

// How a campaign runs: how many sales, the seed every random choice is drawn
// from (the faults and the cashier alike), and the client's time limit,
// short so that a silent or late reply costs little.
struct CampaignPlan {
    int sales = 50;
    quint32 seed = 7;
    int timeLimitMs = 1000;
    QList<test_support::FaultProxy::Odds> odds;
};

// Every kind of fault, together met by about three requests in ten.
QList<test_support::FaultProxy::Odds> everyFault();

// Which sales are rung up while the back office is out of reach (true):
// now and then a stretch of a few, and always the last few, so that the
// outbox has sales to send once it is back.
QList<bool> outageSchedule(int sales, quint32 seed);

// `plan` with ZENTIL_CAMPAIGN_SALES, ZENTIL_CAMPAIGN_SEED and
// ZENTIL_CAMPAIGN_SLOW (other odds of Slow than 0.01), when set.
CampaignPlan planFromEnvironment(CampaignPlan plan);

} // namespace campaign
