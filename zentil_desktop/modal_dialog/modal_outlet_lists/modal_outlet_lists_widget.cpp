/*
 * Shows a fixed title above a scrolling area whose content changes with the state of the load: a
 * spinner, the outlets, or a failure message with its buttons. load() drives these changes: it
 * shows the spinner, awaits the model and then picks the list or the failure view, and the retry
 * button runs it again. Each view calls clearList() before it adds its own widgets to the shared
 * layout list_. Picking an outlet stores it through the model and then asks the dialog to close.
 */
#include "modal_dialog/modal_outlet_lists/modal_outlet_lists_widget.h"

#include "ff/widgets/ff_progress_indicator.h"
#include "ff/widgets/ff_row_keys.h"
#include "ff/widgets/ff_theme.h"
#include "ff/widgets/ff_widget_util.h"
#include "ff/widgets/ff_widgets.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

// onSignOut may be empty; the failure view then has no sign-out button.
ModalOutletListsWidget::ModalOutletListsWidget(std::function<void()> onSignOut, QWidget *parent)
    : FFDialogContent(parent)
    , model_(createModel<ModalOutletListsModel>(this))
    , onSignOut_(std::move(onSignOut))
{
    setObjectName(QStringLiteral("outletPicker"));
    const FFTheme &theme = FFTheme::of(this);
    fillBackground(this, theme.secondaryBackground());

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 0, 16, 16);
    auto *band = styledLabel(QStringLiteral("Pilih outlet default terlebih dahulu"),
        theme.bodyMedium().override(QStringLiteral("Maven Pro"), {}, {}, 700), this);
    band->setObjectName(QStringLiteral("outletPickerTitle"));
    band->setFixedHeight(50);
    column->addWidget(band);

    scroll_ = new QScrollArea(this);
    auto *scroll = scroll_;
    scroll->setObjectName(QStringLiteral("outletList"));
    // The rows' buttons take the keyboard; Up and Down scroll to them.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // With the 50 of the title and the bottom margin of 16 this makes 266 of the dialog's 300 in
    // height; the rest goes to the layout's spacing and the stretch below.
    scroll->setFixedHeight(200);
    auto *content = new QWidget(scroll);
    list_ = new QVBoxLayout(content);
    list_->setContentsMargins(0, 0, 0, 0);
    list_->setSpacing(10);
    scroll->setWidget(content);
    column->addWidget(scroll);
    column->addStretch();

    // Comes last because it uses list_ at once: a QCoro task runs up to its first real wait
    // without being awaited, so the spinner is in place early. Dropping the returned task does not
    // stop the coroutine.
    load();
}

QCoro::Task<> ModalOutletListsWidget::load()
{
    QPointer<ModalOutletListsWidget> self(this);
    showLoading();
    const QPointer<QWidget> alive(this);
    co_await model_->loadOutlets(alive);
    // The dialog can be closed during the request; model_ and list_ are gone with it, so nothing
    // of this object may be used before this check.
    if (!self)
        co_return;
    // Tests whether there is a list, not whether it has entries: an empty list goes to
    // showOutlets() and gives no rows, while a missing one gives the failure view.
    if (model_->outlets)
        showOutlets(*model_->outlets);
    else
        showFailure();
}

void ModalOutletListsWidget::clearList()
{
    // An item taken from the layout belongs to the caller, and deleting it does not delete its
    // widget, so the widget is scheduled for deletion separately.
    while (QLayoutItem *item = list_->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
}

void ModalOutletListsWidget::showLoading()
{
    clearList();
    // The parent is the scroll area's content widget, on which list_ is installed.
    auto *spinner
        = new FFCircularProgressIndicator(50, FFTheme::of(this).primary(), list_->parentWidget());
    spinner->setObjectName(QStringLiteral("outletLoading"));
    list_->addWidget(spinner, 0, Qt::AlignCenter);
}

void ModalOutletListsWidget::showOutlets(const QList<OutletChoice> &outlets)
{
    clearList();
    QList<QWidget *> buttons;
    for (int i = 0; i < outlets.size(); ++i) {
        QWidget *row = outletRow(outlets[i], i);
        list_->addWidget(row);
        // Each row holds exactly one FFButtonWidget, so this finds its "Pilih" button. The buttons
        // are collected in row order, the order in which the keys should move.
        buttons << row->findChild<FFButtonWidget *>();
    }
    list_->addStretch();
    // The keyboard picks an outlet at once: Up and Down, then Enter.
    if (!buttons.isEmpty())
        (new FFRowKeys(buttons, scroll_, buttons.first()->parentWidget()))->focusFirstIfIdle(this);
}

QWidget *ModalOutletListsWidget::outletRow(const OutletChoice &outlet, int index)
{
    const FFTheme &theme = FFTheme::of(this);
    auto *row = new QWidget(list_->parentWidget());
    row->setObjectName(QStringLiteral("outletRow%1").arg(index));
    auto *column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    auto *line = new QHBoxLayout;
    line->addWidget(styledLabel(outlet.name, theme.bodyMedium(), row), 1);
    // The action holds its own copy of the outlet, because the reference passed in need not
    // outlive this call.
    auto *choose = new FFButtonWidget(
        QStringLiteral("chooseOutletButton%1").arg(index), QStringLiteral("Pilih"),
        [this, outlet]() -> QCoro::Task<> {
            // Stored before the close is asked for, so whoever waits for the dialog finds the new
            // active outlet already set.
            ModalOutletListsModel::choose(outlet);
            Q_EMIT closeRequested();
            co_return;
        },
        roundedButton(theme, theme.primary(), theme.info(), 36), std::nullopt, row);
    line->addWidget(choose);
    column->addLayout(line);
    column->addWidget(thinRule(row));
    return row;
}

void ModalOutletListsWidget::showFailure()
{
    clearList();
    const FFTheme &theme = FFTheme::of(this);
    auto *message
        = styledLabel(QStringLiteral("Gagal memuat daftar outlet. Periksa koneksi lalu coba lagi."),
            theme.bodyMedium(), list_->parentWidget());
    message->setObjectName(QStringLiteral("outletLoadFailed"));
    message->setWordWrap(true);
    list_->addWidget(message);
    auto *buttons = new QHBoxLayout;
    // The weak pointer lets a press do nothing when the dialog has gone. Awaiting load() makes the
    // press last as long as the request.
    auto *retry = new FFButtonWidget(
        QStringLiteral("retryOutletsButton"), QStringLiteral("Coba lagi"),
        [self = QPointer<ModalOutletListsWidget>(this)]() -> QCoro::Task<> {
            if (self)
                co_await self->load();
        },
        roundedButton(theme, theme.primary(), theme.info(), 36), std::nullopt,
        list_->parentWidget());
    buttons->addWidget(retry);
    // An empty std::function tests false, so the button exists only when there is something to
    // call.
    if (onSignOut_) {
        auto *signOut = new FFButtonWidget(
            QStringLiteral("outletSignOutButton"), QStringLiteral("Keluar"),
            [this]() -> QCoro::Task<> {
                // Signing out runs first and the close follows, the same order as in a pick.
                onSignOut_();
                Q_EMIT closeRequested();
                co_return;
            },
            roundedButton(theme, FixedColors::errorRed, theme.info(), 36), std::nullopt,
            list_->parentWidget());
        buttons->addWidget(signOut);
    }
    buttons->addStretch();
    list_->addLayout(buttons);
    list_->addStretch();
}
