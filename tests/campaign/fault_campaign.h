#pragma once

#include "campaign/campaign_audit.h"
#include "campaign/campaign_plan.h"

namespace campaign {

// Where the campaign sells: the back office and what the till knows of it.
struct CampaignSite {
    QString baseUrl; // the back office itself; the campaign puts its proxy in front
    TillSetup till;
    QList<ItemsStruct> catalogue;
};

// What a campaign did and what the back office holds afterwards.
struct CampaignFigures {
    CampaignPlan plan;
    QMap<SaleEnd, int> ends;
    int requests = 0; // that reached the proxy
    QMap<test_support::FaultProxy::Fault, int> faults;
    int salesWhileDown = 0; // rung up while the back office was out of reach
    int refusedWhileDown = 0; // connections
    int outboxPasses = 0; // between sales
    int waitingAtHeal = 0; // sales in the outbox when the proxy healed
    qint64 drainMs = 0; // from the proxy healing until the outbox was empty
    int outboxLeft = 0; // entries still in it afterwards, refused ones too
    Audit audit;
};

// Sells plan.sales sales through a fault proxy, lets the proxy heal and the
// outbox drain, then compares what the back office holds with what was sold.
CampaignFigures runCampaign(const CampaignPlan &plan, const CampaignSite &site);

// The figures as the campaign prints them.
QString report(const CampaignFigures &figures);

} // namespace campaign
