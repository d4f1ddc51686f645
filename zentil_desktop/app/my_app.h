#pragma once

#include "ff/widgets/ff_theme.h"

#include <QWidget>

#include <memory>

class AppStateNotifier;
class FFRouter;
class OutboxSender;

// The root of the application: the window that holds the router, and the
// one-second splash while the sign-in state settles.
class MyApp final : public QWidget {
    Q_OBJECT

public:
    explicit MyApp(AppStateNotifier &notifier, QWidget *parent = nullptr);
    ~MyApp() override;

    FFRouter &router() const { return *router_; }
    ThemeMode themeMode() const { return themeMode_; }

    static constexpr QSize kPreferredWindowSize { 1280, 800 };

private:
    // Once per sign-in: the back office refused the till's sign-in.
    void tellSignInRejected();

    ThemeMode themeMode_;
    bool toldSignInRejected_ = false;
    AppStateNotifier &notifier_;
    std::unique_ptr<FFRouter> router_;
    OutboxSender *outboxSender_;
};

// Start-up after the toolkit, in its fixed order: fonts, theme mode, the
// stored sign-in, then the persisted state. Each step is awaited.
void initializeApplication();

// Where the window goes on a screen with `available` room: its preferred
// size centred when that fits, else the whole available area.
QRect windowPlacement(const QRect &available, QSize preferred);
// Shows the window within its screen's available area.
void showFittingTheScreen(QWidget &window);

// The whole program: the toolkit, start-up, the window, the event loop.
int runZentilDesktop(int argc, char **argv);
