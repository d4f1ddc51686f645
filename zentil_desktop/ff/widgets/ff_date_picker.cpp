/*
 * Shows a calendar dialog and resolves to a day or to nothing. The content writes each selected
 * day into a QDate it shares with the awaiting coroutine, while the dialog's result only says
 * whether that day was confirmed. OK and the calendar's own activation close with kChosen;
 * showDatePicker reads the shared day for that result and drops it for any other.
 */
#include "ff/widgets/ff_date_picker.h"

#include "ff/widgets/ff_dialog.h"
#include "ff/widgets/ff_icons.h"
#include "ff/widgets/ff_theme.h"
#include "ff/widgets/ff_widget_util.h"
#include "ff/widgets/ff_widgets.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// The one dialog result that counts as a choice. It must differ from the -1 the barrier reports
// when it is destroyed while still open.
constexpr int kChosen = 1;

// Adds no signals of its own, so it needs no Q_OBJECT: the barrier finds it by casting to
// FFDialogContent and connects to the signals of that base.
class DatePickerContent final : public FFDialogContent {
public:
    DatePickerContent(
        const DatePickerRange &range, std::shared_ptr<QDate> chosen, QWidget *parent = nullptr)
        : FFDialogContent(parent)
        , chosen_(std::move(chosen))
    {
        setObjectName(QStringLiteral("datePickerDialog"));
        const FFTheme &theme = FFTheme::of(this);
        fillBackground(this, theme.secondaryBackground());
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 12);
        // The header band holds the label, so the label's text keeps its inset.
        auto *band = new QWidget(this);
        fillBackground(band, theme.primary());
        auto *bandRow = new QHBoxLayout(band);
        bandRow->setContentsMargins(20, 16, 20, 16);
        // Starts empty; showChosenDay fills it at the end of the constructor.
        header_ = styledLabel(QString(),
            theme.headlineMedium().override(theme.headlineMedium().family, Qt::white, 32, 600),
            band, QStringLiteral("datePickerHeader"));
        bandRow->addWidget(header_);
        column->addWidget(band);
        calendar_ = new QCalendarWidget(this);
        calendar_->setObjectName(QStringLiteral("datePicker"));
        calendar_->setLocale(QLocale(QLocale::Indonesian, QLocale::Indonesia));
        // The range goes in before the starting day because the calendar keeps its selected day
        // within its limits.
        calendar_->setDateRange(range.first, range.last);
        calendar_->setSelectedDate(range.initial);
        calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        applyTheme(calendar_, theme);
        column->addWidget(calendar_, 1);
        connect(calendar_, &QCalendarWidget::selectionChanged, this, [this] { showChosenDay(); });
        connect(calendar_, &QCalendarWidget::activated, this,
            [this] { Q_EMIT closeWithResult(kChosen); });
        column->addLayout(actions(theme));
        // The selection was set before selectionChanged was connected, so the first update is made
        // by hand. It also copies back the day the calendar really holds, which can differ from
        // range.initial when that lies outside the range.
        showChosenDay();
        calendar_->setFocus();
    }

private:
    // The picker in the till's colours: month and year as plain text over
    // the picker's background, the chosen day in the primary colour, and
    // weekends no different from other days.
    static void applyTheme(QCalendarWidget *calendar, const FFTheme &theme)
    {
        const QColor foreground = theme.primaryText();
        const QColor background = theme.secondaryBackground();
        // The hover tint and the disabled days use the primary and text colours at alpha 31 and 77
        // of 255, about 12% and 30%. They are written as HexArgb because the plain name() leaves
        // alpha out.
        calendar->setStyleSheet(
            QStringLiteral("QWidget#qt_calendar_navigationbar { background: %1; }"
                           "QCalendarWidget QToolButton { color: %2; background: transparent; "
                           "border: none; font-weight: 600;"
                           " padding: 4px 8px; }"
                           "QCalendarWidget QToolButton:hover, QCalendarWidget QToolButton:focus { "
                           "background: %4; }"
                           "QCalendarWidget QAbstractItemView { background: %1; color: %2; "
                           "selection-background-color: %3;"
                           " selection-color: white; outline: none; }"
                           "QCalendarWidget QAbstractItemView:disabled { color: %5; }")
                .arg(background.name(), foreground.name(), theme.primary().name(),
                    QColor(
                        theme.primary().red(), theme.primary().green(), theme.primary().blue(), 31)
                        .name(QColor::HexArgb),
                    QColor(foreground.red(), foreground.green(), foreground.blue(), 77)
                        .name(QColor::HexArgb)));
        // QCalendarWidget gives Saturday and Sunday a red text format by default, so both need one
        // in the normal text colour.
        QTextCharFormat days;
        days.setForeground(foreground);
        calendar->setWeekdayTextFormat(Qt::Saturday, days);
        calendar->setWeekdayTextFormat(Qt::Sunday, days);
        // A copy, so that the font and background of the weekday header do not reach the weekend
        // days.
        QTextCharFormat weekdays = days;
        weekdays.setFont(theme.labelMedium().font());
        weekdays.setBackground(background);
        calendar->setHeaderTextFormat(weekdays);
        const auto arrow = [&](const char *name, FaGlyph glyph) {
            // The arrows are found by the object names QCalendarWidget gives its internal buttons.
            // If one is not found, its icon is left alone.
            if (auto *button = calendar->findChild<QToolButton *>(QLatin1String(name)))
                button->setIcon(FFIcon::of(glyph, 16, foreground).icon());
        };
        arrow("qt_calendar_prevmonth", fa::chevronLeft);
        arrow("qt_calendar_nextmonth", fa::chevronRight);
    }

    // Both callbacks emit a signal that closes the dialog while the button's own handler is still
    // running. That works because the barrier goes through deleteLater, so the button outlives the
    // call.
    QHBoxLayout *actions(const FFTheme &theme)
    {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(12, 0, 12, 0);
        row->addStretch();
        row->addWidget(new FFButtonWidget(
            QStringLiteral("datePickerCancel"), QStringLiteral("Batal"),
            [this]() -> QCoro::Task<> {
                // Sends no kChosen, so the day already stored in chosen_ is ignored.
                Q_EMIT closeRequested();
                co_return;
            },
            roundedButton(theme, theme.alternate(), theme.primaryText(), 36), std::nullopt, this));
        row->addWidget(new FFButtonWidget(
            QStringLiteral("datePickerOk"), QStringLiteral("OK"),
            [this]() -> QCoro::Task<> {
                // Carries no day: showChosenDay has already stored the current one.
                Q_EMIT closeWithResult(kChosen);
                co_return;
            },
            roundedButton(theme, theme.primary(), Qt::white, 36), std::nullopt, this));
        return row;
    }

    // Keeps the shared day and the header in step on each selection change. The format gives, for
    // the default first day, "Sen, 1 Jan 1900".
    void showChosenDay()
    {
        *chosen_ = calendar_->selectedDate();
        header_->setText(
            QLocale(QLocale::Indonesian)
                .toString(calendar_->selectedDate(), QStringLiteral("ddd, d MMM yyyy")));
    }

    // Shared with showDatePicker, which reads it after the dialog has resolved.
    std::shared_ptr<QDate> chosen_;
    QLabel *header_;
    QCalendarWidget *calendar_;
};

} // namespace

QCoro::Task<std::optional<QDate>> showDatePicker(QWidget *context, DatePickerRange range)
{
    // The day outlives the dialog, which is gone once it has closed.
    auto chosen = std::make_shared<QDate>(range.initial);
    const int result
        = co_await showFFDialog(context, new DatePickerContent(range, chosen), QSize(360, 470));
    // The shared day starts as range.initial and changes while the user browses, so it holds a
    // value even after a cancel. The result alone decides whether it is returned.
    if (result != kChosen)
        co_return std::nullopt;
    co_return *chosen;
}
