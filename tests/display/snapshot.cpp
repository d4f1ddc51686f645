/*
 * Answers questions about one JSON screen dump. read() loads and parses the file once; after that
 * the object holds its own copy in json_, and a newer dump needs a new read(). Widget queries walk
 * the windows in dump order through forEachWidget(), and seenFrom() turns a match into a
 * SeenWidget. Missing keys give empty text, false or a null rectangle, so a query on an empty
 * Snapshot finds nothing rather than failing.
 */
#include "display/snapshot.h"

#include <QFile>

namespace display_test {

namespace {

// A value of another type counts as missing: {"text": 5} gives an empty string, not "5".
QString textAt(const Json &object, const char *key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? toQString(found->get<std::string>())
                                                       : QString();
}

bool flagAt(const Json &object, const char *key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_boolean() && found->get<bool>();
}

SeenWidget seenFrom(const Json &widget, const Json &window)
{
    SeenWidget seen;
    seen.name = textAt(widget, "name");
    seen.className = textAt(widget, "class");
    seen.text = textAt(widget, "text");
    seen.windowName = textAt(window, "name");
    seen.rect = rectFrom(widget.value("rect", Json::array()));
    seen.shownRect = rectFrom(widget.value("shown_rect", Json::array()));
    // Widget rectangles are relative to their window, so the window's corner is added. A widget at
    // [10, 20, 100, 30] in a window at [200, 50, 800, 600] lands at (210, 70), still 100 by 30.
    seen.global = seen.rect.translated(rectFrom(window.value("rect", Json::array())).topLeft());
    seen.enabled = flagAt(widget, "enabled");
    seen.focus = flagAt(widget, "focus");
    seen.busy = flagAt(widget, "busy");
    seen.raw = widget;
    return seen;
}

} // namespace

// The four numbers are x, y, width and height. Any other shape gives a null rectangle, but the
// elements themselves must be numbers, as get<int>() throws on the rest.
QRect rectFrom(const Json &array)
{
    if (!array.is_array() || array.size() != 4)
        return {};
    return QRect(
        array[0].get<int>(), array[1].get<int>(), array[2].get<int>(), array[3].get<int>());
}

std::optional<Snapshot> Snapshot::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    auto json = parseJson(QString::fromUtf8(file.readAll()));
    // The other methods call value() on json_, which throws on anything but an object, so a
    // different top level is turned away here. The caller sees the same absence as for a missing
    // file.
    if (!json || !json->is_object())
        return std::nullopt;
    return Snapshot(std::move(*json));
}

qint64 Snapshot::seq() const
{
    // The type of the default decides the type returned: a plain 0 would narrow the number to int.
    return json_.value("seq", qint64(0));
}

QString Snapshot::page() const
{
    return textAt(json_, "page");
}

QRect Snapshot::screen() const
{
    return rectFrom(json_.value("screen", Json::array()));
}

QRect Snapshot::window() const
{
    return rectFrom(json_.value("window", Json::array()));
}

QStringList Snapshot::dialogs() const
{
    QStringList names;
    for (const Json &dialog : json_.value("dialogs", Json::array()))
        names << textAt(dialog, "name");
    return names;
}

QStringList Snapshot::snackBars() const
{
    QStringList texts;
    // Each entry is a bare string here, unlike the dialogs, which are objects with a name.
    for (const Json &bar : json_.value("snack_bars", Json::array()))
        texts << toQString(bar.get<std::string>());
    return texts;
}

QString Snapshot::focus() const
{
    // The value may be null as well as absent, and both give an empty name. So does a focused
    // widget that has no name.
    const Json focus = json_.value("focus", Json());
    return focus.is_object() ? textAt(focus, "name") : QString();
}

// value() returns copies, so the references passed to visit last only for that call; a visitor has
// to copy what it keeps.
template <typename Visit> void Snapshot::forEachWidget(Visit visit) const
{
    for (const Json &window : json_.value("windows", Json::array())) {
        for (const Json &widget : window.value("widgets", Json::array()))
            visit(widget, window);
    }
}

QList<SeenWidget> Snapshot::all(const QString &name) const
{
    QList<SeenWidget> found;
    forEachWidget([&](const Json &widget, const Json &window) {
        if (textAt(widget, "name") == name)
            found << seenFrom(widget, window);
    });
    return found;
}

std::optional<SeenWidget> Snapshot::widget(const QString &name) const
{
    const QList<SeenWidget> found = all(name);
    return found.isEmpty() ? std::nullopt : std::optional<SeenWidget>(found.first());
}

QString Snapshot::text(const QString &name) const
{
    const auto found = widget(name);
    return found ? found->text : QString();
}

// The walk cannot stop early, so the check on found keeps the first match from being overwritten.
// Searching for an empty text matches the first widget without any.
std::optional<SeenWidget> Snapshot::withText(const QString &text) const
{
    std::optional<SeenWidget> found;
    forEachWidget([&](const Json &widget, const Json &window) {
        if (!found && textAt(widget, "text") == text)
            found = seenFrom(widget, window);
    });
    return found;
}

// A name shared by several widgets is listed once, so the size counts distinct names: two widgets
// called "lineQty" give one entry here but two from all().
QStringList Snapshot::namesStartingWith(const QString &prefix) const
{
    QStringList names;
    forEachWidget([&](const Json &widget, const Json &) {
        const QString name = textAt(widget, "name");
        if (name.startsWith(prefix) && !names.contains(name))
            names << name;
    });
    return names;
}

QString Snapshot::summary() const
{
    QStringList windows;
    for (const Json &window : json_.value("windows", Json::array()))
        windows << textAt(window, "name") + QLatin1Char('/') + textAt(window, "class");
    QStringList busy;
    forEachWidget([&](const Json &widget, const Json &) {
        if (flagAt(widget, "busy"))
            busy << textAt(widget, "name");
    });
    // One arg() call fills all the places in a single pass, so a "%2" within a notification is
    // left as it is.
    return QStringLiteral("page \"%1\", dialogs [%2], windows [%3], focus \"%4\", notifications "
                          "[%5], busy buttons [%6]")
        .arg(page(), dialogs().join(QStringLiteral(", ")), windows.join(QStringLiteral(", ")),
            focus(), snackBars().join(QStringLiteral(", ")), busy.join(QStringLiteral(", ")));
}

} // namespace display_test
