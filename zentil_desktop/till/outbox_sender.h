#pragma once

#include <QObject>
#include <QTimer>

class Outbox;

// Sends the outbox in the background: at once when a sale is added or the
// cashier signs in, then again after a pause that doubles while the back
// office stays away. An expired sign-in pauses it until the next sign-in.
class OutboxSender final : public QObject {
    Q_OBJECT

public:
    static constexpr int kFirstPauseMs = 2000;
    static constexpr int kLongestPauseMs = 60000;

    explicit OutboxSender(Outbox &outbox, QObject *parent = nullptr);

    // Try now, and lift a pause for an expired sign-in (a new sign-in came).
    void kick();
    bool pausedForSignIn() const { return pausedForSignIn_; }

Q_SIGNALS:
    void pausedForSignInChanged(bool paused);

private:
    void sendNow();
    void setPausedForSignIn(bool paused);

    Outbox &outbox_;
    QTimer timer_;
    int pauseMs_ = kFirstPauseMs;
    bool sending_ = false;
    bool pausedForSignIn_ = false;
};
