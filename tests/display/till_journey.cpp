/*
 * Drives the till's screen as a cashier at the keyboard would and waits for what should appear
 * after each step. The free functions only read a Snapshot, while the TillJourney methods send
 * keys or clicks and then use waitUntil to wait for a snapshot that meets a condition. The walks
 * from control to control rest on tabTo, and a Return then presses the control it reached. A
 * failed ASSERT leaves only the method it stands in, so a caller must check for fatal failures
 * before it relies on the new screen.
 */
#include "display/till_journey.h"

#include <QRegularExpression>

namespace display_test {

// The header's extern declaration gives this constant external linkage; without it a const at
// namespace scope would stay private to this source file.
const QString kScanner = QStringLiteral("scannerField");

bool hasDialog(const Snapshot &shown, const char *name)
{
    return shown.dialogs().contains(QString::fromLatin1(name));
}

std::optional<int> rowReached(const Snapshot &shown, const QStringList &prefixes)
{
    // The prefix may hold no digit and the number must end the name: "orderRow12" splits into
    // "orderRow" and 12, while "row2b3" does not match at all.
    static const QRegularExpression numbered(QStringLiteral("^(\\D+)(\\d+)$"));
    const auto match = numbered.match(shown.focus());
    if (match.hasMatch() && prefixes.contains(match.captured(1)))
        return match.captured(2).toInt();
    return std::nullopt;
}

// An empty result means either a list without rows or a list that is not on screen; listRowCount
// helps to tell the two apart.
QStringList listRows(const Snapshot &shown, const QString &list)
{
    QStringList texts;
    if (const auto view = shown.widget(list)) {
        for (const Json &row : view->raw.value("rows", Json::array()))
            texts << toQString(row.value("text", std::string()));
    }
    return texts;
}

int listRowCount(const Snapshot &shown, const QString &list)
{
    const auto view = shown.widget(list);
    // A widget that is on screen but reports no row_count gives -1 too.
    return view ? view->raw.value("row_count", -1) : -1;
}

std::optional<QStringList> orderRow(const Snapshot &shown, const QString &number)
{
    for (const QString &row : listRows(shown, QStringLiteral("transactionList"))) {
        // split yields at least one part even for an empty row, so front() is valid. The whole
        // first part is compared, so a search for "A/TRX-1" does not stop at "A/TRX-12".
        const QStringList parts = row.split(QStringLiteral(" | "));
        if (parts.front() == number)
            return parts;
    }
    return std::nullopt;
}

int unsentShown(const Snapshot &shown)
{
    static const QRegularExpression count(QStringLiteral("^(\\d+) transaksi belum terkirim"));
    // Without a match captured(1) is a null string, which toInt turns into 0; "3 transaksi belum
    // terkirim" gives 3.
    return count.match(shown.text(QStringLiteral("unsentCount"))).captured(1).toInt();
}

// The keys go to whatever has the focus, so the scanner field must hold the cursor already. The
// cart must be empty as well, because the expected totals cover only the lines passed in.
void TillJourney::scan(const QList<CartLine> &cart)
{
    for (const CartLine &line : cart) {
        for (qint64 i = 0; i < line.qty; ++i) {
            type(line.sku);
            key(QStringLiteral("Return"));
        }
    }
    expectTotals(QStringLiteral("the totals of the scanned cart"), expectedTotals(demo(), cart));
}

void TillJourney::clearCartWithKeyboard()
{
    ASSERT_TRUE(tabTo(QStringLiteral("clearCartButton"), 30))
        << "Tab does not reach \"Clear keranjang\"";
    key(QStringLiteral("Return"));
    ASSERT_TRUE(waitUntil(
        QStringLiteral("an empty cart"),
        [](const Snapshot &shown) {
            // The cart counts as empty once no line has a delete button left.
            return shown.all(QStringLiteral("deleteLineButton")).isEmpty();
        },
        kQuickMs));
}

void TillJourney::openFromPos(const QString &button, const char *page)
{
    ASSERT_TRUE(tabTo(button, 30)) << "Tab does not reach " << button.toStdString();
    key(QStringLiteral("Return"));
    ASSERT_TRUE(waitUntil(
        QStringLiteral("the page %1").arg(QString::fromLatin1(page)),
        [&](const Snapshot &shown) { return shown.page() == QLatin1String(page); }, kQuickMs));
}

void TillJourney::backToPos()
{
    ASSERT_TRUE(tabTo(QStringLiteral("backButton"), 30)) << "Tab does not reach the back arrow";
    key(QStringLiteral("Return"));
    ASSERT_TRUE(waitUntil(
        QStringLiteral("back on the POS screen"),
        [](const Snapshot &shown) { return shown.page() == QLatin1String("posPage"); }, kQuickMs));
}

void TillJourney::expectCursorInScanner(const QString &when)
{
    const bool there = waitUntil(
        QStringLiteral("the cursor in the scanner field %1").arg(when),
        [](const Snapshot &shown) { return shown.focus() == kScanner; }, kQuickMs);
    EXPECT_TRUE(there) << "the cursor is not in the scanner field " << when.toStdString();
    if (!there) {
        EXPECT_TRUE(clickOn(kScanner));
    }
}

void TillJourney::expectTotals(const QString &what, const Totals &totals)
{
    // The streamed part runs only on failure. It compares the latest snapshot once more, to add
    // that comparison's own message to the one from the wait.
    EXPECT_TRUE(waitUntil(
        what, [&](const Snapshot &shown) { return showsTotals(shown, totals); }, kQuickMs))
        << showsTotals(latest(), totals).message();
}

void TillJourney::chooseWithEnter(const char *dialog, const QString &button)
{
    key(QStringLiteral("Return"));
    const bool closed = waitUntil(
        QStringLiteral("%1 closed by Enter").arg(QString::fromLatin1(dialog)),
        [&](const Snapshot &shown) { return !hasDialog(shown, dialog); }, kQuickMs);
    EXPECT_TRUE(closed) << "Enter chose nothing in " << dialog;
    if (closed)
        return;
    // Only the fallback uses ASSERT: if the click does not close the dialog either, the rest of
    // the journey would run against a covered screen.
    ASSERT_TRUE(clickOn(button));
    ASSERT_TRUE(waitUntil(
        QStringLiteral("%1 closed by a click on %2").arg(QString::fromLatin1(dialog), button),
        [&](const Snapshot &shown) { return !hasDialog(shown, dialog); }, kQuickMs));
}

// A Tab is pressed before the first look, so a control that already has the focus is found only if
// the walk comes round to it again.
bool TillJourney::tabTo(const QString &name, int most)
{
    for (int i = 0; i < most; ++i) {
        // The old focus is read before the key is sent, so the wait can recognise the move. Focus
        // that stays put for kQuickMs ends the walk early.
        const QString before = latest().focus();
        key(QStringLiteral("Tab"));
        const bool moved = waitUntil(
            QStringLiteral("the focus moved on from %1").arg(before),
            [&](const Snapshot &shown) { return shown.focus() != before; }, kQuickMs);
        if (!moved)
            return false;
        if (latest().focus() == name)
            return true;
    }
    return false;
}

bool TillJourney::chooseInDropDown(const QString &label, int most)
{
    // Gives an empty text both when no drop-down is open and when none of its rows is marked
    // current.
    const auto current = [](const Snapshot &shown) -> QString {
        const auto list = shown.widget(QStringLiteral("dropDownList"));
        if (!list)
            return {};
        for (const Json &row : list->raw.value("rows", Json::array())) {
            if (row.value("current", false))
                return toQString(row.value("text", std::string()));
        }
        return {};
    };
    // The current row is looked at before a key is sent, so a label that is already current needs
    // no Down. With `most` at 12, up to 13 rows are looked at.
    for (int i = 0; i <= most; ++i) {
        if (current(latest()) == label) {
            key(QStringLiteral("Return"));
            return bool(waitUntil(
                QStringLiteral("\"%1\" chosen").arg(label),
                [](const Snapshot &shown) { return !shown.widget(QStringLiteral("dropDownList")); },
                kQuickMs));
        }
        const QString before = current(latest());
        // A move is noticed by its text, so neighbouring entries must read differently. On a last
        // entry that Down does not leave, the wait runs out and the result is false.
        key(QStringLiteral("Down"));
        if (!waitUntil(
                QStringLiteral("the next entry after \"%1\"").arg(before),
                [&](const Snapshot &shown) { return current(shown) != before; }, kQuickMs))
            return false;
    }
    return false;
}

::testing::AssertionResult TillJourney::waitForCheckoutSuccess()
{
    return waitUntil(
        QStringLiteral("the checkout success dialog with the order"), [](const Snapshot &shown) {
            // The conditions must hold in one snapshot. Asking for "/TRX-" keeps
            // payExactCashWithKeyboard from copying the order number before the dialog has filled
            // it in.
            return hasDialog(shown, "checkoutSuccess") && !hasDialog(shown, "paymentDialog")
                && shown.text(QStringLiteral("value_order_number"))
                       .contains(QLatin1String("/TRX-"));
        });
}

// The number comes back through a pointer because ASSERT macros need a void function. It must not
// be null, and it keeps its old value when a step before the success dialog fails.
void TillJourney::payExactCashWithKeyboard(QString *orderNumber)
{
    key(QStringLiteral("F8"));
    ASSERT_TRUE(waitUntil(QStringLiteral("the payment dialog with the cursor in the cash field"),
        [](const Snapshot &shown) {
            // The focus is awaited along with the dialog because the Tab walk starts from wherever
            // the focus is. No amount is typed: the sale is paid with what the cash field already
            // holds.
            return hasDialog(shown, "paymentDialog")
                && shown.focus() == QLatin1String("cashAmountField");
        }));
    ASSERT_TRUE(tabTo(QStringLiteral("payNowButton"))) << "Tab does not reach \"Bayar Sekarang\"";
    key(QStringLiteral("Return"));
    ASSERT_TRUE(waitForCheckoutSuccess());
    *orderNumber = latest().text(QStringLiteral("value_order_number"));
    step(QStringLiteral("paid"));
    ASSERT_TRUE(tabTo(QStringLiteral("backToPosButton")))
        << "Tab does not reach \"Kembali ke POS\"";
    key(QStringLiteral("Return"));
    ASSERT_TRUE(waitUntil(
        QStringLiteral("back on the POS screen"),
        [](const Snapshot &shown) { return shown.dialogs().isEmpty(); }, kQuickMs));
}

} // namespace display_test
