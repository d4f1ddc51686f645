#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

// A change-notifying holder of one value that may be empty: the value of a
// drop-down or another form field, owned by a page model. Listeners hear of
// every change of the value, whoever makes it; writing the value it already
// holds tells no one.
template <typename T> class FormFieldController {
public:
    using Listener = std::function<void(const std::optional<T> &)>;
    using ListenerId = int;

    explicit FormFieldController(std::optional<T> initialValue = std::nullopt)
        : initialValue_(initialValue)
        , value_(std::move(initialValue))
    {
    }
    FormFieldController(const FormFieldController &) = delete;
    FormFieldController &operator=(const FormFieldController &) = delete;

    const std::optional<T> &value() const { return value_; }

    void setValue(std::optional<T> value)
    {
        if (value == value_)
            return;
        value_ = std::move(value);
        notify();
    }

    // Back to the value the controller was made with.
    void reset() { setValue(initialValue_); }

    ListenerId addListener(Listener listener)
    {
        const ListenerId id = nextId_++;
        listeners_.emplace(id, std::move(listener));
        return id;
    }

    void removeListener(ListenerId id) { listeners_.erase(id); }

    bool hasListeners() const { return !listeners_.empty(); }

    // Expires with the controller: a widget that outlives its page model (Qt
    // deletes child widgets after the page's own members) can tell.
    std::weak_ptr<const void> lifetime() const { return alive_; }

private:
    void notify()
    {
        // A listener may add or remove listeners while it runs.
        const auto listeners = listeners_;
        const auto value = value_;
        for (const auto &[id, listener] : listeners)
            listener(value);
    }

    std::optional<T> initialValue_;
    std::optional<T> value_;
    std::map<ListenerId, Listener> listeners_;
    ListenerId nextId_ = 0;
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};
