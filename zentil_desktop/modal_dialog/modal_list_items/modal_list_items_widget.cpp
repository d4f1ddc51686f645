/*
 * Builds the item picker and connects its search fields, its list and the cart. Enter in a field
 * or a change of the stored catalogue leads to showRows(), which filters the catalogue into the
 * row model. Clicks on a row's button and Enter on the current row both go through addToCart(),
 * which runs one addition at a time. The stored catalogue is shown first and a reload starts once
 * the event loop runs; messages go to the window, since the dialog may have closed by then.
 */
#include "modal_dialog/modal_list_items/modal_list_items_widget.h"

#include "app_state.h"
#include "ff/widgets/ff_press_action.h"
#include "ff/widgets/ff_snackbar.h"
#include "ff/widgets/ff_theme.h"
#include "ff/widgets/ff_widget_util.h"
#include "ff/widgets/ff_widgets.h"
#include "modal_dialog/modal_list_items/item_images.h"
#include "modal_dialog/modal_list_items/item_list_model.h"
#include "modal_dialog/modal_list_items/item_row_delegate.h"
#include "till/item_list_entries.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kTitleBarHeight = 70;
constexpr int kListHeight = 400;

QString searchFieldStyle(const FFTheme &theme)
{
    return QStringLiteral("QLineEdit { background: white; color: %1; border: 2px solid %2;"
                          " border-radius: 8px; padding: 8px 12px; }"
                          " QLineEdit:focus { border-color: %3; }")
        .arg(QColor(0xFF14181B).name(), theme.alternate().name(), theme.primary().name());
}

FFButtonOptions saveOptions(const FFTheme &theme)
{
    FFButtonOptions options;
    options.textStyle = theme.titleSmall().override(QStringLiteral("Maven Pro"), theme.info());
    options.height = 40;
    options.labelInset = QMargins(24, 0, 24, 0);
    options.color = theme.primary();
    options.borderRadius = 8;
    return options;
}

// "addToCartButton12" -> ("addToCartButton", 12).
std::optional<std::pair<QString, int>> rowControl(const QString &name)
{
    // Anchored at both ends and in need of at least one digit, so a bare "itemRow" or a longer
    // name that merely contains it does not match.
    static const QRegularExpression pattern(QStringLiteral("^(itemRow|addToCartButton)(\\d+)$"));
    const QRegularExpressionMatch match = pattern.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    return std::pair(match.captured(1), match.captured(2).toInt());
}

// The keyboard on the catalogue: Down from a search field enters the list,
// Enter on a row adds it as its button does.
class CatalogueKeys final : public QObject {
public:
    // The dialog is the parent as well as the target, so the filter is destroyed with the dialog
    // it calls.
    CatalogueKeys(ModalListItemsWidget *dialog, QListView *list)
        : QObject(dialog)
        , dialog_(dialog)
        , list_(list)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter is consumed on the list even when no row is current, so it does not travel on to
        // the dialog.
        if (watched == list_ && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            if (list_->currentIndex().isValid())
                dialog_->addToCart(list_->currentIndex().row());
            return true;
        }
        // Anything watched other than the list is a search field. Down inside the list is passed
        // on, so the view moves between rows by itself.
        if (watched != list_ && key == Qt::Key_Down && list_->model()->rowCount() > 0) {
            // A row that is already current is kept, so going back to a field and down again
            // returns to the same place. Resetting the model clears it, and Down then starts at
            // the first row.
            if (!list_->currentIndex().isValid())
                list_->setCurrentIndex(list_->model()->index(0, 0));
            list_->setFocus(Qt::TabFocusReason);
            return true;
        }
        return false;
    }

private:
    ModalListItemsWidget *dialog_;
    QListView *list_;
};

// Nothing is awaited here; co_return alone makes this a coroutine, so that the button's action can
// return a task.
QCoro::Task<> closeDialog(QPointer<FFDialogContent> dialog)
{
    if (dialog)
        Q_EMIT dialog->closeRequested();
    co_return;
}

// Over the window, which stays when the dialog has closed meanwhile.
QCoro::Task<> reportUnreadable(QPointer<QWidget> window, QCoro::Task<LoadOutcome> reload)
{
    // The task is a parameter taken by value, so it lives in this coroutine's frame until the
    // reload has finished.
    const LoadOutcome outcome = co_await std::move(reload);
    if (const auto message = unreadableMessage({ outcome }))
        showSnackBar(window, *message, 4000);
}

QCoro::Task<> reportRefusal(QPointer<QWidget> window, QCoro::Task<AddToCart> adding)
{
    const AddToCart result = co_await std::move(adding);
    if (const auto message = addToCartMessage(result))
        showSnackBar(window, *message, 4000);
}

} // namespace

ModalListItemsWidget::ModalListItemsWidget(QWidget *parent)
    : FFDialogContent(parent)
    , model_(createModel<ModalListItemsModel>(this))
    , addPress_(new FFPressAction({}, this))
{
    setObjectName(QStringLiteral("modalListItems"));
    fillBackground(this, FFTheme::of(this).secondaryBackground());
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The title bar comes first because it creates the search fields, which the key filter and the
    // focus proxy below need. Likewise buildList() must run before the list is put in the column.
    column->addWidget(buildTitleBar());
    buildList();
    column->addWidget(list_);
    column->addStretch();

    auto *redraws = new FFRedraws(this, [this](FFRedraws::Parts) { showRows(); });
    redraws->follow(StoreArea::Catalogue);
    model_->showOn(redraws);
    auto *keys = new CatalogueKeys(this, list_);
    for (QObject *target :
        { static_cast<QObject *>(list_), static_cast<QObject *>(model_->skuSearchField),
            static_cast<QObject *>(model_->nameSearchField) })
        target->installEventFilter(keys);
    // Both fields ask for the focus as the dialog opens; the SKU field, first, gets it.
    setFocusProxy(model_->skuSearchField);
    // Must come before the first redraw, so that rows whose picture failed in an earlier opening
    // ask again instead of drawing the error image.
    ItemImages::shared().retryFailed();
    redraws->redrawNow();
    // After the first frame, so the dialog shows the stored catalogue meanwhile.
    QTimer::singleShot(0, this, [this] {
        const QPointer<FFDialogContent> dialog(this);
        reportUnreadable(window(), model_->reloadCatalogue(dialog));
    });
}

QWidget *ModalListItemsWidget::buildTitleBar()
{
    const FFTheme &theme = FFTheme::of(this);
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("itemPickerTitleBar"));
    bar->setFixedHeight(kTitleBarHeight);
    fillBackground(bar, theme.secondaryText());
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(12);
    model_->skuSearchField
        = addSearchField(row, QStringLiteral("skuSearchField"), QStringLiteral("Cari SKU"));
    model_->nameSearchField
        = addSearchField(row, QStringLiteral("nameSearchField"), QStringLiteral("Cari nama"));
    row->addStretch();
    auto *save = new FFButtonWidget(
        QStringLiteral("saveButton"), QStringLiteral("Simpan"),
        [this] {
            const QPointer<FFDialogContent> dialog(this);
            return closeDialog(dialog);
        },
        saveOptions(theme), std::nullopt, bar);
    row->addWidget(save);
    return bar;
}

QLineEdit *ModalListItemsWidget::addSearchField(
    QLayout *row, const QString &name, const QString &hint)
{
    auto *field = new QLineEdit(this);
    field->setObjectName(name);
    field->setPlaceholderText(hint);
    field->setFont(FFTheme::of(this).bodyMedium().font());
    field->setStyleSheet(searchFieldStyle(FFTheme::of(this)));
    field->setFixedWidth(260);
    // Typing alone filters nothing: Enter applies the search.
    connect(field, &QLineEdit::returnPressed, this, [this] { model_->redraw(); });
    row->addWidget(field);
    return field;
}

void ModalListItemsWidget::buildList()
{
    rows_ = new ItemListModel(this);
    auto *delegate = new ItemRowDelegate(this);
    list_ = new QListView(this);
    list_->setObjectName(QStringLiteral("itemList"));
    list_->setFixedHeight(kListHeight);
    list_->setFrameShape(QFrame::NoFrame);
    // The view may measure one row and use that for all of them. This holds because the delegate
    // gives the same height for each row.
    list_->setUniformItemSizes(true);
    // Without selection there is still a current row, which the delegate highlights while the list
    // has the focus.
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setFocusPolicy(Qt::StrongFocus);
    // No click or key opens an editor by itself; only the explicit edit() call made for skuClicked
    // does.
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setModel(rows_);
    list_->setItemDelegate(delegate);
    connect(delegate, &ItemRowDelegate::addToCartClicked, this, &ModalListItemsWidget::addToCart);
    connect(delegate, &ItemRowDelegate::skuClicked, list_,
        [this](const QModelIndex &index) { list_->edit(index); });
    // The viewport is the context object, so the connection ends with it although the picture
    // store lives on. Whichever picture changed, the visible rows are repainted, and that looks
    // their pictures up again.
    connect(&ItemImages::shared(), &ItemImages::changed, list_->viewport(),
        [viewport = list_->viewport()] { viewport->update(); });
}

// The field texts are read at each redraw, so a catalogue reload also applies what has been typed
// without Enter. A field that no longer exists counts as empty text.
void ModalListItemsWidget::showRows()
{
    const Catalogue &catalogue = FFAppState::instance().itemLists();
    const QString sku = model_->skuSearchField ? model_->skuSearchField->text() : QString();
    const QString name = model_->nameSearchField ? model_->nameSearchField->text() : QString();
    rows_->show(catalogue, filterItems(catalogue, sku, name));
}

void ModalListItemsWidget::addToCart(int shownRow)
{
    // A click or Enter that comes while an earlier addition is still running is dropped, and so is
    // a row that is not in the current list.
    if (addPress_->isBusy() || shownRow < 0 || shownRow >= rows_->rowCount())
        return;
    // A copy of the item: the rows may be redrawn from another list meanwhile.
    addPress_->setAction([this, item = rows_->itemAt(shownRow)] {
        const QPointer<FFDialogContent> dialog(this);
        return reportRefusal(window(), model_->addToCart(dialog, item));
    });
    addPress_->press();
}

// Finds a painted control by name, since rows and their buttons are not widgets.
// "addToCartButton12" scrolls row 12 of the shown rows into view and gives its button's box, in
// the coordinates of the list's viewport. Other names, and rows past the end, give an empty
// rectangle.
QRect ModalListItemsWidget::controlRect(const QString &name)
{
    const auto control = rowControl(name);
    if (!control || control->second >= rows_->rowCount())
        return {};
    const QModelIndex index = rows_->index(control->second);
    // Scrolling has to come before visualRect(), whose answer depends on the scroll position.
    list_->scrollTo(index);
    const QRect row = list_->visualRect(index);
    return control->first == QLatin1String("itemRow") ? row : itemRowGeometry(row).button;
}
