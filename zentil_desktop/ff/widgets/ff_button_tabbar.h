#pragma once

#include "ff/widgets/ff_tab_look.h"
#include "ff/widgets/ff_theme.h"

#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <functional>

class FFTabController;
class FFTabButton;
class QVariantAnimation;

// The selected and unselected looks of a button tab bar, and its outer inset.
struct FFButtonTabBarStyle {
    QColor backgroundColor;
    QColor unselectedBackgroundColor;
    TextStyle labelStyle;
    QColor labelColor;
    TextStyle unselectedLabelStyle;
    QColor unselectedLabelColor;
    QMargins outerInset;
};

// A row of equal flat buttons, one per tab, whose look blends from the
// unselected to the selected one over 200 ms when the controller's tab
// changes. Its tabs are named "tab0", "tab1", …; the animation "tabAnimation".
class FFButtonTabBar final : public QWidget {
    Q_OBJECT

public:
    FFButtonTabBar(const QString &name, const QStringList &labels, FFTabController *controller,
        const FFButtonTabBarStyle &style, std::function<void(int)> onTap = {},
        QWidget *parent = nullptr);

    void setLabels(const QStringList &labels);
    void setController(FFTabController *controller);
    FFTabController *controller() const { return controller_; }
    void setTabStyle(const FFButtonTabBarStyle &style);
    void setOnTap(std::function<void(int)> onTap) { onTap_ = std::move(onTap); }

    int currentIndex() const { return current_; }
    int previousIndex() const { return previous_; }
    // The animation's value: 1 when at rest.
    qreal animationValue() const { return animationValue_; }
    bool isAnimating() const;
    TabLook tabLook(int tab) const;

private:
    void controllerMoved(int index);
    void triggerAnimation();
    void handleTap(int tab);
    void refreshTabs();
    TabLook selectedLook() const;
    TabLook unselectedLook() const;

    QPointer<FFTabController> controller_;
    QMetaObject::Connection controllerConnection_;
    FFButtonTabBarStyle style_;
    std::function<void(int)> onTap_;
    QList<FFTabButton *> tabs_;
    QVariantAnimation *animation_;
    qreal animationValue_ = 1;
    int current_ = 0;
    int previous_ = -1;
};
