/*
 * Drives the real till on a virtual display as a person would, and learns what it shows from the
 * screen dump the till keeps writing. Each input first notes the number of the current dump;
 * waitUntil() then polls for a later one that meets its condition, so a screen from before the
 * input is not taken for the answer. The back office info and demo data are shared between tests,
 * while the display and the till belong to one test: open() must come before any input or wait.
 */
#include "display/journey.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

namespace display_test {

namespace {

constexpr int kPollMs = 100;
// Dumps come every 200 ms: this many after an input, the input has been handled.
constexpr qint64 kSettleDumps = 4;

// Makes a description fit for a file name: each run of other characters becomes one "-", and the
// result is cut at 60 characters.
QString slug(const QString &text)
{
    static const QRegularExpression notWord(QStringLiteral("[^A-Za-z0-9]+"));
    return text.toLower().replace(notWord, QStringLiteral("-")).left(60);
}

// Parameterised journeys are named "Name/Param"; one folder each.
QString journeyName()
{
    const auto *test = ::testing::UnitTest::GetInstance()->current_test_info();
    return QString::fromStdString(test->name()).replace(QLatin1Char('/'), QLatin1Char('-'));
}

// A missing or unreadable file gives null, which SetUp() turns into a failure.
Json readInfo()
{
    QFile file(QStringLiteral(ZENTIL_BACKOFFICE_INFO));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parseJson(QString::fromUtf8(file.readAll())).value_or(Json {});
}

} // namespace

void Journey::SetUpTestSuite()
{
    info_ = readInfo();
    // Demo data once read is kept for the suites that follow; after a failed read the next suite
    // tries again.
    if (!info_.is_null() && !demo_)
        demo_ = readDemoData(info_, &demoError_);
}

void Journey::SetUp()
{
    const QStringList missing = missingTools();
    // Missing display tools skip the test, whereas a missing fixture or unreadable demo data below
    // fails it.
    if (!missing.isEmpty())
        GTEST_SKIP() << "no real display for this journey: " << missing.join(", ").toStdString()
                     << " not found (scripts/install-deps installs them)";
    ASSERT_FALSE(info_.is_null()) << "the back office fixture did not start: no "
                                  << ZENTIL_BACKOFFICE_INFO;
    ASSERT_TRUE(demo_.has_value())
        << "the demo data could not be read: " << demoError_.toStdString();
    folder_ = QStringLiteral(ZENTIL_DISPLAY_SCREENSHOTS) + QLatin1Char('/') + journeyName();
    // Pictures of an earlier run go first, or a shorter run would leave old steps among the new
    // ones.
    QDir(folder_).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(folder_)) << folder_.toStdString();
}

void Journey::TearDown()
{
    // The last picture needs both still running. After a skipped set-up there is neither, and
    // nothing is taken.
    if (display_ && till_)
        step(HasFailure() ? QStringLiteral("end-after-failure") : QStringLiteral("end"));
    // The till goes before the display it draws on.
    till_.reset();
    display_.reset();
}

QString Journey::infoText(const char *key) const
{
    return info_.contains(key) ? jsonText(&info_[key]) : QString();
}

void Journey::open(QSize screen, bool darkMode, bool backOfficeSet)
{
    display_ = std::make_unique<VirtualDisplay>();
    ASSERT_TRUE(display_->start(screen)) << display_->error().toStdString();
    till_ = std::make_unique<RealTill>();
    // Kept as a member because startAgain() uses the same options with another log path.
    tillOptions_ = TillOptions { display_->name(), darkMode, backOfficeSet,
        folder_ + QStringLiteral("/app.log") };
    ASSERT_TRUE(till_->start(QStringLiteral(ZENTIL_DESKTOP_BINARY), info_, tillOptions_))
        << till_->error().toStdString();
    ASSERT_TRUE(waitUntil(QStringLiteral("the window shown"), [](const Snapshot &shown) {
        return !shown.json().value("windows", Json::array()).empty();
    }));
    ASSERT_NO_FATAL_FAILURE(focusMainWindow());
}

QString Journey::settingsFile() const
{
    return till_->settingsFile();
}

void Journey::crashAndRestart()
{
    till_->crash();
    startAgain();
}

void Journey::restart()
{
    till_->stop();
    startAgain();
}

void Journey::restartChangingData(const std::function<void(const QString &)> &change)
{
    // The till has to be stopped before its files are changed, so that it neither holds them open
    // nor writes over the change.
    till_->stop();
    change(till_->dataFolder());
    startAgain();
}

void Journey::startAgain()
{
    // The new process counts its dumps from the start again.
    QFile::remove(till_->screenDumpPath());
    // A number kept from the old process would hold up the waits: at 500, waitUntil() would pass
    // over the new till's dumps up to 501.
    inputSeq_ = 0;
    // Each start gets a log of its own, so the one from before a crash is not lost.
    tillOptions_.logPath = folder_ + QStringLiteral("/app-after-restart-%1.log").arg(++restarts_);
    ASSERT_TRUE(till_->start(QStringLiteral(ZENTIL_DESKTOP_BINARY), info_, tillOptions_))
        << till_->error().toStdString();
    // Unlike open(), this does not give the window the focus; call focusMainWindow() before
    // sending keys.
    ASSERT_TRUE(waitUntil(QStringLiteral("the window shown again"), [](const Snapshot &shown) {
        return !shown.json().value("windows", Json::array()).empty();
    }));
}

void Journey::focusMainWindow()
{
    ASSERT_TRUE(display_->focusWindow(QStringLiteral("Zentil Desktop")))
        << "no window \"Zentil Desktop\"";
}

void Journey::openSignedIn(QSize screen, bool darkMode)
{
    ASSERT_NO_FATAL_FAILURE(open(screen, darkMode));
    ASSERT_NO_FATAL_FAILURE(signInWithKeyboard());
    ASSERT_TRUE(
        waitUntil(QStringLiteral("the outlet picker of a new till"), [](const Snapshot &shown) {
            return shown.widget(QStringLiteral("chooseOutletButton0")).has_value();
        }));
    ASSERT_NO_FATAL_FAILURE(chooseOutletByMouse(0));
    step(QStringLiteral("signed-in"));
}

// Returns the current dump whatever its number, so it may predate the last input. Use waitUntil()
// or settle() first when the effect of that input matters.
Snapshot Journey::latest()
{
    QElapsedTimer clock;
    clock.start();
    while (true) {
        if (auto shown = Snapshot::read(till_->screenDumpPath()))
            return *shown;
        if (clock.elapsed() > kWaitMs) {
            // Recorded without ending the test, since a function that returns a value cannot use
            // ASSERT; the caller goes on with an empty snapshot.
            ADD_FAILURE() << "the till wrote no screen dump";
            return Snapshot();
        }
        QThread::msleep(kPollMs);
    }
}

::testing::AssertionResult Journey::waitUntil(
    const QString &what, const std::function<bool(const Snapshot &)> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    std::optional<Snapshot> last;
    while (clock.elapsed() < timeoutMs) {
        if (auto shown = Snapshot::read(till_->screenDumpPath())) {
            last = shown;
            // Two dumps past the input are required: with the input marked at 40, dump 41 may
            // already have been under way, so 42 is the first one trusted to show it.
            if (shown->seq() >= inputSeq_ + 2 && done(*shown))
                return ::testing::AssertionSuccess();
        }
        // Looked at after the dump, so a condition met just before the till exited still counts.
        // Without this check a crash would use up the whole timeout.
        if (!till_->isRunning())
            return ::testing::AssertionFailure() << what.toStdString() << ": the till has exited";
        QThread::msleep(kPollMs);
    }
    step(QStringLiteral("timeout-") + slug(what));
    return ::testing::AssertionFailure()
        << what.toStdString() << ": not seen within " << timeoutMs << " ms; last seen: "
        << (last ? last->summary().toStdString() : std::string("no dump at all"));
}

Snapshot Journey::settle()
{
    // Four dumps at 200 ms are about 0.8 s after the last input.
    const qint64 after = inputSeq_ + kSettleDumps;
    std::optional<Snapshot> shown;
    EXPECT_TRUE(waitUntil(QStringLiteral("the till still drawing"), [&](const Snapshot &s) {
        // Stored on every call, so the newest dump that was looked at is returned even when the
        // wait times out.
        shown = s;
        return s.seq() >= after;
    }));
    return shown ? *shown : latest();
}

QString Journey::step(const QString &name)
{
    // The counter is padded to two digits, so the files sort in the order they were taken:
    // 02-signed-in comes before 10-end.
    const QString base
        = QStringLiteral("%1/%2-%3").arg(folder_).arg(++steps_, 2, 10, QLatin1Char('0')).arg(name);
    EXPECT_TRUE(display_->screenshot(base + QStringLiteral(".png")))
        << "no screenshot " << base.toStdString();
    // QFile::copy() does not overwrite, so a file of that name has to go first.
    QFile::remove(base + QStringLiteral(".json"));
    QFile::copy(till_->screenDumpPath(), base + QStringLiteral(".json"));
    return base + QStringLiteral(".png");
}

void Journey::markInput()
{
    // When no dump can be read, the former number stands.
    if (auto shown = Snapshot::read(till_->screenDumpPath()))
        inputSeq_ = shown->seq();
}

void Journey::key(const QString &keys)
{
    markInput();
    EXPECT_TRUE(display_->key(keys)) << "xdotool key " << keys.toStdString();
}

void Journey::type(const QString &text)
{
    markInput();
    EXPECT_TRUE(display_->type(text)) << "xdotool type";
}

void Journey::scanAsScanner(const QStringList &codes)
{
    markInput();
    // The codes are joined by a carriage return and one more ends the last: A and B are sent as A,
    // return, B, return.
    EXPECT_TRUE(display_->typeAsScanner(codes.join(QLatin1Char('\r')) + QLatin1Char('\r')))
        << "xdotool type of " << codes.size() << " codes";
}

void Journey::clickAt(QPoint global)
{
    markInput();
    EXPECT_TRUE(display_->click(global)) << "xdotool click at " << global.x() << "," << global.y();
}

::testing::AssertionResult Journey::clickOn(const QString &name)
{
    // The position comes from the current dump, so wait until the widget is in its final place.
    // Success means the widget was found and the click was sent, not that the till has reacted.
    const auto widget = latest().widget(name);
    if (!widget)
        return ::testing::AssertionFailure() << "no visible " << name.toStdString() << " to click";
    clickAt(widget->centre());
    return ::testing::AssertionSuccess();
}

void Journey::signInWithKeyboard()
{
    ASSERT_TRUE(waitUntil(QStringLiteral("the login screen"),
        [](const Snapshot &shown) { return shown.page() == QLatin1String("loginPage"); }));
    // Waited for apart from the page, so a failure tells whether the page or only the cursor was
    // missing.
    ASSERT_TRUE(waitUntil(QStringLiteral("the cursor in Business ID"),
        [](const Snapshot &shown) { return shown.focus() == QLatin1String("businessIdField"); }));
    type(infoText("business_id"));
    key(QStringLiteral("Tab"));
    type(infoText("user_id"));
    key(QStringLiteral("Tab"));
    type(infoText("pin"));
    ASSERT_TRUE(
        waitUntil(QStringLiteral("the three fields filled in"), [this](const Snapshot &shown) {
            // Checked before Return so that a lost key is reported here and not as a refused
            // sign-in. The PIN is compared by its mask, which would not reveal a wrong digit.
            return shown.text(QStringLiteral("businessIdField")) == infoText("business_id")
                && shown.text(QStringLiteral("userIdField")) == infoText("user_id")
                && shown.text(QStringLiteral("pinField")) == QLatin1String("***")
                && shown.focus() == QLatin1String("pinField");
        }));
    step(QStringLiteral("login-filled"));
    key(QStringLiteral("Return"));
    ASSERT_TRUE(waitUntil(QStringLiteral("the POS screen after signing in"),
        [](const Snapshot &shown) { return shown.page() == QLatin1String("posPage"); }));
}

// The picker must already be open, as the button is looked up at once without waiting. Rows count
// from 0.
void Journey::chooseOutletByMouse(int row)
{
    const QString button = QStringLiteral("chooseOutletButton%1").arg(row);
    ASSERT_TRUE(clickOn(button));
    ASSERT_TRUE(waitUntil(
        QStringLiteral("the outlet picker closed by \"Pilih\""), [](const Snapshot &shown) {
            return !shown.dialogs().contains(QStringLiteral("outletPicker"));
        }));
}

::testing::AssertionResult Journey::showsTotals(const Snapshot &shown, const Totals &totals)
{
    const std::pair<const char *, qint64> rows[] = { { "subtotalValue", totals.subtotal },
        { "discountValue", totals.discount }, { "serviceChargeValue", totals.serviceCharge },
        { "taxValue", totals.tax }, { "totalValue", totals.total } };
    // Gathers the rows that differ instead of stopping at the first, so one failure message gives
    // them together.
    QStringList wrong;
    for (const auto &[name, amount] : rows) {
        const QString text = shown.text(QString::fromLatin1(name));
        if (text != rupiah(amount))
            wrong << QStringLiteral("%1 \"%2\" (expected \"%3\")")
                         .arg(QString::fromLatin1(name), text, rupiah(amount));
    }
    if (wrong.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong.join(QStringLiteral(", ")).toStdString();
}

QString Journey::labelInside(const Snapshot &shown, const QString &container)
{
    const auto box = shown.widget(container);
    if (!box)
        return {};
    for (const Json &window : shown.json().value("windows", Json::array())) {
        const QPoint origin = rectFrom(window.value("rect", Json::array())).topLeft();
        for (const Json &widget : window.value("widgets", Json::array())) {
            // Widget rectangles are relative to their window: a label at (10, 20) in a window at
            // (100, 50) is at (110, 70) on the screen, the coordinates that box->global uses.
            const QRect global = rectFrom(widget.value("rect", Json::array())).translated(origin);
            // The first label with text that lies wholly inside the container wins; one that
            // sticks out is passed over.
            if (widget.value("class", std::string()) == "QLabel" && box->global.contains(global)
                && !widget.value("text", std::string()).empty())
                return toQString(widget.value("text", std::string()));
        }
    }
    return {};
}

QList<QByteArray> Journey::printedReceipts() const
{
    QList<QByteArray> jobs;
    if (!till_)
        return jobs;
    const QDir folder(till_->receiptFolder());
    // Receipts come in the order of their file names, and a file that cannot be opened is left
    // out.
    for (const QString &name : folder.entryList(QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            jobs << file.readAll();
    }
    return jobs;
}

} // namespace display_test
