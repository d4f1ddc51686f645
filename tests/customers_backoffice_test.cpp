// The customers page and the add-customer dialog against the local back
// office: search on Enter, the order of the list, the empty state, adding a
// customer as typed, a refused save then a good one, and the POS screen's
// customer choice after a search.
#include "app_state.h"
#include "backend/api_requests/api_calls.h"
#include "ff/core/ff_util.h"
#include "ff/widgets/ff_dialog.h"
#include "ff/widgets/ff_widgets.h"
#include "modal_dialog/modal_customer_add/modal_customer_add_model.h"
#include "pages/customers/customers_widget.h"
#include "pages/pos/pos_widget.h"
#include "support/app_fixture.h"
#include "support/fault_proxy.h"
#include "support/signed_in_suite.h"
#include "support/store_fixture.h"

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QStackedWidget>

using namespace test_support;
using namespace DirectusDevGroup;
using Fault = FaultProxy::Fault;

namespace {

// Names no other test makes: the back office lives for the whole run.
QString unique(const QString &name)
{
    // The time tells apart two processes, whose counters both begin at 1, and the counter tells
    // apart two names made in the same millisecond. "adi" becomes something like "adi
    // 1700000000000-1". The arg calls apply to the suffix alone, so a percent sign in the given
    // name is left as it is.
    static int n = 0;
    return name + QStringLiteral(" %1-%2").arg(QDateTime::currentMSecsSinceEpoch()).arg(++n);
}

// Reads the app state, not the widgets, and keeps the stored order. A load can reach this list
// before the rows are rebuilt, so the tests wait on it first and then wait separately on
// shownNames().
QStringList storedNames()
{
    QStringList names;
    for (const CustomersStruct &customer : FFAppState::instance().customerLists())
        names << customer.name();
    return names;
}

// The client's log of the calls it answered, read while it lives.
class ApiLog : public LogCapture {
public:
    // Create it before the request whose log line is awaited, since debug output of this category
    // has to be on when the line is written. setFilterRules replaces the earlier rules instead of
    // adding to them, so two of these alive at once do not nest: the first one destroyed resets
    // the rules for both.
    ApiLog() { QLoggingCategory::setFilterRules(QStringLiteral("zentil.api.debug=true")); }
    ~ApiLog() { QLoggingCategory::setFilterRules(QString()); }
};

// Lets a test compare three views of the same customers: the rows held by the back office, the
// list in FFAppState and the labels on the page. Helpers that assert return void, as gtest's fatal
// assertions require, and such a failure leaves only the helper; a test stops with it by wrapping
// the call in ASSERT_NO_FATAL_FAILURE.
class Customers : public AppFixture {
protected:
    // Some tests point the base URL at a FaultProxy that is local to the test body and already
    // destroyed when this runs, so the settings are set from info again before the next test.
    void TearDown() override { useBackOffice(info); }

    // Every customer in the back office not marked deleted.
    QList<Json> backOfficeCustomers() const
    {
        return dataRows(
            run(getCustomersCall.call(QStringLiteral("filter[deleted][_eq]=false"), demoToken())));
    }
    QList<Json> backOfficeCustomersNamed(const QString &name) const
    {
        // Compares whole JSON strings, so case and outer spaces count, and a row without a name is
        // null and matches nothing. All matches are returned, not just the first, so that a test
        // can assert a size of 1 and notice a double save.
        QList<Json> found;
        for (const Json &row : backOfficeCustomers()) {
            if (row.value("name", Json()) == Json(name.toStdString()))
                found << row;
        }
        return found;
    }

    void openPos()
    {
        // The sign-in and the active outlet are stored before startApp(), so the app finds them at
        // its start and opens on the POS page.
        storeSignIn(demoToken());
        FFAppState::instance().setOutletActive(demoOutlet());
        FFAppState::instance().setOutletActiveName(QStringLiteral("Outlet Pusat"));
        startApp();
        ASSERT_TRUE(waitForPage("posPage"));
        // The page can be up before its customers have arrived. Waiting for the response keeps
        // that first load from landing in the middle of a later step.
        ASSERT_TRUE(spinUntil(
            [this] { return pos() && pos()->model().customersResponse.has_value(); }, 10000));
    }

    // From the POS screen's title bar, as the cashier goes; waits for the
    // opening load (every customer of the back office).
    void openCustomers()
    {
        ASSERT_NO_FATAL_FAILURE(openPos());
        click("customersButton");
        ASSERT_TRUE(waitForPage("customersPage"));
        // The expected size is asked for each time, because tests in this file add customers to
        // the shared back office and no fixed number would hold.
        const qsizetype all = backOfficeCustomers().size();
        ASSERT_TRUE(
            spinUntil([&] { return FFAppState::instance().customerLists().size() == all; }, 10000));
    }

    PosWidget *pos() const { return qobject_cast<PosWidget *>(page()); }
    template <typename T = QWidget> T *named(const QString &name) const
    {
        // Searches all descendants of the app, not just direct children. The result is null when
        // no object has the name, and also when one has it but is not a T.
        return app->findChild<T *>(name);
    }
    void click(const QString &name)
    {
        auto *widget = named(name);
        ASSERT_NE(widget, nullptr) << name.toStdString();
        // The qualifier is needed: inside the class, the member click hides the free function of
        // the same name.
        test_support::click(widget);
    }
    QLineEdit *field(const char *name) const { return named<QLineEdit>(QString::fromLatin1(name)); }
    void search(const QString &text)
    {
        // Selecting everything makes the typed text replace the previous search; otherwise a
        // second search would be added to the words of the first.
        QLineEdit *box = field("customerSearchField");
        box->selectAll();
        // Typing an empty text presses no key and would leave the old search selected in the
        // field, so Delete removes it.
        if (text.isEmpty())
            test_support::pressKey(box, Qt::Key_Delete);
        else
            test_support::typeText(box, text);
        // Returns without waiting for the answer; the caller has to spin until the list has
        // changed.
        test_support::pressKey(box, Qt::Key_Return);
    }
    // The names in the rows, top to bottom.
    QStringList shownNames() const
    {
        QStringList names;
        // Row labels are numbered from 0 without gaps, so the first missing number ends the list.
        // With no rows, customerName0 is already missing and the result is empty.
        for (int i = 0;; ++i) {
            auto *label = named<QLabel>(QStringLiteral("customerName%1").arg(i));
            if (!label)
                return names;
            names << label->text();
        }
    }
    bool emptyStateShown() const
    {
        auto *empty = named(QStringLiteral("emptyState"));
        return empty && empty->isVisible();
    }
    QString shownMessage() const
    {
        // No snack bar and a snack bar without text both give an empty string.
        auto *message = app->findChild<QLabel *>("snackBar");
        return message ? message->text() : QString();
    }
    FFModalBarrier *dialog() const { return openDialog(app.get()); }
    void openAddDialog()
    {
        click("addCustomerButton");
        ASSERT_TRUE(
            spinUntil([&] { return named(QStringLiteral("modalCustomerAdd")) && dialog(); }));
    }
};

TEST_F(Customers, OpeningListsEveryCustomerByCodeUnitsAndSearchRunsOnEnter)
{
    // The lower-case name makes the order telling: "B" is code unit 66 and "a" is 97, so "Budi
    // Santoso" comes before "adi …", where an alphabetical order ignoring case would put it after.
    const QString lower = unique(QStringLiteral("adi"));
    ASSERT_TRUE(
        run(addCustomerCall.call(
                newCustomerBody(lower, "0811", "", infoText(info, "company_id")), demoToken()))
            .succeeded());
    ASSERT_NO_FATAL_FAILURE(openCustomers());
    const QStringList all = storedNames();
    ASSERT_TRUE(spinUntil([&] { return shownNames().size() == all.size(); }));
    QStringList sorted = all;
    // QString's less-than compares code units without regard to locale, which is the order
    // expected of the page.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(shownNames(), sorted);
    EXPECT_LT(shownNames().indexOf("Budi Santoso"), shownNames().indexOf(lower))
        << "capitals first";
    EXPECT_FALSE(emptyStateShown());

    // Typing alone searches nothing: Enter's search is the only one sent.
    FaultProxy proxy(QUrl(infoText(info, "base_url")));
    // Switched only after the opening load has finished, so the proxy's count starts with the
    // search.
    backOfficeSettings().baseUrl = proxy.baseUrl();
    // Typed directly, since the search() helper would also press Return. Draining the events then
    // gives a search started by typing the chance to show itself.
    test_support::typeText(field("customerSearchField"), QStringLiteral("Siti"));
    drainEvents();
    EXPECT_EQ(storedNames().size(), all.size());
    test_support::pressKey(field("customerSearchField"), Qt::Key_Return);
    ASSERT_TRUE(spinUntil([] { return storedNames() == QStringList { "Siti Aminah" }; }));
    EXPECT_EQ(proxy.count("GET", "/items/Customers"), 1) << "typing sent a search too";
    EXPECT_TRUE(spinUntil([&] { return shownNames() == QStringList { "Siti Aminah" }; }));
    EXPECT_EQ(named<QLabel>("customerPhone0")->text(), "081234567802");
    EXPECT_EQ(named<QLabel>("customerEmail0")->text(), "siti@example.com");

    search(QStringLiteral("tidak ada yang bernama ini"));
    ASSERT_TRUE(spinUntil([] { return FFAppState::instance().customerLists().isEmpty(); }));
    EXPECT_TRUE(spinUntil([&] { return emptyStateShown(); }));
    EXPECT_TRUE(shownNames().isEmpty());

    // An empty search is no filter at all (an empty one is refused): everyone.
    search(QString());
    ASSERT_TRUE(spinUntil([&] { return storedNames().size() == all.size(); }));
    EXPECT_FALSE(emptyStateShown());
    EXPECT_EQ(shownNames(), sorted);
}

TEST_F(Customers, ACustomerDeletedInTheBackOfficeIsNeitherListedNorFound)
{
    const QString name = unique(QStringLiteral("Pelanggan Lama"));
    const Json customer { { "name", name.toStdString() }, { "deleted", true },
        { "company", infoText(info, "company_id").toLongLong() } };
    // Posted as a raw call with the admin's token because the body needs the deleted flag, for
    // which newCustomerBody is given no argument.
    const auto made = run(ApiManager::instance().makeApiCall(
        infoText(info, "base_url") + "/items/Customers", "AdminCustomer", ApiCallType::POST,
        { { "Authorization", "Bearer " + signInAdmin(info) } }, {}, compactJsonBody(customer),
        BodyType::JSON));
    ASSERT_TRUE(made.succeeded()) << made.statusCode;

    ASSERT_NO_FATAL_FAILURE(openCustomers());
    EXPECT_FALSE(storedNames().contains(name));
    // Searching for the exact name shows that the deleted filter still applies together with a
    // search, not only on the opening load.
    search(name);
    EXPECT_TRUE(spinUntil([&] { return emptyStateShown(); }));
    EXPECT_TRUE(FFAppState::instance().customerLists().isEmpty());
}

TEST_F(Customers, AFailedSearchKeepsTheListShown)
{
    ASSERT_NO_FATAL_FAILURE(openCustomers());
    const QStringList before = storedNames();
    FaultProxy proxy(QUrl(infoText(info, "base_url")));
    backOfficeSettings().baseUrl = proxy.baseUrl();
    const ApiLog api;
    // Fails just the next matching GET. The count below proves that the request reached the proxy,
    // and the log line that the client has dealt with the answer; only then does an unchanged list
    // mean anything.
    proxy.failNext("GET", "/items/Customers", Fault::Answer500);
    search(QStringLiteral("Siti"));
    ASSERT_TRUE(spinUntil([&] { return proxy.count("GET", "/items/Customers") == 1; }));
    // The refusal has reached the page: the client has handed it over.
    ASSERT_TRUE(spinUntil(
        [&] { return api.count(QStringLiteral("\"Get Customers\" answered 500")) == 1; }));
    drainEvents();
    EXPECT_EQ(storedNames(), before);
    EXPECT_EQ(shownNames().size(), before.size());
    EXPECT_TRUE(shownMessage().isEmpty()) << "a failed load says nothing";
}

TEST_F(Customers, BackOnThePosScreenTheCustomerChoiceHoldsEveryoneAgain)
{
    ASSERT_NO_FATAL_FAILURE(openCustomers());
    const qsizetype all = backOfficeCustomers().size();
    search(QStringLiteral("Siti"));
    // The search narrows the list in the app state, which outlives the customers page. Going back
    // must therefore load it anew, or the POS screen would offer Siti alone.
    ASSERT_TRUE(spinUntil([] { return storedNames() == QStringList { "Siti Aminah" }; }));
    click("backButton");
    ASSERT_TRUE(waitForPage("posPage"));
    // Every customer not deleted (none is, here) is offered again.
    ASSERT_TRUE(spinUntil([&] { return storedNames().size() == all; }, 10000))
        << storedNames().join(", ").toStdString();
    EXPECT_TRUE(storedNames().contains("Budi Santoso"));
    EXPECT_TRUE(storedNames().contains("Siti Aminah"));
}

TEST_F(Customers, AddingSendsTheFieldsAsTypedAndReloadsTheList)
{
    ASSERT_NO_FATAL_FAILURE(openCustomers());
    ASSERT_NO_FATAL_FAILURE(openAddDialog());
    EXPECT_TRUE(field("customerNameField")->text().isEmpty());
    EXPECT_TRUE(spinUntil([&] {
        return QApplication::focusWidget() == field("customerNameField");
    })) << "the cursor is not in the name field";
    // Quotes, a backslash and the spaces around it go as they are; phone
    // and email stay empty.
    const QString name = QStringLiteral(" ") + unique(QStringLiteral("Toko \"Maju\" \\ Jaya"))
        + QStringLiteral("  ");
    test_support::typeText(field("customerNameField"), name);
    click("saveCustomerButton");
    ASSERT_TRUE(spinUntil([&] { return !dialog(); }, 10000));
    EXPECT_EQ(shownMessage(), "Pelanggan baru disimpan");
    ASSERT_TRUE(spinUntil([&] { return storedNames().contains(name); }, 10000))
        << "reloaded after closing";
    EXPECT_TRUE(spinUntil([&] { return shownNames().contains(name); }));

    const QList<Json> saved = backOfficeCustomersNamed(name);
    ASSERT_EQ(saved.size(), 1);
    // A missing field would read as a null Json, which differs from "", so this checks that the
    // empty fields were stored as empty strings.
    EXPECT_EQ(saved[0].value("phone", Json()), Json(""));
    EXPECT_EQ(saved[0].value("email", Json()), Json(""));
    EXPECT_EQ(jsonText(&saved[0]["company"]), infoText(info, "company_id"));
}

TEST_F(Customers, ARefusedSaveKeepsTheDialogAndASecondTrySavesOnce)
{
    ASSERT_NO_FATAL_FAILURE(openCustomers());
    FaultProxy proxy(QUrl(infoText(info, "base_url")));
    backOfficeSettings().baseUrl = proxy.baseUrl();
    ASSERT_NO_FATAL_FAILURE(openAddDialog());
    const QString name = unique(QStringLiteral("Pelanggan Ulang"));
    test_support::typeText(field("customerNameField"), name);
    test_support::typeText(field("customerPhoneField"), QStringLiteral("0812 3456"));
    test_support::typeText(field("customerEmailField"), QStringLiteral("ulang@example.com"));
    proxy.failNext("POST", "/items/Customers", Fault::Answer500);
    click("saveCustomerButton");
    ASSERT_TRUE(
        spinUntil([&] { return shownMessage() == QLatin1String("Gagal menyimpan"); }, 10000));
    auto *save = named<FFButtonWidget>("saveCustomerButton");
    // The message can appear while the button is still busy, so the second click waits until it is
    // ready again.
    ASSERT_TRUE(spinUntil([&] { return !save->isBusy(); }));
    EXPECT_TRUE(dialog()) << "the dialog stays for another try";
    EXPECT_EQ(field("customerNameField")->text(), name);
    EXPECT_EQ(field("customerPhoneField")->text(), "0812 3456");
    EXPECT_TRUE(backOfficeCustomersNamed(name).isEmpty());

    click("saveCustomerButton");
    ASSERT_TRUE(spinUntil([&] { return !dialog(); }, 10000));
    EXPECT_EQ(shownMessage(), "Pelanggan baru disimpan");
    // Two requests, the refused one and the good one, yet one stored row: the first try left
    // nothing behind.
    EXPECT_EQ(proxy.count("POST", "/items/Customers"), 2);
    const QList<Json> saved = backOfficeCustomersNamed(name);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].value("phone", Json()), Json("0812 3456"));
    EXPECT_EQ(saved[0].value("email", Json()), Json("ulang@example.com"));
    EXPECT_TRUE(spinUntil([&] { return storedNames().contains(name); }, 10000));
}

TEST_F(Customers, ClosingTheDialogByAnOutsideClickSavesNothingAndReloads)
{
    ASSERT_NO_FATAL_FAILURE(openCustomers());
    // The whole name: other tests add customers named "Budi …" to the same back office.
    search(QStringLiteral("Budi Santoso"));
    ASSERT_TRUE(spinUntil([] { return storedNames() == QStringList { "Budi Santoso" }; }));
    const qsizetype before = backOfficeCustomers().size();
    // Emptied by hand so that "Budi Santoso" can return only through a new load. Without this, the
    // wait after closing would be met at once by the old list.
    FFAppState::instance().setCustomerLists({});
    ASSERT_NO_FATAL_FAILURE(openAddDialog());
    test_support::typeText(field("customerNameField"), unique(QStringLiteral("Tidak disimpan")));
    // A point near the barrier's top left corner, away from the dialog's content.
    test_support::click(named(QStringLiteral("modalBarrier")), QPoint(5, 5));
    ASSERT_TRUE(spinUntil([&] { return !dialog(); }));
    // Reloaded for the search still in the field.
    EXPECT_TRUE(spinUntil([] { return storedNames() == QStringList { "Budi Santoso" }; }));
    EXPECT_EQ(backOfficeCustomers().size(), before);
    // Opened again, the dialog starts empty.
    ASSERT_NO_FATAL_FAILURE(openAddDialog());
    EXPECT_TRUE(field("customerNameField")->text().isEmpty());
    EXPECT_TRUE(spinUntil([&] {
        return QApplication::focusWidget() == field("customerNameField");
    })) << "the cursor is not in the name field";
}

} // namespace
