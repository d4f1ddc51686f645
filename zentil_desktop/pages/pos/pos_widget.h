#pragma once

#include "pages/pos/pos_model.h"

#include <QWidget>

class FFButtonWidget;
class FFDropDown;
class PosCartPanel;
class QLabel;
class ScannerTextInputWidget;

// The sale: title bar, sale bar (catalogue, scanner, customer, order type),
// the cart lines and the summary panel. Everything shown is read from the
// state store; each part is redrawn when the store changes what it shows.
class PosWidget final : public QWidget {
    Q_OBJECT

public:
    explicit PosWidget(QWidget *parent = nullptr);
    ~PosWidget() override;

    PosModel &model() const { return *model_; }

    static constexpr QSize kItemPickerSize { 960, 500 };
    static constexpr QSize kDiscountSize { 700, 300 };

Q_SIGNALS:
    // The model's products request has answered (the drawer waits for it).
    void productsLoaded();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    // Shown again after a page pushed over it: the customers are loaded anew.
    void showEvent(QShowEvent *event) override;

private:
    void buildTitleBar(class QHBoxLayout *row, QWidget *bar);
    QWidget *buildSaleBar();
    QWidget *buildCartList();
    QWidget *buildSummaryPanel();
    void addShortcuts();
    void redraw(FFRedraws::Parts parts);
    void redrawTitle();
    void redrawDropDowns();
    void redrawCart();
    void redrawSummary();

    QCoro::Task<> openOutletPicker(bool dismissible, std::function<void()> onSignOut);
    QCoro::Task<> openItemPicker();
    QCoro::Task<> openDiscount();
    QCoro::Task<> openPayment();
    QCoro::Task<> openDrawer();
    QCoro::Task<> afterDialog();
    // The keyboard back to the scanner once the action that had it is done:
    // the next thing a cashier does is scan.
    void backToScanner();
    QCoro::Task<> clearCart();
    QCoro::Task<> signOut();
    QCoro::Task<> changeOrderType(std::optional<qint64> id);
    void handleScan(const QString &code);

    ModelHandle<PosModel> model_;
    FFRedraws *redraws_ = nullptr;
    QLabel *unsentLabel_ = nullptr;
    FFButtonWidget *outletButton_ = nullptr;
    ScannerTextInputWidget *scanner_ = nullptr;
    FFDropDown *customerDropDown_ = nullptr;
    FFDropDown *orderTypeDropDown_ = nullptr;
    PosCartPanel *cartPanel_ = nullptr;
    QMap<QString, QLabel *> summary_;
    bool shownBefore_ = false;
};
