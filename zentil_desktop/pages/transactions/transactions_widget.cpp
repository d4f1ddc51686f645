/*
 * Builds the order history page and keeps it in step with two sources: the app state, with the
 * outlets and the loaded orders, and the outbox, with the sales the till still keeps. Input goes
 * to the model, which changes a filter and loads; new rows then arrive through redraw(), not as a
 * result of the call. The drop-down and the list are filled again only when their data differs
 * from what was last shown. Opening a row shows a kept sale's receipt, or else the order's detail
 * dialog, after which the orders are loaded again.
 */
#include "pages/transactions/transactions_widget.h"

#include "app_state.h"
#include "components/empty_state/empty_state_widget.h"
#include "ff/core/ff_util.h"
#include "ff/core/json.h"
#include "ff/widgets/ff_date_picker.h"
#include "ff/widgets/ff_drop_down.h"
#include "ff/widgets/ff_icon_button.h"
#include "ff/widgets/ff_icons.h"
#include "modal_dialog/modal_checkout_success/modal_checkout_success_widget.h"
#include "modal_dialog/modal_order_detail/modal_order_detail_widget.h"
#include "pages/page_frame.h"
#include "pages/transactions/order_list_model.h"
#include "pages/transactions/order_list_view.h"
#include "till/outbox.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QSet>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString fieldStyleSheet(const FFTheme &theme)
{
    return QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3;"
                          " border-radius: 8px; padding: 10px 12px; }"
                          " QLineEdit:focus { border-color: %4; }")
        .arg(theme.secondaryBackground().name(), theme.primaryText().name(),
            theme.alternate().name(), theme.primary().name());
}

QLineEdit *textField(QWidget *parent, const QString &name, const QString &hint)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setPlaceholderText(hint);
    field->setStyleSheet(fieldStyleSheet(FFTheme::of(parent)));
    return field;
}

QString today(const QString &pattern)
{
    return dateTimeFormat(pattern, QDateTime::currentDateTime());
}

} // namespace

// Handed out by reference, so assigning to it changes what opening does for all pages of this
// type, those already built included.
TransactionsWidget::OrderOpener &TransactionsWidget::orderOpener()
{
    static OrderOpener opener
        = [](QWidget *page, QString orderId) { return showOrderDetail(page, std::move(orderId)); };
    return opener;
}

QCoro::Task<> TransactionsWidget::openOrder(QString orderId)
{
    // The page may be destroyed while the dialog is open, and model_ with it, so this pointer is
    // tested after the wait.
    const QPointer<QWidget> page(this);
    co_await orderOpener()(this, std::move(orderId));
    // The order may have changed there (a cancel): its row reads anew.
    if (page)
        co_await model_->getTransactionList(page);
}

TransactionsWidget::TransactionsWidget(QWidget *parent)
    : QWidget(parent)
    , model_(createModel<TransactionsModel>(this))
{
    setObjectName(QStringLiteral("transactionsPage"));
    auto *content = new QWidget(this);
    buildPageFrame(this, QStringLiteral("Transaksi"), true).body->addWidget(content, 1);
    auto *body = new QVBoxLayout(content);
    body->setContentsMargins(20, 20, 20, 20);
    body->setSpacing(16);
    // filterBar() and listPanel() set the widget pointers that redraw() works on, so both must run
    // before redrawNow() below.
    body->addWidget(filterBar(content));
    body->addWidget(listPanel(content), 1);
    auto *redraws = new FFRedraws(this, [this](FFRedraws::Parts parts) { redraw(parts); });
    redraws->follow(StoreArea::Lists, kOutletsPart);
    redraws->follow(StoreArea::Records, kRowsPart);
    // The outbox is followed separately from the state store. Its changes bear on the rows alone,
    // so the outlets are not asked for.
    connect(
        &Outbox::instance(), &Outbox::changed, this, [redraws] { redraws->request(kRowsPart); });
    redraws->redrawNow();
    // The opening sequence runs once, after the first frame.
    QTimer::singleShot(0, this, [self = QPointer<QWidget>(this), this] {
        if (self)
            model_->openScreen(self);
    });
}

int TransactionsWidget::shownRowCount() const
{
    return rows_->rowCount();
}

QWidget *TransactionsWidget::filterBar(QWidget *parent)
{
    auto *bar = new QWidget(parent);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(20);
    searchField_ = textField(
        bar, QStringLiteral("orderNumberSearch"), QStringLiteral("Cari nomor transaksi dan enter"));
    // The search starts on Enter rather than on each keystroke, so typing sends no requests. An
    // emptied field passes its empty text on as the filter.
    connect(searchField_, &QLineEdit::returnPressed, this,
        [this] { model_->searchOrderNumber(QPointer<QWidget>(this), searchField_->text()); });
    row->addWidget(searchField_, 1);
    auto *right = new QHBoxLayout;
    right->setSpacing(10);
    right->addWidget(
        dateField(bar, QStringLiteral("startDate"), QStringLiteral("dari tanggal"), true), 1);
    right->addWidget(
        dateField(bar, QStringLiteral("endDate"), QStringLiteral("sampai tanggal"), false), 1);
    const FFTheme &theme = FFTheme::of(this);
    FFDropDownConfig outlets;
    outlets.hintText = QStringLiteral("Pilih outlet");
    outlets.width = 300;
    outlets.height = 48;
    outlets.textStyle = theme.bodyMedium();
    outlets.borderColor = theme.alternate();
    outlets.margin = QMargins(12, 4, 12, 4);
    // A change to no outlet is ignored: it neither alters the filter nor loads anything.
    outlets.onChanged = [this](const std::optional<QString> &id) {
        if (id)
            model_->chooseOutlet(QPointer<QWidget>(this), *id);
    };
    // The controller stays owned by the model; the drop-down is given a plain pointer to it.
    outletDropDown_ = new FFDropDown(
        QStringLiteral("outletDropDown"), model_->outletChoiceController.get(), outlets, bar);
    right->addWidget(outletDropDown_, 1);
    row->addLayout(right, 1);
    return bar;
}

// `start` ties the parts to one end of the range: it decides which member holds the field, and the
// button passes it to pickDate(), which writes to that same field. The name is a stem for both
// object names, so "startDate" gives "startDateField" and "startDateButton".
QWidget *TransactionsWidget::dateField(
    QWidget *parent, const QString &name, const QString &hint, bool start)
{
    const FFTheme &theme = FFTheme::of(this);
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    QLineEdit *field = textField(box, name + QStringLiteral("Field"), hint);
    field->setText(today(QStringLiteral("y-M-d")));
    (start ? startField_ : endField_) = field;
    row->addWidget(field, 1);
    FFIconButtonStyle look;
    look.borderRadius = 8;
    look.buttonSize = 44;
    auto *calendar = new FFIconButton(
        name + QStringLiteral("Button"), FFIcon::of(fa::calendarDays, 22, theme.primary()),
        [this, start] { return pickDate(start); }, look, box);
    calendar->setToolTip(hint);
    row->addWidget(calendar);
    return box;
}

QCoro::Task<> TransactionsWidget::pickDate(bool start)
{
    QPointer<TransactionsWidget> self(this);
    const std::optional<QDate> day = co_await showDatePicker(this);
    // The page may have gone while the picker was open, so no member is touched before this test.
    if (!self)
        co_return;
    const QPointer<QWidget> page(this);
    // QCoro tasks run at once up to their first real wait, so the picked day is already in the
    // model when it is read below. Awaiting the task here would hold the field's text back until
    // the orders had loaded.
    auto picking = start ? model_->pickStartDate(page, day) : model_->pickEndDate(page, day);
    // The field shows the day the range now starts or ends on.
    const std::optional<QDateTime> &picked
        = start ? model_->pickedStartDate : model_->pickedEndDate;
    QLineEdit *field = start ? startField_ : endField_;
    field->setText(dateTimeFormat(QStringLiteral("d-M-y"), picked));
    field->setCursorPosition(field->text().size());
    // Makes the button's task last as long as the load. No member is used afterwards, so the page
    // needs no second test.
    co_await std::move(picking);
}

QWidget *TransactionsWidget::listPanel(QWidget *parent)
{
    listOrEmpty_ = new QStackedWidget(parent);
    rows_ = new OrderListModel(this);
    list_ = new OrderListView([this](int row) { openRow(row); }, listOrEmpty_);
    list_->setObjectName(QStringLiteral("transactionList"));
    // setModel() takes no ownership; rows_ is freed through its parent, this page.
    list_->setModel(rows_);
    // The order of the two addWidget() calls fixes the indexes showRows() switches between: 0 is
    // the list, 1 the empty state.
    listOrEmpty_->addWidget(list_);
    auto *empty = new EmptyStateWidget(listOrEmpty_);
    empty->setObjectName(QStringLiteral("transactionsEmpty"));
    listOrEmpty_->addWidget(empty);
    return listOrEmpty_;
}

void TransactionsWidget::redraw(FFRedraws::Parts parts)
{
    // A change in this store area need not touch the outlets, so they are compared first and an
    // equal list leaves the drop-down alone.
    if ((parts & kOutletsPart) && shownOutlets_ != FFAppState::instance().outletLists())
        showOutlets();
    if (parts & kRowsPart)
        showRows();
}

void TransactionsWidget::showOutlets()
{
    shownOutlets_ = FFAppState::instance().outletLists();
    QStringList ids;
    QStringList names;
    for (const Json &outlet : *shownOutlets_) {
        const bool isObject = outlet.is_object();
        // An outlet that is no object, or lacks a field, still adds an empty text. Each outlet
        // thus adds one entry to both lists, which keeps an id and its name at the same position.
        ids << (isObject && outlet.contains("id") ? jsonText(&outlet["id"]) : QString());
        names << (isObject && outlet.contains("name") ? jsonText(&outlet["name"]) : QString());
    }
    outletDropDown_->setOptions(ids, names);
}

// The sales the till still keeps come first; an order the back office holds
// already while its sending goes on is listed once, as kept.
QList<OrdersStruct> TransactionsWidget::ordersToShow() const
{
    QList<OrdersStruct> orders = outboxOrderRows(Outbox::instance());
    // Orders are matched by order number. With 101 and 102 kept and 102 and 103 loaded, the result
    // is 101, 102, 103, and the row for 102 is the till's own. No filter is handed over for the
    // kept sales.
    QSet<QString> kept;
    for (const OrdersStruct &order : orders)
        kept.insert(order.orderNumber());
    for (const OrdersStruct &order : FFAppState::instance().transactionList())
        if (!kept.contains(order.orderNumber()))
            orders << order;
    return orders;
}

void TransactionsWidget::showRows()
{
    QList<OrdersStruct> orders = ordersToShow();
    // shownOrders_ starts without a value, which equals no list, so the first call always fills
    // the model and picks the page to show, even with no orders. Later an equal list stops here,
    // which spares the view a reset that would lose its current row.
    if (shownOrders_ == orders)
        return;
    shownOrders_ = std::move(orders);
    rows_->show(*shownOrders_);
    listOrEmpty_->setCurrentIndex(shownOrders_->isEmpty() ? 1 : 0);
}

void TransactionsWidget::openRow(int row)
{
    const OrdersStruct *order = rows_->orderAt(row);
    // The outbox is asked at the moment of opening, not the status text in the row, so a sale it
    // has stopped keeping since the last redraw opens as a back office order.
    const OutboxEntry *kept = order ? Outbox::instance().find(order->orderNumber()) : nullptr;
    if (!kept) {
        // The task is not awaited here; it runs on by itself, and openOrder() tests for a closed
        // page.
        openOrder(rows_->orderIdAt(row));
        return;
    }
    // Its receipt from what the till keeps, viewable and printable.
    showCheckoutSuccess(
        this, kept->order, kept->refusal.isEmpty() ? kSentWhenBackNote : kept->refusal);
}

// Receives the presses no child widget has accepted, such as those on the margins.
void TransactionsWidget::mousePressEvent(QMouseEvent *event)
{
    // A tap on the page leaves any field.
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    QWidget::mousePressEvent(event);
}
