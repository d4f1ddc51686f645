// The Transactions screen against the real local back office: orders placed
// at chosen instants around the till's midnight, the filters, the rows and
// their labels, an empty answer and a failed one.
#include "app/my_app.h"
#include "app_state.h"
#include "auth/custom_auth/auth_util.h"
#include "backend/api_requests/api_calls.h"
#include "ff/widgets/ff_drop_down.h"
#include "pages/transactions/order_list_model.h"
#include "pages/transactions/order_list_view.h"
#include "pages/transactions/transactions_widget.h"
#include "store/encrypted_store.h"
#include "support/backoffice_info.h"
#include "support/signed_in_suite.h"
#include "support/test_support.h"
#include "support/till_time_zone.h"
#include "till/outbox.h"
#include "till/transactions_load.h"

#include "ff/widgets/ff_dialog.h"
#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QRandomGenerator>
#include <QSet>
#include <gtest/gtest.h>

#include <ctime>

using namespace test_support;

namespace {

// Puts orders into a running back office as its admin and checks what the till then lists, first
// through loadTransactions alone and then through the screen in a real window. The fixtures build
// on each other: the first holds the admin's token, the tag and placeOrder, the second adds window
// and page, the third an outbox with unsent sales. Filters, loaded orders and the outbox live in
// shared instances that outlast a test, so the screen tests clear the outlet filter before opening
// the page, and the last fixture reloads the outbox when it ends.
class TransactionsBackOffice : public SignedInBackOfficeTest {
protected:
    // Filled by SetUpTestSuite and shared by the tests of a suite; placeOrder sends it as the
    // bearer token.
    static inline QString adminToken;
    // Order numbers of this run carry it, so other runs' orders stay out.
    static inline QString tag;

    // GoogleTest runs this once for each suite whose fixture inherits it, so each suite draws its
    // own tag and signs the admin in again.
    static void SetUpTestSuite()
    {
        SignedInBackOfficeTest::SetUpTestSuite();
        // The upper limit of bounded() is left out, so the number has seven digits and the tag
        // eleven characters, as in TRX1234567-. numbersOf and the screen tests cut off that many.
        tag = QStringLiteral("TRX%1-").arg(QRandomGenerator::global()->bounded(1000000, 9999999));
        adminToken = signInAdmin(info);
    }

    void SetUp() override
    {
        SignedInBackOfficeTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so the failure has
        // to be asked for here before going on.
        if (HasFatalFailure())
            return;
        ASSERT_FALSE(adminToken.isEmpty()) << "the admin could not sign in";
    }

    static QString baseUrl() { return infoText(info, "base_url"); }
    static QString outlet(int index) { return jsonText(&info["outlet_ids"][index]); }

    // Places an order as the admin; `createdAt` moves its creation instant.
    static QString placeOrder(const QString &number, const QString &status, const QString &outletId,
        std::optional<QDateTime> createdAt = std::nullopt, qint64 total = 15000)
    {
        // The outlet goes out as a number although outlet() hands it over as text. The tag goes in
        // front of the number here, so callers pass only the short part, such as "S-paid".
        Json order { { "order_number", toUtf8(tag + number) }, { "status", toUtf8(status) },
            { "outlet", outletId.toLongLong() }, { "total", total }, { "customer_name", "Budi" } };
        const auto made = run(ApiManager::instance().makeApiCall(baseUrl() + "/items/Orders",
            "AdminOrder", ApiCallType::POST, { { "Authorization", "Bearer " + adminToken } }, {},
            DirectusDevGroup::compactJsonBody(order), BodyType::JSON));
        const auto id = made.get("$.data.id");
        // An empty id is the one sign of failure, for a refused request as for an answer without
        // an id. Callers therefore assert that the result is not empty.
        if (!made.succeeded() || !id)
            return {};
        const QString orderId = jsonText(&*id);
        // The creation instant is set by a second request, once the id is known. Without
        // `createdAt` the order keeps the time it got when it was created, which the tests about
        // today rely on.
        if (createdAt) {
            // The instant is turned into UTC before the literal Z is written behind it, and the
            // milliseconds are kept: 16:59:59.500 must not become 16:59:59 in a test about
            // midnight.
            const Json moved { { "date_created",
                toUtf8(
                    createdAt->toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz'Z'"))) } };
            const auto patched = run(ApiManager::instance().makeApiCall(
                baseUrl() + "/items/Orders/" + orderId, "AdminOrderTime", ApiCallType::PATCH,
                { { "Authorization", "Bearer " + adminToken } }, {},
                DirectusDevGroup::compactJsonBody(moved), BodyType::JSON));
            if (!patched.succeeded())
                return {};
        }
        return orderId;
    }

    // The result is a set, so neither the order of the rows nor a number listed twice shows up in
    // a comparison.
    static QSet<QString> numbersOf(const QList<OrdersStruct> &orders)
    {
        QSet<QString> numbers;
        for (const OrdersStruct &order : orders)
            numbers << order.orderNumber().mid(tag.size());
        return numbers;
    }

    static QSet<QString> listed(QDate first, QDate last, const QString &number)
    {
        // Noon stands for "some time on that day": the query has to widen it to whole days by
        // itself. The local times take the zone in force at this call, so the caller sets the zone
        // first. The orders are then read from the app state, where the load leaves them.
        const ApiCallResponse response = run(loadTransactions(FFAppState::instance(),
            TransactionFilters { QDateTime(first, QTime(12, 0), Qt::LocalTime),
                QDateTime(last, QTime(12, 0), Qt::LocalTime), {}, tag + number },
            currentAuthenticationToken().value_or(QString())));
        EXPECT_TRUE(response.succeeded()) << response.statusCode;
        return numbersOf(FFAppState::instance().transactionList());
    }

    // The texts end in Z, so the instant is the same whatever zone the till is in.
    static QDateTime utc(const char *text) { return QDateTime::fromString(text, Qt::ISODate); }
};

// Jakarta is seven hours ahead of UTC, so its 15 March runs from 17:00Z on the 14th up to, but not
// including, 17:00Z on the 15th. The five orders lie just before, on and just after these two
// instants.
TEST_F(TransactionsBackOffice, ADayHoldsExactlyTheOrdersOfTheTillsLocalDay)
{
    // The server reads a bound without a zone in its own zone: with it in UTC
    // and the till in Asia/Jakarta, such a bound would be seven hours off.
    ASSERT_EQ(infoText(info, "time_zone"), "UTC");
    // Around the Jakarta midnights that open and close 15 March 2023.
    ASSERT_FALSE(
        placeOrder("M-before", "completed", outlet(0), utc("2023-03-14T16:59:59Z")).isEmpty());
    ASSERT_FALSE(
        placeOrder("M-first", "completed", outlet(0), utc("2023-03-14T17:00:00Z")).isEmpty());
    ASSERT_FALSE(
        placeOrder("M-lastminute", "completed", outlet(0), utc("2023-03-15T16:59:30Z")).isEmpty());
    // Half a second before midnight: an end bound written as "up to 16:59:59" would lose this
    // order.
    ASSERT_FALSE(placeOrder("M-lastsecond", "completed", outlet(0), utc("2023-03-15T16:59:59.500Z"))
                     .isEmpty());
    ASSERT_FALSE(
        placeOrder("M-after", "completed", outlet(0), utc("2023-03-15T17:00:00Z")).isEmpty());

    struct Row {
        const char *zone;
        QDate first;
        QDate last;
        QSet<QString> expected;
    };
    // The same five orders are listed under two zones. In UTC the instants 16:59:59Z and 17:00:00Z
    // of 14 March fall on one day, so M-before and M-first come together there, while Jakarta puts
    // them on different days.
    const QList<Row> rows {
        { "Asia/Jakarta", { 2023, 3, 15 }, { 2023, 3, 15 },
            { "M-first", "M-lastminute", "M-lastsecond" } },
        { "Asia/Jakarta", { 2023, 3, 14 }, { 2023, 3, 14 }, { "M-before" } },
        { "Asia/Jakarta", { 2023, 3, 16 }, { 2023, 3, 16 }, { "M-after" } },
        { "Asia/Jakarta", { 2023, 3, 14 }, { 2023, 3, 16 },
            { "M-before", "M-first", "M-lastminute", "M-lastsecond", "M-after" } },
        { "UTC", { 2023, 3, 14 }, { 2023, 3, 14 }, { "M-before", "M-first" } },
        { "UTC", { 2023, 3, 15 }, { 2023, 3, 15 }, { "M-lastminute", "M-lastsecond", "M-after" } },
    };
    for (const Row &row : rows) {
        // Must be in place before `listed` builds its local times, since the dates of the row are
        // meant in this zone.
        TillTimeZone zone(row.zone);
        EXPECT_EQ(listed(row.first, row.last, "M-"), row.expected)
            << row.zone << " " << row.first.toString(Qt::ISODate).toStdString() << " to "
            << row.last.toString(Qt::ISODate).toStdString();
    }
}

class TransactionsScreen : public TransactionsBackOffice {
protected:
    void SetUp() override
    {
        TransactionsBackOffice::SetUp();
        window.resize(1280, 800);
        window.show();
        window.activateWindow();
        // Key presses depend on keyboard focus, which needs an active window. The wait is limited
        // to a second and its result is not checked, so a platform that never reports the window
        // active still runs the test.
        spinUntil([&] { return window.isActiveWindow(); }, 1000);
    }

    TransactionsWidget *openScreen()
    {
        // The window is the parent, yet the unique_ptr does the deleting; a deleted child takes
        // itself off its parent's list. To open a second screen, reset `page` first, or the old
        // one is still alive while the new one is built.
        page = std::make_unique<TransactionsWidget>(&window);
        page->resize(window.size());
        page->show();
        return page.get();
    }

    QStringList rowTexts(int row) const
    {
        QStringList texts;
        const QModelIndex index = page->rows()->index(row);
        // A row that does not exist gives an empty list, so check rowCount() before taking a cell
        // by its index.
        for (int c = 0; index.isValid() && c < OrderListModel::kCells; ++c)
            texts << index.data(OrderListModel::cellRole(c)).toString();
        return texts;
    }

    int rowCount() const { return page->shownRowCount(); }

    // Where row `row` is drawn, scrolled into view first.
    QPoint rowCentre(int row) const
    {
        const QModelIndex index = page->rows()->index(row);
        // Scrolling moves the rows, so it has to come before visualRect. The point is in the
        // coordinates of the viewport, and clicks must go to viewport() and not to the list
        // itself.
        page->orderList()->scrollTo(index);
        return page->orderList()->visualRect(index).center();
    }

    void search(const QString &text)
    {
        auto *field = page->findChild<QLineEdit *>("orderNumberSearch");
        click(field);
        // Typing adds to what the field holds, so the text of an earlier search is removed first.
        // The search is then sent off with Return.
        deliver([&] { field->clear(); });
        typeText(field, text);
        pressKey(field, Qt::Key_Return);
    }

    // Declared before `page` so that it is destroyed after it. The other way round, the window
    // would delete its child and the unique_ptr would delete it again.
    QWidget window;
    std::unique_ptr<TransactionsWidget> page;
};

TEST_F(TransactionsScreen, SearchOutletLabelsEmptyStateAndAFailedLoad)
{
    // One order for each label, two in each outlet: paid, open, cancelled, and a status that has
    // no label of its own.
    ASSERT_FALSE(placeOrder("S-paid", "completed", outlet(0)).isEmpty());
    ASSERT_FALSE(placeOrder("S-open", "pending", outlet(0), std::nullopt, 2500000).isEmpty());
    ASSERT_FALSE(placeOrder("S-void", "cancel", outlet(1)).isEmpty());
    ASSERT_FALSE(placeOrder("S-odd", "refunded", outlet(1)).isEmpty());
    // The filter is kept in the app state and not in the page, so an earlier test could have left
    // one behind.
    FFAppState::instance().setFilterOutlet({});
    openScreen();
    search(tag + "S-");
    ASSERT_TRUE(spinUntil([&] { return rowCount() == 4; }, 8000)) << rowCount();
    QMap<QString, QStringList> rows;
    // Keyed by the number without the tag, because this test does not fix the order in which the
    // rows come.
    for (int i = 0; i < 4; ++i)
        rows[rowTexts(i)[0].mid(tag.size())] = rowTexts(i);
    EXPECT_EQ(rows["S-paid"], QStringList({ tag + "S-paid", "Budi", "Rp15.000", "Lunas" }));
    EXPECT_EQ(rows["S-open"].mid(2), QStringList({ "Rp2.500.000", "Belum lunas" }));
    EXPECT_EQ(rows["S-void"][3], "Dibatalkan");
    // "refunded" is not among the statuses with a label, so the cell shows a dash.
    EXPECT_EQ(rows["S-odd"][3], "-");

    // The outlet narrows the list, and outlives the screen though the drop-down starts empty.
    auto *outlets = page->findChild<FFDropDown *>("outletDropDown");
    ASSERT_TRUE(outlets);
    // Only S-void and S-odd were placed in the second outlet, so four rows become two.
    deliver([&] { outlets->controller()->setValue(outlet(1)); });
    ASSERT_TRUE(spinUntil([&] { return rowCount() == 2; }, 8000)) << rowCount();
    page.reset();
    openScreen();
    EXPECT_TRUE(page->findChild<FFDropDown *>("outletDropDown")->showsHint());
    ASSERT_TRUE(spinUntil([&] { return rowCount() == 2; }, 8000)) << rowCount();
    // The number filter outlives the page as well. Together with the outlet it explains the two
    // rows of the new screen.
    EXPECT_EQ(FFAppState::instance().filterOrderNumber(), tag + "S-");

    // A failed load says "Error" and keeps the rows.
    backOfficeSettings().baseUrl = QStringLiteral("http://127.0.0.1:9");
    search(tag + "S-void");
    QLabel *bar = nullptr;
    ASSERT_TRUE(spinUntil(
        [&] { return (bar = window.findChild<QLabel *>("snackBar")) && bar->text() == "Error"; },
        8000));
    // S-void alone would match one row, so two rows show that the earlier list was kept.
    EXPECT_EQ(rowCount(), 2);
    // The address has to be right again before the next search, which needs a real answer.
    useBackOffice(info);

    // Nothing matches: the empty state.
    search(tag + "nothing-like-this");
    // Two rows were still shown after the failed load, so none can only come from the new answer.
    ASSERT_TRUE(spinUntil([&] { return rowCount() == 0; }, 8000));
    EXPECT_TRUE(page->findChild<QWidget *>("transactionsEmpty")->isVisible());
    EXPECT_FALSE(page->orderList()->isVisible());
    FFAppState::instance().setFilterOutlet({});
}

TEST_F(TransactionsScreen, DatePickersSetTheRangeAndARowOpensItsOrder)
{
    const QString id = placeOrder("P-today", "completed", outlet(0));
    ASSERT_FALSE(id.isEmpty());
    QString opened;
    const auto keptOpener = TransactionsWidget::orderOpener();
    TransactionsWidget::orderOpener() = [&](QWidget *, QString orderId) -> QCoro::Task<> {
        opened = orderId;
        co_return;
    };
    FFAppState::instance().setFilterOutlet({});
    openScreen();
    const QDate today = QDate::currentDate();
    // Before a day is picked, the field shows today as year, month, day without leading zeros,
    // such as 2024-3-5.
    EXPECT_EQ(page->findChild<QLineEdit *>("startDateField")->text(),
        QStringLiteral("%1-%2-%3").arg(today.year()).arg(today.month()).arg(today.day()));

    // The day before today, by the keyboard.
    click(page->findChild<QWidget *>("startDateButton"));
    QCalendarWidget *calendar = nullptr;
    ASSERT_TRUE(
        spinUntil([&] { return (calendar = window.findChild<QCalendarWidget *>("datePicker")); }));
    // The keys go to the table inside the calendar, not to the calendar widget. Left moves from
    // today to the day before, and Return picks it and closes the dialog.
    auto *days = calendar->findChild<QAbstractItemView *>();
    pressKey(days, Qt::Key_Left);
    pressKey(days, Qt::Key_Return);
    const QDate yesterday = today.addDays(-1);
    ASSERT_TRUE(spinUntil([&] { return !openDialog(&window); }));
    // A picked day is written the other way round, as day, month, year: 4 March 2024 reads
    // 4-3-2024.
    EXPECT_EQ(page->findChild<QLineEdit *>("startDateField")->text(),
        QStringLiteral("%1-%2-%3")
            .arg(yesterday.day())
            .arg(yesterday.month())
            .arg(yesterday.year()));
    // The filter holds the local midnight of the picked day.
    EXPECT_EQ(
        FFAppState::instance().filterDateStart(), QDateTime(yesterday, QTime(0, 0), Qt::LocalTime));

    // Closed without a day before any was picked: the end is left open.
    click(page->findChild<QWidget *>("endDateButton"));
    ASSERT_TRUE(spinUntil([&] { return openDialog(&window) != nullptr; }));
    pressKeyOnFocus(Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return !openDialog(&window); }));
    EXPECT_EQ(page->findChild<QLineEdit *>("endDateField")->text(), "");
    EXPECT_FALSE(FFAppState::instance().filterDateEnd());

    // The range now starts yesterday and has no end, so an order created just now lies inside it.
    search(tag + "P-today");
    ASSERT_TRUE(
        spinUntil([&] { return rowCount() == 1 && rowTexts(0)[0] == tag + "P-today"; }, 8000));
    click(page->orderList()->viewport(), rowCentre(0));
    EXPECT_EQ(opened, id);
    // The keyboard opens the current row as well.
    opened.clear();
    // No row is chosen by the keyboard first: the click above has made row 0 the current one.
    pressKey(page->orderList(), Qt::Key_Return);
    EXPECT_EQ(opened, id);
    TransactionsWidget::orderOpener() = keptOpener;
}

} // namespace

// The sales the till still keeps, in an outbox of their own for the test.
class UnsentTransactions : public TransactionsScreen {
protected:
    void SetUp() override
    {
        TransactionsScreen::SetUp();
        EncryptedStore::Options options;
        options.dataDir = outboxDir.path();
        // Outbox is one shared instance. Loading it from a store in the temporary folder keeps
        // this test's sales out of the app's own storage.
        run(Outbox::instance().load(run(EncryptedStore::open(options))));
    }
    void TearDown() override
    {
        // Goes back to the app's own storage while the temporary folder still exists, as members
        // of a fixture are destroyed only after TearDown.
        run(Outbox::instance().load(FFAppState::instance().secureStorage));
        useBackOffice(info);
    }

    // An unsent sale as the outbox keeps it; an empty `refusal` means that the server has not
    // turned it down. Sari and 12000 differ from the Budi and 15000 of placeOrder, so a row tells
    // which of the two copies it was made from.
    static OutboxEntry kept(const QString &number, const QString &refusal = {})
    {
        OutboxEntry entry;
        entry.pending = PendingCheckout::begin(QStringLiteral("DEMO"));
        // Replaces the number from begin(), so that the pending checkout and the document name the
        // same order.
        entry.pending.orderNumber = tag + number;
        entry.document = { { "order_number", toUtf8(tag + number) }, { "customer_name", "Sari" },
            { "total", 12000 }, { "status", "pending" } };
        entry.order = entry.document;
        entry.refusal = refusal;
        return entry;
    }

    QTemporaryDir outboxDir;
};

// U-half is both on the server and in the outbox, U-stored only on the server, U-refused only in
// the outbox. Listing each once gives three rows: the outbox's two in the order they were added,
// then the stored one.
TEST_F(UnsentTransactions, ComeFirstMarkedListedOnceAndOpenWhatTheTillKeeps)
{
    // One already created by its sending, which has not ended yet.
    ASSERT_FALSE(placeOrder("U-half", "pending", outlet(0)).isEmpty());
    ASSERT_FALSE(placeOrder("U-stored", "completed", outlet(0)).isEmpty());
    ASSERT_TRUE(run(Outbox::instance().add(kept("U-half"))));
    ASSERT_TRUE(
        run(Outbox::instance().add(kept("U-refused", "Ditolak (400): Invalid foreign key."))));
    FFAppState::instance().setFilterOutlet({});
    openScreen();
    search(tag + "U-");
    // Three rows once the search's own answer is in, not the one before it.
    ASSERT_TRUE(
        spinUntil([&] { return rowCount() == 3 && rowTexts(2)[0] == tag + "U-stored"; }, 8000))
        << rowCount();
    // Name, total and label come from the till's copy; the server's copy would read Budi, Rp15.000
    // and "Belum lunas".
    EXPECT_EQ(rowTexts(0), QStringList({ tag + "U-half", "Sari", "Rp12.000", "Belum terkirim" }));
    // The refusal text turns the label from "not sent" into "refused by the server".
    EXPECT_EQ(rowTexts(1)[3], "Ditolak server");
    EXPECT_EQ(rowTexts(2)[0], tag + "U-stored");

    // Its receipt from what the till keeps, with why it is not sent yet.
    click(page->orderList()->viewport(), rowCentre(1));
    QWidget *success = nullptr;
    ASSERT_TRUE(
        spinUntil([&] { return (success = window.findChild<QWidget *>("checkoutSuccess")); }));
    EXPECT_EQ(
        success->findChild<QLabel *>("unsentNote")->text(), "Ditolak (400): Invalid foreign key.");
    EXPECT_EQ(success->findChild<QLabel *>("value_order_number")->text(), tag + "U-refused");
    EXPECT_NE(success->findChild<QWidget *>("printReceiptButton"), nullptr);
}
