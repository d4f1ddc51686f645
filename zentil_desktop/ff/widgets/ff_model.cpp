/*
 * Sets a model up once, passes its redraw requests to its screen, and finds models for widgets by
 * walking up their parents.
 */
#include "ff/widgets/ff_model.h"

#include <QVBoxLayout>

void FFModel::init(QWidget *context)
{
    if (initialised_)
        return;
    initState(context);
    // Set last, so an initState that throws is run again by the next init.
    initialised_ = true;
}

void FFModel::maybeDispose()
{
    if (disposeWithComponent_)
        dispose();
}

void FFModel::redraw(FFRedraws::Parts parts) const
{
    if (redraws_)
        redraws_->request(parts);
}

ModelScope::ModelScope(FFModel *model, std::type_index type, QWidget *parent)
    : QWidget(parent)
    , model_(model)
    , type_(type)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void ModelScope::setChild(QWidget *child)
{
    Q_ASSERT(!child_);
    child_ = child;
    layout()->addWidget(child);
}

FFModel *ModelScope::nearestOffering(QWidget *context, std::type_index type)
{
    for (QWidget *widget = context; widget; widget = widget->parentWidget()) {
        const auto *scope = qobject_cast<const ModelScope *>(widget);
        // Types must be equal: a scope offering a subclass is passed over.
        if (scope && scope->type_ == type)
            return scope->model_;
        if (widget->isWindow())
            break;
    }
    return nullptr;
}
