#pragma once

#include "ff/widgets/ff_drop_down_entries.h"
#include "ff/widgets/ff_drop_down_menu.h"
#include "ff/widgets/ff_icons.h"
#include "ff/widgets/ff_theme.h"
#include "ff/widgets/form_field_controller.h"

#include <QMargins>
#include <QWidget>

#include <functional>
#include <optional>

// What a drop-down shows and whom it tells of a change.
struct FFDropDownConfig {
    QString hintText;
    QStringList options;
    // Entry i labels option i; options without a label show themselves.
    QStringList optionLabels;
    std::function<void(const std::optional<QString> &)> onChanged;
    // The arrow at the end; a chevron when absent.
    std::optional<FFIcon> icon;
    std::optional<int> width;
    int height = 50;
    QColor fillColor = Qt::white;
    TextStyle textStyle;
    QColor borderColor = Qt::transparent;
    // Inset inside the box around the chosen label and the arrow.
    QMargins margin;
    bool isSearchable = false;
    QString searchHintText;
    TextStyle searchHintTextStyle;
    TextStyle searchTextStyle;
};

// A drop-down driven by a controller that its page model owns: it shows the
// controller's value when that is one of the options (the hint otherwise),
// writes the chosen option into it, and reports every change of it, whoever
// makes it, to onChanged. Should the controller go first, it shows the hint.
class FFDropDown final : public QWidget {
    Q_OBJECT

public:
    FFDropDown(const QString &name, FormFieldController<QString> *controller,
        FFDropDownConfig config, QWidget *parent = nullptr);
    ~FFDropDown() override;

    const FFDropDownConfig &config() const { return config_; }
    void setOptions(const QStringList &options, const QStringList &optionLabels = {});
    // The controller, or null once it is gone.
    FormFieldController<QString> *controller() const;

    // The chosen option when it is among the options.
    std::optional<QString> shownValue() const;
    bool showsHint() const { return !shownValue(); }
    // The chosen option's label, or the hint.
    QString shownText() const;

    void showPopup();
    void hidePopup();
    bool isPopupVisible() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void controllerChanged(const std::optional<QString> &value);
    void choose(int index);
    DropDownMenuLook menuLook() const;
    FFIcon arrow() const;
    QRectF contentBox() const;

    std::optional<QString> controllerValue() const;

    FormFieldController<QString> *controller_;
    std::weak_ptr<const void> controllerLifetime_;
    FormFieldController<QString>::ListenerId listenerId_;
    FFDropDownConfig config_;
    DropDownEntries entries_;
    FFDropDownMenu *menu_;
};
