// Writes rounds of values to the encrypted store in a folder until it is
// killed; the kill test starts it and kills it at random moments. It prints
// "opened" once the store is open and "flushed N" once round N has reached
// the file, so the test knows what must survive.
//
// Usage: store_kill_writer DATA_DIR FIRST_ROUND [PAUSE_AFTER_ROUND]
// With PAUSE_AFTER_ROUND it stops writing after that round and waits to be
// killed, the store still open.
#include "store/encrypted_store.h"
#include "store_kill/round_plan.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// Unbuffered, so a line printed before a kill is a line the test reads.
void report(const QByteArray &line)
{
    const QByteArray text = line + '\n';
    ::write(STDOUT_FILENO, text.constData(), static_cast<size_t>(text.size()));
}

std::shared_ptr<EncryptedStore> openStore(const QString &dataDir)
{
    EncryptedStore::Options options;
    options.dataDir = dataDir;
    return QCoro::waitFor(EncryptedStore::open(options));
}

bool writeRound(EncryptedStore &store, const store_kill::RoundPlan &plan)
{
    for (const store_kill::Change &change : plan.queued) {
        if (change.value)
            store.write(change.key, *change.value);
        else
            store.remove(change.key);
    }
    QList<EncryptedStore::Change> together;
    for (const store_kill::Change &change : plan.together)
        together << EncryptedStore::Change { change.key, change.value };
    const bool written = QCoro::waitFor(store.writeTogether(together));
    QCoro::waitFor(store.flush());
    return written;
}

[[noreturn]] void waitToBeKilled()
{
    for (;;)
        QThread::sleep(60);
}

} // namespace

int main(int argc, char **argv)
{
    // Never outlives the test that started it, whatever ends the test.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() == 1)
        return 1;
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 3) {
        std::fputs("usage: store_kill_writer DATA_DIR FIRST_ROUND [PAUSE_AFTER_ROUND]\n", stderr);
        return 2;
    }
    const qint64 firstRound = arguments.at(2).toLongLong();
    // Rounds start at 1, so 0 never pauses.
    const qint64 pauseAfter = arguments.size() > 3 ? arguments.at(3).toLongLong() : 0;

    const auto store = openStore(arguments.at(1));
    if (!store) {
        std::fputs("the store did not open\n", stderr);
        return 3;
    }
    report("opened");
    for (qint64 round = firstRound;; ++round) {
        if (!writeRound(*store, store_kill::planOf(round))) {
            std::fprintf(stderr, "writeTogether of round %lld failed\n", round);
            return 4;
        }
        report("flushed " + QByteArray::number(round));
        if (round == pauseAfter)
            waitToBeKilled();
    }
}
