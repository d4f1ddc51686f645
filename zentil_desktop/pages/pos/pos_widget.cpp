#include "pages/pos/pos_widget.h"

#include "app_state.h"
#include "custom_code/widgets/scanner_text_input_widget.h"
#include "ff/widgets/ff_dialog.h"
#include "ff/widgets/ff_icon_button.h"
#include "ff/widgets/ff_icons.h"
#include "ff/widgets/ff_snackbar.h"
#include "ff/widgets/ff_theme.h"
#include "ff/widgets/ff_widget_util.h"
#include "ff/widgets/ff_widgets.h"
#include "ff/widgets/nav.h"
#include "modal_dialog/modal_discount/modal_discount_widget.h"
#include "modal_dialog/modal_list_items/modal_list_items_widget.h"
#include "modal_dialog/modal_outlet_lists/modal_outlet_lists_widget.h"
#include "modal_dialog/modal_payment/modal_payment_widget.h"
#include "pages/page_frame.h"
#include "pages/pos/pos_drawer.h"
#include "till/outbox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QShortcut>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

FFIconButton *titleIcon(const QString &name, FaGlyph glyph, FFAction action, QWidget *parent)
{
    FFIconButtonStyle style;
    style.buttonSize = 40;
    style.borderRadius = 8;
    return new FFIconButton(
        name, FFIcon::of(glyph, 20, FFTheme::of(parent).info()), std::move(action), style, parent);
}

// One line for the cashier when a load failed, so the till shows the data of
// the last good one, or when some of the records loaded could not be read.
QCoro::Task<> reportLoads(QPointer<QWidget> page, QCoro::Task<QList<LoadOutcome>> loads)
{
    const QList<LoadOutcome> outcomes = co_await std::move(loads);
    if (const auto message = loadsMessage(outcomes))
        showSnackBar(page, *message, 4000);
}

} // namespace

PosWidget::PosWidget(QWidget *parent)
    : QWidget(parent)
    , model_(createModel<PosModel>(this))
{
    setObjectName(QStringLiteral("posPage"));
    // The page is the unfocus node: a click outside every field lands here
    // (mousePressEvent). No click focus of its own, or Qt would hand it the
    // focus for a click on a button too, and the scanner would lose the
    // next code.
    setFocusPolicy(Qt::NoFocus);
    redraws_ = new FFRedraws(this, [this](FFRedraws::Parts parts) { redraw(parts); });
    redraws_->follow(StoreArea::Session, pos_part::title);
    redraws_->follow(StoreArea::Lists, pos_part::dropDowns | pos_part::summary);
    redraws_->follow(StoreArea::Sale, pos_part::cart);
    redraws_->follow(StoreArea::Totals, pos_part::summary);
    model_->showOn(redraws_);
    connect(&Outbox::instance(), &Outbox::changed, this,
        [this] { redraws_->request(pos_part::title); });
    model_->openOutletPicker = [this](bool dismissible, std::function<void()> onSignOut) {
        return openOutletPicker(dismissible, std::move(onSignOut));
    };
    model_->productsLoaded = [this] { Q_EMIT productsLoaded(); };

    const PageFrame frame = buildPageFrame(this, QString(), false);
    buildTitleBar(frame.titleRow, frame.titleBar);
    frame.body->addWidget(buildSaleBar());
    auto *main = new QHBoxLayout;
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    main->addWidget(buildCartList(), 1);
    main->addWidget(buildSummaryPanel());
    frame.body->addLayout(main, 1);
    addShortcuts();

    redraws_->redrawNow();
    // The opening sequence runs once, after the first frame.
    QTimer::singleShot(0, this, [self = QPointer<QWidget>(this), this] {
        if (self)
            reportLoads(self, model_->onOpen(self));
    });
}

PosWidget::~PosWidget() = default;

void PosWidget::buildTitleBar(QHBoxLayout *row, QWidget *bar)
{
    const FFTheme &theme = FFTheme::of(this);
    auto *menu = titleIcon(
        QStringLiteral("menuButton"), fa::bars, [this] { return openDrawer(); }, bar);
    menu->setToolTip(QStringLiteral("Menu"));
    auto *logo = new QLabel(bar);
    logo->setObjectName(QStringLiteral("posLogo"));
    logo->setPixmap(QPixmap(QStringLiteral(":/assets/images/logo-zentil.png"))
                        .scaledToHeight(32, Qt::SmoothTransformation));
    auto *beta = new QLabel(QStringLiteral("Beta"), bar);
    beta->setObjectName(QStringLiteral("betaLabel"));
    beta->setFont(theme.bodySmall().override(QStringLiteral("Maven Pro"), {}, {}, 600).font());
    beta->setStyleSheet(
        QStringLiteral("color: %1; background: %2; border-radius: 6px; padding: 2px 8px;")
            .arg(theme.info().name(), theme.secondary().name()));
    row->insertWidget(0, menu);
    row->insertWidget(1, logo);
    row->insertWidget(2, beta, 0, Qt::AlignVCenter);
    unsentLabel_ = new QLabel(bar);
    unsentLabel_->setObjectName(QStringLiteral("unsentCount"));
    unsentLabel_->setFont(
        theme.bodyMedium().override(QStringLiteral("Maven Pro"), {}, {}, 600).font());
    unsentLabel_->setStyleSheet(
        QStringLiteral("color: %1; background: %2; border-radius: 6px; padding: 4px 10px;")
            .arg(theme.info().name(), FixedColors::errorRed.name()));
    row->insertWidget(3, unsentLabel_, 0, Qt::AlignVCenter);

    const QColor onBar = theme.primary().darker(115);
    outletButton_ = new FFButtonWidget(
        QStringLiteral("outletButton"), QString(), [this] { return openOutletPicker(true, {}); },
        roundedButton(theme, onBar, theme.info(), 38), FFIcon::of(fa::store, 14), bar);
    row->addWidget(outletButton_);
    auto *reload = titleIcon(
        QStringLiteral("reloadButton"), fa::rotateRight, [this] { return openItemPicker(); }, bar);
    reload->setToolTip(QStringLiteral("Muat ulang katalog"));
    row->addWidget(reload);
    const QList<std::pair<QString, QString>> pushes = { { "Transaksi", "Transactions" },
        { "Pelanggan", "Customers" }, { "Inventori", "Inventory" } };
    for (const auto &[label, route] : pushes) {
        row->addWidget(new FFButtonWidget(
            QStringLiteral("%1Button").arg(route.toLower()), label,
            [this, route]() -> QCoro::Task<> {
                if (FFRouter *router = FFRouter::of(this))
                    router->pushNamed(route);
                co_return;
            },
            roundedButton(theme, onBar, theme.info(), 38), std::nullopt, bar));
    }
    auto *printer = titleIcon(
        QStringLiteral("printerSettingButton"), fa::print,
        [this]() -> QCoro::Task<> {
            if (FFRouter *router = FFRouter::of(this))
                router->pushNamed(QStringLiteral("PrinterSetting"));
            co_return;
        },
        bar);
    printer->setToolTip(QStringLiteral("Pengaturan printer"));
    row->addWidget(printer);
    row->addWidget(new FFButtonWidget(
        QStringLiteral("signOutButton"), QStringLiteral("Keluar"), [this] { return signOut(); },
        roundedButton(theme, FixedColors::errorRed, theme.info(), 38), std::nullopt, bar));
}

void PosWidget::addShortcuts()
{
    auto add = [this](const QKeySequence &key, std::function<QCoro::Task<>()> open) {
        auto *shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, open] {
            if (!openDialog(this))
                open();
        });
    };
    add(QKeySequence(Qt::Key_F2), [this] { return openItemPicker(); });
    add(QKeySequence(Qt::Key_F4), [this] { return openDiscount(); });
    add(QKeySequence(Qt::Key_F8), [this] { return openPayment(); });
}

void PosWidget::redraw(FFRedraws::Parts parts)
{
    if (parts & pos_part::title)
        redrawTitle();
    if (parts & pos_part::dropDowns)
        redrawDropDowns();
    if (parts & pos_part::cart)
        redrawCart();
    if (parts & pos_part::summary)
        redrawSummary();
}

void PosWidget::redrawTitle()
{
    outletButton_->setText(FFAppState::instance().outletActiveName());
    const QString unsent = outboxStatusText(Outbox::instance());
    unsentLabel_->setText(unsent);
    unsentLabel_->setVisible(!unsent.isEmpty());
}

void PosWidget::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

void PosWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A search on the customers page leaves only its matches in the shared
    // list: back here, a sale starts from every customer again. The window
    // coming back from the system (spontaneous) changed no list.
    if (shownBefore_ && !event->spontaneous()) {
        model_->loadCustomers(QPointer<QWidget>(this));
        // Back from another page the next scan must land in the scanner;
        // after the page that had the keyboard is gone.
        QTimer::singleShot(0, scanner_, &ScannerTextInputWidget::takeFocus);
    }
    shownBefore_ = true;
}

// ---- dialogs -------------------------------------------------------------------

QCoro::Task<> PosWidget::afterDialog()
{
    // The discount and payment dialogs write the sale without telling the
    // store: the whole screen is drawn again, once, as they close.
    redraws_->request();
    scanner_->takeFocus();
    co_return;
}

void PosWidget::backToScanner()
{
    // After the event that ended the action: a closing pop-up or button
    // hands the focus back to itself first.
    QTimer::singleShot(0, scanner_, &ScannerTextInputWidget::takeFocus);
}

QCoro::Task<> PosWidget::clearCart()
{
    QPointer<PosWidget> self(this);
    co_await model_->clearCart();
    if (self)
        backToScanner();
}

QCoro::Task<> PosWidget::signOut()
{
    QPointer<PosWidget> self(this);
    const bool signedOut = co_await model_->signOut(QPointer<QWidget>(this));
    if (self && !signedOut)
        backToScanner();
}

QCoro::Task<> PosWidget::openOutletPicker(bool dismissible, std::function<void()> onSignOut)
{
    QPointer<PosWidget> self(this);
    auto *picker = new ModalOutletListsWidget(std::move(onSignOut));
    co_await showFFDialog(this, picker, ModalOutletListsWidget::kSize, dismissible);
    if (self)
        co_await afterDialog();
}

QCoro::Task<> PosWidget::openItemPicker()
{
    QPointer<PosWidget> self(this);
    auto *picker = new ModalListItemsWidget;
    co_await showFFDialog(this, picker, kItemPickerSize);
    if (self)
        co_await afterDialog();
}

QCoro::Task<> PosWidget::openDiscount()
{
    QPointer<PosWidget> self(this);
    auto *discounts = new ModalDiscountWidget;
    co_await showFFDialog(this, discounts, kDiscountSize);
    if (!self)
        co_return;
    co_await afterDialog();
    co_await model_->recalculateAll();
}

QCoro::Task<> PosWidget::openPayment()
{
    QPointer<PosWidget> self(this);
    auto *payment = new ModalPaymentWidget;
    const QSize size(
        window()->width() * ModalPaymentWidget::kWidthPercent / 100, ModalPaymentWidget::kHeight);
    co_await showFFDialog(this, payment, size);
    if (self)
        co_await afterDialog();
}

QCoro::Task<> PosWidget::openDrawer()
{
    QPointer<PosWidget> self(this);
    auto *drawer = new PosDrawer(this);
    const QSize size(window()->width() * 30 / 100, window()->height());
    co_await showFFDialog(this, drawer, size, true, Qt::AlignLeft);
    if (self)
        co_await afterDialog();
}

void PosWidget::handleScan(const QString &code)
{
    // Not awaited: the field takes the next code at once; each scan runs to
    // its end before the next Enter is handled, so codes keep their order.
    auto run = [](QPointer<PosWidget> self, QString scanned) -> QCoro::Task<> {
        if (!self)
            co_return;
        const AddToCart result = co_await self->model_->scan(scanned);
        if (const auto message = addToCartMessage(result); self && message)
            showSnackBar(self, *message, 4000);
    };
    const QPointer<PosWidget> self(this);
    run(self, code);
}
