#pragma once

#include "ff/widgets/ff_model.h"
#include "pages/login/login_model.h"

#include <QWidget>

class FFButtonWidget;
class QAction;
class QLineEdit;

// The sign-in page: business id, user id and PIN sent to the login flow.
class LoginWidget final : public QWidget {
    Q_OBJECT

public:
    explicit LoginWidget(QWidget *parent = nullptr);

    LoginModel &model() const { return *model_; }

protected:
    // A tap outside the fields leaves no field with the cursor.
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildFormHalf();
    FFButtonWidget *buildSettingsButton(QWidget *form);
    void addPinVisibilityToggle();
    void showPinVisibility();

    ModelHandle<LoginModel> model_;
    QAction *pinVisibilityToggle_ = nullptr;
    FFButtonWidget *signInButton_ = nullptr;
};
