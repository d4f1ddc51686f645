#pragma once

// One screen dump of the running cashier (ZENTIL_SCREEN_DUMP), read back:
// what the cashier sees, by widget name.
#include "ff/core/json.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

namespace display_test {

// One visible widget as the dump shows it.
struct SeenWidget {
    QString name;
    QString className;
    QString text;
    QString windowName;
    QRect rect; // in its window
    QRect shownRect; // the part its ancestors leave visible, in its window
    QRect global; // on the screen
    bool enabled = false;
    bool focus = false;
    bool busy = false;
    Json raw;

    QPoint centre() const { return global.center(); }
};

class Snapshot {
public:
    // Shows nothing.
    Snapshot()
        : json_(Json::object())
    {
    }
    // The dump at `path`; absent while none has been written or when it
    // cannot be read.
    static std::optional<Snapshot> read(const QString &path);

    const Json &json() const { return json_; }
    qint64 seq() const;
    QString page() const;
    QRect screen() const;
    QRect window() const;
    // The contents of the open dialogs, by name, bottom first.
    QStringList dialogs() const;
    QStringList snackBars() const;
    // The focused widget's name, empty when nothing has the keyboard focus.
    QString focus() const;

    // Every visible widget named `name`, in every window, root window first.
    QList<SeenWidget> all(const QString &name) const;
    std::optional<SeenWidget> widget(const QString &name) const;
    // The text of the first widget named `name`, empty when there is none.
    QString text(const QString &name) const;
    // The first visible widget showing exactly `text`.
    std::optional<SeenWidget> withText(const QString &text) const;
    // Names of the visible widgets whose name starts with `prefix`.
    QStringList namesStartingWith(const QString &prefix) const;

    // A few lines on what is shown, for failure messages.
    QString summary() const;

private:
    explicit Snapshot(Json json)
        : json_(std::move(json))
    {
    }
    template <typename Visit> void forEachWidget(Visit visit) const;

    Json json_;
};

QRect rectFrom(const Json &array);

} // namespace display_test
