// A seeded fault campaign against the local back office: sales rung up and
// paid through the till's own checkout and outbox while a proxy breaks
// requests at random, then the proxy heals and the outbox drains. Every sale
// must end up stored once, with its lines, and the stock must fall once.
//
// scripts/campaign runs the long one (ZENTIL_CAMPAIGN_SALES, _SEED).
#include "campaign/fault_campaign.h"
#include "support/checkout_fixture.h"

#include <iostream>

using namespace test_support;
using namespace campaign;
using Fault = FaultProxy::Fault;

namespace {

class FaultCampaignTest : public CheckoutTest {
protected:
    CampaignSite site() const
    {
        TillSetup till { .token = token,
            .cashier
            = Json { { "id", toUtf8(infoText(info, "cashier_user")) }, { "first_name", "Kasir" } },
            .outletId = demoOutlet(),
            .outlets = dataRows(run(getOutletsCall.call(token))) };
        for (const Json &company : dataRows(run(getCompanyCall.call(token))))
            if (jsonText(&company["code"]) == QStringLiteral("DEMO"))
                till.company = company;
        return { infoText(info, "base_url"), till, catalogue };
    }
};

TEST_F(FaultCampaignTest, EverySaleIsStoredOnceWithItsLinesAndItsStockThroughRandomFaults)
{
    const CampaignPlan plan = planFromEnvironment({ .sales = 50, .seed = 7, .odds = everyFault() });
    const CampaignFigures figures = runCampaign(plan, site());
    std::cout << report(figures).toStdString() << std::flush;

    const Audit &audit = figures.audit;
    EXPECT_EQ(audit.ordersStored, plan.sales);
    EXPECT_EQ(audit.duplicates, 0);
    EXPECT_EQ(audit.lost, 0);
    EXPECT_EQ(audit.wrongLines, 0);
    EXPECT_EQ(audit.stockMismatches, 0);
    EXPECT_EQ(figures.ends.value(SaleEnd::Stuck), 0);
    EXPECT_EQ(figures.outboxLeft, 0);
    EXPECT_TRUE(audit.findings.isEmpty());
    // The campaign is worth its time only if it met every kind of fault.
    for (const FaultProxy::Odds &odds : plan.odds)
        EXPECT_GT(figures.faults.value(odds.fault), 0) << faultName(odds.fault).toStdString();
    EXPECT_GT(figures.ends.value(SaleEnd::Kept), 0);
}

} // namespace
