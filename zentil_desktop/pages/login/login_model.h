#pragma once

#include "backend/api_requests/api_manager.h"
#include "ff/widgets/ff_model.h"
#include "till/login.h"

#include <QPointer>

class QLineEdit;

class LoginModel final : public FFModel {
public:
    // The three fields; made by the screen when it opens.
    QPointer<QLineEdit> businessIdField;
    QPointer<QLineEdit> userIdField;
    QPointer<QLineEdit> pinField;
    bool passwordVisibility = false;

    std::optional<ApiCallResponse> buttonLoginResult;
    std::optional<ApiCallResponse> enterLoginResult;

    void initState(QWidget *context) override;
    void dispose() override;

    using ResultSlot = std::optional<ApiCallResponse> LoginModel::*;
    // Sends the three texts to the login flow; on acceptance signs in and
    // goes to "POS", otherwise shows the refusal and waits for "Tutup".
    // The screen owns this model: nothing is touched once `page` is gone.
    QCoro::Task<> login(QPointer<QWidget> page, ResultSlot slot);
};
