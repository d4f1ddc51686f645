/*
 * Runs a seeded series of sales through a proxy that breaks requests, then measures what came of
 * them. runCampaign reads the stock directly, points the process-wide back office address at the
 * proxy, and has sellUnderFaults ring up the sales. It then heals the proxy, drains the outbox,
 * puts the address back and audits the stored orders against the sales. The order matters: the
 * readings before and after must not pass through the faults.
 */
#include "campaign/fault_campaign.h"

#include "backend/api_requests/api_manager.h"
#include "backend/api_requests/backoffice_settings.h"

#include <QElapsedTimer>

namespace campaign {

using test_support::FaultProxy;

namespace {

// Passes a healed back office needs at most: each sends every waiting sale.
constexpr int kMostDrainPasses = 20;

// The requests since `from`, each with the fault it met.
QStringList requestsSince(const FaultProxy &proxy, qsizetype from)
{
    QStringList requests;
    for (qsizetype i = from; i < proxy.seen.size(); ++i) {
        // met runs parallel to seen by index; a request without a fault is listed bare.
        const auto fault = proxy.met.value(i);
        requests << (fault ? proxy.seen[i] + QStringLiteral(" [") + faultName(*fault) + ']'
                           : proxy.seen[i]);
    }
    return requests;
}

QList<SaleRecord> sellUnderFaults(const CampaignPlan &plan, const CampaignSite &site,
    CampaignTill &till, FaultProxy &proxy, CampaignFigures &figures)
{
    // Cashier, outages and proxy faults take seeds derived from plan.seed (7 gives 8, 9 and 7), so
    // a plan can be repeated.
    Cashier cashier(plan.seed + 1, site.catalogue);
    const QList<bool> outages = outageSchedule(plan.sales, plan.seed + 2);
    QList<SaleRecord> sales;
    for (int i = 0; i < plan.sales; ++i) {
        proxy.down = outages[i];
        // A bool adds as 0 or 1.
        figures.salesWhileDown += outages[i];
        const qsizetype from = proxy.seen.size();
        SaleRecord sale = cashier.sell(till, i);
        if (cashier.sendsOutbox()) {
            till.sendOutbox();
            ++figures.outboxPasses;
        }
        // Taken after the outbox pass, so the list may also hold requests for sales kept earlier.
        sale.requests = requestsSince(proxy, from);
        ++figures.ends[sale.end];
        sales << sale;
        if ((i + 1) % 100 == 0)
            qInfo("campaign: %d of %d sales", i + 1, plan.sales);
    }
    return sales;
}

qint64 drain(CampaignTill &till)
{
    QElapsedTimer timer;
    timer.start();
    // Stops when nothing waits, or after 20 passes, so a sale that cannot be sent does not hang
    // the campaign.
    for (int pass = 0; pass < kMostDrainPasses && till.outbox().waitingCount() > 0; ++pass)
        till.sendOutbox();
    return timer.elapsed();
}

QStringList numbersOf(const QList<SaleRecord> &sales)
{
    QStringList numbers;
    for (const SaleRecord &sale : sales)
        numbers << sale.orderNumber;
    return numbers;
}

} // namespace

CampaignFigures runCampaign(const CampaignPlan &plan, const CampaignSite &site)
{
    CampaignFigures figures { .plan = plan };
    const QString token = site.till.token;
    const StockLevels before = readStock(site.till.outletId, token);

    FaultProxy proxy { QUrl(site.baseUrl) };
    const int timeLimit = ApiManager::instance().timeLimitMs();
    ApiManager::instance().setTimeLimitMs(plan.timeLimitMs);
    // A late request is held 500 ms past the till's limit: with a limit of 2000 it moves at 2500,
    // after the till gave up.
    proxy.lateMs = plan.timeLimitMs + 500;
    backOfficeSettings().baseUrl = proxy.baseUrl();
    proxy.failAtRandom(plan.odds, plan.seed);

    CampaignTill till(site.till);
    const QList<SaleRecord> sales = sellUnderFaults(plan, site, till, proxy, figures);
    // Random faults and outages are switched separately, so both have to end before the drain.
    proxy.heal();
    proxy.down = false;
    figures.waitingAtHeal = int(till.outbox().waitingCount());
    figures.drainMs = drain(till);
    figures.refusedWhileDown = proxy.refusedWhileDown;
    figures.outboxLeft = int(till.outbox().entries().size());
    figures.requests = int(proxy.seen.size());
    figures.faults = proxy.injected;

    backOfficeSettings().baseUrl = site.baseUrl;
    ApiManager::instance().setTimeLimitMs(timeLimit);
    const StockLevels after = readStock(site.till.outletId, token);
    figures.audit = audit(sales, readOrders(numbersOf(sales), token), before, after);
    return figures;
}

} // namespace campaign
