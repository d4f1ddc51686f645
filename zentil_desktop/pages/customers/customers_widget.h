#pragma once

#include <QWidget>

// The frame of the page; its content is built with the screens behind it.
class CustomersWidget final : public QWidget {
    Q_OBJECT

public:
    explicit CustomersWidget(QWidget *parent = nullptr);
};
