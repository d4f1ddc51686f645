#pragma once

#include <QObject>

// The current tab of a tab bar, owned by the page model so that the bar can
// be rebuilt without losing it.
class FFTabController final : public QObject {
    Q_OBJECT

public:
    explicit FFTabController(int length, int initialIndex = 0, QObject *parent = nullptr);

    int index() const { return index_; }
    int length() const { return length_; }
    // Moves to `index` (ignored when out of range or already there).
    void setIndex(int index);
    // The same move; a bar watching the controller animates every move.
    void animateTo(int index) { setIndex(index); }

Q_SIGNALS:
    void indexChanged(int index, int previousIndex);

private:
    int length_;
    int index_;
};
