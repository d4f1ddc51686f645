/*
 * Tests EncryptedStore by what a user of it can observe: values read back, files on disk, their
 * permissions, and log messages. Each test works in a temporary folder, and run() waits for the
 * store's asynchronous results. Resetting the store and opening the same folder again shows what
 * really reached the disk and whether the key was kept. Where a test changes the key file or the
 * database rows itself, it closes the store first and opens it again afterwards. Plain open
 * refuses a key it cannot use, while openStoreReporting sets the old data aside and starts afresh.
 */
#include "store/encrypted_store.h"
#include "store/store_opening.h"
#include "support/event_loop.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <mutex>
#include <optional>
#include <sys/stat.h>

using test_support::run;

namespace {

// Distinctive enough that finding it in a file can only mean a leak.
const QString leakMarker = QStringLiteral("ZENTIL-LEAK-MARKER-7f3a9c Rahasia Toko ☕");

// Leaves keychainService at its default; the keychain test sets it on top of these options.
EncryptedStore::Options keyFileOnly(const QString &dataDir)
{
    EncryptedStore::Options options;
    options.dataDir = dataDir;
    return options;
}

// Gives a null pointer when the store refuses to open, so callers assert on the result before
// using it, or compare it with nullptr where refusal is expected.
std::shared_ptr<EncryptedStore> openStore(const QString &dataDir)
{
    return run(EncryptedStore::open(keyFileOnly(dataDir)));
}

QString keyFileIn(const QString &dataDir)
{
    return QDir(dataDir).filePath(QStringLiteral("store.key"));
}

mode_t permissionsOf(const QString &path)
{
    struct stat status { };
    // A path that cannot be examined gives 0, which equals none of the modes the tests expect, so
    // a missing file fails the comparison.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    // The mask drops the file type and special bits: a regular file with mode 0100600 comes out as
    // 0600.
    return status.st_mode & 0777;
}

// Every file below dir whose raw bytes contain needle.
QStringList filesContaining(const QString &dir, const QByteArray &needle)
{
    QStringList found;
    // Hidden files have to be asked for, or a leak into a dot file would go unseen.
    QDirIterator files(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        // A file that cannot be opened is passed over without a word, so an empty result means
        // something only if the same scan can also find a text known to be there.
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(needle))
            found << file.fileName();
    }
    return found;
}

// Edits the database behind the store's back, as an attacker or a bad disk would.
class RawDatabase {
public:
    explicit RawDatabase(const QString &path)
    {
        sqlite3_open(QFile::encodeName(path).constData(), &db_);
    }
    // sqlite3_close refuses to close a connection that still has open statements, which is why
    // blob and setBlob finalize theirs before they return.
    ~RawDatabase() { sqlite3_close(db_); }

    QByteArray blob(const QString &key)
    {
        sqlite3_stmt *select = prepare("SELECT value FROM entries WHERE key = ?1");
        bindText(select, 1, key);
        QByteArray value;
        // The bytes are copied here because the column pointer dies with the statement. A missing
        // row and a zero-length value both come back as an empty array.
        if (sqlite3_step(select) == SQLITE_ROW)
            value = QByteArray(static_cast<const char *>(sqlite3_column_blob(select, 0)),
                sqlite3_column_bytes(select, 0));
        sqlite3_finalize(select);
        return value;
    }

    void setBlob(const QString &key, const QByteArray &value)
    {
        sqlite3_stmt *upsert
            = prepare("INSERT OR REPLACE INTO entries (key, value) VALUES (?1, ?2)");
        bindText(upsert, 1, key);
        // An empty QByteArray still passes a non-null pointer, so SQLite stores a zero-length blob
        // and not NULL. The "empty" alteration depends on that.
        sqlite3_bind_blob(upsert, 2, value.constData(), value.size(), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(upsert), SQLITE_DONE) << sqlite3_errmsg(db_);
        sqlite3_finalize(upsert);
    }

private:
    // A statement that does not compile is recorded as a test failure and comes back null;
    // finalizing a null statement does nothing.
    sqlite3_stmt *prepare(const char *sql)
    {
        sqlite3_stmt *statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db_);
        return statement;
    }

    static void bindText(sqlite3_stmt *statement, int index, const QString &text)
    {
        const QByteArray utf8 = text.toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy. The UTF-8 buffer is gone when this
        // function returns, before the statement is stepped.
        sqlite3_bind_text(statement, index, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
    }

    sqlite3 *db_ = nullptr;
};

// Collects what the store logs, from whichever thread it logs on.
class StoreLogCapture {
public:
    StoreLogCapture()
    {
        // Set before the handler is installed, because handle() uses it without a null check; the
        // destructor goes the other way round for the same reason. Only one capture may exist at a
        // time, as they would share this pointer.
        active = this;
        previous_ = qInstallMessageHandler(&StoreLogCapture::handle);
    }
    ~StoreLogCapture()
    {
        qInstallMessageHandler(previous_);
        active = nullptr;
    }

    QStringList warnings()
    {
        // The list is copied under the lock, since another thread may be adding a message at that
        // moment.
        std::lock_guard lock(mutex_);
        return warnings_;
    }

    QString everything()
    {
        std::lock_guard lock(mutex_);
        return everything_.join(QLatin1Char('\n'));
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        std::lock_guard lock(active->mutex_);
        // Messages of every category and level are kept here, so a check for leaked content is not
        // limited to the store's own warnings. They are not passed on to the previous handler.
        active->everything_ << message;
        if (type == QtWarningMsg && qstrcmp(context.category, "zentil.store") == 0)
            active->warnings_ << message;
    }

    static inline StoreLogCapture *active = nullptr;
    QtMessageHandler previous_ = nullptr;
    std::mutex mutex_;
    QStringList warnings_;
    QStringList everything_;
};

// Sets or clears an environment variable for one test and puts it back after.
class EnvironmentOverride {
public:
    // The old value is saved before the new one is applied. An optional keeps "not set" apart from
    // "set but empty", so the destructor restores either one exactly. The name is kept as a
    // pointer and must outlive the object; the tests pass literals.
    EnvironmentOverride(const char *name, const std::optional<QByteArray> &value)
        : name_(name)
        , saved_(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt)
    {
        apply(value);
    }
    ~EnvironmentOverride() { apply(saved_); }

private:
    // No value removes the variable, which differs from setting it to an empty text.
    void apply(const std::optional<QByteArray> &value)
    {
        if (value)
            qputenv(name_, *value);
        else
            qunsetenv(name_);
    }

    const char *name_;
    std::optional<QByteArray> saved_;
};

class EncryptedStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString dataDir() const { return dir.path(); }

    // googletest builds a new fixture for each test, so no test sees another's files. The folder
    // is removed with the fixture, after the stores local to the test body are gone.
    QTemporaryDir dir;
};

// Named after the file so `ctest -R encrypted_store` selects these tests.
using encrypted_store = EncryptedStoreTest;

TEST_F(encrypted_store, WritesReadBackAndRemovalsReadAbsent)
{
    struct Case {
        const char *name;
        QString key;
        QString value;
    };
    const QList<Case> cases {
        { "plain text", QStringLiteral("shop.name"), QStringLiteral("Toko Sumber Rejeki") },
        { "empty text", QStringLiteral("cart.note"), QString() },
        { "non-ASCII text", QStringLiteral("menu.favorite"),
            QStringLiteral("Rp15.000 – Kopi Susu ☕") },
        { "non-ASCII key", QStringLiteral("keranjang/☕"), QStringLiteral("2 gelas") },
        { "long text", QStringLiteral("receipt.draft"), QString(20000, QLatin1Char('x')) },
    };
    auto store = openStore(dataDir());
    ASSERT_TRUE(store);

    // All cases are written before the first is read, so a write that disturbed another key's
    // value would show.
    for (const Case &c : cases)
        store->write(c.key, c.value);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QString> value = run(store->read(c.key));
        // Matters most for the empty text: a stored empty value must differ from an absent key.
        // The comparison below could not tell, as a null QString equals an empty one.
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(*value, c.value);
    }

    store->remove(cases[0].key);
    const auto values
        = run(store->readMany({ cases[0].key, cases[2].key, QStringLiteral("never.written") }));
    // Keys without a value still get an entry in the result, so three keys asked for give three
    // entries, two of them empty.
    ASSERT_EQ(values.size(), 3u);
    EXPECT_FALSE(values.at(cases[0].key).has_value());
    EXPECT_EQ(values.at(cases[2].key), cases[2].value);
    EXPECT_FALSE(values.at(QStringLiteral("never.written")).has_value());
}

TEST_F(encrypted_store, QueuedWritesLandInCallOrderAndSurviveReopening)
{
    auto store = openStore(dataDir());
    ASSERT_TRUE(store);
    for (int i = 0; i < 500; ++i)
        store->write(QStringLiteral("cart.count"), QString::number(i));
    // These two pairs give opposite results if their calls change places: "gone" would still be
    // there and "back" would be missing.
    store->write(QStringLiteral("gone"), QStringLiteral("soon"));
    store->remove(QStringLiteral("gone"));
    store->remove(QStringLiteral("back"));
    store->write(QStringLiteral("back"), QStringLiteral("again"));

    // No flush: a read queued after the writes must see them all.
    EXPECT_EQ(run(store->read(QStringLiteral("cart.count"))), QStringLiteral("499"));
    EXPECT_FALSE(run(store->read(QStringLiteral("gone"))).has_value());
    EXPECT_EQ(run(store->read(QStringLiteral("back"))), QStringLiteral("again"));

    // Dropped right after queuing: the destructor must still write these out.
    for (int i = 500; i < 700; ++i)
        store->write(QStringLiteral("cart.count"), QString::number(i));
    // The pointer is released without a flush. The last value queued is 699, so finding a lower
    // one after reopening would mean that the tail of the queue was lost.
    store.reset();

    auto reopened = openStore(dataDir());
    ASSERT_TRUE(reopened);
    EXPECT_EQ(run(reopened->read(QStringLiteral("cart.count"))), QStringLiteral("699"));
    EXPECT_FALSE(run(reopened->read(QStringLiteral("gone"))).has_value());
    EXPECT_EQ(run(reopened->read(QStringLiteral("back"))), QStringLiteral("again"));
}

TEST_F(encrypted_store, ValuesNeverReachAnyFileInTheClear)
{
    auto store = openStore(dataDir());
    ASSERT_TRUE(store);
    EXPECT_EQ(store->databasePath(), QDir(dataDir()).filePath(QStringLiteral("state.sqlite3")));
    for (int i = 0; i < 50; ++i)
        store->write(QStringLiteral("secret.%1").arg(i), leakMarker);
    // Without the flush the scan could run while the writes are still queued, and it would find
    // nothing for the wrong reason.
    run(store->flush());

    // While open the WAL and shared-memory files hold the recent writes.
    EXPECT_TRUE(QFile::exists(store->databasePath() + QStringLiteral("-wal")));
    EXPECT_EQ(filesContaining(dataDir(), leakMarker.toUtf8()), QStringList());
    // The ASCII start of the marker is searched on its own as well, to catch a value written only
    // in part or with its ☕ encoded in another way.
    EXPECT_EQ(filesContaining(dataDir(), QByteArray("ZENTIL-LEAK-MARKER")), QStringList());
    // Keys are stored readable and only values are encrypted, so a key's name is a text that the
    // scan must find.
    EXPECT_FALSE(filesContaining(dataDir(), QByteArray("secret.7")).isEmpty())
        << "the scan must see the database contents to mean anything";

    // When its last connection closes, SQLite normally moves the WAL's content into the main
    // database file, so the files are scanned again in that state.
    store.reset();
    EXPECT_EQ(filesContaining(dataDir(), QByteArray("ZENTIL-LEAK-MARKER")), QStringList());
}

TEST_F(encrypted_store, FolderAndKeyFileAreForTheOwnerOnly)
{
    // The store has to create this folder and its parents itself. QTemporaryDir makes its own
    // folder private to the owner, so the mode of that one would prove nothing about the store.
    const QString nested = QDir(dataDir()).filePath(QStringLiteral("a/b/zentil"));
    auto store = openStore(nested);
    ASSERT_TRUE(store);
    store->write(QStringLiteral("k"), QStringLiteral("v"));
    run(store->flush());

    EXPECT_EQ(permissionsOf(nested), 0700u);
    EXPECT_EQ(permissionsOf(keyFileIn(nested)), 0600u);
    // The key is stored as 32 raw bytes; an encoded form such as hex would be longer.
    EXPECT_EQ(QFileInfo(keyFileIn(nested)).size(), 32);
    EXPECT_EQ(permissionsOf(store->databasePath()), 0600u);
}

TEST_F(encrypted_store, KeyFilesAWriterLeftMidwayGoAndAYoungOneStays)
{
    // Left by a till killed during its first open, and one being written now.
    const QString abandoned = keyFileIn(dataDir()) + QStringLiteral(".new-0011223344556677");
    const QString young = keyFileIn(dataDir()) + QStringLiteral(".new-8899aabbccddeeff");
    for (const QString &path : { abandoned, young }) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(32, 'k'));
    }
    QFile old(abandoned);
    ASSERT_TRUE(old.open(QIODevice::ReadWrite));
    // The time is set after the content was written, because a later write would renew it. One
    // file now looks two minutes old and the other brand new, so the store's age limit must lie
    // between them.
    ASSERT_TRUE(old.setFileTime(
        QDateTime::currentDateTime().addSecs(-120), QFileDevice::FileModificationTime));
    old.close();

    auto store = openStore(dataDir());
    ASSERT_TRUE(store);
    EXPECT_FALSE(QFileInfo::exists(abandoned));
    EXPECT_TRUE(QFileInfo::exists(young)) << "perhaps another instance's write in progress";
    EXPECT_EQ(QFileInfo(keyFileIn(dataDir())).size(), 32);
}

TEST_F(encrypted_store, WiderKeyFileModeIsTightenedOnOpen)
{
    auto store = openStore(dataDir());
    ASSERT_TRUE(store);
    store->write(QStringLiteral("k"), QStringLiteral("v"));
    store.reset();
    // Done while the store is closed, so the next open is what must bring the mode back from 0644
    // to 0600.
    ASSERT_EQ(::chmod(QFile::encodeName(keyFileIn(dataDir())).constData(), 0644), 0);

    auto reopened = openStore(dataDir());
    ASSERT_TRUE(reopened);
    EXPECT_EQ(permissionsOf(keyFileIn(dataDir())), 0600u);
    // Reading the old value shows that the key itself was kept; a file replaced by one with a new
    // key would have the right mode too.
    EXPECT_EQ(run(reopened->read(QStringLiteral("k"))), QStringLiteral("v"));
}

TEST_F(encrypted_store, AlteredOrMovedValuesReadAbsentAndLogNoContent)
{
    auto store = openStore(dataDir());
    ASSERT_TRUE(store);
    store->write(QStringLiteral("original"), leakMarker);
    store.reset();

    struct Alteration {
        const char *name;
        QString key;
        std::function<QByteArray(QByteArray)> alter;
    };
    // Builds a function that flips the lowest bit of one byte. A negative index counts from the
    // end: -1 on a blob of 60 bytes changes byte 59.
    const auto flipByte = [](qsizetype index) {
        return [index](QByteArray blob) {
            blob[index < 0 ? blob.size() + index : index] ^= 0x01;
            return blob;
        };
    };
    const QList<Alteration> alterations {
        { "nonce byte changed", QStringLiteral("nonce"), flipByte(3) },
        { "ciphertext byte changed", QStringLiteral("cipher"), flipByte(30) },
        { "tag byte changed", QStringLiteral("tag"), flipByte(-1) },
        { "truncated", QStringLiteral("short"), [](QByteArray blob) { return blob.left(10); } },
        { "empty", QStringLiteral("empty"), [](QByteArray) { return QByteArray(); } },
        { "moved to another key", QStringLiteral("moved"), [](QByteArray blob) { return blob; } },
    };
    {
        // The block closes this connection before the store opens the database again.
        RawDatabase raw(QDir(dataDir()).filePath(QStringLiteral("state.sqlite3")));
        const QByteArray sealed = raw.blob(QStringLiteral("original"));
        // Keeps the alterations within bounds: byte 30 must exist, and cutting to 10 bytes must
        // really shorten the blob.
        ASSERT_GT(sealed.size(), 40);
        // The altered copies go under keys of their own and "original" stays intact. One value
        // must still open, or the store would take its key for the wrong one and refuse to open at
        // all.
        for (const Alteration &alteration : alterations)
            raw.setBlob(alteration.key, alteration.alter(sealed));
    }

    // Installed before the store opens, so that messages logged during opening are captured as
    // well.
    StoreLogCapture log;
    auto reopened = openStore(dataDir());
    ASSERT_TRUE(reopened);
    for (const Alteration &alteration : alterations) {
        SCOPED_TRACE(alteration.name);
        EXPECT_FALSE(run(reopened->read(alteration.key)).has_value());
        // The warning has to name the key, so that a person can tell which entry was lost.
        EXPECT_TRUE(log.warnings().join(QLatin1Char('\n')).contains(alteration.key));
    }
    EXPECT_EQ(run(reopened->read(QStringLiteral("original"))), leakMarker);
    // Looks through everything logged, including the successful read of the marker just above.
    EXPECT_FALSE(log.everything().contains(QStringLiteral("ZENTIL-LEAK-MARKER")));
}

TEST_F(encrypted_store, AnotherUsersKeyOpensNothingAndIsNotUsed)
{
    auto store = openStore(dataDir());
    ASSERT_TRUE(store);
    store->write(QStringLiteral("cashier.pin"), QStringLiteral("1234"));
    store.reset();

    QTemporaryDir otherUser;
    // This store lives only for the length of the statement. It is opened to leave behind a valid
    // key file that belongs to other data.
    ASSERT_TRUE(openStore(otherUser.path()));
    // QFile::copy does not overwrite an existing file, so the old key has to go first.
    ASSERT_TRUE(QFile::remove(keyFileIn(dataDir())));
    ASSERT_TRUE(QFile::copy(keyFileIn(otherUser.path()), keyFileIn(dataDir())));

    // A key that opens none of the values is the wrong key for this store.
    EXPECT_EQ(openStore(dataDir()), nullptr);
    // The plain open above refused the folder. This call keeps the old data aside and returns a
    // fresh store, so the old PIN must read as absent.
    StoreOpening opening = run(openStoreReporting(keyFileOnly(dataDir())));
    ASSERT_TRUE(opening.store);
    EXPECT_EQ(opening.trouble, StoreOpening::Trouble::KeptAside);
    EXPECT_FALSE(run(opening.store->read(QStringLiteral("cashier.pin"))).has_value());
    // The fresh store is usable: new writes read back.
    opening.store->write(QStringLiteral("cashier.pin"), QStringLiteral("5678"));
    EXPECT_EQ(run(opening.store->read(QStringLiteral("cashier.pin"))), QStringLiteral("5678"));
}

TEST_F(encrypted_store, KeyFileOfWrongSizeIsKeptAsideAndANewKeyMade)
{
    // The sizes lie just below and just above the valid 32 bytes, at half and double of it, and at
    // 0: an empty file counts as a damaged key, not as a missing one.
    for (const int size : { 0, 16, 31, 33, 64 }) {
        SCOPED_TRACE(size);
        // Each size needs its own folder, because a round ends with a valid key file in place.
        QTemporaryDir folder;
        QFile keyFile(keyFileIn(folder.path()));
        ASSERT_TRUE(keyFile.open(QIODevice::WriteOnly));
        keyFile.write(QByteArray(size, '\x5a'));
        keyFile.close();

        EXPECT_EQ(openStore(folder.path()), nullptr);
        // The refused open must not have touched the file. Only openStoreReporting moves it, to
        // opening.place, where its size is checked again.
        EXPECT_EQ(QFileInfo(keyFileIn(folder.path())).size(), size);
        StoreOpening opening = run(openStoreReporting(keyFileOnly(folder.path())));
        ASSERT_TRUE(opening.store);
        EXPECT_EQ(opening.trouble, StoreOpening::Trouble::KeptAside);
        // The unusable file is left for a person to look at, never overwritten.
        EXPECT_EQ(QFileInfo(keyFileIn(opening.place)).size(), size);
        EXPECT_EQ(QFileInfo(keyFileIn(folder.path())).size(), 32);
    }
}

TEST_F(encrypted_store, UnreachableKeychainFallsBackToTheKeyFileQuickly)
{
    // Without a D-Bus session QtKeychain has no backend to talk to; make sure
    // of that even where the machine running the test has one.
    const EnvironmentOverride noSessionBus("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
    EncryptedStore::Options options = keyFileOnly(dataDir());
    options.keychainService = QStringLiteral("zentil_desktop_test");
    // Both opens are measured against this limit. An open that waited for the keychain until time
    // ran out would take at least 2000 ms and fail the checks at the end.
    options.keychainTimeoutMs = 2000;

    QElapsedTimer clock;
    clock.start();
    auto store = run(EncryptedStore::open(options));
    const qint64 firstOpenMs = clock.elapsed();
    ASSERT_TRUE(store);
    EXPECT_TRUE(QFile::exists(keyFileIn(dataDir())));
    EXPECT_EQ(permissionsOf(keyFileIn(dataDir())), 0600u);
    store->write(QStringLiteral("k"), QStringLiteral("Rp15.000"));
    store.reset();

    clock.restart();
    auto reopened = run(EncryptedStore::open(options));
    const qint64 secondOpenMs = clock.elapsed();
    ASSERT_TRUE(reopened);
    // The second open must find the key that the first one left in the file; with a newly made key
    // this value could not be decrypted.
    EXPECT_EQ(run(reopened->read(QStringLiteral("k"))), QStringLiteral("Rp15.000"));
    // Faster than the time limit: the keychain answered with an error, it did not hang.
    EXPECT_LT(firstOpenMs, options.keychainTimeoutMs);
    EXPECT_LT(secondOpenMs, options.keychainTimeoutMs);
}

TEST_F(encrypted_store, DefaultDataFolderComesFromTheEnvironmentWhenSet)
{
    {
        // The inner block puts the variable back before the next override saves it. Only the
        // options are built here, so no store is opened in that folder.
        const EnvironmentOverride elsewhere("ZENTIL_DATA_DIR", QByteArray("/tmp/zentil-elsewhere"));
        const EncryptedStore::Options options = EncryptedStore::defaultOptions();
        EXPECT_EQ(options.dataDir, QStringLiteral("/tmp/zentil-elsewhere"));
        EXPECT_EQ(options.keychainService, QStringLiteral("zentil_desktop"));
    }
    const EnvironmentOverride unset("ZENTIL_DATA_DIR", std::nullopt);
    // The fallback folder depends on the user and the machine, so the test asks only that there is
    // one.
    EXPECT_FALSE(EncryptedStore::defaultOptions().dataDir.isEmpty());
}

} // namespace
