/*
 * Paints a closed drop-down box and ties it to a value controller and a popup list. The controller
 * holds the chosen value, and the box reads it afresh for each paint and each opening of the list.
 * A choice in the list comes back as an index, is turned into an option and is written to the
 * controller, whose listener then asks for a repaint and calls onChanged. After construction the
 * controller is reached through controller(), which checks that it still exists.
 */
#include "ff/widgets/ff_drop_down.h"

#include "ff/widgets/ff_drop_down_menu.h"
#include "ff/widgets/ff_widget_util.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// The same for every drop-down of the application.
constexpr qreal kBorderWidth = 2;
constexpr qreal kCornerRadius = 8;
constexpr qreal kArrowGap = 8;
constexpr int kDefaultWidth = 200;

} // namespace

// `controller` must be alive here, as its lifetime token is taken at once. The entries are built
// from config_, because the parameter has been moved from by then; this relies on config_ being
// declared before entries_.
FFDropDown::FFDropDown(const QString &name, FormFieldController<QString> *controller,
    FFDropDownConfig config, QWidget *parent)
    : QWidget(parent)
    , controller_(controller)
    , controllerLifetime_(controller->lifetime())
    , config_(std::move(config))
    , entries_(config_.options, config_.optionLabels)
    , menu_(new FFDropDownMenu(this))
{
    setObjectName(name);
    // Reached by Tab; a click opens the list and leaves the keyboard where it was.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(config_.height);
    if (config_.width)
        setFixedWidth(*config_.width);
    menu_->setLook(menuLook());
    menu_->setEntries(entries_);
    connect(menu_, &FFDropDownMenu::chosen, this, &FFDropDown::choose);
    listenerId_ = controller_->addListener(
        [this](const std::optional<QString> &value) { controllerChanged(value); });
}

FFDropDown::~FFDropDown()
{
    // The listener captured a bare `this`, so it must go while the controller lives on; with the
    // controller gone there is nothing to remove it from.
    if (auto *live = controller())
        live->removeListener(listenerId_);
}

FormFieldController<QString> *FFDropDown::controller() const
{
    // The weak token does not keep the controller alive, it only tells whether the raw pointer may
    // still be used.
    return controllerLifetime_.expired() ? nullptr : controller_;
}

std::optional<QString> FFDropDown::controllerValue() const
{
    const auto *live = controller();
    return live ? live->value() : std::nullopt;
}

void FFDropDown::setOptions(const QStringList &options, const QStringList &optionLabels)
{
    config_.options = options;
    config_.optionLabels = optionLabels;
    // The controller's value is left as it is: if the new options lack it, the hint shows until
    // they contain it again.
    entries_ = DropDownEntries(options, optionLabels);
    menu_->setEntries(entries_);
    updateGeometry();
    update();
}

std::optional<QString> FFDropDown::shownValue() const
{
    const std::optional<QString> value = controllerValue();
    // With options "a" and "b" and a controller holding "c", indexOf gives -1 and the result is
    // empty, though the controller keeps "c".
    return entries_.indexOf(value) < 0 ? std::nullopt : value;
}

QString FFDropDown::shownText() const
{
    const int index = entries_.indexOf(controllerValue());
    return index < 0 ? config_.hintText : entries_.label(index);
}

void FFDropDown::showPopup()
{
    menu_->open(this, entries_.indexOf(controllerValue()));
}

void FFDropDown::hidePopup()
{
    menu_->hide();
}

bool FFDropDown::isPopupVisible() const
{
    return menu_->isVisible();
}

void FFDropDown::controllerChanged(const std::optional<QString> &value)
{
    update();
    if (config_.onChanged)
        config_.onChanged(value);
}

void FFDropDown::choose(int index)
{
    // Writing the value already held tells no one, so choosing the chosen entry does nothing.
    if (auto *live = controller())
        live->setValue(entries_.value(index));
}

DropDownMenuLook FFDropDown::menuLook() const
{
    return DropDownMenuLook {
        .fillColor = config_.fillColor,
        .textStyle = config_.textStyle,
        .entryLeft = config_.margin.left(),
        .entryRight = config_.margin.right(),
        .searchable = config_.isSearchable,
        .searchHintText = config_.searchHintText,
        .searchHintTextStyle = config_.searchHintTextStyle,
        .searchTextStyle = config_.searchTextStyle,
    };
}

FFIcon FFDropDown::arrow() const
{
    return config_.icon.value_or(
        FFIcon::of(fa::chevronDown, 14, FFTheme::of(this).secondaryText()));
}

QRectF FFDropDown::contentBox() const
{
    return QRectF(rect()).marginsRemoved(config_.margin.toMarginsF());
}

QSize FFDropDown::sizeHint() const
{
    return { config_.width.value_or(kDefaultWidth), config_.height };
}

void FFDropDown::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A stroke is centred on its path, so the box is drawn in by half the border, here 1 pixel, to
    // keep the border inside the widget.
    const qreal half = kBorderWidth / 2;
    QPainterPath box;
    box.addRoundedRect(
        QRectF(rect()).adjusted(half, half, -half, -half), kCornerRadius, kCornerRadius);
    painter.fillPath(box, config_.fillColor);
    painter.strokePath(box, QPen(config_.borderColor, kBorderWidth));

    const QRectF content = contentBox();
    const FFIcon icon = arrow();
    const QRectF arrowBox(content.right() - icon.size, content.top(), icon.size, content.height());
    icon.paint(painter, arrowBox, config_.textStyle.color);

    // In a box 200 wide with side margins of 16 and an icon of 14, the arrow starts at 170 and the
    // label gets 170 - 8 - 16 = 146.
    const qreal labelWidth = arrowBox.left() - kArrowGap - content.left();
    const QFont font = config_.textStyle.font();
    painter.setFont(font);
    painter.setPen(
        config_.textStyle.color.isValid() ? config_.textStyle.color : palette().text().color());
    const QString text = QFontMetricsF(font).elidedText(shownText(), Qt::ElideRight, labelWidth);
    painter.drawText(QRectF(content.left(), content.top(), labelWidth, content.height()),
        Qt::AlignLeft | Qt::AlignVCenter, text);
    paintFocusMark(painter, this, kCornerRadius);
}

void FFDropDown::mousePressEvent(QMouseEvent *event)
{
    // The base class ignores other buttons, so that such a press goes on to the parent widget.
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    showPopup();
}

void FFDropDown::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        showPopup();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}
