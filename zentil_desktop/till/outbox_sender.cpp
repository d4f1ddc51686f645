/*
 * Decides when the outbox is sent: a single-shot timer starts each pass, and how the pass ends
 * decides whether and when the timer runs again. New sales and sign-ins also go through the timer,
 * so sending starts from the event loop and not inside their call.
 */
#include "till/outbox_sender.h"

#include "auth/custom_auth/auth_util.h"
#include "till/outbox.h"

#include <QCoro/QCoroTask>

#include <algorithm>

OutboxSender::OutboxSender(Outbox &outbox, QObject *parent)
    : QObject(parent)
    , outbox_(outbox)
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &OutboxSender::sendNow);
    connect(&outbox_, &Outbox::added, this, [this] {
        if (!pausedForSignIn_)
            timer_.start(0);
    });
}

void OutboxSender::kick()
{
    // Lifted before the timer starts, because sendNow() returns at once while paused.
    setPausedForSignIn(false);
    pauseMs_ = kFirstPauseMs;
    timer_.start(0);
}

void OutboxSender::setPausedForSignIn(bool paused)
{
    if (paused == pausedForSignIn_)
        return;
    pausedForSignIn_ = paused;
    Q_EMIT pausedForSignInChanged(paused);
}

void OutboxSender::sendNow()
{
    const std::optional<QString> token = currentAuthenticationToken();
    // Without a sign-in they wait for the next one, which kicks.
    if (sending_ || pausedForSignIn_ || !token || outbox_.waitingCount() == 0)
        return;
    sending_ = true;
    QCoro::connect(outbox_.sendWaiting(*token), this, [this](const OutboxPass &pass) {
        sending_ = false;
        switch (pass.end) {
        case OutboxPassEnd::Done:
            pauseMs_ = kFirstPauseMs;
            if (outbox_.waitingCount() > 0) // added while the pass ran
                timer_.start(0);
            break;
        case OutboxPassEnd::Away:
            // The current pause is used first and doubled afterwards: 2000, 4000, 8000, 16000,
            // 32000, then 60000 each time, as 64000 exceeds the cap.
            timer_.start(pauseMs_);
            pauseMs_ = std::min(pauseMs_ * 2, kLongestPauseMs);
            break;
        case OutboxPassEnd::SignInRejected:
            setPausedForSignIn(true);
            break;
        case OutboxPassEnd::Busy:
            timer_.start(kFirstPauseMs);
            break;
        }
    });
}
