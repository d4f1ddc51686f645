#pragma once

#include <QObject>
#include <QString>

// Tells when the back office refused the till's sign-in on a call that sent
// it (401): the token was revoked or has expired, and every further call
// fails the same way until the cashier signs in again. What the cashier is
// told is the screens' business.
class SignInRejections final : public QObject {
    Q_OBJECT

public:
    static SignInRejections &instance();

Q_SIGNALS:
    void rejected(const QString &callName);
};
