/*
 * Builds the two-page payment form, turns edits and button presses into calls on the model, and
 * repaints from the app state and the model in one place, showPayment(). The page builders hand
 * their line edits to the model, so both pages must exist before the first redraw and before
 * open(), which runs one event loop turn later. The pay buttons start coroutines that wait for the
 * model. On failure these show a snack bar and redraw the still open dialog; on success they close
 * it and open the success dialog. Since the dialog may vanish during a wait, they hold it by
 * QPointer and look again afterwards.
 */
#include "modal_dialog/modal_payment/modal_payment_widget.h"

#include "app_state.h"
#include "ff/widgets/ff_button_tabbar.h"
#include "ff/widgets/ff_snackbar.h"
#include "ff/widgets/ff_tab_controller.h"
#include "ff/widgets/ff_theme.h"
#include "ff/widgets/ff_widget_util.h"
#include "ff/widgets/ff_widgets.h"
#include "modal_dialog/modal_checkout_success/modal_checkout_success_widget.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kMaven = QStringLiteral("Maven Pro");

struct QuickAmount {
    const char *label;
    std::optional<qint64> amount; // none: the cart total
};
// The index in this table gives the button its object name and its grid cell in buildCashPage(),
// whose loop bound of 6 must follow the table's length.
const QuickAmount kQuickAmounts[] = { { "Uang Pas", std::nullopt }, { "50.000", 50000 },
    { "100.000", 100000 }, { "200.000", 200000 }, { "300.000", 300000 }, { "500.000", 500000 } };

struct Channel {
    const char *label;
    // Refers to the payment_channel constant itself; the button's lambda and channelButtons_ take
    // their own copies.
    const QString &key;
};
// buildNonCashPage() walks this table with a fixed bound of 4 and names the buttons by index, so a
// new channel needs the bound raised too.
const Channel kChannels[] = { { "Kartu Debit", payment_channel::debitCard },
    { "Kartu Kredit", payment_channel::creditCard },
    { "Transfer Bank", payment_channel::transferBank }, { "QRIS", payment_channel::qris } };

// The four colours go in with one arg() call, so %1 to %4 are replaced in a single pass.
QString fieldStyle(const FFTheme &theme)
{
    return QStringLiteral("QLineEdit { background: %1; color: %2; border: 2px solid %3;"
                          " border-radius: 8px; padding: 6px 12px; }"
                          " QLineEdit:focus { border-color: %4; }")
        .arg(theme.secondaryBackground().name(), theme.primaryText().name(),
            theme.alternate().name(), theme.primary().name());
}

FFButtonTabBarStyle tabStyle(const FFTheme &theme)
{
    FFButtonTabBarStyle style;
    style.backgroundColor = theme.primary();
    style.unselectedBackgroundColor = theme.alternate();
    style.labelStyle = theme.titleMedium().override(kMaven);
    style.labelColor = theme.info();
    style.unselectedLabelStyle = theme.titleMedium().override(kMaven);
    style.unselectedLabelColor = theme.primaryText();
    return style;
}

// The chosen channel has the same two colours as the others, swapped, so exactly one flag decides
// the look. showPayment() calls this again on each redraw.
FFButtonOptions channelOptions(const FFTheme &theme, bool chosen)
{
    return roundedButton(theme, chosen ? theme.primaryText() : theme.tertiary(),
        chosen ? theme.tertiary() : theme.primaryText(), 44, 15);
}

SnackBarLook orderFailedLook(const FFTheme &theme)
{
    return { FixedColors::errorRed, theme.titleMedium().override(kMaven, theme.primaryText()) };
}

// Lets the button fill its grid cell or column in width while its height stays fixed. It returns
// the button so the call can sit inside addWidget().
QWidget *wideButton(FFButtonWidget *button)
{
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

// After a payment that succeeded: the payment dialog closes, and the success
// dialog shows the order over the same window until it is closed. Nothing
// here touches the payment dialog once it is asked to close.
QCoro::Task<> payNow(QPointer<ModalPaymentWidget> dialog)
{
    // The task is kept in a named local and moved into co_await, because GCC 12 mishandles
    // temporaries there.
    auto paying = dialog->model().pay(QPointer<FFDialogContent>(dialog.data()));
    const std::optional<CheckoutResult> result = co_await std::move(paying);
    // The dialog may have been destroyed during the wait, so it is tested before any use. An empty
    // result means nothing was sent, which needs no message.
    if (!dialog || !result)
        co_return;
    if (!result->paid) {
        showSnackBar(
            dialog, QStringLiteral("Order Gagal"), 4000, orderFailedLook(FFTheme::of(dialog)));
        // The failed attempt may have changed offersLater(), so the redraw is what brings up the
        // "Simpan, kirim nanti" button.
        dialog->model().redraw();
        co_return;
    }
    // Taken before the close request, since the dialog can no longer be asked for its window
    // afterwards. The window is held weakly as well, as it may go away with the close.
    const QPointer<QWidget> window = dialog->window();
    Q_EMIT dialog->closeRequested();
    if (!window)
        co_return;
    auto showing = showCheckoutSuccess(window, result->order);
    co_await std::move(showing);
}

// The sale completed on the till: the same success dialog, marked unsent.
QCoro::Task<> keepForLater(QPointer<ModalPaymentWidget> dialog)
{
    // Runs like payNow(): wait in a named local, test the dialog, then either report and redraw or
    // close and show success.
    auto keeping = dialog->model().keepForLater(QPointer<FFDialogContent>(dialog.data()));
    const std::optional<Json> order = co_await std::move(keeping);
    if (!dialog)
        co_return;
    // Without an order the sale was not kept, so the dialog stays open with its entries for
    // another try.
    if (!order) {
        showSnackBar(dialog, QStringLiteral("Transaksi gagal disimpan di perangkat ini"), 4000,
            orderFailedLook(FFTheme::of(dialog)));
        dialog->model().redraw();
        co_return;
    }
    // Its "Order Gagal" is over: the sale is done.
    hideSnackBar(dialog);
    const QPointer<QWidget> window = dialog->window();
    Q_EMIT dialog->closeRequested();
    if (!window)
        co_return;
    auto showing = showCheckoutSuccess(window, order, kSentWhenBackNote);
    co_await std::move(showing);
}

} // namespace

ModalPaymentWidget::ModalPaymentWidget(QWidget *parent)
    : FFDialogContent(parent)
    , model_(createModel<ModalPaymentModel>(this))
{
    setObjectName(QStringLiteral("paymentDialog"));
    setFocusPolicy(Qt::ClickFocus);
    const FFTheme &theme = FFTheme::of(this);
    fillBackground(this, theme.secondaryBackground());
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(12);
    auto *tabs = new FFButtonTabBar(
        QStringLiteral("paymentTabs"), { QStringLiteral("Tunai"), QStringLiteral("Non Tunai") },
        model_->tabBarController.get(), tabStyle(theme),
        [this](int tab) { model_->chooseTab(tab); }, this);
    tabs->setFixedHeight(44);
    column->addWidget(tabs);
    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("paymentPages"));
    // The page order must match the tab order, because showPayment() uses the tab index as the
    // page index: 0 is cash, 1 is non-cash.
    pages_->addWidget(buildCashPage());
    pages_->addWidget(buildNonCashPage());
    column->addWidget(pages_, 1);

    // Whichever part changed, the whole dialog is repainted. Following the store covers changes to
    // the sale and its totals; the model writes the payment fields without a store notification,
    // so it is given the same redraws object to ask for a repaint itself.
    auto *redraws = new FFRedraws(this, [this](FFRedraws::Parts) { showPayment(); });
    redraws->follow(StoreArea::Sale | StoreArea::Totals);
    model_->showOn(redraws);
    // The cashier types the cash at once; a click inside ends that (mousePressEvent).
    setFocusProxy(model_->cartPaymentAmountField);
    // Must come after both pages are built: showPayment() uses the page stack, the change label
    // and the button lists without testing them.
    redraws->redrawNow();
    // The zero timer lets the constructor finish and the dialog come up before the model fills the
    // fields. With the dialog as context the call is dropped if it dies first. Selecting the
    // amount lets the first typed digit replace the cart total instead of being appended to it.
    QTimer::singleShot(0, this, [this] {
        model_->open();
        model_->cartPaymentAmountField->selectAll();
    });
}

// Adds a caption and a line edit to the column and returns the edit, so the caller can connect it
// and hand it to the model. The caption's object name is the field's name plus "Label".
QLineEdit *ModalPaymentWidget::addField(QVBoxLayout *column, QWidget *page, const QString &name,
    const QString &label, const QString &hint)
{
    const FFTheme &theme = FFTheme::of(this);
    auto *caption = styledLabel(label, theme.bodyMedium().override(kMaven, {}, {}, 600), page,
        name + QStringLiteral("Label"));
    auto *field = new QLineEdit(page);
    field->setObjectName(name);
    field->setPlaceholderText(hint);
    field->setFont(theme.bodyLarge().font());
    field->setStyleSheet(fieldStyle(theme));
    field->setFixedHeight(42);
    caption->setBuddy(field);
    column->addWidget(caption);
    column->addWidget(field);
    return field;
}

QWidget *ModalPaymentWidget::buildCashPage()
{
    const FFTheme &theme = FFTheme::of(this);
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("cashPage"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    QLineEdit *cash = addField(column, page, QStringLiteral("cashAmountField"),
        QStringLiteral("Nominal uang tunai"), QStringLiteral("nominal : 100000"));
    cash->setAlignment(Qt::AlignCenter);
    // Only a hint to on-screen keyboards. A hardware keyboard can still enter letters, so the text
    // is not sure to be a number when it reaches cashTyped().
    cash->setInputMethodHints(Qt::ImhDigitsOnly);
    // The model reaches the field through this pointer, and the constructor uses it for the focus
    // proxy and the selection, so it must be set while the page is built.
    model_->cartPaymentAmountField = cash;
    // Typed edits only: a quick amount's setText is no edit.
    connect(cash, &QLineEdit::textEdited, this,
        [this](const QString &text) { model_->cashTyped(text); });

    auto *grid = new QGridLayout;
    grid->setSpacing(8);
    for (int i = 0; i < 6; ++i) {
        const QuickAmount &quick = kQuickAmounts[i];
        auto *button = new FFButtonWidget(
            QStringLiteral("quickAmount%1").arg(i), QString::fromUtf8(quick.label),
            [this, amount = quick.amount]() -> QCoro::Task<> {
                model_->chooseQuickAmount(amount);
                co_return;
            },
            roundedButton(theme, theme.tertiary(), theme.primaryText(), 40, 15), std::nullopt,
            page);
        // Three buttons a row: index 4, "300.000", lands in row 4 / 3 = 1 and column 4 % 3 = 1.
        grid->addWidget(wideButton(button), i / 3, i % 3);
    }
    column->addSpacing(6);
    column->addLayout(grid);
    changeLabel_
        = styledLabel(QString(), theme.titleMedium().override(kMaven, theme.primaryText(), {}, 600),
            page, QStringLiteral("changeLabel"));
    changeLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    column->addWidget(changeLabel_);

    QLineEdit *note = addField(column, page, QStringLiteral("orderNoteField"),
        QStringLiteral("Catatan"), QStringLiteral("Tulis catatan pesanan"));
    model_->textOrderNoteField = note;
    connect(note, &QLineEdit::textEdited, this, [this](const QString &text) {
        model_->orderNoteTyped(ModalPaymentModel::kOrderNoteTag, text);
    });
    column->addStretch();
    // The first page uses no suffix and the second "2", which keeps the object names of the two
    // footers apart, as in payNowButton and payNowButton2.
    addPayFooter(column, page, QString());
    return page;
}

QWidget *ModalPaymentWidget::buildNonCashPage()
{
    const FFTheme &theme = FFTheme::of(this);
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("nonCashPage"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *grid = new QGridLayout;
    grid->setSpacing(8);
    for (int i = 0; i < 4; ++i) {
        const Channel &channel = kChannels[i];
        auto *button = new FFButtonWidget(
            QStringLiteral("channelButton%1").arg(i), QString::fromUtf8(channel.label),
            [this, key = channel.key]() -> QCoro::Task<> {
                model_->chooseChannel(key);
                co_return;
            },
            channelOptions(theme, false), std::nullopt, page);
        // Two buttons a row: index 2, "Transfer Bank", lands in row 1, column 0. Each one starts
        // out unchosen; the highlight comes from the store in showPayment().
        grid->addWidget(wideButton(button), i / 2, i % 2);
        // Pairs the button with its key so that showPayment() can compare it with the channel in
        // the store.
        channelButtons_.append({ button, channel.key });
    }
    column->addLayout(grid);
    column->addSpacing(6);
    QLineEdit *paymentNote = addField(column, page, QStringLiteral("paymentNoteField"),
        QStringLiteral("Catatan pembayaran"), QStringLiteral("nomor kartu, nama bank dsb"));
    model_->textPaymentNoteField = paymentNote;
    connect(paymentNote, &QLineEdit::textEdited, this,
        [this](const QString &text) { model_->paymentNoteTyped(text); });
    QLineEdit *note = addField(column, page, QStringLiteral("orderNote2Field"),
        QStringLiteral("Catatan"), QStringLiteral("Tulis catatan pesanan"));
    model_->textOrderNote2Field = note;
    // This note has its own tag, which tells the model that the text came from the non-cash page
    // and not from the cash page's note.
    connect(note, &QLineEdit::textEdited, this, [this](const QString &text) {
        model_->orderNoteTyped(ModalPaymentModel::kOrderNote2Tag, text);
    });
    column->addStretch();
    addPayFooter(column, page, QStringLiteral("2"));
    return page;
}

// Runs once for each page and appends to the three lists, so showPayment() keeps both footers in
// the same state whichever page is in front.
void ModalPaymentWidget::addPayFooter(QVBoxLayout *column, QWidget *page, const QString &suffix)
{
    const FFTheme &theme = FFTheme::of(this);
    auto *reason = styledLabel(QStringLiteral("Total negatif: diskon melebihi belanja"),
        theme.bodyMedium().override(kMaven, theme.error(), {}, 600), page,
        QStringLiteral("payBlockedReason") + suffix);
    reason->setAlignment(Qt::AlignCenter);
    column->addWidget(reason);
    blockedReasons_.append(reason);
    auto *pay = new FFButtonWidget(
        QStringLiteral("payNowButton") + suffix, QStringLiteral("Bayar Sekarang"),
        [this] { return payNow(QPointer<ModalPaymentWidget>(this)); },
        roundedButton(theme, theme.success(), Qt::white, 48, 16), std::nullopt, page);
    column->addWidget(wideButton(pay));
    payButtons_.append(pay);
    auto *later = new FFButtonWidget(
        QStringLiteral("keepForLaterButton") + suffix, QStringLiteral("Simpan, kirim nanti"),
        [this] { return keepForLater(QPointer<ModalPaymentWidget>(this)); },
        roundedButton(theme, theme.secondary(), Qt::white, 48, 16), std::nullopt, page);
    // Above "Bayar Sekarang", which stays where it was: a second press of it
    // after "Order Gagal" is a retry, never a sale kept by mistake. Tab still
    // reaches it after "Bayar Sekarang".
    column->insertWidget(column->indexOf(pay), wideButton(later));
    laterButtons_.append(later);
}

// Sets every changing part anew from the store and the model and keeps no state of its own, so it
// may run at any time and any number of times once the pages exist.
void ModalPaymentWidget::showPayment()
{
    const FFAppState &state = FFAppState::instance();
    const FFTheme &theme = FFTheme::of(this);
    pages_->setCurrentIndex(model_->tabBarController->index());
    changeLabel_->setText(changeText(state.cartChange()));
    // The keys differ, so at most one button is highlighted. With "Cash" in the store none matches
    // and all of them look unchosen.
    for (const auto &[button, key] : channelButtons_) {
        button->setOptions(channelOptions(theme, state.paymentChannel() == key));
        wideButton(button); // new options bring the buttons' own fixed width back
    }
    // The pay buttons and the reason labels are driven by the same value, so a disabled button is
    // always explained. A discount of 60000 on a cart of 50000 leaves -10000: the buttons go grey
    // and the reason appears.
    const bool payable = model_->payable();
    for (FFButtonWidget *pay : payButtons_)
        pay->setEnabled(payable);
    for (QLabel *reason : blockedReasons_)
        reason->setVisible(!payable);
    for (FFButtonWidget *later : laterButtons_)
        later->setVisible(model_->offersLater());
}

void ModalPaymentWidget::mousePressEvent(QMouseEvent *event)
{
    // The proxy has to go first: with it in place setFocus() would pass the focus straight back to
    // the cash field. It is not set again, so from the first such click on the dialog takes the
    // focus itself.
    setFocusProxy(nullptr);
    setFocus(Qt::MouseFocusReason);
    FFDialogContent::mousePressEvent(event);
}
