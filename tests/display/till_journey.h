#pragma once

// What several journeys of a cashier on the real till do alike: find a
// dialog, walk the keyboard to a control, expect the cursor back in the
// scanner, pay a sale with the keyboard.
#include "display/journey.h"

#include <QStringList>

#include <optional>

namespace display_test {

extern const QString kScanner;

bool hasDialog(const Snapshot &shown, const char *name);

// The row a keyboard walk through a list has reached, when the screen tells:
// the focused row or button ("<prefix>N"), else the current row of a list.
std::optional<int> rowReached(const Snapshot &shown, const QStringList &prefixes);

// The texts of the rows a list view shows (their parts joined by " | ").
QStringList listRows(const Snapshot &shown, const QString &list);
// The number of rows a list view holds, shown or not; -1 when it is not on screen.
int listRowCount(const Snapshot &shown, const QString &list);

// The row of the order numbered `number` in the Transactions list: its
// parts ("number | customer | total | status", empty parts left out).
std::optional<QStringList> orderRow(const Snapshot &shown, const QString &number);

// How many sales the title bar says wait to be sent; 0 when it says none.
int unsentShown(const Snapshot &shown);

class TillJourney : public Journey {
protected:
    // Each code typed into the scanner field and sent with Enter, `qty`
    // times a line; the totals then show the whole cart.
    void scan(const QList<CartLine> &cart);
    // "Clear keranjang" by keyboard; waits for the empty cart.
    void clearCartWithKeyboard();
    // From the POS screen to the page behind the title-bar button `button`,
    // by keyboard. Use under ASSERT_NO_FATAL_FAILURE.
    void openFromPos(const QString &button, const char *page);
    // The back arrow of a page, by keyboard. Use under ASSERT_NO_FATAL_FAILURE.
    void backToPos();
    // The scanner field must hold the cursor; when it does not, the fault
    // is recorded and the cashier clicks into it, so the journey goes on.
    void expectCursorInScanner(const QString &when);
    // Totals are the till's own sums: they show at once.
    void expectTotals(const QString &what, const Totals &totals);
    // Enter on the row a keyboard walk reached must choose it and close
    // the dialog; when it does not, the fault is recorded and the row's
    // button is clicked, so the journey goes on.
    void chooseWithEnter(const char *dialog, const QString &button);
    // Tab until the control named `name` has the keyboard, looking after
    // each key; false when it is not reached within `most` keys.
    bool tabTo(const QString &name, int most = 16);
    // Down in an open drop-down list until its current row reads `label`,
    // then Enter; false when the list never gets there.
    bool chooseInDropDown(const QString &label, int most = 12);
    // The payment dialog gone and the success dialog showing an order number.
    ::testing::AssertionResult waitForCheckoutSuccess();
    // F8, the total as cash, "Bayar Sekarang" and "Kembali ke POS", all by
    // keyboard; the order number the success dialog showed. Use under
    // ASSERT_NO_FATAL_FAILURE.
    void payExactCashWithKeyboard(QString *orderNumber);
};

} // namespace display_test
