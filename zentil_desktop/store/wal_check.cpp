#include "store/wal_check.h"

#include "store/store_log.h"

#include <QFile>
#include <QtEndian>

#include <array>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace store {

namespace {

// The log's format, as SQLite documents it (fileformat2, "WAL file format").
constexpr qint64 headerSize = 32;
constexpr qint64 frameHeaderSize = 24;
constexpr quint32 magicLittleEndianSums = 0x377f0682;
constexpr quint32 magicBigEndianSums = 0x377f0683;
constexpr quint32 formatVersion = 3007000;
// A commit that follows a bad frame may be the last transaction's own,
// written before its checksums were rewritten; a second one cannot be.
constexpr int commitsThatProveDamage = 2;

struct Checksum {
    quint32 first = 0;
    quint32 second = 0;
    bool operator==(const Checksum &) const = default;
};

quint32 bigEndianAt(const unsigned char *bytes, int offset)
{
    return qFromBigEndian<quint32>(bytes + offset);
}

// SQLite's running checksum over pairs of 32-bit words.
Checksum extend(Checksum sum, const unsigned char *bytes, qint64 size, bool bigEndianWords)
{
    for (qint64 at = 0; at + 8 <= size; at += 8) {
        const quint32 x0 = bigEndianWords ? qFromBigEndian<quint32>(bytes + at)
                                          : qFromLittleEndian<quint32>(bytes + at);
        const quint32 x1 = bigEndianWords ? qFromBigEndian<quint32>(bytes + at + 4)
                                          : qFromLittleEndian<quint32>(bytes + at + 4);
        sum.first += x0 + sum.second;
        sum.second += x1 + sum.first;
    }
    return sum;
}

struct LogHeader {
    bool bigEndianWords = false;
    qint64 pageSize = 0;
    quint32 salt1 = 0;
    quint32 salt2 = 0;
    Checksum sum;
};

bool readHeader(QFile &log, LogHeader &header)
{
    std::array<unsigned char, headerSize> bytes {};
    if (log.read(reinterpret_cast<char *>(bytes.data()), headerSize) != headerSize)
        return false;
    const quint32 magic = bigEndianAt(bytes.data(), 0);
    if (magic != magicLittleEndianSums && magic != magicBigEndianSums)
        return false;
    header.bigEndianWords = magic == magicBigEndianSums;
    header.pageSize = bigEndianAt(bytes.data(), 8);
    // A stored 1 means 65536, which does not fit the field's 16 bits.
    if (header.pageSize == 1)
        header.pageSize = 65536;
    const bool powerOfTwo = (header.pageSize & (header.pageSize - 1)) == 0;
    if (bigEndianAt(bytes.data(), 4) != formatVersion || !powerOfTwo || header.pageSize < 512
        || header.pageSize > 65536)
        return false;
    header.salt1 = bigEndianAt(bytes.data(), 16);
    header.salt2 = bigEndianAt(bytes.data(), 20);
    header.sum = { bigEndianAt(bytes.data(), 24), bigEndianAt(bytes.data(), 28) };
    return extend({}, bytes.data(), 24, header.bigEndianWords) == header.sum;
}

struct Frame {
    bool ofThisLog = false; // the log's salts and a page number
    bool commits = false;
    Checksum stored;
    // The checksum computed on from the one before it.
    Checksum computed;
};

Frame readFrame(const unsigned char *bytes, const LogHeader &header, Checksum before)
{
    Frame frame;
    frame.ofThisLog = bigEndianAt(bytes, 0) != 0 && bigEndianAt(bytes, 8) == header.salt1
        && bigEndianAt(bytes, 12) == header.salt2;
    frame.commits = bigEndianAt(bytes, 4) != 0;
    frame.stored = { bigEndianAt(bytes, 16), bigEndianAt(bytes, 20) };
    const Checksum afterHeader = extend(before, bytes, 8, header.bigEndianWords);
    frame.computed
        = extend(afterHeader, bytes + frameHeaderSize, header.pageSize, header.bigEndianWords);
    return frame;
}

// Walks the frames: SQLite's log ends at the first frame that does not check.
// Frames written later in the same log still chain to the stored checksum of
// the one before them, so a log that goes on past that end was damaged there.
bool goesOnPastABadFrame(QFile &log, const LogHeader &header)
{
    QByteArray buffer(frameHeaderSize + header.pageSize, Qt::Uninitialized);
    auto *bytes = reinterpret_cast<const unsigned char *>(buffer.constData());
    Checksum before = header.sum;
    bool pastTheEnd = false;
    int commitsPastTheEnd = 0;
    while (log.read(buffer.data(), buffer.size()) == buffer.size()) {
        const Frame frame = readFrame(bytes, header, before);
        const bool checks = frame.ofThisLog && frame.computed == frame.stored;
        if (!pastTheEnd && !checks)
            pastTheEnd = true;
        else if (pastTheEnd && checks && frame.commits
            && ++commitsPastTheEnd >= commitsThatProveDamage)
            return true;
        before = frame.stored;
    }
    return false;
}

} // namespace

bool writeAheadLogIsDamaged(const QString &walPath)
{
    QFile log(walPath);
    if (!log.exists() || log.size() == 0)
        return false;
    if (!log.open(QIODevice::ReadOnly)) {
        qCWarning(storeLog) << "cannot read the write-ahead log" << walPath;
        return true;
    }
    LogHeader header;
    if (!readHeader(log, header)) {
        qCWarning(storeLog) << "the write-ahead log's header is damaged";
        return true;
    }
    if (goesOnPastABadFrame(log, header)) {
        qCWarning(storeLog) << "the write-ahead log has a damaged frame before later commits";
        return true;
    }
    return false;
}

bool databaseIsOpenElsewhere(const QString &shmPath)
{
    const int fd = ::open(QFile::encodeName(shmPath).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Every connection holds a read lock on this byte of the shared-memory file
    // for as long as it is open (SQLite's unix VFS, "DMS" slot).
    constexpr off_t connectionLockByte = 128;
    struct flock probe { };
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = connectionLockByte;
    probe.l_len = 1;
    const bool held = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

} // namespace store
