/*
 * Builds the popup list of a drop-down, with one row per entry, and hides the rows that do not
 * match the search text. Each row carries the index of its entry; a click, an activation or Return
 * in the search field ends in chooseItem, which hides the popup and emits that index. Look and
 * entries may be set in either order, as setting the look fills the list again.
 */
#include "ff/widgets/ff_drop_down_menu.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QVBoxLayout>

namespace {

constexpr int kEntryHeight = 48;
constexpr int kSearchBarHeight = 50;
constexpr int kMostShownEntries = 8;

QString css(const QColor &color)
{
    // An invalid colour would be named as opaque black, so the palette's text colour stands in;
    // HexArgb keeps the transparency of a valid one.
    return color.isValid() ? color.name(QColor::HexArgb) : QStringLiteral("palette(text)");
}

// A search style that names no family takes the entries' style.
TextStyle styleOrFallback(const TextStyle &style, const TextStyle &fallback)
{
    return style.family.isEmpty() ? fallback : style;
}

} // namespace

// search_ has no initialiser of its own: makeSearchBar sets it while searchBar_ is initialised.
// One added here would run later and overwrite the pointer.
FFDropDownMenu::FFDropDownMenu(QWidget *parent)
    : QFrame(parent, Qt::Popup)
    , searchBar_(makeSearchBar())
    , list_(new QListWidget(this))
{
    setObjectName(QStringLiteral("dropDownMenu"));
    // A press on the drop-down that closes the menu must not open it again.
    setAttribute(Qt::WA_NoMouseReplay);
    list_->setObjectName(QStringLiteral("dropDownList"));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setUniformItemSizes(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(searchBar_);
    layout->addWidget(list_);
    connect(list_, &QListWidget::itemClicked, this, &FFDropDownMenu::chooseItem);
    connect(list_, &QListWidget::itemActivated, this, &FFDropDownMenu::chooseItem);
    connect(search_, &QLineEdit::textChanged, this, &FFDropDownMenu::filter);
    connect(search_, &QLineEdit::returnPressed, this, &FFDropDownMenu::chooseFirstShown);
    search_->installEventFilter(this);
}

bool FFDropDownMenu::eventFilter(QObject *watched, QEvent *event)
{
    // While typing a search, the arrow keys still move through the entries.
    if (watched == search_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp
            || key == Qt::Key_PageDown) {
            // The list moves its current row while the focus stays in the search field, so typing
            // can go on; returning true keeps the key from the field itself.
            QCoreApplication::sendEvent(list_, event);
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

QWidget *FFDropDownMenu::makeSearchBar()
{
    auto *bar = new QWidget(this);
    bar->setFixedHeight(kSearchBarHeight);
    search_ = new QLineEdit(bar);
    search_->setObjectName(QStringLiteral("dropDownSearch"));
    // The field fills what the margins leave of the bar: 50 - 8 - 4 = 38 pixels.
    search_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *layout = new QVBoxLayout(bar);
    layout->setContentsMargins(8, 8, 8, 4);
    layout->addWidget(search_);
    return bar;
}

void FFDropDownMenu::setLook(const DropDownMenuLook &look)
{
    look_ = look;
    searchBar_->setVisible(look.searchable);
    search_->setPlaceholderText(look.searchHintText);
    styleParts();
    setEntries(entries_);
}

void FFDropDownMenu::styleParts()
{
    // Colours and insets by style sheet; fonts are set directly, as a sheet's
    // font would need the family spelt out even when a style leaves it empty.
    // The current entry is highlighted, so the arrow keys show where they are.
    const FFTheme &theme = FFTheme::of(parentWidget());
    // Values fill the markers in number order, not in the order they appear in the text, so the
    // border's %6 takes the sixth value, the theme's secondary text colour.
    setStyleSheet(QStringLiteral(
        "FFDropDownMenu, QListWidget { background: %1; border: 1px solid %6; outline: none; }"
        "QListWidget::item { padding-left: %2px; padding-right: %3px; border: none; color: %4; }"
        "QListWidget::item:selected { background: %7; color: %8; }"
        "QListWidget::item:hover:!selected { background: %9; }"
        "QLineEdit { background: %1; border: 1px solid palette(mid); border-radius: 8px;"
        " padding: 0 8px; color: %5; }")
                      .arg(css(look_.fillColor))
                      .arg(look_.entryLeft)
                      .arg(look_.entryRight)
                      .arg(css(look_.textStyle.color), css(look_.searchTextStyle.color),
                          theme.secondaryText().name(), theme.primary().name(), theme.info().name(),
                          theme.alternate().name()));
    list_->setFont(look_.textStyle.font());
    search_->setFont(styleOrFallback(look_.searchTextStyle, look_.textStyle).font());
    // Style sheets cannot reach the placeholder; its colour comes from the palette.
    QPalette palette = search_->palette();
    if (look_.searchHintTextStyle.color.isValid())
        palette.setColor(QPalette::PlaceholderText, look_.searchHintTextStyle.color);
    search_->setPalette(palette);
}

void FFDropDownMenu::setEntries(const DropDownEntries &entries)
{
    entries_ = entries;
    list_->clear();
    for (int i = 0; i < entries_.size(); ++i) {
        auto *item = new QListWidgetItem(entries_.label(i), list_);
        item->setData(Qt::UserRole, i);
        item->setSizeHint(QSize(0, kEntryHeight));
    }
    // New rows start out visible, so the search in progress is applied to them again.
    filter(search_->text());
}

void FFDropDownMenu::filter(const QString &text)
{
    // Hidden rows keep their row number, which is why a row can serve as the entry's index. An
    // empty text matches every entry.
    for (int row = 0; row < list_->count(); ++row)
        list_->item(row)->setHidden(!entries_.matches(row, text));
}

int FFDropDownMenu::menuHeight() const
{
    // No entries still give one row of 48 pixels, 3 give 144, and 20 stop at 8 rows, 384 pixels,
    // or 434 with the search bar. Searching does not change the height.
    const int rows = qBound(1, entries_.size(), kMostShownEntries);
    return rows * kEntryHeight + (look_.searchable ? kSearchBarHeight : 0);
}

void FFDropDownMenu::open(const QWidget *anchor, int currentIndex)
{
    const QPoint below = anchor->mapToGlobal(QPoint(0, anchor->height()));
    const int height = menuHeight();
    QPoint topLeft = below;
    const QScreen *screen = anchor->screen();
    // With the usable screen ending at 1000, a list of 384 that would start at 800 reaches 1184,
    // so it is placed with its lower edge on the anchor's top.
    if (screen && below.y() + height > screen->availableGeometry().bottom())
        topLeft = anchor->mapToGlobal(QPoint(0, -height));
    setGeometry(QRect(topLeft, QSize(anchor->width(), height)));
    // Without a chosen entry (-1) the first row becomes current, which gives the arrow keys a
    // place to start.
    list_->setCurrentRow(qMax(0, currentIndex));
    show();
    if (look_.searchable)
        search_->setFocus();
    else
        list_->setFocus();
}

void FFDropDownMenu::chooseItem(QListWidgetItem *item)
{
    if (!item)
        return;
    // Read before the signal, since a receiver may refill the list and so delete the item.
    const int index = item->data(Qt::UserRole).toInt();
    hide();
    Q_EMIT chosen(index);
}

void FFDropDownMenu::chooseFirstShown()
{
    // A visible current row wins over the first match, so Return takes the row reached with the
    // arrow keys. When no row is visible, nothing is chosen and the menu stays open.
    QListWidgetItem *current = list_->currentItem();
    if (current && !current->isHidden())
        return chooseItem(current);
    for (int row = 0; row < list_->count(); ++row) {
        if (!list_->item(row)->isHidden())
            return chooseItem(list_->item(row));
    }
}

void FFDropDownMenu::hideEvent(QHideEvent *event)
{
    QFrame::hideEvent(event);
    // However the popup closed, clearing the text runs the filter again and brings all rows back
    // for the next opening.
    search_->clear();
}
