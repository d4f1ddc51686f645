#include "ff/widgets/ff_press_action.h"

#include "ff/widgets/ff_log.h"

#include <QPointer>

#include <exception>

FFPressAction::FFPressAction(FFAction action, QObject *parent)
    : QObject(parent)
    , action_(std::move(action))
{
}

void FFPressAction::press()
{
    if (busy_ || !action_)
        return;
    // The task runs on by itself; run() catches everything it can throw.
    run();
}

QCoro::Task<> FFPressAction::run()
{
    QPointer<FFPressAction> self(this);
    // A copy: the action's captures must outlive the guard if the button goes.
    const FFAction action = action_;
    setBusy(true);
    try {
        co_await action();
    } catch (const std::exception &error) {
        // A click has no caller to hand the failure to: the log is its end.
        qCWarning(lcUi) << "Button action failed:" << error.what();
    } catch (...) {
        qCWarning(lcUi) << "Button action failed with an unknown error";
    }
    if (!self)
        co_return;
    self->setBusy(false);
    Q_EMIT self->finished();
}

void FFPressAction::setBusy(bool busy)
{
    if (busy_ == busy)
        return;
    busy_ = busy;
    Q_EMIT busyChanged(busy);
}
