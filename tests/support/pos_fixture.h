#pragma once

// The POS screen of the whole application against the local back office,
// signed in with the demo cashier. Include only in *_backoffice_test.cpp files.
#include "actions/actions.h"
#include "app_state.h"
#include "backend/api_requests/api_calls.h"
#include "pages/pos/pos_widget.h"
#include "support/app_fixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

namespace test_support {

class Pos : public AppFixture {
protected:
    // Signed in with the demo cashier; `outlet` stored or not; the demo
    // catalogue in the store, as the item picker leaves it.
    void openPos(bool withStoredOutlet = true)
    {
        storeSignIn(demoToken());
        FFAppState &state = FFAppState::instance();
        state.setOutletActive(withStoredOutlet ? demoOutlet() : QString());
        state.setOutletActiveName(withStoredOutlet ? QStringLiteral("Outlet Pusat") : QString());
        state.setCartItemsState({});
        state.setCartOrderType(0);
        state.setSelectedCustomer(QString());
        state.setCartDiscount(0);
        state.setCartDiscountAmount(0);
        state.setCartDiscountType(QString());
        state.setItemLists(demoCatalogue());
        run(recalculateAllGlobal());
        startApp();
        ASSERT_TRUE(waitForPage("posPage"));
    }

    static QList<ItemsStruct> demoCatalogue()
    {
        const auto reply = run(DirectusDevGroup::getItemsCall.call(demoToken()));
        QList<ItemsStruct> items;
        for (const Json &row : reply.get("$.data").value_or(Json::array()))
            items << ItemsStruct::fromMap(row);
        return items;
    }

    PosWidget *pos() const { return qobject_cast<PosWidget *>(page()); }
    QLineEdit *scanner() const { return pos()->findChild<QLineEdit *>("scannerField"); }
    void scan(const QString &code)
    {
        scanner()->setText(code);
        test_support::pressKey(scanner(), Qt::Key_Return);
    }
    QString summary(const char *key) const
    {
        return pos()->findChild<QLabel *>(QString::fromLatin1(key) + "Value")->text();
    }
    const QList<CartItemsStruct> &cart() const { return FFAppState::instance().CartItemsState(); }
    template <typename T = QAbstractButton> T *named(const QString &name) const
    {
        return app->findChild<T *>(name);
    }
    void click(const QString &name)
    {
        auto *button = named(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        test_support::click(button);
    }
    bool waitForNamed(const QString &name)
    {
        return spinUntil(
            [&] { return named<QWidget>(name) && named<QWidget>(name)->isVisible(); }, 10000);
    }
    // Waits until the opening loads have filled the drop-downs.
    // Waits until every opening load has answered (order types, customers,
    // company, products): a test that reads one of them must not race it.
    bool waitForLoads()
    {
        return spinUntil(
            [this] {
                const PosWidget *screen = pos();
                if (!screen || FFAppState::instance().orderTypeLists().size() != 6)
                    return false;
                const PosModel &model = screen->model();
                return model.customersResponse && model.companyResponse && model.productsResponse;
            },
            10000);
    }
    // Waits until the opening's catalogue load has ended.
    bool waitForCatalogue()
    {
        return spinUntil(
            [this] { return pos() && pos()->model().itemsResponse.has_value(); }, 15000);
    }
    QString shownMessage() const
    {
        auto *message = app->findChild<QLabel *>("snackBar");
        return message ? message->text() : QString();
    }
};

} // namespace test_support
