/*
 * Asks for a day through a calendar placed in a dialog and hands it to the awaiting coroutine. The
 * calendar content writes each newly selected day into a QDate it shares with showDatePicker, so
 * the result code only has to tell whether that day was confirmed. OK and activating a day both
 * signal kChosen, and any other result yields no date.
 */
#include "ff/ff_date_picker.h"

#include "ff/ff_dialog.h"
#include "ff/ff_theme.h"
#include "ff/ff_widget_util.h"
#include "ff/ff_widgets.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr int kChosen = 1;

class DatePickerContent final : public FFDialogContent {
public:
    DatePickerContent(const DatePickerRange &range, std::shared_ptr<QDate> chosen, QWidget *parent = nullptr)
        : FFDialogContent(parent)
        , chosen_(std::move(chosen))
    {
        const FFTheme &theme = FFTheme::of(this);
        fillBackground(this, theme.secondaryBackground());
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 12);
        header_ = styledLabel(QString(),
            theme.headlineMedium().override(theme.headlineMedium().family, Qt::white, 32, 600), this,
            QStringLiteral("datePickerHeader"));
        header_->setAutoFillBackground(true);
        header_->setContentsMargins(20, 16, 20, 16);
        fillBackground(header_, theme.primary());
        column->addWidget(header_);
        calendar_ = new QCalendarWidget(this);
        calendar_->setObjectName(QStringLiteral("datePicker"));
        // The calendar keeps its selected day within its range, so the range goes in first. An
        // initial day outside it may therefore not be the one shown.
        calendar_->setDateRange(range.first, range.last);
        calendar_->setSelectedDate(range.initial);
        calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        column->addWidget(calendar_, 1);
        connect(calendar_, &QCalendarWidget::selectionChanged, this, [this] { showChosenDay(); });
        // Activation is a double click on a day or Enter, which confirms without the OK button.
        connect(calendar_, &QCalendarWidget::activated, this, [this] { Q_EMIT closeWithResult(kChosen); });
        column->addLayout(actions(theme));
        // The initial selection was made before selectionChanged was connected, so the header and
        // the shared day are filled in by hand here.
        showChosenDay();
        calendar_->setFocus();
    }

private:
    QHBoxLayout *actions(const FFTheme &theme)
    {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(12, 0, 12, 0);
        row->addStretch();
        // The handlers wait for nothing; co_return is there to make them coroutines, as their Task
        // return type requires.
        row->addWidget(new FFButtonWidget(QStringLiteral("datePickerCancel"), QStringLiteral("Batal"),
            [this]() -> QCoro::Task<> {
                Q_EMIT closeRequested();
                co_return;
            }, roundedButton(theme, theme.alternate(), theme.primaryText(), 36),
            std::nullopt, this));
        row->addWidget(new FFButtonWidget(QStringLiteral("datePickerOk"), QStringLiteral("OK"),
            [this]() -> QCoro::Task<> {
                // The day is already in *chosen_, so only the code is sent.
                Q_EMIT closeWithResult(kChosen);
                co_return;
            },
            roundedButton(theme, theme.primary(), Qt::white, 36),
            std::nullopt, this));
        return row;
    }

    // Keeps the shared day and the header in step with the calendar. The header uses Indonesian
    // day and month names whatever the system locale is.
    void showChosenDay()
    {
        *chosen_ = calendar_->selectedDate();
        header_->setText(QLocale(QLocale::Indonesian).toString(calendar_->selectedDate(), QStringLiteral("ddd, d MMM yyyy")));
    }

    // Shared with the coroutine in showDatePicker, which reads the day after this widget is gone.
    std::shared_ptr<QDate> chosen_;
    QLabel *header_;
    QCalendarWidget *calendar_;
};

} // namespace

QCoro::Task<std::optional<QDate>> showDatePicker(QWidget *context, DatePickerRange range)
{
    // The day outlives the dialog, which is gone once it has closed.
    auto chosen = std::make_shared<QDate>(range.initial);
    // The content is created without a parent; the dialog's barrier adopts it.
    const int result = co_await showFFDialog(context, new DatePickerContent(range, chosen), QSize(360, 420));
    if (result != kChosen)
        co_return std::nullopt;
    co_return *chosen;
}
