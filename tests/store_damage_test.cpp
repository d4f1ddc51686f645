#include "store/store_opening.h"
#include "support/event_loop.h"
#include "till/store_trouble.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using test_support::run;
using Trouble = StoreOpening::Trouble;

namespace {

const QString databaseName = QStringLiteral("state.sqlite3");
const QString walName = QStringLiteral("state.sqlite3-wal");
const QString shmName = QStringLiteral("state.sqlite3-shm");
const QString keyName = QStringLiteral("store.key");

// Values from before the last checkpoint (in the database file) and after it
// (in the write-ahead log only), each committed on its own.
constexpr int checkpointedValues = 200;
constexpr int loggedValues = 40;

QString checkpointedKey(int i)
{
    return QStringLiteral("checkpointed.%1").arg(i);
}

QString loggedKey(int i)
{
    return QStringLiteral("logged.%1").arg(i);
}

QString valueFor(const QString &key)
{
    return key + QStringLiteral(" · ") + QString(600, QLatin1Char('v'));
}

EncryptedStore::Options keyFileOnly(const QString &dataDir)
{
    EncryptedStore::Options options;
    options.dataDir = dataDir;
    return options;
}

StoreOpening openIn(const QString &dataDir)
{
    return run(openStoreReporting(keyFileOnly(dataDir)));
}

QString pathIn(const QString &dir, const QString &name)
{
    return QDir(dir).filePath(name);
}

// The files a till leaves when it stops without closing the store (killed,
// power cut): a database, a log holding the latest commits, the shared
// memory and the key. Copied while the writer still has them open.
void leaveAStoreAsAKilledTillWould(const QString &dataDir)
{
    QTemporaryDir writerDir;
    {
        auto store = run(EncryptedStore::open(keyFileOnly(writerDir.path())));
        ASSERT_TRUE(store);
        for (int i = 0; i < checkpointedValues; ++i)
            store->write(checkpointedKey(i), valueFor(checkpointedKey(i)));
    } // closing checkpoints the log into the database
    auto store = run(EncryptedStore::open(keyFileOnly(writerDir.path())));
    ASSERT_TRUE(store);
    for (int i = 0; i < loggedValues; ++i)
        store->write(loggedKey(i), valueFor(loggedKey(i)));
    run(store->flush());
    for (const QString &name : { databaseName, walName, shmName, keyName })
        ASSERT_TRUE(QFile::copy(pathIn(writerDir.path(), name), pathIn(dataDir, name)))
            << qPrintable(name);
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeContent(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = static_cast<char>(random.bounded(256));
    return bytes;
}

// Overwrites count bytes at offset with random ones, keeping the size.
void garble(const QString &path, qsizetype offset, qsizetype count)
{
    QByteArray bytes = contentOf(path);
    ASSERT_LE(offset + count, bytes.size()) << qPrintable(path);
    bytes.replace(offset, count, randomBytes(count, 7));
    writeContent(path, bytes);
}

void replaceWithFolder(const QString &path)
{
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkdir(path));
}

// The log's frames are a 24-byte header and a 4096-byte page after its own
// 32-byte header: this garbles the page of a frame well before the log's end.
void garbleAnEarlyFrame(const QString &walPath)
{
    garble(walPath, 32 + 3 * (24 + 4096) + 24 + 100, 64);
}

QStringList asideFoldersIn(const QString &dir)
{
    return QDir(dir).entryList({ QStringLiteral("rusak-*") }, QDir::Dirs | QDir::NoDotAndDotDot);
}

bool storeWorks(EncryptedStore &store)
{
    store.write(QStringLiteral("after"), QStringLiteral("ditulis setelah dibuka"));
    return run(store.read(QStringLiteral("after"))) == QStringLiteral("ditulis setelah dibuka");
}

struct Damage {
    const char *name;
    // What is done to a folder holding a killed till's store.
    std::function<void(const QString &dataDir)> apply;
    // The file or folder damaged, looked for among those kept aside.
    QString damaged;
};

class StoreDamageTest : public ::testing::TestWithParam<Damage> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        leaveAStoreAsAKilledTillWould(dir.path());
    }
    QTemporaryDir dir;
};

} // namespace

// Each damage: the store is started fresh, the damaged files are kept in a
// "rusak-<time>" folder with their bytes as they were, the cashier is told
// where, and a second start on the same folder is clean.
TEST_P(StoreDamageTest, IsToldAndKeptAsideAndTheSecondStartIsClean)
{
    const Damage &damage = GetParam();
    damage.apply(dir.path());
    const QString damagedPath = pathIn(dir.path(), damage.damaged);
    const bool damagedIsFile = QFileInfo(damagedPath).isFile();
    const QByteArray damagedBytes = contentOf(damagedPath);

    StoreOpening first = openIn(dir.path());
    ASSERT_TRUE(first.store);
    EXPECT_EQ(first.trouble, Trouble::KeptAside);
    const QStringList aside = asideFoldersIn(dir.path());
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(first.place, pathIn(dir.path(), aside.first()));
    const QString kept = pathIn(first.place, damage.damaged);
    EXPECT_TRUE(QFileInfo::exists(kept))
        << "the damaged " << qPrintable(damage.damaged) << " was not kept";
    if (damagedIsFile) {
        EXPECT_EQ(contentOf(kept), damagedBytes);
    }
    EXPECT_FALSE(run(first.store->read(checkpointedKey(0))).has_value());
    EXPECT_TRUE(storeWorks(*first.store));
    const std::optional<StoreTroubleAlert> alert = storeTroubleAlert(first);
    ASSERT_TRUE(alert);
    EXPECT_TRUE(QString(alert->text).remove(QChar(0x200B)).contains(first.place));
    first.store.reset();

    StoreOpening second = openIn(dir.path());
    ASSERT_TRUE(second.store);
    EXPECT_EQ(second.trouble, Trouble::None);
    EXPECT_FALSE(storeTroubleAlert(second));
    EXPECT_EQ(
        run(second.store->read(QStringLiteral("after"))), QStringLiteral("ditulis setelah dibuka"));
    EXPECT_EQ(asideFoldersIn(dir.path()).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(store_damage, StoreDamageTest,
    ::testing::Values(Damage { "DatabaseZeroed",
                          [](const QString &d) {
                              const QString path = pathIn(d, databaseName);
                              writeContent(path, QByteArray(QFileInfo(path).size(), '\0'));
                          },
                          databaseName },
        Damage { "DatabaseTruncated",
            [](const QString &d) {
                const QString path = pathIn(d, databaseName);
                ASSERT_TRUE(QFile::resize(path, QFileInfo(path).size() / 2));
            },
            databaseName },
        Damage { "DatabaseHeaderGarbled",
            [](const QString &d) {
                // As a till that closed cleanly leaves it: no log holds a
                // newer copy of the first page.
                ASSERT_TRUE(QFile::remove(pathIn(d, walName)));
                ASSERT_TRUE(QFile::remove(pathIn(d, shmName)));
                garble(pathIn(d, databaseName), 0, 100);
            },
            databaseName },
        Damage { "DatabasePagesGarbled",
            [](const QString &d) {
                const QString path = pathIn(d, databaseName);
                garble(path, 4096, QFileInfo(path).size() - 8192);
            },
            databaseName },
        Damage { "DatabaseRandom",
            [](const QString &d) {
                const QString path = pathIn(d, databaseName);
                writeContent(path, randomBytes(QFileInfo(path).size(), 11));
            },
            databaseName },
        Damage { "DatabaseAFolder",
            [](const QString &d) { replaceWithFolder(pathIn(d, databaseName)); }, databaseName },
        Damage { "LogZeroed",
            [](const QString &d) {
                const QString path = pathIn(d, walName);
                writeContent(path, QByteArray(QFileInfo(path).size(), '\0'));
            },
            walName },
        Damage { "LogHeaderGarbled", [](const QString &d) { garble(pathIn(d, walName), 8, 16); },
            walName },
        Damage { "LogFrameGarbled",
            [](const QString &d) { garbleAnEarlyFrame(pathIn(d, walName)); }, walName },
        Damage { "LogShorterThanItsHeader",
            [](const QString &d) { ASSERT_TRUE(QFile::resize(pathIn(d, walName), 20)); }, walName },
        Damage { "KeyFileMissing",
            [](const QString &d) { ASSERT_TRUE(QFile::remove(pathIn(d, keyName))); },
            databaseName },
        Damage { "KeyFileEmpty", [](const QString &d) { writeContent(pathIn(d, keyName), {}); },
            keyName },
        Damage { "KeyFileShort",
            [](const QString &d) { ASSERT_TRUE(QFile::resize(pathIn(d, keyName), 16)); }, keyName },
        Damage { "KeyFileLong",
            [](const QString &d) { ASSERT_TRUE(QFile::resize(pathIn(d, keyName), 64)); }, keyName },
        Damage { "KeyFileRandom",
            [](const QString &d) { writeContent(pathIn(d, keyName), randomBytes(32, 5)); },
            keyName },
        Damage { "KeyFileOfAnotherStore",
            [](const QString &d) {
                QTemporaryDir other;
                ASSERT_TRUE(run(EncryptedStore::open(keyFileOnly(other.path()))));
                writeContent(pathIn(d, keyName), contentOf(pathIn(other.path(), keyName)));
            },
            keyName },
        Damage { "KeyFileAFolder", [](const QString &d) { replaceWithFolder(pathIn(d, keyName)); },
            keyName }),
    [](const ::testing::TestParamInfo<Damage> &info) { return std::string(info.param.name); });

using store_damage = StoreDamageTest;

// Damage SQLite repairs on its own (the log's copy of a page wins and is
// folded back at the next checkpoint; the shared memory is rebuilt from the
// log), or that a crash leaves too: nothing is moved and nothing is told.
TEST_F(store_damage, ALogCutShortOrGarbledSharedMemoryIsNotDamage)
{
    struct Case {
        const char *name;
        std::function<void(const QString &)> apply;
        // Every value written before the cut still reads back.
        bool everyValueKept;
    };
    const QList<Case> cases {
        { "shared memory garbled",
            [](const QString &d) {
                const QString path = pathIn(d, shmName);
                writeContent(path, randomBytes(QFileInfo(path).size(), 3));
            },
            true },
        { "database header garbled, the log holding a newer first page",
            [](const QString &d) { garble(pathIn(d, databaseName), 0, 100); }, true },
        { "log cut in its last frames",
            [](const QString &d) {
                const QString path = pathIn(d, walName);
                ASSERT_TRUE(QFile::resize(path, QFileInfo(path).size() - 3000));
            },
            false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        leaveAStoreAsAKilledTillWould(folder.path());
        c.apply(folder.path());
        StoreOpening opening = openIn(folder.path());
        ASSERT_TRUE(opening.store);
        EXPECT_EQ(opening.trouble, Trouble::None);
        EXPECT_TRUE(asideFoldersIn(folder.path()).isEmpty());
        for (int i = 0; i < checkpointedValues; i += 19)
            EXPECT_EQ(run(opening.store->read(checkpointedKey(i))), valueFor(checkpointedKey(i)));
        if (c.everyValueKept) {
            EXPECT_EQ(run(opening.store->read(loggedKey(loggedValues - 1))),
                valueFor(loggedKey(loggedValues - 1)));
        }
    }
}

TEST_F(store_damage, AFileWhereTheDataFolderBelongsIsKeptBesideIt)
{
    const QString dataDir = pathIn(dir.path(), QStringLiteral("till"));
    writeContent(dataDir, "bukan folder");

    StoreOpening opening = openIn(dataDir);
    ASSERT_TRUE(opening.store);
    EXPECT_EQ(opening.trouble, Trouble::KeptAside);
    EXPECT_TRUE(opening.place.startsWith(dataDir + QStringLiteral(".rusak-")))
        << qPrintable(opening.place);
    EXPECT_EQ(contentOf(opening.place), "bukan folder");
    EXPECT_TRUE(QFileInfo(dataDir).isDir());
    EXPECT_TRUE(storeWorks(*opening.store));
}

// A folder the till may not write is told at start with its path, and there
// is no store: nothing can be moved or kept there.
TEST_F(store_damage, AFolderThatCannotBeWrittenIsToldAtStart)
{
    struct Case {
        const char *name;
        std::function<QString(const QString &)> folderFor;
        bool onlyWithoutRoot;
    };
    const QList<Case> cases {
        { "under a file",
            [](const QString &d) {
                writeContent(pathIn(d, QStringLiteral("file")), "x");
                return pathIn(d, QStringLiteral("file/till"));
            },
            false },
        { "folder read-only",
            [](const QString &d) {
                const QString folder = pathIn(d, QStringLiteral("readonly"));
                QDir().mkdir(folder);
                ::chmod(QFile::encodeName(folder).constData(), 0500);
                return folder;
            },
            true },
        { "database read-only",
            [](const QString &d) {
                leaveAStoreAsAKilledTillWould(d);
                ::chmod(QFile::encodeName(pathIn(d, databaseName)).constData(), 0400);
                return d;
            },
            true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.onlyWithoutRoot && ::geteuid() == 0)
            continue; // permission bits do not stop root
        QTemporaryDir folder;
        const QString dataDir = c.folderFor(folder.path());
        StoreOpening opening = openIn(dataDir);
        EXPECT_FALSE(opening.store);
        EXPECT_EQ(opening.trouble, Trouble::FolderUnusable);
        EXPECT_EQ(opening.place, dataDir);
        const std::optional<StoreTroubleAlert> alert = storeTroubleAlert(opening);
        ASSERT_TRUE(alert);
        EXPECT_TRUE(QString(alert->text).remove(QChar(0x200B)).contains(dataDir));
        EXPECT_TRUE(asideFoldersIn(dataDir).isEmpty());
        ::chmod(QFile::encodeName(dataDir).constData(), 0700);
    }
}
