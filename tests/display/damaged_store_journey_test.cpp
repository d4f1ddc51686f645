// The till's own data damaged between two shifts: the cashier is told once,
// with the place of the old files, and the till signs in and sells on a
// fresh store.
#include "display/till_journey.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace display_test;

namespace {

class DamagedStore : public TillJourney {
protected:
    // Waits for the message and checks it names the folder the old files
    // were moved to, inside the till's data folder.
    void expectToldWhereTheOldFilesAre(const QString &stepName);
    // The login screen with the cursor in Business ID and no dialog over it.
    void expectLoginReady(const QString &what);
};

QStringList asideFolders(const QString &dataFolder)
{
    return QDir(dataFolder).entryList({ QStringLiteral("rusak-*") }, QDir::Dirs);
}

void zeroFile(const QString &path)
{
    QFile file(path);
    const qint64 size = file.size();
    ASSERT_GT(size, 0) << path.toStdString();
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray(size, '\0'));
}

void DamagedStore::expectToldWhereTheOldFilesAre(const QString &stepName)
{
    ASSERT_TRUE(waitUntil(
        QStringLiteral("the damaged data told"),
        [](const Snapshot &shown) {
            return hasDialog(shown, "alertDialog")
                && shown.text(QStringLiteral("alertTitle"))
                == QLatin1String("Data perangkat rusak");
        },
        kWaitMs));
    const Snapshot shown = latest();
    const QString told = shown.text(QStringLiteral("alertContent")).remove(QChar(0x200B));
    EXPECT_TRUE(told.contains(QStringLiteral("Data lama tidak dihapus"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("/rusak-"))) << told.toStdString();
    const auto button = shown.widget(QStringLiteral("alertButton0"));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->text, QStringLiteral("Mengerti"));
    // The whole message is on the screen.
    const auto content = shown.widget(QStringLiteral("alertContent"));
    ASSERT_TRUE(content);
    EXPECT_EQ(content->shownRect, content->rect) << "the message is cut off";
    step(stepName);
}

void DamagedStore::expectLoginReady(const QString &what)
{
    EXPECT_TRUE(waitUntil(
        what,
        [](const Snapshot &shown) {
            return !hasDialog(shown, "alertDialog") && shown.page() == QLatin1String("loginPage")
                && shown.focus() == QLatin1String("businessIdField");
        },
        kQuickMs));
}

} // namespace

TEST_F(DamagedStore, ToldOnceAndTheTillSellsOnAFreshStore)
{
    ASSERT_NO_FATAL_FAILURE(openSignedIn());
    scan({ { QStringLiteral("KPS-001"), 1 } });
    settle();

    // A disk error between shifts: the database and its log, when one was
    // left, are unreadable.
    QString dataFolder;
    ASSERT_NO_FATAL_FAILURE(restartChangingData([&dataFolder](const QString &folder) {
        dataFolder = folder;
        const QDir data(folder);
        zeroFile(data.filePath(QStringLiteral("state.sqlite3")));
        if (QFileInfo(data.filePath(QStringLiteral("state.sqlite3-wal"))).size() > 0)
            zeroFile(data.filePath(QStringLiteral("state.sqlite3-wal")));
    }));
    ASSERT_NO_FATAL_FAILURE(focusMainWindow());
    ASSERT_NO_FATAL_FAILURE(expectToldWhereTheOldFilesAre(QStringLiteral("told-database")));
    const QStringList aside = asideFolders(dataFolder);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_TRUE(QFile::exists(QDir(dataFolder).filePath(aside.first() + "/state.sqlite3")));
    EXPECT_TRUE(latest()
                    .text(QStringLiteral("alertContent"))
                    .remove(QChar(0x200B))
                    .contains(QDir(dataFolder).filePath(aside.first())));
    // By keyboard: Enter on "Mengerti", and the cursor is back in the login.
    key(QStringLiteral("Return"));
    expectLoginReady(QStringLiteral("the login after Enter on the message"));
    step(QStringLiteral("login-after-the-message"));

    // A fresh store: signed out, a new till's outlet choice, an empty cart.
    ASSERT_NO_FATAL_FAILURE(signInWithKeyboard());
    ASSERT_TRUE(
        waitUntil(QStringLiteral("the outlet picker of a fresh store"), [](const Snapshot &shown) {
            return shown.widget(QStringLiteral("chooseOutletButton0")).has_value();
        }));
    ASSERT_NO_FATAL_FAILURE(chooseOutletByMouse(0));
    expectTotals(QStringLiteral("an empty cart on the fresh store"), expectedTotals(demo(), {}));
    scan({ { QStringLiteral("MIE-001"), 1 } });
    step(QStringLiteral("selling-on-the-fresh-store"));

    // The key file damaged too; the message closed with the mouse.
    ASSERT_NO_FATAL_FAILURE(restartChangingData([](const QString &folder) {
        QFile key(QDir(folder).filePath(QStringLiteral("store.key")));
        ASSERT_TRUE(key.open(QIODevice::WriteOnly | QIODevice::Truncate));
    }));
    ASSERT_NO_FATAL_FAILURE(focusMainWindow());
    ASSERT_NO_FATAL_FAILURE(expectToldWhereTheOldFilesAre(QStringLiteral("told-key-file")));
    ASSERT_TRUE(clickOn(QStringLiteral("alertButton0")));
    expectLoginReady(QStringLiteral("the login after a click on the message"));
    EXPECT_EQ(asideFolders(dataFolder).size(), 2);

    // The next start on the same folder is clean: nothing is told.
    ASSERT_NO_FATAL_FAILURE(restart());
    ASSERT_NO_FATAL_FAILURE(focusMainWindow());
    // Well past the splash, after which the message would show.
    std::optional<Snapshot> clean;
    ASSERT_TRUE(
        waitUntil(QStringLiteral("the till up for three seconds"), [&clean](const Snapshot &shown) {
            clean = shown;
            return shown.json().value("uptime_ms", 0) >= 3000;
        }));
    EXPECT_FALSE(hasDialog(*clean, "alertDialog")) << clean->summary().toStdString();
    EXPECT_EQ(clean->page(), QStringLiteral("loginPage"));
    EXPECT_EQ(asideFolders(dataFolder).size(), 2);
    step(QStringLiteral("clean-start"));
}
