/*
 * Shows one outlet's stock under fixed column titles, with a SKU field and an outlet drop-down
 * above. Redrawing is split in two parts: the store's lists refill the drop-down, while its
 * records, or Enter in the SKU field, refresh the rows. The model loads stock into the store, so
 * new rows arrive through a store notice and not as a return value. showRows() then hands
 * StockListModel the whole list with the positions that match, and StockRowDelegate paints them.
 */
#include "pages/inventory/inventory_widget.h"

#include "app_state.h"
#include "components/empty_state/empty_state_widget.h"
#include "ff/core/ff_util.h"
#include "ff/widgets/ff_drop_down.h"
#include "ff/widgets/ff_theme.h"
#include "ff/widgets/ff_widget_util.h"
#include "modal_dialog/modal_list_items/item_images.h"
#include "pages/inventory/stock_list_model.h"
#include "pages/inventory/stock_row_delegate.h"
#include "pages/page_frame.h"
#include "till/inventory_stocks.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString searchFieldStyle(const FFTheme &theme)
{
    return QStringLiteral("QLineEdit { background: %1; color: %2; border: 2px solid %3;"
                          " border-radius: 8px; padding: 8px 12px; }"
                          " QLineEdit:focus { border-color: %4; }")
        .arg(theme.secondaryBackground().name(), theme.primaryText().name(),
            theme.alternate().name(), theme.primary().name());
}

// Holds the looks only; buildSearchBar() adds onChanged, which needs the page and its model.
FFDropDownConfig outletDropDownConfig(const FFTheme &theme)
{
    FFDropDownConfig config;
    config.hintText = QStringLiteral("Pilh outlet");
    config.width = 200;
    config.height = 48;
    config.textStyle = theme.bodyMedium();
    config.fillColor = theme.secondaryBackground();
    config.borderColor = theme.alternate();
    config.margin = QMargins(12, 4, 12, 4);
    return config;
}

// The column titles, placed over the cells of the rows beneath.
class StockHeader final : public QWidget {
public:
    explicit StockHeader(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("stockHeader"));
        const FFTheme &theme = FFTheme::of(this);
        const TextStyle bold = theme.bodyMedium().override(theme.bodyMedium().family, {}, {}, 700);
        // The order must match the boxes in resizeEvent(), which pairs titles and cells by
        // position. A fifth title without a fifth box would read past the end of that array.
        for (const char *title : { "SKU", "Produk", "Variasi", "Stok" })
            titles_ << styledLabel(QString::fromUtf8(title), bold, this);
        titles_.last()->setAlignment(Qt::AlignCenter);
        setFixedHeight(40);
    }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        // The rows use the same function, so titles and cells line up as long as the header and
        // the list's viewport have the same left edge and width.
        const StockRowGeometry cells = stockRowGeometry(rect());
        const QRect boxes[] = { cells.sku, cells.productName, cells.variantName, cells.stock };
        for (int i = 0; i < titles_.size(); ++i)
            titles_[i]->setGeometry(boxes[i]);
    }

private:
    QList<QLabel *> titles_;
};

} // namespace

InventoryWidget::InventoryWidget(QWidget *parent)
    : QWidget(parent)
    , model_(createModel<InventoryModel>(this))
{
    setObjectName(QStringLiteral("inventoryPage"));
    // Made before the search bar, whose Enter handler uses it, but first run only by redrawNow(),
    // when the drop-down and the list exist.
    redraws_ = new FFRedraws(this, [this](FFRedraws::Parts parts) { redraw(parts); });
    auto *content = new QWidget(this);
    buildPageFrame(this, QStringLiteral("Inventori"), true).body->addWidget(content, 1);
    auto *body = new QVBoxLayout(content);
    body->setContentsMargins(20, 20, 20, 20);
    body->setSpacing(12);
    body->addWidget(buildSearchBar(content));
    body->addWidget(new StockHeader(content));
    body->addWidget(thinRule(content));
    body->addWidget(buildListArea(content), 1);

    // Kept apart so that a stock load does not refill the drop-down, and a change of outlets does
    // not filter the stock again.
    redraws_->follow(StoreArea::Lists, kOutletsPart);
    redraws_->follow(StoreArea::Records, kRowsPart);
    // rows_ is made by buildListArea(), so this connection has to come after it.
    connect(&ItemImages::shared(), &ItemImages::changed, rows_, &StockListModel::imageChanged);
    redraws_->redrawNow();
    // After the first frame, so the page shows the rows of the last visit meanwhile.
    QTimer::singleShot(0, this, [this] { model_->openScreen(QPointer<QWidget>(this)); });
}

QWidget *InventoryWidget::buildSearchBar(QWidget *parent)
{
    const FFTheme &theme = FFTheme::of(this);
    auto *bar = new QWidget(parent);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    auto *sku = new QLineEdit(bar);
    sku->setObjectName(QStringLiteral("skuSearchField"));
    sku->setPlaceholderText(QStringLiteral("Cari SKU"));
    sku->setFont(theme.bodyMedium().font());
    sku->setStyleSheet(searchFieldStyle(theme));
    sku->setMinimumHeight(48);
    // A SKU search asks nothing of the back office: Enter only redraws.
    connect(sku, &QLineEdit::returnPressed, this, [this] { redraws_->request(kRowsPart); });
    // The model holds a QPointer and does not own the field; showRows() reads the SKU through it.
    model_->skuField = sku;
    row->addWidget(sku, 1);

    FFDropDownConfig outlets = outletDropDownConfig(theme);
    // The QPointer lets the load notice that the page has gone while it waited for the reply.
    outlets.onChanged = [this](const std::optional<QString> &id) {
        model_->chooseOutlet(QPointer<QWidget>(this), id);
    };
    // The drop-down works on the controller that InventoryModel::initState() creates, so that must
    // have run by now. Its options come later, from showOutlets().
    outletDropDown_ = new FFDropDown(
        QStringLiteral("outletDropDown"), model_->outletChoiceController.get(), outlets, bar);
    row->addWidget(outletDropDown_);
    return bar;
}

QWidget *InventoryWidget::buildListArea(QWidget *parent)
{
    listOrEmpty_ = new QStackedWidget(parent);
    rows_ = new StockListModel(this);
    list_ = new QListView(listOrEmpty_);
    list_->setObjectName(QStringLiteral("stockList"));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setModel(rows_);
    // The view does not take ownership of a delegate, so list_ is made its parent to have it
    // deleted along with the list.
    list_->setItemDelegate(new StockRowDelegate(list_));
    // Every row is as high as the next: the view lays out twenty thousand at once.
    list_->setUniformItemSizes(true);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // showRows() relies on this order: index 0 is the list, index 1 the empty state.
    listOrEmpty_->addWidget(list_);
    listOrEmpty_->addWidget(new EmptyStateWidget(listOrEmpty_));
    return listOrEmpty_;
}

void InventoryWidget::redraw(FFRedraws::Parts parts)
{
    if (parts & kOutletsPart)
        showOutlets();
    if (parts & kRowsPart)
        showRows();
}

void InventoryWidget::showOutlets()
{
    QStringList ids;
    QStringList names;
    for (const Json &outlet : FFAppState::instance().outletLists()) {
        if (!outlet.is_object())
            continue;
        // A missing id or name adds an empty string, so both lists stay equally long and each name
        // keeps the position of its id.
        ids << (outlet.contains("id") ? jsonText(&outlet["id"]) : QString());
        names << (outlet.contains("name") ? jsonText(&outlet["name"]) : QString());
    }
    outletDropDown_->setOptions(ids, names);
}

void InventoryWidget::showRows()
{
    const QList<StocksStruct> &stocks = FFAppState::instance().stockLists();
    // The text is read at each redraw, so new stock is also filtered by a SKU typed without Enter.
    const QString sku = model_->skuField ? model_->skuField->text() : QString();
    // Another notice of the store leaves the list, and where it is scrolled to, as it is.
    if (!stocks.isSharedWith(shownStocks_) || sku != shownSku_) {
        // isSharedWith() compares storage, not contents, which is quick for a long list. Keeping
        // this copy holds the old storage alive, so a later change to the store's list has to
        // detach and is noticed.
        shownStocks_ = stocks;
        shownSku_ = sku;
        rows_->show(stocks, filterStocks(stocks, sku));
    }
    // Decided by the filtered rows, so a SKU that matches nothing shows the empty state even when
    // the outlet has stock.
    listOrEmpty_->setCurrentIndex(rows_->rowCount() > 0 ? 0 : 1);
}

void InventoryWidget::mousePressEvent(QMouseEvent *event)
{
    // A tap on the page leaves any field.
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    QWidget::mousePressEvent(event);
}
