#pragma once

#include "ff/widgets/ff_drop_down_entries.h"
#include "ff/widgets/ff_theme.h"

#include <QFrame>

class QLineEdit;
class QListWidget;
class QListWidgetItem;

// How the open menu of a drop-down looks.
struct DropDownMenuLook {
    QColor fillColor;
    TextStyle textStyle;
    // Side insets of each entry.
    int entryLeft = 0;
    int entryRight = 0;
    bool searchable = false;
    QString searchHintText;
    TextStyle searchHintTextStyle;
    TextStyle searchTextStyle;
};

// The open list of a drop-down, a popup with a search field on top in the
// searchable form. Its parts are named "dropDownList" and "dropDownSearch".
class FFDropDownMenu final : public QFrame {
    Q_OBJECT

public:
    explicit FFDropDownMenu(QWidget *parent);

    void setLook(const DropDownMenuLook &look);
    void setEntries(const DropDownEntries &entries);
    // Opens below `anchor` (above it when the screen has no room), as wide as it.
    void open(const QWidget *anchor, int currentIndex);
    // Shows only the entries whose label contains `text`, ignoring case.
    void filter(const QString &text);

Q_SIGNALS:
    void chosen(int index);

protected:
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *makeSearchBar();
    void styleParts();
    void chooseItem(QListWidgetItem *item);
    void chooseFirstShown();
    int menuHeight() const;

    DropDownMenuLook look_;
    DropDownEntries entries_;
    QWidget *searchBar_;
    QLineEdit *search_;
    QListWidget *list_;
};
