#pragma once

// The bookkeeping of a run of kills: the sales the driver rang up, how far
// each came, and what the back office holds of them in the end.
#include "display/demo_data.h"
#include "display/stored_sales.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace display_test {

enum class SaleEnd {
    Open, // not known to be completed
    Confirmed, // its success dialog was seen
    DoneUnseen, // completed just before a kill: the back office or the outbox holds it
};

struct DrivenSale {
    QList<CartLine> cart;
    QString note; // the order note that finds it in the back office
    bool payTried = false; // "Bayar Sekarang" pressed at least once
    bool keepTried = false; // "Simpan, kirim nanti" pressed at least once
    int unsentBefore = 0; // the unsent sales the title bar counted before it
    QString number; // its order number, once known
    SaleEnd end = SaleEnd::Open;
};

// Sale `index` of the run whose notes start with `run`: one or two lines of
// the demo catalogue.
DrivenSale drivenSale(qsizetype index, const QString &run);

struct KillTally {
    int kills = 0;
    int atCheckout = 0;
    int atKeep = 0;
    int atSending = 0; // the back office up, unsent sales on the till
    int whileIdle = 0; // the back office up, nothing to send
    int afterSuccess = 0;
    int startsOnPos = 0;
};

struct KillCheck {
    int confirmed = 0;
    int doneUnseen = 0;
    int stored = 0;
    int lost = 0; // completed, and not stored
    int duplicated = 0; // stored more than once
    int strays = 0; // stored, and never completed by the till
    int wrong = 0; // stored with another number, total or lines
    QStringList details;
};

KillCheck checkStored(
    const QList<DrivenSale> &sales, const QList<StoredOrder> &stored, const DemoData &demo);

// One line of figures for the log.
QString describe(const KillTally &tally, const KillCheck &check, qint64 elapsedMs);

} // namespace display_test
