// The screens a cashier opens from the POS screen's title bar, on the real
// till on a virtual X display, with the keyboard alone.
#include "display/till_journey.h"

#include <QRandomGenerator>

using namespace display_test;

namespace {

class BackOfficeScreens : public TillJourney {
protected:
    // From the POS screen to the page behind the title-bar button `button`.
    void openFromPos(const QString &button, const char *page)
    {
        ASSERT_TRUE(tabTo(button, 30)) << "Tab does not reach " << button.toStdString();
        key(QStringLiteral("Return"));
        ASSERT_TRUE(waitUntil(QStringLiteral("the page %1").arg(QString::fromLatin1(page)),
            [&](const Snapshot &shown) { return shown.page() == QLatin1String(page); }, kQuickMs));
    }

    void backToPos()
    {
        ASSERT_TRUE(tabTo(QStringLiteral("backButton"), 30)) << "Tab does not reach the back arrow";
        key(QStringLiteral("Return"));
        ASSERT_TRUE(waitUntil(QStringLiteral("back on the POS screen"),
            [](const Snapshot &shown) { return shown.page() == QLatin1String("posPage"); }, kQuickMs));
    }

    // Replaces what the focused field holds by `text` and presses Enter.
    void retype(const QString &text)
    {
        key(QStringLiteral("ctrl+a BackSpace"));
        type(text);
        key(QStringLiteral("Return"));
    }

    // The first label of every customer row.
    static QStringList customerNames(const Snapshot &shown)
    {
        QStringList names;
        for (int row = 0; shown.widget(QStringLiteral("customerRow%1").arg(row)); ++row)
            names << labelInside(shown, QStringLiteral("customerRow%1").arg(row));
        return names;
    }

    // The stock column of the only row the SKU search left, if one is left.
    static std::optional<qint64> onlyStockOf(const Snapshot &shown, const QString &sku)
    {
        const QStringList rows = listRows(shown, QStringLiteral("stockList"));
        if (listRowCount(shown, QStringLiteral("stockList")) != 1 || rows.size() != 1
            || !rows.front().startsWith(sku + QStringLiteral(" | ")))
            return std::nullopt;
        return rows.front().section(QStringLiteral(" | "), -1).remove(QLatin1Char('.')).toLongLong();
    }
};

TEST_F(BackOfficeScreens, CustomersSearchedAndAddedWithTheKeyboardAlone)
{
    ASSERT_NO_FATAL_FAILURE(openSignedIn());
    ASSERT_NO_FATAL_FAILURE(openFromPos(QStringLiteral("customersButton"), "customersPage"));
    ASSERT_TRUE(waitUntil(QStringLiteral("the customers listed"),
        [](const Snapshot &shown) { return !customerNames(shown).isEmpty(); }));
    step(QStringLiteral("customers"));

    ASSERT_TRUE(tabTo(QStringLiteral("customerSearchField"))) << "Tab does not reach the search field";
    retype(QStringLiteral("Budi Santoso"));
    EXPECT_TRUE(waitUntil(QStringLiteral("only customers named Budi Santoso"), [](const Snapshot &shown) {
        const QStringList names = customerNames(shown);
        return !names.isEmpty()
            && std::all_of(names.begin(), names.end(), [](const QString &n) { return n.contains(QLatin1String("Budi Santoso")); });
    })) << customerNames(latest()).join(QStringLiteral(", ")).toStdString();
    step(QStringLiteral("searched"));

    // Quotes and a backslash go to the back office as typed.
    const QString name = QStringLiteral("Warung \"Bu Sari\" \\ %1").arg(QRandomGenerator::global()->bounded(100000, 999999));
    const QString phone = QStringLiteral("0812-5550-0001");
    const QString email = QStringLiteral("bu.sari@example.com");
    ASSERT_TRUE(tabTo(QStringLiteral("addCustomerButton"))) << "Tab does not reach \"Tambah pelanggan\"";
    key(QStringLiteral("Return"));
    ASSERT_TRUE(waitUntil(QStringLiteral("the add-customer dialog with the cursor in the name"), [](const Snapshot &shown) {
        return hasDialog(shown, "modalCustomerAdd") && shown.focus() == QLatin1String("customerNameField");
    }, kQuickMs));
    type(name);
    key(QStringLiteral("Tab"));
    type(phone);
    key(QStringLiteral("Tab"));
    type(email);
    step(QStringLiteral("add-filled"));
    ASSERT_TRUE(tabTo(QStringLiteral("saveCustomerButton"))) << "Tab does not reach \"Simpan\"";
    key(QStringLiteral("Return"));
    ASSERT_TRUE(waitUntil(QStringLiteral("\"Pelanggan baru disimpan\" and the dialog closed"), [](const Snapshot &shown) {
        return !hasDialog(shown, "modalCustomerAdd") && shown.snackBars().contains(QStringLiteral("Pelanggan baru disimpan"));
    }));
    step(QStringLiteral("saved"));
    QString error;
    const auto stored = itemsWhere(backOfficeInfo(), QStringLiteral("Customers"), "name", name,
        QStringLiteral("name,phone,email"), &error);
    ASSERT_TRUE(stored.has_value()) << error.toStdString();
    ASSERT_EQ(stored->size(), 1);
    EXPECT_EQ(jsonText(&stored->front()["phone"]), phone);
    EXPECT_EQ(jsonText(&stored->front()["email"]), email);

    ASSERT_TRUE(tabTo(QStringLiteral("customerSearchField"))) << "Tab does not reach the search field";
    retype(name);
    EXPECT_TRUE(waitUntil(QStringLiteral("the new customer found"),
        [&](const Snapshot &shown) { return customerNames(shown) == QStringList { name }; }))
        << customerNames(latest()).join(QStringLiteral(", ")).toStdString();
    step(QStringLiteral("found"));

    // Back on the POS screen the customer drop-down holds every customer
    // again, not the last search.
    ASSERT_NO_FATAL_FAILURE(backToPos());
    expectCursorInScanner(QStringLiteral("after the customers"));
    key(QStringLiteral("Tab space"));
    ASSERT_TRUE(waitUntil(QStringLiteral("the customers of the sale listed"),
        [](const Snapshot &shown) { return shown.widget(QStringLiteral("dropDownList")).has_value(); }, kQuickMs));
    step(QStringLiteral("pos-customers"));
    const auto all = itemsWhere(backOfficeInfo(), QStringLiteral("Customers"), "deleted", QStringLiteral("false"),
        QStringLiteral("id"), &error);
    ASSERT_TRUE(all.has_value()) << error.toStdString();
    EXPECT_GE(listRowCount(latest(), QStringLiteral("dropDownList")), all->size())
        << listRows(latest(), QStringLiteral("dropDownList")).join(QStringLiteral(", ")).toStdString();
    key(QStringLiteral("Escape"));
}

} // namespace
