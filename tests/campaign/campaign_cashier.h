#pragma once

#include "campaign/campaign_till.h"

#include <QMap>
#include <QStringList>

#include <random>

namespace campaign {

// How a sale ended on the till.
enum class SaleEnd {
    Paid, // the back office took it while the cashier waited
    Kept, // "Simpan, kirim nanti": the outbox sends it
    Stuck, // the cashier gave up pressing: a finding
};

// A sale as the campaign made it: what the back office must end up holding.
struct SaleRecord {
    int index = 0;
    QString orderNumber;
    QList<Json> lines; // the order's item lines
    QMap<QString, qint64> qtyByItem; // catalogue item id: units sold
    SaleEnd end = SaleEnd::Stuck;
    int presses = 0; // of "Bayar Sekarang"
    // A press answered with another order number than the first: a finding.
    bool renumbered = false;
    // What reached the back office's proxy meanwhile, with the fault each met.
    QStringList requests;
};

// The cashier, drawing from a seed: a cart of a few catalogue lines; after a
// failed "Bayar Sekarang" another press, or, once patience runs out and the
// back office is away, "Simpan, kirim nanti".
class Cashier {
public:
    // Pressing this often without the sale ending is giving up.
    static constexpr int kMostPresses = 30;

    Cashier(quint32 seed, const QList<ItemsStruct> &catalogue);

    QList<CartPick> drawCart();
    SaleRecord sell(CampaignTill &till, int index);
    // Between sales: does the till send its outbox now?
    bool sendsOutbox();

private:
    int draw(int lowest, int highest);
    bool tryAgain(const CheckoutResult &result, int presses, int patience) const;

    std::mt19937 random_;
    QList<ItemsStruct> catalogue_;
};

} // namespace campaign
