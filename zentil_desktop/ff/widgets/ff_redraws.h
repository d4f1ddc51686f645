#pragma once

#include "app_state.h"

#include <QList>
#include <QObject>

#include <functional>
#include <utility>

// A screen's redraws. What the screen is asked to redraw, by the state store
// or by its own model, is gathered, and each part asked for is redrawn once,
// after the event being handled: an action that writes several fields, or a
// store that notifies several times in one turn, costs one redraw of the
// parts that show them, and the others are left as they are.
class FFRedraws final : public QObject {
    Q_OBJECT

public:
    // The parts of a screen, as bits the screen names.
    using Parts = unsigned;
    static constexpr Parts kAll = ~0u;
    using Redraw = std::function<void(Parts)>;

    FFRedraws(QWidget *screen, Redraw redraw);

    // A notification of the store about any of `areas` asks for `parts`.
    void follow(StoreAreas areas, Parts parts = kAll);
    // Asks for `parts`, redrawn after the event being handled.
    void request(Parts parts = kAll);
    // Redraws `parts` at once (the first draw), and drops them from what
    // was asked.
    void redrawNow(Parts parts = kAll);

Q_SIGNALS:
    // After each redraw, with the parts it redrew.
    void redrawn(FFRedraws::Parts parts);

private:
    void redrawAsked();
    void heard(StoreAreas areas);

    Redraw redraw_;
    QList<std::pair<StoreAreas, Parts>> followed_;
    Parts asked_ = 0;
};
