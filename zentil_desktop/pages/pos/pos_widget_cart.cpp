// The sale bar, the cart lines and the summary panel of the POS screen.
#include "ff/widgets/ff_widget_util.h"
#include "pages/pos/pos_widget.h"

#include "app_state.h"
#include "custom_code/widgets/scanner_text_input_widget.h"
#include "ff/core/ff_util.h"
#include "ff/widgets/ff_drop_down.h"
#include "ff/widgets/ff_icons.h"
#include "ff/widgets/ff_theme.h"
#include "ff/widgets/ff_widgets.h"
#include "pages/pos/pos_cart_panel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString kMaven = QStringLiteral("Maven Pro");

// Amounts come in as whole numbers and leave as text with the Rp prefix. The summary values all
// pass through here, so a change of format reaches every one of them.
QString money(qint64 value)
{
    return formatNumber(value, QStringLiteral("Rp"));
}

// The look both drop-downs of the sale bar share.
FFDropDownConfig saleBarDropDown(const FFTheme &theme, const QString &hint)
{
    FFDropDownConfig config;
    config.hintText = hint;
    config.width = 300;
    config.height = 52;
    config.textStyle = theme.bodyMedium();
    // The field's own background, so the text reads in both themes.
    config.fillColor = theme.secondaryBackground();
    config.borderColor = theme.alternate();
    config.margin = QMargins(12, 4, 12, 4);
    return config;
}

} // namespace

// Builds the bar and sets scanner_, customerDropDown_ and orderTypeDropDown_, so it has to run
// before redrawDropDowns or anything that moves the focus to the scanner. Both drop-downs are made
// without options; redrawDropDowns fills them from the store.
QWidget *PosWidget::buildSaleBar()
{
    const FFTheme &theme = FFTheme::of(this);
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("saleBar"));
    fillBackground(bar, FixedColors::saleBar);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);

    auto *catalogue = new FFButtonWidget(
        QStringLiteral("openCatalogueButton"), QStringLiteral("Buka Katalog"),
        [this] { return openItemPicker(); },
        roundedButton(theme, theme.primary(), theme.info(), 44, 15),
        FFIcon::of(fa::magnifyingGlass, 16), bar);
    catalogue->setToolTip(QStringLiteral("Buka Katalog (F2)"));
    row->addWidget(catalogue);
    scanner_ = new ScannerTextInputWidget([this](const QString &code) { handleScan(code); }, bar);
    // The stretch of 1 gives the scanner the width left over by the button and the two drop-downs,
    // which ask for 300 each.
    row->addWidget(scanner_, 1);

    FFDropDownConfig customers
        = saleBarDropDown(theme, QStringLiteral("Pilih pelanggan (Default : Walk-In)"));
    customers.isSearchable = true;
    customers.searchHintText = QStringLiteral("Search for an item...");
    // Nothing is awaited here, so the focus goes back in the same call. The order type below may
    // ask a question first, which is why its return to the scanner waits inside changeOrderType.
    customers.onChanged = [this](const std::optional<QString> &id) {
        model_->changeCustomer(id);
        backToScanner();
    };
    customerDropDown_ = new FFDropDown(QStringLiteral("customerDropDown"),
        model_->dropDownPelangganValueController.get(), customers, bar);
    row->addWidget(customerDropDown_);

    FFDropDownConfig orderTypes = saleBarDropDown(theme, QStringLiteral("Tipe pesanan "));
    orderTypes.onChanged = [this](const std::optional<QString> &id) {
        // The drop-down carries ids as text, so "12" becomes 12 here, undoing the QString::number
        // in redrawDropDowns. No selection becomes nullopt and not 0, which keeps "none" apart
        // from a real id.
        const std::optional<qint64> number
            = id ? std::optional<qint64>(id->toLongLong()) : std::nullopt;
        // The returned task is dropped on purpose of the signature: onChanged is a plain callback,
        // and a QCoro coroutine starts at the call and carries on after this lambda returns.
        changeOrderType(number);
    };
    orderTypeDropDown_ = new FFDropDown(QStringLiteral("orderTypeDropDown"),
        model_->dropDownOrderTypeValueController.get(), orderTypes, bar);
    row->addWidget(orderTypeDropDown_);
    return bar;
}

QCoro::Task<> PosWidget::changeOrderType(std::optional<qint64> id)
{
    // Taken before the await, because the page can be destroyed while the coroutine is suspended.
    // Afterwards the pointer is null in that case, and calling a method through this would touch
    // freed memory.
    QPointer<PosWidget> self(this);
    co_await model_->changeOrderType(QPointer<QWidget>(this), id);
    // Chosen, or kept after the question: the next thing is a scan.
    if (self)
        backToScanner();
}

QWidget *PosWidget::buildCartList()
{
    // The panel borrows the model's row models through a bare pointer, so they must outlive its
    // use of them. redraws_ is passed by its present value: it has to be set before this call, or
    // the panel is handed null.
    cartPanel_ = new PosCartPanel(model_->listOrderItemPosModels.get(), redraws_, this);
    return cartPanel_;
}

// Lays out the rows with empty amounts and registers their labels in summary_. redrawSummary finds
// them there by key, so it can run only after this.
QWidget *PosWidget::buildSummaryPanel()
{
    const FFTheme &theme = FFTheme::of(this);
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("summaryPanel"));
    panel->setFixedWidth(380);
    fillBackground(panel, theme.tertiary());
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(10);

    auto *title = styledLabel(QStringLiteral("Ringkasan Transaksi"), theme.titleLarge(), panel);
    title->setObjectName(QStringLiteral("summaryTitle"));
    column->addWidget(title);
    // Each row leaves two entries in summary_: for "tax", the caption is stored under "taxLabel"
    // and the amount under plain "tax". The amount's object name is "taxValue", so the map key and
    // the object name differ.
    auto addRow = [&](const QString &key, const QString &label, const TextStyle &left,
                      const TextStyle &right) {
        auto *line = new QHBoxLayout;
        auto *name = styledLabel(label, left, panel);
        name->setObjectName(key + QStringLiteral("Label"));
        auto *value = styledLabel(QString(), right, panel);
        value->setObjectName(key + QStringLiteral("Value"));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->addWidget(name, 1);
        line->addWidget(value);
        column->addLayout(line);
        summary_.insert(key + QStringLiteral("Label"), name);
        summary_.insert(key, value);
    };
    const TextStyle body = theme.bodyLarge();
    addRow(QStringLiteral("subtotal"), QStringLiteral("Subtotal"), body, body);
    column->addWidget(thinRule(panel));
    addRow(QStringLiteral("discount"), QStringLiteral("Diskon"), body, body);
    auto *discount = new FFButtonWidget(
        QStringLiteral("discountButton"), QStringLiteral("Atur diskon"),
        [this] { return openDiscount(); },
        roundedButton(theme, theme.secondary(), theme.info(), 44, 15), FFIcon::of(fa::tag, 14),
        panel);
    discount->setToolTip(QStringLiteral("Atur diskon (F4)"));
    column->addWidget(discount, 0, Qt::AlignLeft);
    column->addWidget(thinRule(panel));
    // The caption starts empty because it includes the company's percentage, which redrawSummary
    // writes. The tax row below works the same way.
    addRow(QStringLiteral("serviceCharge"), QString(), body, body);
    column->addWidget(thinRule(panel));
    addRow(QStringLiteral("tax"), QString(), body, body);
    column->addWidget(thinRule(panel));
    addRow(QStringLiteral("total"), QStringLiteral("Total"), theme.headlineSmall(),
        theme.headlineSmall().override(kMaven, theme.success(), {}, 700));
    // Takes up the spare height, so the rows stay at the top and the two buttons at the bottom.
    column->addStretch();

    FFButtonOptions clear
        = roundedButton(theme, theme.secondaryBackground(), FixedColors::errorRed, 44, 15);
    clear.borderSide = { FixedColors::errorRed, 1 };
    auto *clearButton = new FFButtonWidget(
        QStringLiteral("clearCartButton"), QStringLiteral("Clear keranjang"),
        [this] { return clearCart(); }, clear,
        FFIcon { 0xF2ED, FaStyle::Regular, 16, FixedColors::errorRed }, panel);
    clearButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(clearButton);
    auto *pay = new FFButtonWidget(
        QStringLiteral("payButton"), QStringLiteral("Bayar Transaksi"),
        [this] { return openPayment(); },
        roundedButton(theme, theme.success(), theme.info(), 44, 15), std::nullopt, panel);
    pay->setToolTip(QStringLiteral("Bayar Transaksi (F8)"));
    pay->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(pay);
    return panel;
}

// Each option is a pair split over two lists: entry i of the ids belongs to entry i of the texts.
// Both lists must grow together in the loop, or a choice would report another entry's id.
void PosWidget::redrawDropDowns()
{
    const FFAppState &state = FFAppState::instance();
    QStringList ids;
    QStringList names;
    for (const CustomersStruct &customer : state.customerLists()) {
        ids << customer.id();
        names << customer.name();
    }
    customerDropDown_->setOptions(ids, names);
    QStringList types;
    QStringList labels;
    for (const OrderTypeStruct &type : state.orderTypeLists()) {
        types << QString::number(type.id());
        // An order type without a label is shown as "-", so its row is still visible and can be
        // chosen.
        labels << (type.label().isEmpty() ? QStringLiteral("-") : type.label());
    }
    orderTypeDropDown_->setOptions(types, labels);
}

void PosWidget::redrawCart()
{
    // A sale's choices change without its lines: the rows stay then.
    const QList<CartItemsStruct> &cart = FFAppState::instance().CartItemsState();
    if (cartPanel_->shows(cart))
        return;
    // A line deleted from the keyboard leaves it with the scanner, not with
    // the next row's button.
    if (cartPanel_->hasFocusInRows())
        backToScanner();
    // The focus question above is asked before this call because it concerns the rows of the old
    // cart, not those about to be shown.
    cartPanel_->showCart(cart);
}

// Copies the store's figures into the labels and calculates nothing itself. QMap::value gives a
// null pointer for an unknown key, so each key here must match one made by addRow exactly; a
// misspelt one would crash on setText.
void PosWidget::redrawSummary()
{
    const FFAppState &state = FFAppState::instance();
    summary_.value(QStringLiteral("subtotal"))->setText(money(state.cartSubtotal()));
    summary_.value(QStringLiteral("discount"))->setText(money(state.cartDiscount()));
    // Only %1 is a placeholder; the last percent sign has no digit after it and stays. A rate of 5
    // therefore reads "Service charge (5%)".
    summary_.value(QStringLiteral("serviceChargeLabel"))
        ->setText(QStringLiteral("Service charge (%1%)").arg(state.company().serviceCharge()));
    summary_.value(QStringLiteral("serviceCharge"))->setText(money(state.cartServiceCharge()));
    summary_.value(QStringLiteral("taxLabel"))
        ->setText(QStringLiteral("Pajak (%1%)").arg(state.company().tax()));
    summary_.value(QStringLiteral("tax"))->setText(money(state.cartTax()));
    summary_.value(QStringLiteral("total"))->setText(money(state.cartTotal()));
}
