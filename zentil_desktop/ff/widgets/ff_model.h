#pragma once

#include "ff/widgets/ff_redraws.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <typeindex>
#include <utility>

// Page models and how components get them.
//
// Ownership: a model belongs to whoever made it and is disposed once, by that owner, when the
// owner lets it go: the ModelHandle that built it, or the FFDynamicModels that holds it. A model
// adopted through wrapWithModel is only borrowed, and belongs to the parent that wrapped it.
// A component's handle goes before Qt deletes its child widgets: children must not use a
// borrowed model while they are being destroyed.
//
//   // A page or dialog: builds its model, disposes and deletes it when the widget dies.
//   Page::Page(QWidget *parent) : QWidget(parent), model_(createModel<PageModel>(this)) { }
//
//   // A parent model making a sub-part's model in its initState (a ModelHandle member):
//   partModel = createModel<PartModel>(context);
//   // ... and its page handing that model to the sub-part it shows:
//   layout->addWidget(wrapWithModel(model_->partModel.get(),
//       [](QWidget *scope) { return new Part(scope); }, redraws_));

// The common base of every page, dialog and screen-part model.
class FFModel {
public:
    FFModel() = default;
    FFModel(const FFModel &) = delete;
    FFModel &operator=(const FFModel &) = delete;
    virtual ~FFModel() = default;

    // The model's own set-up and release; most models have nothing to do in one of them.
    virtual void initState(QWidget * /*context*/) { }
    virtual void dispose() { }

    // Runs initState the first time only, so adopting components share one set-up.
    void init(QWidget *context);
    bool initialised() const { return initialised_; }

    bool disposeWithComponent() const { return disposeWithComponent_; }
    void setDisposeWithComponent(bool on) { disposeWithComponent_ = on; }
    void maybeDispose();

    // The screen that shows this model: its page, or the parent that lent it.
    void showOn(FFRedraws *redraws) { redraws_ = redraws; }
    // Asks that screen to redraw `parts` of it, once the event being handled
    // is done: the one way a model has its own changes shown. Nothing while
    // no screen shows it.
    void redraw(FFRedraws::Parts parts = FFRedraws::kAll) const;

private:
    bool initialised_ = false;
    bool disposeWithComponent_ = true;
    QPointer<FFRedraws> redraws_;
};

// A component's hold on its model: owning when the component built it, borrowed when adopted.
template <typename T> class ModelHandle {
public:
    ModelHandle() = default;
    explicit ModelHandle(std::unique_ptr<T> built)
        : model_(built.get())
        , owned_(std::move(built))
    {
    }
    explicit ModelHandle(T *adopted)
        : model_(adopted)
    {
    }
    ModelHandle(ModelHandle &&other) noexcept
        : model_(std::exchange(other.model_, nullptr))
        , owned_(std::move(other.owned_))
    {
    }
    ModelHandle &operator=(ModelHandle &&other) noexcept
    {
        if (this != &other) {
            release();
            model_ = std::exchange(other.model_, nullptr);
            owned_ = std::move(other.owned_);
        }
        return *this;
    }
    ~ModelHandle() { release(); }

    T *get() const { return model_; }
    T *operator->() const { return model_; }
    T &operator*() const { return *model_; }
    bool owns() const { return owned_ != nullptr; }

private:
    void release()
    {
        if (owned_)
            owned_->dispose();
        owned_.reset();
        model_ = nullptr;
    }

    T *model_ = nullptr;
    std::unique_ptr<T> owned_;
};

// Holds one child and offers a model, by its exact type, to everything built beneath it.
class ModelScope final : public QWidget {
    Q_OBJECT

public:
    using ChildFactory = std::function<QWidget *(QWidget *scope)>;

    template <typename T>
    ModelScope(T *model, QWidget *parent)
        : ModelScope(model, typeid(T), parent)
    {
    }

    void setChild(QWidget *child);
    QWidget *child() const { return child_; }

    // The nearest model of type T offered to `context`, looking no further than its window:
    // a dialog never adopts the models of the page that opened it.
    template <typename T> static T *nearest(QWidget *context)
    {
        return static_cast<T *>(nearestOffering(context, typeid(T)));
    }

private:
    ModelScope(FFModel *model, std::type_index type, QWidget *parent);
    static FFModel *nearestOffering(QWidget *context, std::type_index type);

    FFModel *model_;
    std::type_index type_;
    QPointer<QWidget> child_;
};

// The model for the component `context` is setting up: the one a wrapping parent offers, or a
// new one from `builder` (returning std::unique_ptr<T> or an owning T*). Initialised once.
template <typename T, typename Builder>
ModelHandle<T> createModel(QWidget *context, Builder &&builder)
{
    static_assert(std::is_base_of_v<FFModel, T>);
    ModelHandle<T> handle = [&] {
        if (T *adopted = ModelScope::nearest<T>(context))
            return ModelHandle<T>(adopted);
        return ModelHandle<T>(std::unique_ptr<T>(std::forward<Builder>(builder)()));
    }();
    handle->init(context);
    return handle;
}

template <typename T> ModelHandle<T> createModel(QWidget *context)
{
    return createModel<T>(context, [] { return std::make_unique<T>(); });
}

// Lends the parent's `model` to a child: returns an empty scope under `parent`; build the child
// with the scope as its parent (so its createModel adopts the model), then scope->setChild(child).
// The model's redraws ask `redraws`, the parent's screen.
template <typename T> ModelScope *wrapWithModel(T *model, QWidget *parent, FFRedraws *redraws)
{
    model->showOn(redraws);
    model->setDisposeWithComponent(false);
    return new ModelScope(model, parent);
}

// The same, building the child at once with `makeChild(scope)`.
template <typename T>
ModelScope *wrapWithModel(T *model, const ModelScope::ChildFactory &makeChild, FFRedraws *redraws,
    QWidget *parent = nullptr)
{
    ModelScope *scope = wrapWithModel(model, parent, redraws);
    scope->setChild(makeChild(scope));
    return scope;
}

// One model per list row, by row key. A model lives while its key is asked for in every rebuild
// of the list, and is dropped after the first rebuild that does not ask for it.
template <typename T> class FFDynamicModels {
public:
    using Builder = std::function<std::unique_ptr<T>()>;

    explicit FFDynamicModels(Builder defaultBuilder)
        : defaultBuilder_(std::move(defaultBuilder))
    {
    }

    T *getModel(const QString &key, int index)
    {
        updateActiveKeys(key);
        indexes_[key] = index;
        std::unique_ptr<T> &model = models_[key];
        if (!model)
            model = defaultBuilder_();
        return model.get();
    }

    // For a list that changes row by row rather than being rebuilt: the model of a row that
    // came, kept until dropModel(key). Not mixed with getModel on one collection, whose next
    // rebuild would drop every row it did not ask for.
    T *addModel(const QString &key)
    {
        std::unique_ptr<T> &model = models_[key];
        if (!model)
            model = defaultBuilder_();
        return model.get();
    }

    // The model of a row that went, let go as a rebuild lets a vanished one go.
    void dropModel(const QString &key)
    {
        const auto found = models_.find(key);
        if (found == models_.end())
            return;
        std::unique_ptr<T> vanished = std::move(found->second);
        models_.erase(found);
        indexes_.erase(key);
        vanished->maybeDispose();
    }

    // Disposes every held model, whatever its flag, and lets them go.
    void dispose()
    {
        for (auto &[key, model] : models_)
            model->dispose();
        models_.clear();
        indexes_.clear();
        activeKeys_.reset();
    }

    bool contains(const QString &key) const { return models_.count(key) != 0; }
    std::optional<int> indexOf(const QString &key) const
    {
        const auto found = indexes_.find(key);
        return found == indexes_.end() ? std::nullopt : std::optional(found->second);
    }

private:
    void updateActiveKeys(const QString &key)
    {
        const bool opensFrame = !activeKeys_;
        if (opensFrame)
            activeKeys_.emplace();
        activeKeys_->insert(key);
        // Queued behind the event being handled, so every getModel of this rebuild comes first;
        // the guard drops the call if the collection is gone by then.
        if (opensFrame)
            QMetaObject::invokeMethod(
                &guard_, [this] { endFrame(); }, Qt::QueuedConnection);
    }

    void endFrame()
    {
        if (!activeKeys_)
            return; // disposed since the frame opened
        std::erase_if(indexes_, [this](const auto &entry) { return !isActive(entry.first); });
        for (auto it = models_.begin(); it != models_.end();) {
            if (isActive(it->first)) {
                ++it;
                continue;
            }
            std::unique_ptr<T> vanished = std::move(it->second);
            it = models_.erase(it);
            vanished->maybeDispose();
        }
        activeKeys_.reset();
    }

    bool isActive(const QString &key) const { return activeKeys_->contains(key); }

    Builder defaultBuilder_;
    std::map<QString, std::unique_ptr<T>> models_;
    std::map<QString, int> indexes_;
    std::optional<QSet<QString>> activeKeys_;
    QObject guard_;
};
