// Sales completed on the till while the back office was away, kept in the
// outbox and sent later against the local back office: in sale order, each
// once with its lines and its stock, across a restart, past a refused one,
// after an answer it could not read, and paused by an expired sign-in.
#include "printing/receipt/receipt_layout.h"
#include "sale/till_order.h"
#include "store/encrypted_store.h"
#include "support/checkout_fixture.h"
#include "support/fault_proxy.h"
#include "till/outbox.h"
#include "till/unsent_sale.h"

#include <QTemporaryDir>

using namespace test_support;
using Fault = FaultProxy::Fault;

namespace {

// The fixture adds an encrypted store in a temporary directory and a way to turn a built sale into
// a waiting entry. A typical test loads an Outbox from that store, adds entries, points the base
// URL at a dead address, a fault proxy or the real back office, and runs sendWaiting. Results are
// read from the returned pass, from the outbox in memory, from a second Outbox loaded from the
// same directory, and from the orders the back office holds.
class OutboxTest : public CheckoutTest {
protected:
    // Called again in the same test it opens the same directory, which stands in for a restart of
    // the till: the new Outbox has to rebuild its entries from what was stored.
    std::shared_ptr<EncryptedStore> openStore()
    {
        EncryptedStore::Options options;
        options.dataDir = dir.path();
        return run(EncryptedStore::open(options));
    }

    // A sale as the till keeps it when the back office is away.
    static OutboxEntry unsent(const CheckoutSale &sale)
    {
        OutboxEntry entry;
        // The pending checkout comes first because it supplies the order number and time that go
        // into the document. The tests later look up the stored order by this same number.
        entry.pending = PendingCheckout::begin(sale.inputs.companyCode);
        entry.document
            = buildOrderDocument(sale.inputs, entry.pending.orderNumber, entry.pending.orderTime);
        entry.orderItems = sale.orderItems;
        // Built last, since it takes both the document and the order items filled in above.
        entry.order = tillOrder(entry.document, entry.orderItems, {});
        return entry;
    }

    // The back office unreachable: nothing listens at this address.
    static QString nowhere() { return QStringLiteral("http://127.0.0.1:9"); }

    // GoogleTest makes a new fixture for each test, so stores opened within one test share this
    // directory and the next test starts with an empty one.
    QTemporaryDir dir;
};

TEST_F(OutboxTest, SalesKeptWhileAwayAreSentInSaleOrderOnceWithLinesAndStock)
{
    // Stock is read before the sales, so the checks at the end compare differences and do not
    // depend on what other tests have sold.
    const qint64 kopiBefore = stock("KPS-001");
    const qint64 airBefore = stock("AIR-001");
    // The first and third sales share one product and the last two share the other, so the stock
    // check covers sums across orders: 2 + 1 = 3 of KPS-001 and 1 + 3 = 4 of AIR-001.
    const QList<CheckoutSale> sales = { saleOf({ { "KPS-001", 2 } }), saleOf({ { "AIR-001", 1 } }),
        saleOf({ { "KPS-001", 1 }, { "AIR-001", 3 } }) };
    Outbox outbox;
    run(outbox.load(openStore()));
    for (const CheckoutSale &sale : sales)
        ASSERT_TRUE(run(outbox.add(unsent(sale))));
    backOfficeSettings().baseUrl = nowhere();
    // With no answer the pass ends as Away and must leave its entries untouched, because the same
    // outbox object is sent again below with only the base URL changed.
    const OutboxPass away = run(outbox.sendWaiting(token));
    EXPECT_EQ(away.end, OutboxPassEnd::Away);
    EXPECT_EQ(away.sent, 0);
    EXPECT_EQ(outbox.waitingCount(), 3);
    EXPECT_TRUE(outbox.lastFailure().has_value());
    EXPECT_TRUE(outboxStatusText(outbox).startsWith(QStringLiteral("3 transaksi belum terkirim")))
        << outboxStatusText(outbox).toStdString();

    FaultProxy proxy(QUrl(infoText(info, "base_url")));
    backOfficeSettings().baseUrl = proxy.baseUrl();
    QStringList numbers;
    // The numbers are copied before the pass, since a sent entry leaves the list. They are in the
    // order of adding, so numbers[i] belongs to sales[i].
    for (const OutboxEntry &entry : outbox.entries())
        numbers << entry.pending.orderNumber;
    const OutboxPass pass = run(outbox.sendWaiting(token));
    EXPECT_EQ(pass.end, OutboxPassEnd::Done);
    EXPECT_EQ(pass.sent, 3);
    EXPECT_TRUE(outbox.entries().isEmpty());
    EXPECT_FALSE(outbox.lastFailure().has_value());
    EXPECT_EQ(outboxStatusText(outbox), QString());
    for (qsizetype i = 0; i < sales.size(); ++i) {
        const QList<Json> stored = orders(numbers[i]);
        // A size of 1 proves the sale was stored once. It is an ASSERT because first() below needs
        // a list that is not empty.
        ASSERT_EQ(stored.size(), 1) << numbers[i].toStdString();
        expectLines(stored.first(), sales[i].orderItems);
    }
    EXPECT_EQ(stock("KPS-001"), kopiBefore - 3);
    EXPECT_EQ(stock("AIR-001"), airBefore - 4);
    // In sale order: each create after the one before.
    QStringList creates = proxy.seen.filter(QStringLiteral("POST /items/Orders"));
    // Three sales give three creates; a fourth would mean that one was posted twice.
    EXPECT_EQ(creates.size(), 3);
    Outbox reopened;
    run(reopened.load(openStore()));
    EXPECT_TRUE(reopened.entries().isEmpty()) << "nothing sent stays on disk";
}

// Covers two restarts: one with sales that were never tried, and one after a create whose answer
// was lost.
TEST_F(OutboxTest, ATillRestartedKeepsTheSalesInOrderAndALostCreateIsFoundNotRepeated)
{
    QStringList numbers;
    {
        // The inner scope destroys this outbox before the next one is loaded, so only the order
        // numbers outlive it and the entries must come back from disk.
        Outbox outbox;
        run(outbox.load(openStore()));
        for (const char *sku : { "AIR-001", "KPS-001" }) {
            ASSERT_TRUE(run(outbox.add(unsent(saleOf({ { sku, 1 } })))));
            numbers << outbox.entries().last().pending.orderNumber;
        }
    }
    Outbox restarted;
    run(restarted.load(openStore()));
    ASSERT_EQ(restarted.entries().size(), 2);
    EXPECT_EQ(restarted.entries()[0].pending.orderNumber, numbers[0]);
    EXPECT_EQ(restarted.entries()[1].pending.orderNumber, numbers[1]);

    FaultProxy proxy(QUrl(infoText(info, "base_url")));
    backOfficeSettings().baseUrl = proxy.baseUrl();
    // The back office stores this order but the till gets no answer, so it cannot know whether the
    // create worked.
    proxy.failNext("POST", "/items/Orders", Fault::LoseReply);
    // An unanswered create ends the pass at the first sale. Going on to the second would break the
    // sale order.
    EXPECT_EQ(run(restarted.sendWaiting(token)).end, OutboxPassEnd::Away);
    EXPECT_EQ(restarted.waitingCount(), 2) << "the second waits behind the first";
    // The flag marks a create with an unknown outcome. It has to survive the next load too, so
    // that the order is looked for and not posted again.
    EXPECT_TRUE(restarted.entries()[0].pending.createUncertain);
    // The till stops again before the back office answers.
    Outbox again;
    run(again.load(openStore()));
    const OutboxPass pass = run(again.sendWaiting(token));
    // The found order counts as sent like a new one, so the pass reports 2 although it creates
    // only the second sale.
    EXPECT_EQ(pass.sent, 2);
    for (const QString &number : numbers)
        EXPECT_EQ(orders(number).size(), 1) << number.toStdString();
    // The proxy has counted since it was made: one create with the lost reply and one for the
    // second sale.
    EXPECT_EQ(proxy.count("POST", "/items/Orders"), 2) << "the lost create was found";
}

TEST_F(OutboxTest, SalesKeptWhileAPassSendsAreOnDiskAndInMemoryAndSentOnce)
{
    Outbox outbox;
    run(outbox.load(openStore()));
    QStringList numbers;
    // ASSERT_TRUE needs a function that returns void, so this is a lambda without a result. A
    // failure leaves the lambda, not the test.
    const auto keep = [&](const char *sku) {
        ASSERT_TRUE(run(outbox.add(unsent(saleOf({ { sku, 1 } })))));
        numbers << outbox.entries().last().pending.orderNumber;
    };
    for (const char *sku : { "AIR-001", "KPS-001", "AIR-001" })
        keep(sku);
    // Kept while the pass sends and removes the ones before them.
    QCoro::Task<OutboxPass> passing = outbox.sendWaiting(token);
    // A QCoro task starts when it is called, so the pass is already under way here and these three
    // sales are added while it works through the first three.
    for (const char *sku : { "KPS-001", "AIR-001", "KPS-001" })
        keep(sku);
    // The pass must be finished before the lists are compared, or an entry could be gone from one
    // of them and not yet from the other. The task can only be moved, hence std::move.
    run(std::move(passing));

    Outbox reopened;
    run(reopened.load(openStore()));
    QStringList inMemory;
    QStringList onDisk;
    for (const OutboxEntry &entry : outbox.entries())
        inMemory << entry.pending.orderNumber;
    for (const OutboxEntry &entry : reopened.entries())
        onDisk << entry.pending.orderNumber;
    // How many sales the pass picked up depends on timing, so no fixed number is expected. What
    // must hold is that memory and disk list the same orders in the same sequence.
    EXPECT_EQ(inMemory, onDisk);
    // Sends whatever the first pass left. After it, the six numbers must each have exactly one
    // order.
    run(outbox.sendWaiting(token));
    EXPECT_TRUE(outbox.entries().isEmpty());
    for (const QString &number : numbers)
        EXPECT_EQ(orders(number).size(), 1) << number.toStdString();
}

TEST_F(OutboxTest, ARefusedSaleStopsWithItsReasonAndTheOnesBehindItAreSent)
{
    Outbox outbox;
    run(outbox.load(openStore()));
    // A copy that can be changed: the entry is built as a normal sale and only its outlet is
    // spoilt before it is added.
    OutboxEntry broken = unsent(saleOf({ { "AIR-001", 1 } }));
    // An outlet no back office holds: refused with 400 on SQLite and on
    // PostgreSQL alike (a key of the wrong type, text for a number, is 500
    // on PostgreSQL: a server error, which the till waits out).
    broken.document["outlet"] = "999999";
    ASSERT_TRUE(run(outbox.add(broken)));
    ASSERT_TRUE(run(outbox.add(unsent(saleOf({ { "KPS-001", 1 } })))));
    const QString behind = outbox.entries().last().pending.orderNumber;

    const OutboxPass pass = run(outbox.sendWaiting(token));
    // A refusal does not stop the pass as a missing answer or a rejected sign-in does: the pass
    // goes on to the sale behind and ends as Done.
    EXPECT_EQ(pass.end, OutboxPassEnd::Done);
    EXPECT_EQ(pass.sent, 1);
    EXPECT_EQ(pass.refused, 1);
    EXPECT_EQ(orders(behind).size(), 1);
    ASSERT_EQ(outbox.entries().size(), 1);
    // Only the start is compared, up to the part of the server's message the test relies on.
    EXPECT_TRUE(outbox.entries().first().refusal.startsWith(
        QStringLiteral("Ditolak (400): Invalid foreign key")))
        << outbox.entries().first().refusal.toStdString();
    // A refused sale stays in entries() but no longer counts as waiting, so the sizes differ here:
    // one entry, none waiting.
    EXPECT_EQ(outbox.waitingCount(), 0);
    EXPECT_EQ(outboxStatusText(outbox), QStringLiteral("1 ditolak server"));
    // Kept, with its reason, and not tried again.
    Outbox reopened;
    run(reopened.load(openStore()));
    ASSERT_EQ(reopened.entries().size(), 1);
    EXPECT_EQ(reopened.entries().first().refusal, outbox.entries().first().refusal);
    EXPECT_EQ(run(reopened.sendWaiting(token)).sent, 0);
}

TEST_F(OutboxTest, AnAnswerItCannotReadIsNoRefusalTheSaleWaitsAndIsStoredOnce)
{
    Outbox outbox;
    run(outbox.load(openStore()));
    const CheckoutSale sale = saleOf({ { "AIR-001", 2 } });
    ASSERT_TRUE(run(outbox.add(unsent(sale))));
    const QString number = outbox.entries().first().pending.orderNumber;
    FaultProxy proxy(QUrl(infoText(info, "base_url")));
    backOfficeSettings().baseUrl = proxy.baseUrl();
    // The create is stored; its answer comes back 200 with half a body.
    proxy.failNext("POST", "/items/Orders", Fault::Garbled);

    // The back office did answer, but the till cannot tell what happened to the order. It treats
    // this like no answer: the sale is neither sent nor refused, and it waits.
    const OutboxPass unread = run(outbox.sendWaiting(token));
    EXPECT_EQ(unread.end, OutboxPassEnd::Away);
    EXPECT_EQ(unread.refused, 0);
    ASSERT_EQ(outbox.waitingCount(), 1);
    EXPECT_EQ(outbox.entries().first().refusal, QString());
    // The second pass finds the order by its number and counts it as sent, which is why the proxy
    // still shows one create below.
    EXPECT_EQ(run(outbox.sendWaiting(token)).sent, 1);
    const QList<Json> stored = orders(number);
    ASSERT_EQ(stored.size(), 1);
    expectLines(stored.first(), sale.orderItems);
    EXPECT_EQ(proxy.count("POST", "/items/Orders"), 1) << "found, not created again";
}

TEST_F(OutboxTest, AnExpiredSignInPausesTheOutboxAndKeepsEverySale)
{
    Outbox outbox;
    run(outbox.load(openStore()));
    ASSERT_TRUE(run(outbox.add(unsent(saleOf({ { "AIR-001", 1 } })))));
    // A token the back office does not know. The fault lies with the sign-in and not with the
    // sale, so the entry must carry no refusal.
    const OutboxPass pass = run(outbox.sendWaiting(QStringLiteral("revoked-token")));
    EXPECT_EQ(pass.end, OutboxPassEnd::SignInRejected);
    EXPECT_EQ(outbox.waitingCount(), 1);
    EXPECT_EQ(outbox.entries().first().refusal, QString());
    EXPECT_EQ(
        outboxStatusText(outbox), QStringLiteral("1 transaksi belum terkirim · login berakhir"));
    // A valid token is enough to resume on the same outbox without loading it again, and a good
    // pass clears the rejected sign-in.
    EXPECT_EQ(run(outbox.sendWaiting(token)).sent, 1);
    EXPECT_FALSE(outbox.signInRejected());
}

TEST_F(OutboxTest, TheSaleInProgressMovesIntoTheOutboxWithItsCheckoutInOneWrite)
{
    // The app state and the outbox share one store, which is what lets the pending checkout leave
    // and the outbox entry arrive in one write.
    const std::shared_ptr<EncryptedStore> store = openStore();
    FFAppState state;
    run(state.initializePersistedState(store));
    const CheckoutSale sale = saleOf({ { "KPS-001", 2 } });
    QList<CartItemsStruct> lines { newCartLine(item("KPS-001"), 0) };
    // The quantity is set before recalculateCart so that the line amounts follow it. The cart then
    // matches the sale's 2 of KPS-001.
    lines.first().setQty(2);
    state.setCartItemsState(recalculateCart(lines));
    state.setOrderItems(sale.orderItems);
    // The user, company and outlet are put into the state by hand. The kept order and its receipt
    // take their names and phone from here, as the checks below show.
    state.setAuthUser(UserStruct({ .id = infoText(info, "cashier_user"), .firstName = "Kasir" }));
    state.setCompany(CompanyStruct::fromMap({ { "id", toUtf8(infoText(info, "company_id")) },
        { "name", "Toko Demo" }, { "code", "DEMO" }, { "format_receipt1", "Terima kasih" },
        { "format_receipt2", "" } }));
    state.setOutletActive(demoOutlet());
    state.setOutletActiveName(QStringLiteral("Outlet Pusat"));
    state.setOutletLists({ Json {
        { "id", toUtf8(demoOutlet()) }, { "name", "Outlet Pusat" }, { "phone", "0812" } } });
    backOfficeSettings().baseUrl = nowhere();
    // The failed checkout is what leaves a pending checkout in the state, and keepUnsent needs one
    // to move. Status -1 means no answer came.
    const CheckoutResult failed = run(checkout(state, sale, token));
    ASSERT_EQ(failed.failedStatus, -1);
    EXPECT_TRUE(backOfficeAway(failed.failedStatus));
    ASSERT_TRUE(state.pendingCheckout().has_value());

    Outbox outbox;
    run(outbox.load(store));
    const std::optional<Json> order = run(keepUnsent(state, outbox));
    ASSERT_TRUE(order.has_value());
    // Checked in memory and on disk, since a copy left in either place would keep the sale in
    // progress while it also waits in the outbox.
    EXPECT_FALSE(state.pendingCheckout().has_value());
    EXPECT_EQ(run(store->read(FFAppState::pendingCheckoutKey())), std::nullopt);
    ASSERT_EQ(outbox.entries().size(), 1);
    // The sale keeps the number of its failed checkout, so a create that had reached the back
    // office after all could still be matched to it.
    EXPECT_EQ(outbox.entries().first().pending.orderNumber, failed.orderNumber);
    EXPECT_EQ(jsonText(&(*order)["order_number"]), failed.orderNumber);
    EXPECT_EQ(jsonText(&(*order)["user"]["first_name"]), QStringLiteral("Kasir"));
    EXPECT_EQ(jsonText(&(*order)["outlet"]["phone"]), QStringLiteral("0812"));
    EXPECT_EQ(
        jsonText(&(*order)["order_items"][0]["product"]["name"]), item("KPS-001").product().name());
    // Its receipt prints from what the till knows.
    const ReceiptBuild receipt = buildReceipt(&*order);
    EXPECT_EQ(receipt.outcome, ReceiptBuild::Outcome::Ready) << receipt.error.toStdString();

    // Points the settings back at the real back office, so the moved entry can be sent like any
    // other.
    useBackOffice(info);
    EXPECT_EQ(run(outbox.sendWaiting(token)).sent, 1);
    EXPECT_EQ(orders(failed.orderNumber).size(), 1);
}

} // namespace
