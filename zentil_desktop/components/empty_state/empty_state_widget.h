/*
 * Declares the list placeholder together with an empty model, which the widget holds through a
 * handle for its lifetime.
 */
#pragma once

#include "ff/widgets/ff_model.h"

#include <QWidget>

class EmptyStateModel final : public FFModel { };

// "Nothing found" of the back-office lists.
class EmptyStateWidget final : public QWidget {
    Q_OBJECT

public:
    explicit EmptyStateWidget(QWidget *parent = nullptr);

private:
    ModelHandle<EmptyStateModel> model_;
};
