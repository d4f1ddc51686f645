#pragma once

#include "ff/widgets/ff_icons.h"
#include "ff/widgets/ff_press_action.h"
#include "ff/widgets/ff_theme.h"

#include <QAbstractButton>
#include <QMargins>

#include <optional>

class FFCircularProgressIndicator;

// An outline: colour and width; the default draws nothing.
struct FFBorderSide {
    QColor color = Qt::transparent;
    qreal width = 0;
};

// How a standard button looks. Elevation is kept for the screens that set it
// but not drawn: the flat look reads better on the desktop than a shadow.
struct FFButtonOptions {
    // Its colour is the foreground (white when it has none); size 0 hides the label.
    TextStyle textStyle;
    qreal elevation = 3;
    int height = 40;
    std::optional<int> width;
    QMargins labelInset;
    QColor color;
    QMargins iconInset;
    qreal borderRadius = 0;
    FFBorderSide borderSide;
};

// The standard button: runs an awaited action, ignores presses meanwhile and
// shows a spinner in place of its label without changing size. Three forms:
// label; icon before label; icon only (when the label's font size is 0).
// Disabled, it is drawn faded.
class FFButtonWidget final : public QAbstractButton {
    Q_OBJECT

public:
    FFButtonWidget(const QString &name, const QString &text, FFAction action,
        const FFButtonOptions &options, std::optional<FFIcon> icon = std::nullopt,
        QWidget *parent = nullptr);

    const FFButtonOptions &options() const { return options_; }
    void setOptions(const FFButtonOptions &options);
    const std::optional<FFIcon> &leadingIcon() const { return icon_; }
    void setLeadingIcon(std::optional<FFIcon> icon);
    void setAction(FFAction action);
    bool isBusy() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void busyChanged(bool busy);
    // The pressed action has ended, well or not.
    void actionFinished();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool isIconOnly() const;
    QColor foreground() const;
    int contentWidth() const;
    int iconBoxWidth() const;
    void paintFrame(QPainter &painter) const;
    void paintContent(QPainter &painter) const;
    void applyOptions();
    void showBusy(bool busy);

    FFButtonOptions options_;
    std::optional<FFIcon> icon_;
    FFPressAction *press_;
    FFCircularProgressIndicator *spinner_;
};
