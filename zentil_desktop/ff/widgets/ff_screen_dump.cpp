/*
 * Builds a JSON picture of the running interface on a timer and saves it to a file. Each tick
 * walks from the application to its windows, from a window to its visible widgets, and from a
 * widget to its content, with list views adding their rows. The helpers only read the widgets; the
 * dumper object holds the sequence number and the clock. Widget, row and dialog rectangles are
 * relative to a window, while those of the windows themselves are in screen coordinates.
 */
#include "ff/widgets/ff_screen_dump.h"

#include "ff/core/json.h"
#include "ff/widgets/ff_dialog.h"
#include "ff/widgets/ff_drop_down.h"
#include "ff/widgets/ff_icon_button.h"
#include "ff/widgets/ff_widgets.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScreen>
#include <QTimer>

namespace {

constexpr int kIntervalMs = 200;
// Rows of a list are written while on screen; a catalogue may hold thousands.
constexpr int kMaxRows = 60;

// The order is x, y, width, height.
Json rectJson(const QRect &rect)
{
    return Json::array({ rect.x(), rect.y(), rect.width(), rect.height() });
}

QString nameOf(const QObject *object)
{
    return object ? object->objectName() : QString();
}

// A field whose text the cashier cannot read on screen, or that holds a PIN
// or a password even while shown, never reaches the file.
bool isSecret(const QLineEdit *field)
{
    // Lower-case words count only at the start of the name: "pinField" and "newPassword" match,
    // "shippingField" does not.
    static const QRegularExpression secretName(QStringLiteral("^(pin|password)|Pin|PIN|Password"));
    return field->echoMode() != QLineEdit::Normal
        || secretName.match(field->objectName()).hasMatch();
}

// The part of `widget` its ancestors leave on screen, in window coordinates.
QRect shownRect(const QWidget *widget)
{
    // Starts from the whole widget and cuts it by each ancestor in turn. A widget at y 90 and 40
    // high, in a scroll viewport 100 high at the window's top, keeps a height of 10; one scrolled
    // out entirely ends as an empty rectangle. Siblings lying over the widget are not considered.
    const QWidget *window = widget->window();
    QRect shown(widget->mapTo(window, QPoint(0, 0)), widget->size());
    for (const QWidget *up = widget->parentWidget(); up && up != window; up = up->parentWidget())
        shown &= QRect(up->mapTo(window, QPoint(0, 0)), up->size());
    return shown & window->rect();
}

// The text a list row shows: its display text, else the texts its painter
// draws from the model's own roles.
QString rowText(const QModelIndex &index)
{
    const QString display = index.data(Qt::DisplayRole).toString();
    if (!display.isEmpty())
        return display;
    QStringList parts;
    // Four custom roles are tried in order and empty ones skipped: "A", "" and "B" give "A | B".
    for (int role = Qt::UserRole + 1; role <= Qt::UserRole + 4; ++role) {
        const QString part = index.data(role).toString();
        if (!part.isEmpty())
            parts << part;
    }
    return parts.join(QStringLiteral(" | "));
}

Json rowJson(const QAbstractItemView *view, const QModelIndex &index)
{
    const QRect rect = view->visualRect(index);
    Json item;
    item["row"] = index.row();
    item["text"] = toUtf8(rowText(index));
    // visualRect() is relative to the viewport, so its corner is mapped to the window to match the
    // widgets' rectangles.
    item["rect"]
        = rectJson(QRect(view->viewport()->mapTo(view->window(), rect.topLeft()), rect.size()));
    item["current"] = index == view->currentIndex();
    return item;
}

// The rows on screen from the first one shown, and the current row.
void addListRows(Json &entry, const QAbstractItemView *view)
{
    const QAbstractItemModel *model = view->model();
    if (!model)
        return;
    const QModelIndex root = view->rootIndex();
    const QModelIndex current = view->currentIndex();
    const int count = model->rowCount(root);
    entry["row_count"] = count;
    // -1 stands for no current row.
    entry["current_row"] = current.isValid() ? current.row() : -1;
    Json rows = Json::array();
    const QRect viewport = view->viewport()->rect();
    const QModelIndex top = view->indexAt(viewport.topLeft());
    bool currentShown = false;
    // Starts at the row under the viewport's top left corner, so a long list is not walked from
    // its beginning. With row 40 on top and ten rows showing, rows 40 to 49 are written and row 50
    // ends the loop.
    for (int row = top.isValid() ? top.row() : 0; row < count && rows.size() < size_t(kMaxRows);
         ++row) {
        const QModelIndex index = model->index(row, 0, root);
        if (!view->visualRect(index).intersects(viewport))
            break;
        currentShown = currentShown || index == current;
        rows.push_back(rowJson(view, index));
    }
    // A current row that the loop did not reach is added last, out of order and possibly beyond
    // the limit of kMaxRows, so readers must go by "row" and not by the position in the array.
    if (current.isValid() && !currentShown)
        rows.push_back(rowJson(view, current));
    entry["rows"] = std::move(rows);
}

void addContent(Json &entry, const QWidget *widget)
{
    // The first matching type decides which keys are written. A widget of another type gets no
    // content here but is still listed with its name, class and geometry.
    if (auto *field = qobject_cast<const QLineEdit *>(widget)) {
        // The mask is the same for an empty field and a filled one, so it does not give away the
        // length.
        entry["text"] = isSecret(field) ? std::string("***") : toUtf8(field->text());
        entry["placeholder"] = toUtf8(field->placeholderText());
    } else if (auto *dropDown = qobject_cast<const FFDropDown *>(widget)) {
        entry["text"] = toUtf8(dropDown->shownText());
        entry["shows_hint"] = dropDown->showsHint();
        entry["popup_open"] = dropDown->isPopupVisible();
    } else if (auto *combo = qobject_cast<const QComboBox *>(widget)) {
        entry["text"] = toUtf8(combo->currentText());
    } else if (auto *button = qobject_cast<const QAbstractButton *>(widget)) {
        entry["text"] = toUtf8(button->text());
        if (auto *ffButton = qobject_cast<const FFButtonWidget *>(widget))
            entry["busy"] = ffButton->isBusy();
        else if (auto *iconButton = qobject_cast<const FFIconButton *>(widget))
            entry["busy"] = iconButton->isBusy();
    } else if (auto *label = qobject_cast<const QLabel *>(widget)) {
        entry["text"] = toUtf8(label->text());
    } else if (auto *view = qobject_cast<const QAbstractItemView *>(widget)) {
        addListRows(entry, view);
    }
}

Json widgetJson(const QWidget *widget)
{
    Json entry;
    entry["name"] = toUtf8(widget->objectName());
    entry["class"] = widget->metaObject()->className();
    addContent(entry, widget);
    if (!widget->toolTip().isEmpty())
        entry["tooltip"] = toUtf8(widget->toolTip());
    entry["rect"] = rectJson(QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size()));
    // "rect" is the full widget and "shown_rect" what its ancestors leave of it; a test that
    // clicks needs a point inside the second.
    entry["shown_rect"] = rectJson(shownRect(widget));
    entry["enabled"] = widget->isEnabled();
    entry["focus"] = widget->hasFocus();
    return entry;
}

Json windowJson(QWidget *window)
{
    Json entry;
    entry["name"] = toUtf8(window->objectName());
    entry["class"] = window->metaObject()->className();
    entry["title"] = toUtf8(window->windowTitle());
    // The inside of the window, in screen coordinates.
    entry["rect"] = rectJson(QRect(window->mapToGlobal(QPoint(0, 0)), window->size()));
    entry["active"] = window->isActiveWindow();
    entry["focus_child"] = toUtf8(nameOf(window->focusWidget()));
    Json widgets = Json::array();
    const auto children = window->findChildren<QWidget *>();
    // isVisible() stays true for a widget scrolled out of view, so such widgets are listed too,
    // with an empty "shown_rect".
    for (const QWidget *child : children) {
        // A dialog's widgets are its own window's, though it is a child here.
        if (child->isVisible() && child->window() == window && !child->size().isEmpty())
            widgets.push_back(widgetJson(child));
    }
    entry["widgets"] = std::move(widgets);
    return entry;
}

// Lists the visible barriers below the root, with each content's rectangle relative to the root. A
// barrier without content still gets an entry, with an empty name, class and rectangle.
Json dialogsJson(const QWidget &root)
{
    Json dialogs = Json::array();
    const auto barriers = root.findChildren<FFModalBarrier *>(QStringLiteral("modalBarrier"));
    for (const FFModalBarrier *barrier : barriers) {
        if (!barrier->isVisible())
            continue;
        Json entry;
        const QWidget *content = barrier->content();
        entry["name"] = toUtf8(nameOf(content));
        entry["class"] = content ? content->metaObject()->className() : "";
        entry["rect"] = content
            ? rectJson(QRect(content->mapTo(&root, QPoint(0, 0)), content->size()))
            : Json::array();
        dialogs.push_back(std::move(entry));
    }
    return dialogs;
}

Json snackBarsJson(const QWidget &root)
{
    Json bars = Json::array();
    for (const QLabel *bar : root.findChildren<QLabel *>(QStringLiteral("snackBar"))) {
        if (bar->isVisible())
            bars.push_back(toUtf8(bar->text()));
    }
    return bars;
}

Json focusJson()
{
    const QWidget *focus = QApplication::focusWidget();
    // Becomes JSON null when no widget of the application has the focus.
    if (!focus)
        return nullptr;
    Json entry;
    entry["name"] = toUtf8(focus->objectName());
    entry["class"] = focus->metaObject()->className();
    entry["window"] = toUtf8(nameOf(focus->window()));
    return entry;
}

// Owned by the root as its child, and the timer by this object, so the ticks end with the root and
// root_ stays valid for them. Whatever currentPage captures must last as long.
class ScreenDumper final : public QObject {
public:
    ScreenDumper(QWidget &root, QString path, std::function<QWidget *()> currentPage)
        : QObject(&root)
        , root_(root)
        , path_(std::move(path))
        , currentPage_(std::move(currentPage))
    {
        clock_.start();
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, &ScreenDumper::write);
        timer->start(kIntervalMs);
        // The first dump comes once the event loop turns, without waiting a whole interval.
        QTimer::singleShot(0, this, &ScreenDumper::write);
    }

private:
    Json snapshot()
    {
        Json dump;
        // Starts at 1 and rises with each snapshot, so a reader can tell a new dump from one it
        // has already seen even when nothing else changed.
        dump["seq"] = ++seq_;
        dump["uptime_ms"] = clock_.elapsed();
        const QScreen *screen = root_.screen();
        dump["screen"] = screen ? rectJson(screen->geometry()) : Json::array();
        dump["window"] = rectJson(QRect(root_.mapToGlobal(QPoint(0, 0)), root_.size()));
        // Both a missing callback and a null page give an empty name.
        const QWidget *page = currentPage_ ? currentPage_() : nullptr;
        dump["page"] = toUtf8(nameOf(page));
        dump["active_window"] = toUtf8(nameOf(QApplication::activeWindow()));
        dump["focus"] = focusJson();
        dump["dialogs"] = dialogsJson(root_);
        dump["snack_bars"] = snackBarsJson(root_);
        // The root first, then alerts, menus and tooltips over it.
        Json windows = Json::array();
        if (root_.isVisible())
            windows.push_back(windowJson(&root_));
        for (QWidget *window : QApplication::topLevelWidgets()) {
            // The root is skipped because it has been written above, which keeps it first.
            if (window != &root_ && window->isVisible())
                windows.push_back(windowJson(window));
        }
        dump["windows"] = std::move(windows);
        return dump;
    }

    void write()
    {
        // When the file cannot be opened or committed, the earlier one stays as it was and the
        // next tick tries again.
        QSaveFile file(path_);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(QByteArray::fromStdString(snapshot().dump(1)));
        file.commit();
    }

    QWidget &root_;
    QString path_;
    std::function<QWidget *()> currentPage_;
    QElapsedTimer clock_;
    qint64 seq_ = 0;
};

} // namespace

void dumpScreenIfAsked(QWidget &root, std::function<QWidget *()> currentPage)
{
    const QString path = qEnvironmentVariable("ZENTIL_SCREEN_DUMP");
    // Not kept here: the root deletes it.
    if (!path.isEmpty())
        new ScreenDumper(root, path, std::move(currentPage));
}
