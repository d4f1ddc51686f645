#pragma once

#include "ff/widgets/ff_model.h"
#include "pages/backoffice_setting/backoffice_setting_model.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QVBoxLayout;

// Where the back office is: the page a till opens on when it has no back
// office yet, and that the login page leads to.
class BackOfficeSettingWidget final : public QWidget {
    Q_OBJECT

public:
    explicit BackOfficeSettingWidget(QWidget *parent = nullptr);

    BackOfficeSettingModel &model() const { return *model_; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct Field {
        QPointer<QLineEdit> edit;
        QLabel *problem = nullptr;
        bool edited = false;
        std::optional<QString> BackOfficeFormProblems::*reason;
    };

    QWidget *buildForm();
    QLineEdit *addField(QVBoxLayout *column, const QString &name, const QString &label,
        const QString &placeholder, std::optional<QString> BackOfficeFormProblems::*reason);
    QLayout *buildButtons(QWidget *form);
    void showProblems();
    void showCheckLines();
    void goToLogin();

    ModelHandle<BackOfficeSettingModel> model_;
    QList<Field> fields_;
    QVBoxLayout *checkLines_ = nullptr;
    QLabel *checkTitle_ = nullptr;
};
