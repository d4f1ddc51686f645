// A till just installed: it opens on the back-office settings; the owner
// types them with the keyboard, is refused a wrong address at once, tries a
// wrong flow id and the right one with "Tes koneksi", saves, and the cashier
// signs in and sells.
#include "display/till_journey.h"

#include <QSettings>
#include <QUuid>

using namespace display_test;

namespace {

class BackOfficeSettingJourney : public TillJourney {
protected:
    // Replaces what the focused field holds with `text`, as a person would.
    void retype(const QString &text)
    {
        // Selecting and deleting first matters because typed text goes in at the cursor: without
        // it the refused address would stay in the field beside the new one.
        key(QStringLiteral("ctrl+a"));
        key(QStringLiteral("BackSpace"));
        type(text);
    }
    // "Tes koneksi" pressed and its three lines shown.
    ::testing::AssertionResult linesShown(const QString &what)
    {
        // The lines are numbered from 0, so checkLine2Text is the third. The checkingLine widget
        // must be gone as well, so a test still running does not count as finished.
        return waitUntil(what, [](const Snapshot &shown) {
            return shown.widget(QStringLiteral("checkLine2Text")).has_value()
                && !shown.widget(QStringLiteral("checkingLine"));
        });
    }
};

} // namespace

TEST_F(BackOfficeSettingJourney, AnOwnerSetsTheBackOfficeByKeyboardAndTheTillSells)
{
    // The last argument leaves the back office unset, which is why the till opens on the settings
    // page and not on the login.
    ASSERT_NO_FATAL_FAILURE(open(QSize(1366, 768), false, false));
    ASSERT_TRUE(waitUntil(QStringLiteral("the settings page with the cursor in the address"),
        [](const Snapshot &shown) {
            // The cursor is part of the condition because the next text is typed without a click
            // and lands in whichever field has the focus.
            return shown.page() == QLatin1String("backOfficeSettingPage")
                && shown.focus() == QLatin1String("addressField");
        }));
    {
        const Snapshot shown = latest();
        EXPECT_EQ(shown.text(QStringLiteral("settingsFilePath")), "Disimpan di: " + settingsFile());
        EXPECT_FALSE(shown.widget(QStringLiteral("backToLoginButton")));
        // Everything the owner must read fits on the screen.
        for (const char *name :
            { "saveSettingsButton", "testConnectionButton", "receiptFolderField" }) {
            const auto widget = shown.widget(QString::fromLatin1(name));
            ASSERT_TRUE(widget) << name;
            // A widget whose shown part equals its whole rectangle is not clipped by the window or
            // a scroll area.
            EXPECT_EQ(widget->shownRect, widget->rect) << name << " is cut off";
        }
    }
    step(QStringLiteral("empty"));

    // The text lacks a scheme, and no Return or click follows it: the refusal must come from
    // typing alone.
    type(QStringLiteral("backoffice.toko.id"));
    ASSERT_TRUE(waitUntil(QStringLiteral("the address refused at once"), [](const Snapshot &shown) {
        return shown.text(QStringLiteral("addressFieldProblem"))
            == QLatin1String("Alamat harus diawali http:// atau https://.");
    }));
    step(QStringLiteral("address-refused"));

    // A fresh UUID has the form of a flow id but belongs to no flow on the server, so only the
    // login line of the first test should fail.
    const QString wrongLogin = QUuid::createUuid().toString(QUuid::WithoutBraces);
    retype(infoText("base_url"));
    // Return moves the cursor on, in the order address, login flow, stock flow.
    key(QStringLiteral("Return"));
    type(wrongLogin);
    key(QStringLiteral("Return"));
    type(infoText("stock_flow_id"));
    // Comparing the fields with what was typed shows that each Return reached the intended field
    // and that no key was lost, before the connection test relies on them.
    ASSERT_TRUE(
        waitUntil(QStringLiteral("the fields filled, no reason shown"), [&](const Snapshot &shown) {
            return shown.text(QStringLiteral("stockFlowField")) == infoText("stock_flow_id")
                && shown.text(QStringLiteral("loginFlowField")) == wrongLogin
                && !shown.widget(QStringLiteral("addressFieldProblem"));
        }));
    ASSERT_TRUE(tabTo(QStringLiteral("testConnectionButton")));
    key(QStringLiteral("Return"));
    ASSERT_TRUE(linesShown(QStringLiteral("the lines of the first test")));
    {
        const Snapshot shown = latest();
        EXPECT_EQ(shown.text(QStringLiteral("checkLine0Text")),
            "Alamat menjawab sebagai server Directus.");
        EXPECT_TRUE(shown.text(QStringLiteral("checkLine1Text"))
                        .startsWith(QStringLiteral("Flow login dengan ID itu tidak ada")))
            << shown.text(QStringLiteral("checkLine1Text")).toStdString();
        // Status 400 passes here: it shows that the flow exists and replied, which is what this
        // line reports.
        EXPECT_EQ(shown.text(QStringLiteral("checkLine2Text")), "Flow stok menjawab (status 400).");
    }
    step(QStringLiteral("test-failed"));

    // The right id, and the second test by mouse.
    ASSERT_TRUE(clickOn(QStringLiteral("loginFlowField")));
    // The click only gives the field the focus; the wrong id is still in it and has to be cleared.
    retype(infoText("login_flow_id"));
    ASSERT_TRUE(clickOn(QStringLiteral("testConnectionButton")));
    // linesShown() would not do here, since the three lines of the first test may still be on the
    // screen. The login line is the one whose wording must change, so it marks the second result.
    ASSERT_TRUE(waitUntil(QStringLiteral("every line passed"), [](const Snapshot &shown) {
        return shown.text(QStringLiteral("checkLine1Text"))
            == QLatin1String("Flow login menjawab (status 200).");
    }));
    step(QStringLiteral("test-passed"));
    // A missing file and a file without the address are both fine: trying a connection must not
    // store anything.
    EXPECT_FALSE(QFile::exists(settingsFile())
        && QSettings(settingsFile(), QSettings::IniFormat)
               .contains(QStringLiteral("backoffice/base_url")))
        << "tried, not yet saved";

    ASSERT_TRUE(clickOn(QStringLiteral("saveSettingsButton")));
    ASSERT_TRUE(waitUntil(QStringLiteral("the login after saving"),
        [](const Snapshot &shown) { return shown.page() == QLatin1String("loginPage"); }));
    // Opened after the login page has appeared, when saving is over, and read from the disk so
    // that the check does not depend on what the till shows.
    const QSettings saved(settingsFile(), QSettings::IniFormat);
    EXPECT_EQ(saved.value(QStringLiteral("backoffice/base_url")).toString(), infoText("base_url"));
    EXPECT_EQ(saved.value(QStringLiteral("backoffice/login_flow_id")).toString(),
        infoText("login_flow_id"));
    // No step above chose a printer, yet this value must be stored along with the typed fields.
    EXPECT_EQ(saved.value(QStringLiteral("printing/default_printer")).toString(), "Printer file");

    // Signing in and paying show that the running till works with the settings just saved, without
    // a restart.
    ASSERT_NO_FATAL_FAILURE(signInWithKeyboard());
    ASSERT_NO_FATAL_FAILURE(chooseOutletByMouse(0));
    scan({ { QStringLiteral("KPS-001"), 1 } });
    QString orderNumber;
    ASSERT_NO_FATAL_FAILURE(payExactCashWithKeyboard(&orderNumber));
    EXPECT_FALSE(orderNumber.isEmpty());
    step(QStringLiteral("sold"));
}
