/*
 * Builds the customer page and keeps its rows in step with the store's customer list. The model
 * only starts loads; a store notice then makes showCustomers() sort the list and rebuild the rows
 * if it differs from the one last drawn. Opening the page, pressing Enter and closing the add
 * dialog each start a load by the model's searchText. listArea() must run before the first redraw,
 * which uses the stack and the row layout made there.
 */
#include "pages/customers/customers_widget.h"

#include "app_state.h"
#include "components/empty_state/empty_state_widget.h"
#include "ff/widgets/ff_dialog.h"
#include "ff/widgets/ff_theme.h"
#include "ff/widgets/ff_widget_util.h"
#include "modal_dialog/modal_customer_add/modal_customer_add_widget.h"
#include "pages/page_frame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// QColor::name() gives "#rrggbb" without alpha, so a translucent theme colour comes out opaque
// here.
QString searchFieldStyle(const FFTheme &theme)
{
    return QStringLiteral("QLineEdit { background: %1; color: %2; border: 2px solid %3;"
                          " border-radius: 8px; padding: 8px 12px; }"
                          " QLineEdit:focus { border-color: %4; }")
        .arg(theme.secondaryBackground().name(), theme.primaryText().name(),
            theme.alternate().name(), theme.primary().name());
}

} // namespace

CustomersWidget::CustomersWidget(QWidget *parent)
    : QWidget(parent)
    , model_(createModel<CustomersModel>(this))
{
    setObjectName(QStringLiteral("customersPage"));
    auto *content = new QWidget(this);
    buildPageFrame(this, QStringLiteral("Pelanggan"), true).body->addWidget(content, 1);
    auto *body = new QVBoxLayout(content);
    body->setContentsMargins(20, 20, 20, 20);
    body->setSpacing(16);
    body->addWidget(searchBar(content));
    body->addWidget(listArea(content), 1);

    // Drawn once by hand, so the page shows what the store already holds before the load below has
    // started.
    auto *redraws = new FFRedraws(this, [this](FFRedraws::Parts) { showCustomers(); });
    redraws->follow(StoreArea::Lists);
    redraws->redrawNow();
    // Every customer, once the page is up.
    QTimer::singleShot(0, this, [this] { model_->geCustomerLists(); });
}

QWidget *CustomersWidget::searchBar(QWidget *parent)
{
    const FFTheme &theme = FFTheme::of(this);
    auto *bar = new QWidget(parent);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    searchField_ = new QLineEdit(bar);
    searchField_->setObjectName(QStringLiteral("customerSearchField"));
    searchField_->setPlaceholderText(QStringLiteral("Cari nama pelanggan"));
    searchField_->setFont(theme.bodyMedium().font());
    searchField_->setStyleSheet(searchFieldStyle(theme));
    // Kept at every keystroke, so the reload after the add dialog also uses text that was typed
    // without Enter.
    connect(searchField_, &QLineEdit::textChanged, this,
        [this](const QString &text) { model_->searchText = text; });
    // Typing alone searches nothing: Enter does.
    connect(searchField_, &QLineEdit::returnPressed, this, &CustomersWidget::search);
    row->addWidget(searchField_, 4);
    row->addWidget(
        new FFButtonWidget(
            QStringLiteral("addCustomerButton"), QStringLiteral("Tambah pelanggan"),
            [this] { return addCustomer(); }, roundedButton(theme, theme.success(), Qt::white, 48)),
        1);
    return bar;
}

QWidget *CustomersWidget::listArea(QWidget *parent)
{
    listStack_ = new QStackedWidget(parent);
    auto *scroll = new QScrollArea(listStack_);
    scroll->setObjectName(QStringLiteral("customerList"));
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *list = new QWidget(scroll);
    rows_ = new QVBoxLayout(list);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(0);
    // The stretch stays the last item and takes the spare height, which keeps a short list at the
    // top.
    rows_->addStretch();
    scroll->setWidget(list);
    // The order matters: showCustomers() picks index 0 for the rows and index 1 for the empty
    // state.
    listStack_->addWidget(scroll);
    listStack_->addWidget(new EmptyStateWidget(listStack_));
    return listStack_;
}

void CustomersWidget::showCustomers()
{
    const QList<CustomersStruct> customers = sortedByName(FFAppState::instance().customerLists());
    listStack_->setCurrentIndex(customers.isEmpty() ? 1 : 0);
    // shownCustomers_ has no value until the first draw, so that draw goes through even for an
    // empty list. Later an equal list leaves the row widgets alone.
    if (shownCustomers_ != customers)
        showRows(customers);
}

void CustomersWidget::showRows(const QList<CustomersStruct> &customers)
{
    shownCustomers_ = customers;
    // Stops at the stretch: with three rows the layout holds four items and three are taken.
    // takeAt() gives up the item but does not delete its widget, so both are deleted.
    while (rows_->count() > 1) {
        QLayoutItem *item = rows_->takeAt(0);
        delete item->widget();
        delete item;
    }
    for (int i = 0; i < customers.size(); ++i)
        rows_->insertWidget(i, customerRow(customers[i], i));
}

// The index is the place in the sorted list, so a customer's object names can change number when
// the list is rebuilt.
QWidget *CustomersWidget::customerRow(const CustomersStruct &customer, int index)
{
    const FFTheme &theme = FFTheme::of(this);
    auto *row = new QWidget(rows_->parentWidget());
    row->setObjectName(QStringLiteral("customerRow%1").arg(index));
    auto *column = new QVBoxLayout(row);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(12);
    auto *line = new QHBoxLayout;
    line->setContentsMargins(12, 0, 0, 0);
    line->setSpacing(12);
    const QString n = QString::number(index);
    line->addWidget(
        styledLabel(customer.name(), theme.bodyMedium(), row, QStringLiteral("customerName") + n),
        1);
    line->addWidget(
        styledLabel(customer.phone(), theme.bodyMedium(), row, QStringLiteral("customerPhone") + n),
        1);
    line->addWidget(
        styledLabel(customer.email(), theme.bodyMedium(), row, QStringLiteral("customerEmail") + n),
        1);
    column->addLayout(line);
    QFrame *rule = thinRule(row, theme.secondaryText());
    column->addWidget(rule);
    return row;
}

void CustomersWidget::search()
{
    // The task is not awaited; the rows change when the store reports its new list.
    model_->geCustomerLists();
}

QCoro::Task<> CustomersWidget::addCustomer()
{
    // The page can be destroyed while the dialog is open, and model_ with it, so this guard is
    // checked before the model is used again.
    const QPointer<QWidget> page(this);
    co_await showFFDialog(this, new ModalCustomerAddWidget, ModalCustomerAddWidget::kSize);
    if (!page)
        co_return;
    // Saved or not, the list is loaded again for the search as it stands.
    co_await model_->geCustomerLists();
}

void CustomersWidget::mousePressEvent(QMouseEvent *event)
{
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    QWidget::mousePressEvent(event);
}
