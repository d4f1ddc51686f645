/*
 * Makes the sales of a kill run and afterwards compares them with the orders the back office
 * holds. A sale's cart and note follow from its index and the run's prefix alone, and the note is
 * what ties it to its stored orders later. The check groups the stored orders by note, then goes
 * over the sales for losses, duplicates and mismatches, and over the groups for strays. Nothing is
 * kept between calls, so the caller must hand in the sales of the whole run at once.
 */
#include "display/kill_run.h"

#include <QMap>

namespace display_test {

namespace {

const QStringList kSkus { QStringLiteral("KPS-001"), QStringLiteral("MIE-001"),
    QStringLiteral("AIR-001"), QStringLiteral("RTB-001") };

// What a stored order should hold for `sale`; empty when it does.
QString mismatch(const DrivenSale &sale, const StoredOrder &order, const DemoData &demo)
{
    qint64 quantity = 0;
    for (const CartLine &line : sale.cart)
        quantity += line.qty;
    const qint64 total = expectedTotals(demo, sale.cart).total;
    // An empty number means it was never learned, as when a kill came before the success dialog
    // was seen; any stored number then passes, and only total, lines and pieces count.
    if (!sale.number.isEmpty() && order.number != sale.number)
        return QStringLiteral("%1 stored as %2, seen as %3")
            .arg(sale.note, order.number, sale.number);
    if (order.total != total || order.lines != sale.cart.size() || order.quantity != quantity)
        return QStringLiteral("%1 stored with total %2, %3 lines, %4 pieces; sold %5, %6, %7")
            .arg(sale.note)
            .arg(order.total)
            .arg(order.lines)
            .arg(order.quantity)
            .arg(total)
            .arg(sale.cart.size())
            .arg(quantity);
    return {};
}

} // namespace

DrivenSale drivenSale(qsizetype index, const QString &run)
{
    DrivenSale sale;
    sale.note = run + QString::number(index);
    // Index 5 gives 5 % 4 = 1, so MIE-001, with 5 % 3 + 1 = 3 pieces; being odd, it also gets one
    // AIR-001 from 6 % 4 = 2. The second line takes the neighbouring SKU, so a cart never holds
    // the same one twice.
    sale.cart << CartLine { kSkus.at(index % kSkus.size()), index % 3 + 1 };
    if (index % 2 == 1)
        sale.cart << CartLine { kSkus.at((index + 1) % kSkus.size()), 1 };
    return sale;
}

KillCheck checkStored(
    const QList<DrivenSale> &sales, const QList<StoredOrder> &stored, const DemoData &demo)
{
    KillCheck check;
    check.stored = int(stored.size());
    QMap<QString, QList<StoredOrder>> byNote;
    for (const StoredOrder &order : stored)
        byNote[order.note] << order;
    QMap<QString, const DrivenSale *> completed;
    for (const DrivenSale &sale : sales) {
        // An open sale is left out of `completed` too, so an order stored under its note counts as
        // a stray below.
        if (sale.end == SaleEnd::Open)
            continue;
        (sale.end == SaleEnd::Confirmed ? check.confirmed : check.doneUnseen)++;
        completed.insert(sale.note, &sale);
        const QList<StoredOrder> held = byNote.value(sale.note);
        if (held.isEmpty()) {
            ++check.lost;
            check.details << QStringLiteral("%1 (%2) lost").arg(sale.note, sale.number);
            continue;
        }
        if (held.size() > 1) {
            // Only the extra copies count: three orders under one note add 2. The comparison below
            // looks at the first copy alone.
            check.duplicated += int(held.size()) - 1;
            check.details << QStringLiteral("%1 stored %2 times").arg(sale.note).arg(held.size());
        }
        if (const QString wrong = mismatch(sale, held.front(), demo); !wrong.isEmpty()) {
            ++check.wrong;
            check.details << wrong;
        }
    }
    for (auto it = byNote.cbegin(); it != byNote.cend(); ++it) {
        if (!completed.contains(it.key())) {
            check.strays += int(it.value().size());
            check.details << QStringLiteral("%1 stored, never completed").arg(it.key());
        }
    }
    return check;
}

QString describe(const KillTally &tally, const KillCheck &check, qint64 elapsedMs)
{
    // %16 stands early in the text but is filled last, because each arg() replaces the lowest
    // marker still left; the order of the calls must follow the numbers, not the sentence.
    return QStringLiteral(
        "kills %1 (checkout %2, keep %3, sending %4, after success %5, idle %16), "
        "starts on the POS %6; sales completed %7 (success seen %8, unseen %9); "
        "stored %10, lost %11, duplicated %12, strays %13, wrong %14; %15 s")
        .arg(tally.kills)
        .arg(tally.atCheckout)
        .arg(tally.atKeep)
        .arg(tally.atSending)
        .arg(tally.afterSuccess)
        .arg(tally.startsOnPos)
        .arg(check.confirmed + check.doneUnseen)
        .arg(check.confirmed)
        .arg(check.doneUnseen)
        .arg(check.stored)
        .arg(check.lost)
        .arg(check.duplicated)
        .arg(check.strays)
        .arg(check.wrong)
        .arg(elapsedMs / 1000)
        .arg(tally.whileIdle);
}

} // namespace display_test
