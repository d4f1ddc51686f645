/*
 * Draws a row of tabs whose looks follow an external controller. A tap only asks the controller to
 * move; the bar changes its own indices when indexChanged arrives, then restarts the animation.
 * Each animation step stores its value and recomputes every tab's look from the style, the current
 * and previous index and that value.
 */
#include "ff/widgets/ff_button_tabbar.h"

#include "ff/widgets/ff_tab_button.h"
#include "ff/widgets/ff_tab_controller.h"

#include <QHBoxLayout>
#include <QVariantAnimation>

namespace {

constexpr int kAnimationMs = 200;

} // namespace

FFButtonTabBar::FFButtonTabBar(const QString &name, const QStringList &labels,
    FFTabController *controller, const FFButtonTabBarStyle &style, std::function<void(int)> onTap,
    QWidget *parent)
    : QWidget(parent)
    , style_(style)
    , onTap_(std::move(onTap))
    , animation_(new QVariantAnimation(this))
{
    setObjectName(name);
    animation_->setObjectName(QStringLiteral("tabAnimation"));
    animation_->setDuration(kAnimationMs);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        animationValue_ = value.toReal();
        refreshTabs();
    });
    auto *row = new QHBoxLayout(this);
    row->setSpacing(0);
    row->setContentsMargins(style_.outerInset);
    // Set before the labels so that current_ already holds the controller's index when the buttons
    // get their first look.
    setController(controller);
    setLabels(labels);
}

void FFButtonTabBar::setLabels(const QStringList &labels)
{
    auto *row = static_cast<QHBoxLayout *>(layout());
    // Surplus buttons go from the end, so the remaining ones still match the index their click
    // handler captured: going from three labels to two deletes "tab2".
    while (tabs_.size() > labels.size())
        delete tabs_.takeLast();
    while (tabs_.size() < labels.size()) {
        const int tab = int(tabs_.size());
        auto *button = new FFTabButton(labels.at(tab), this);
        button->setObjectName(QStringLiteral("tab%1").arg(tab));
        connect(button, &QAbstractButton::clicked, this, [this, tab] { handleTap(tab); });
        row->addWidget(button, 1);
        tabs_.append(button);
    }
    for (int tab = 0; tab < labels.size(); ++tab)
        tabs_.at(tab)->setText(labels.at(tab));
    refreshTabs();
}

void FFButtonTabBar::setController(FFTabController *controller)
{
    if (controller == controller_)
        return;
    // The old controller must stop moving this bar. Taking over the new one's index starts no
    // animation, and with a null controller the bar keeps its last index.
    disconnect(controllerConnection_);
    controller_ = controller;
    if (controller_) {
        controllerConnection_ = connect(controller_, &FFTabController::indexChanged, this,
            [this](int index) { controllerMoved(index); });
        current_ = controller_->index();
    }
    refreshTabs();
}

void FFButtonTabBar::setTabStyle(const FFButtonTabBarStyle &style)
{
    style_ = style;
    layout()->setContentsMargins(style_.outerInset);
    refreshTabs();
}

bool FFButtonTabBar::isAnimating() const
{
    return animation_->state() == QAbstractAnimation::Running;
}

void FFButtonTabBar::controllerMoved(int index)
{
    // The tab being left is remembered so that its look can blend as well.
    previous_ = current_;
    current_ = index;
    triggerAnimation();
}

void FFButtonTabBar::triggerAnimation()
{
    // A change during a running blend starts over from 0. The value is also reset by hand so that
    // refreshTabs does not draw with the old one.
    animation_->stop();
    animationValue_ = 0;
    animation_->start();
    refreshTabs();
}

void FFButtonTabBar::handleTap(int tab)
{
    // The controller is asked first, so onTap_ runs after the move was requested. It also runs
    // when there is no controller.
    if (controller_)
        controller_->animateTo(tab);
    if (onTap_)
        onTap_(tab);
}

TabLook FFButtonTabBar::selectedLook() const
{
    TabLook look { style_.backgroundColor, style_.labelStyle };
    // An invalid colour means none was given, and the label style's own colour stays.
    if (style_.labelColor.isValid())
        look.label.color = style_.labelColor;
    return look;
}

TabLook FFButtonTabBar::unselectedLook() const
{
    TabLook look { style_.unselectedBackgroundColor, style_.unselectedLabelStyle };
    if (style_.unselectedLabelColor.isValid())
        look.label.color = style_.unselectedLabelColor;
    return look;
}

TabLook FFButtonTabBar::tabLook(int tab) const
{
    const qreal progress = tabSelectionProgress(tab, current_, previous_, animationValue_);
    return blendTabLook(unselectedLook(), selectedLook(), progress);
}

void FFButtonTabBar::refreshTabs()
{
    for (int tab = 0; tab < tabs_.size(); ++tab)
        tabs_.at(tab)->setLook(tabLook(tab));
}
