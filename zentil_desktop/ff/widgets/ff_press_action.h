#pragma once

#include <QCoro/QCoroTask>
#include <QObject>

#include <functional>

// What a button runs when pressed: awaited to its end.
using FFAction = std::function<QCoro::Task<>()>;

// The busy guard every button shares: a press runs the action and waits for
// it; presses while it runs are ignored. It is the only guard against, say,
// paying twice, so the buttons own one each and forget it when they go.
class FFPressAction final : public QObject {
    Q_OBJECT

public:
    explicit FFPressAction(FFAction action, QObject *parent = nullptr);

    bool isBusy() const { return busy_; }
    void setAction(FFAction action) { action_ = std::move(action); }

    // Starts the action unless it is already running or there is none.
    void press();

Q_SIGNALS:
    void busyChanged(bool busy);
    // The action has ended, well or not, and the guard takes presses again.
    void finished();

private:
    QCoro::Task<> run();
    void setBusy(bool busy);

    FFAction action_;
    bool busy_ = false;
};
