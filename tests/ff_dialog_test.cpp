// Dialogs as the cashier meets them: whoever awaits one resumes exactly once
// however it closed, the keyboard stays inside it, and the focus comes back.
// Input goes through a running event loop, where a barrier deleted as it
// closes is really gone before queued calls run.
#include "ff/widgets/ff_alert_dialog.h"
#include "ff/widgets/ff_dialog.h"
#include "ff/widgets/ff_snackbar.h"
#include "support/test_support.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace test_support;

namespace {

// A dialog with two fields and a button that closes it.
FFDialogContent *twoFieldDialog()
{
    // Qt's default tab order follows the order in which widgets are created, so the two fields and
    // then the button give the first, second, done cycle that the Tab test expects.
    auto *content = new FFDialogContent;
    auto *layout = new QVBoxLayout(content);
    for (const char *name : { "first", "second" }) {
        auto *field = new QLineEdit(content);
        // Window::child finds widgets by object name, so these names and "done" below are part of
        // what the tests depend on.
        field->setObjectName(QString::fromLatin1(name));
        layout->addWidget(field);
    }
    auto *done = new QPushButton(QStringLiteral("Selesai"), content);
    done->setObjectName(QStringLiteral("done"));
    QObject::connect(done, &QPushButton::clicked, content, &FFDialogContent::closeRequested);
    layout->addWidget(done);
    return content;
}

// The screen behind: a field that holds the focus before the dialog opens.
struct Window {
    Window()
    {
        window = std::make_unique<QWidget>();
        window->resize(800, 600);
        behind = new QLineEdit(window.get());
        behind->setObjectName(QStringLiteral("behind"));
        window->show();
        window->activateWindow();
        behind->setFocus();
        // Activation and focus arrive through the event loop, so the constructor spins until the
        // field has the focus. Without that wait a dialog could open with no earlier focus to give
        // back.
        spinUntil([&] { return behind->hasFocus(); }, 1000);
    }
    // The search covers the whole tree below the window and gives null when nothing matches. It
    // reaches a dialog's widgets because the dialog is a descendant of this window.
    QWidget *child(const char *name) const
    {
        return window->findChild<QWidget *>(QString::fromLatin1(name));
    }
    // Held by pointer so that a close way can destroy the window in mid-test. The field behind is
    // its child and goes with it, so neither may be used after the reset.
    std::unique_ptr<QWidget> window;
    QLineEdit *behind = nullptr;
};

// A counter rather than a flag, so that a second resume shows up as 2. The result starts at -2
// because -1 and the button indexes from 0 up are real answers.
struct Awaiting {
    int resumed = 0;
    int result = -2;
};

// A QCoro task starts running at once, so the dialog is already open when this returns and callers
// can drop the task. The coroutine keeps a reference to the Awaiting, which therefore has to live
// until the dialog has closed.
QCoro::Task<> awaitDialog(QWidget *context, Awaiting &seen, bool dismissible = true)
{
    const int result
        = co_await showFFDialog(context, twoFieldDialog(), QSize(300, 200), dismissible);
    seen.result = result;
    ++seen.resumed;
}

// One way of closing a dialog. The action gets the whole Window because some ways click in it and
// one destroys it.
struct CloseWay {
    const char *name;
    std::function<void(Window &)> close;
};

// GoogleTest finds this overload by argument lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const CloseWay &way, std::ostream *out)
{
    *out << way.name;
}

class DialogClosedBy : public ::testing::TestWithParam<CloseWay> { };

TEST_P(DialogClosedBy, ResumesTheAwaitingCodeExactlyOnce)
{
    Window w;
    Awaiting seen;
    awaitDialog(w.window.get(), seen);
    // Makes sure there is a dialog to close, otherwise the close way below would prove nothing.
    ASSERT_NE(openDialog(w.window.get()), nullptr);

    GetParam().close(w);
    ASSERT_TRUE(spinUntil([&] { return seen.resumed > 0; }, 2000))
        << "the awaiting code never resumed";
    drainEvents(); // a second resume would be queued behind the first
    EXPECT_EQ(seen.resumed, 1);
    EXPECT_EQ(seen.result, -1);
    // The window is null here when its own destruction was the close way, and then there is
    // nothing left to search.
    if (w.window) {
        EXPECT_EQ(openDialog(w.window.get()), nullptr);
    }
}

// The last argument turns each name into a test name suffix, so names must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(FFDialog, DialogClosedBy,
    ::testing::Values(CloseWay { "ItsOwnButton", [](Window &w) { click(w.child("done")); } },
        CloseWay { "Esc", [](Window &) { pressKeyOnFocus(Qt::Key_Escape); } },
        CloseWay {
            "AClickOutside", [](Window &w) { click(openDialog(w.window.get()), QPoint(5, 5)); } },
        // A notification bar at the bottom offers nothing to click.
        CloseWay { "AClickOnANotificationBar",
            [](Window &w) {
                // The dialog is already open, so the bar appears while it is up. The bar's
                // geometry is in its parent's coordinates, which match the window's as long as the
                // bar is a direct child of it.
                showSnackBar(w.window.get(), QStringLiteral("Order dibatalkan"));
                auto *bar = w.window->findChild<QWidget *>(QStringLiteral("snackBar"));
                ASSERT_NE(bar, nullptr);
                clickWindowAt(w.window.get(), bar->geometry().center());
            } },
        CloseWay { "ItsContentGoingAway",
            [](Window &w) { deliver([&] { delete w.child("done")->parentWidget(); }); } },
        CloseWay { "ItsWindowGoingAway", [](Window &w) { deliver([&] { w.window.reset(); }); } }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FFDialog, ANonDismissibleDialogKeepsEscAndOutsideClicksFromTheScreenBehind)
{
    Window w;
    Awaiting seen;
    awaitDialog(w.window.get(), seen, false);
    pressKeyOnFocus(Qt::Key_Escape);
    // The point (5, 5) is in the corner of the widget that openDialog returns, away from the 300
    // by 200 content in an 800 by 600 window.
    click(openDialog(w.window.get()), QPoint(5, 5));
    drainEvents(); // whatever Esc and the click set going has run
    EXPECT_EQ(seen.resumed, 0);
    EXPECT_NE(openDialog(w.window.get()), nullptr);
    // Its own button must still work. Closing here also lets the coroutine finish while the
    // Awaiting it refers to is alive.
    click(w.child("done"));
    EXPECT_TRUE(spinUntil([&] { return seen.resumed == 1; }, 2000));
}

TEST(FFDialog, ADialogHeldOpenIgnoresEscAndOutsideClicksButNotItsOwnClose)
{
    Window w;
    Awaiting seen;
    awaitDialog(w.window.get(), seen);
    // The button was created with the content as its parent, so one step up from it reaches the
    // object that holds the dialog open.
    auto *content = qobject_cast<FFDialogContent *>(w.child("done")->parentWidget());
    ASSERT_NE(content, nullptr);
    content->setHeldOpen(true);
    pressKeyOnFocus(Qt::Key_Escape);
    click(openDialog(w.window.get()), QPoint(5, 5));
    drainEvents(); // whatever Esc and the click set going has run
    EXPECT_EQ(seen.resumed, 0);
    click(w.child("done"));
    EXPECT_TRUE(spinUntil([&] { return seen.resumed == 1; }, 2000));

    // Let go, Esc closes the next one again.
    Awaiting next;
    // Looking up "done" again has to find the second dialog's button, which relies on the first
    // one having left the window.
    awaitDialog(w.window.get(), next);
    qobject_cast<FFDialogContent *>(w.child("done")->parentWidget())->setHeldOpen(false);
    pressKeyOnFocus(Qt::Key_Escape);
    EXPECT_TRUE(spinUntil([&] { return next.resumed == 1; }, 2000));
}

TEST(FFDialog, TabCyclesInsideTheDialogAndTheFocusComesBackAfterwards)
{
    Window w;
    Awaiting seen;
    awaitDialog(w.window.get(), seen);
    QStringList visited;
    // The focus starts on "first", so the first Tab lands on "second". Seven presses make two full
    // rounds of three stops plus one, which shows the wrap from "done" to "first" twice and ends
    // on "second", from where Backtab goes to "first".
    for (int i = 0; i < 7; ++i) {
        pressKeyOnFocus(Qt::Key_Tab);
        QWidget *focus = QApplication::focusWidget();
        visited << (focus ? focus->objectName() : QStringLiteral("none"));
    }
    EXPECT_EQ(
        visited, QStringList({ "second", "done", "first", "second", "done", "first", "second" }));
    pressKeyOnFocus(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "first");

    // A click on the screen behind cannot take the keyboard either.
    w.behind->setFocus();
    drainEvents(); // the focus events it posted have been handled
    EXPECT_NE(QApplication::focusWidget(), w.behind);

    pressKeyOnFocus(Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return seen.resumed == 1; }, 2000));
    // The focus may come back later than the awaiting code resumes, so it gets a wait of its own.
    EXPECT_TRUE(spinUntil([&] { return w.behind->hasFocus(); }, 1000));
}

QCoro::Task<> awaitAlert(QWidget *context, Awaiting &seen)
{
    const QString title = QStringLiteral("Konfirmasi logout");
    const QString text = QStringLiteral("Yakin  ingin keluar akun?");
    // The answer is a position in this list: 0 for Batal, 1 for Ya.
    const QStringList buttons { QStringLiteral("Batal"), QStringLiteral("Ya") };
    seen.result = co_await showAlertDialog(context, title, text, buttons);
    ++seen.resumed;
}

struct AlertAnswer {
    const char *name;
    std::function<void(Window &)> answer;
    int expected;
};

void PrintTo(const AlertAnswer &answer, std::ostream *out)
{
    *out << answer.name;
}

class AlertAnsweredBy : public ::testing::TestWithParam<AlertAnswer> { };

TEST_P(AlertAnsweredBy, ResolvesToTheButtonIndexInsideTheWindow)
{
    Window w;
    Awaiting seen;
    awaitAlert(w.window.get(), seen);
    QWidget *alert = w.child("alertDialog");
    ASSERT_NE(alert, nullptr) << "the alert is drawn inside the window";
    // A separate top-level dialog would be its own window, so this comparison shows that the alert
    // is an ordinary child.
    EXPECT_EQ(alert->window(), w.window.get());
    EXPECT_TRUE(alert->isVisible());

    GetParam().answer(w);
    ASSERT_TRUE(spinUntil([&] { return seen.resumed > 0; }, 2000));
    EXPECT_EQ(seen.resumed, 1);
    EXPECT_EQ(seen.result, GetParam().expected);
}

// Clicks, keys and Esc all go through the same await. Enter without a Tab answers 0, which also
// shows that the first button has the focus when the alert opens.
INSTANTIATE_TEST_SUITE_P(FFAlertDialog, AlertAnsweredBy,
    ::testing::Values(
        AlertAnswer { "ClickOnYa", [](Window &w) { click(w.child("alertButton1")); }, 1 },
        AlertAnswer { "ClickOnBatal", [](Window &w) { click(w.child("alertButton0")); }, 0 },
        AlertAnswer {
            "EnterOnTheFocusedFirstButton", [](Window &) { pressKeyOnFocus(Qt::Key_Return); }, 0 },
        AlertAnswer { "TabThenSpaceOnYa",
            [](Window &) {
                // Tab moves the focus from button 0 to button 1, and Space then presses the
                // focused button, so the answer is 1.
                pressKeyOnFocus(Qt::Key_Tab);
                pressKeyOnFocus(Qt::Key_Space);
            },
            1 },
        AlertAnswer { "Esc", [](Window &) { pressKeyOnFocus(Qt::Key_Escape); }, -1 }),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
