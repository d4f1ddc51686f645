/*
 * Reads, creates and tidies up the file that holds the store's secret key. Writing goes through a
 * temporary file in the same folder: it is filled, synced, and only then given the real name, so a
 * reader finds either no key file or a whole one. Reading checks mode and length on one open
 * descriptor and reports a missing file apart from an unusable one. Temporary files left by an
 * interrupted write are removed by removeAbandonedKeyFiles, which knows them by the name pattern
 * temporaryPathBeside gives them.
 */
#include "store/key_file.h"

#include "store/store_log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sodium.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace store {

namespace {

constexpr mode_t ownerOnly = S_IRUSR | S_IWUSR;

// Closes a POSIX file descriptor when it goes out of scope.
class FileDescriptor final {
public:
    // Takes over the descriptor, and also accepts the -1 of a failed open; callers ask isOpen
    // before using it.
    explicit FileDescriptor(int fd)
        : fd_(fd)
    {
    }
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // A copy would close the same number twice, and by then it could belong to another file.
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;

    int get() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }

private:
    int fd_;
};

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Tightens through the open descriptor so the file checked is the file changed.
bool restrictToOwner(const FileDescriptor &file, const QString &path)
{
    struct stat status { };
    if (::fstat(file.get(), &status) != 0)
        return false;
    // Asks for exactly 0600, so 0644 and 0400 both end up changed.
    if ((status.st_mode & 0777) == ownerOnly)
        return true;
    qCWarning(storeLog) << "key file" << path << "had mode" << Qt::oct << (status.st_mode & 0777)
                        << Qt::dec << "- tightening it to 0600";
    return ::fchmod(file.get(), ownerOnly) == 0;
}

// Reads up to one byte more than a key so an oversized file is noticed.
qsizetype readUpTo(const FileDescriptor &file, unsigned char *buffer, qsizetype capacity)
{
    // One read may return fewer bytes than asked, so reading goes on until the buffer is full or
    // the file ends. The result is the byte count, or -1 on an error; an interrupted call is
    // repeated.
    qsizetype total = 0;
    while (total < capacity) {
        const ssize_t count = ::read(file.get(), buffer + total, capacity - total);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return -1;
        if (count == 0)
            break;
        total += count;
    }
    return total;
}

bool writeAll(const FileDescriptor &file, const unsigned char *bytes, std::size_t size)
{
    std::size_t written = 0;
    while (written < size) {
        const ssize_t count = ::write(file.get(), bytes + written, size - written);
        if (count < 0 && errno == EINTR)
            continue;
        // A write of zero bytes counts as failure too, since repeating it might never end.
        if (count <= 0)
            return false;
        written += static_cast<std::size_t>(count);
    }
    return true;
}

// The name stays in the key file's folder because link and rename cannot cross file systems. Eight
// random bytes become 16 hex digits, so instances writing at the same time do not share a
// temporary file. The ".new-" part must match the prefix in removeAbandonedKeyFiles.
QByteArray temporaryPathBeside(const QByteArray &path)
{
    std::array<unsigned char, 8> suffix {};
    randombytes_buf(suffix.data(), suffix.size());
    const QByteArray hex
        = QByteArray(reinterpret_cast<const char *>(suffix.data()), suffix.size()).toHex();
    return path + ".new-" + hex;
}

// Gives the finished temporary file its real name. link() fails instead of
// replacing a key file another instance created meanwhile; rename() is the
// fallback for file systems without hard links.
// The key file's name reaches the disk with the folder, before any value
// sealed with its key does: a power cut never leaves values without their key.
void syncFolderOf(const QByteArray &path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(path)).absolutePath());
    const FileDescriptor dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.isOpen())
        ::fsync(dir.get());
}

KeyFileWrite publish(const QByteArray &temporary, const QByteArray &path)
{
    // After link both names lead to the same file, so unlinking the temporary one leaves the key
    // in place.
    if (::link(temporary.constData(), path.constData()) == 0) {
        ::unlink(temporary.constData());
        syncFolderOf(path);
        return KeyFileWrite::Written;
    }
    // Saved at once because the calls below may overwrite errno; the warning at the end therefore
    // reports why link failed, not rename.
    const int error = errno;
    if (error == EEXIST) {
        ::unlink(temporary.constData());
        // The other instance's key stays and this one is dropped, so the caller must not go on
        // with the key it passed in.
        return KeyFileWrite::AlreadyExists;
    }
    // A successful rename takes the temporary name away itself, so there is nothing to unlink.
    if (::rename(temporary.constData(), path.constData()) == 0) {
        syncFolderOf(path);
        return KeyFileWrite::Written;
    }
    qCWarning(storeLog) << "cannot name the key file" << QString::fromLocal8Bit(path) << ":"
                        << errnoText(error);
    ::unlink(temporary.constData());
    return KeyFileWrite::Failed;
}

} // namespace

KeyFileContent readKeyFile(const QString &path)
{
    const QByteArray nativePath = QFile::encodeName(path);
    // O_NOFOLLOW makes open fail when the key file's name is a symbolic link, which then ends as
    // Unusable.
    const FileDescriptor file(::open(nativePath.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!file.isOpen()) {
        const int error = errno;
        // Only a file that does not exist is Missing. A permission error, for one, is Unusable, so
        // a key that is there but cannot be read is not taken for no key at all.
        if (error == ENOENT)
            return { KeyFileContent::Status::Missing, nullptr };
        qCWarning(storeLog) << "cannot open key file" << path << ":" << errnoText(error);
        return { KeyFileContent::Status::Unusable, nullptr };
    }
    if (!restrictToOwner(file, path)) {
        qCWarning(storeLog) << "cannot restrict key file" << path << "to its owner";
        return { KeyFileContent::Status::Unusable, nullptr };
    }
    // With a 32-byte key the buffer takes 33 bytes: a 40-byte file then hands 33 to fromBytes, not
    // a cut-off 32 that would look like a whole key.
    std::array<unsigned char, SecretKey::size + 1> buffer {};
    const qsizetype size = readUpTo(file, buffer.data(), buffer.size());
    // A read error gives -1, which becomes an empty view here and is handled like a file of the
    // wrong length.
    auto key = SecretKey::fromBytes(QByteArrayView(
        reinterpret_cast<const char *>(buffer.data()), std::max<qsizetype>(size, 0)));
    // Wiped before the result is looked at, so both outcomes below leave no key bytes in the
    // buffer. Unlike a plain memset, sodium_memzero is not optimised away.
    sodium_memzero(buffer.data(), buffer.size());
    if (!key) {
        qCWarning(storeLog) << "key file" << path << "is not a" << SecretKey::size
                            << "byte key; the store cannot be opened";
        return { KeyFileContent::Status::Unusable, nullptr };
    }
    return { KeyFileContent::Status::Loaded, std::move(key) };
}

KeyFileWrite writeKeyFile(const QString &path, const SecretKey &key)
{
    const QByteArray nativePath = QFile::encodeName(path);
    const QByteArray temporary = temporaryPathBeside(nativePath);
    // O_EXCL with mode 0600: the file is never readable by others, not even briefly.
    const FileDescriptor file(
        ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, ownerOnly));
    if (!file.isOpen()) {
        const int error = errno;
        qCWarning(storeLog) << "cannot create key file beside" << path << ":" << errnoText(error);
        return KeyFileWrite::Failed;
    }
    // fsync before naming it, so a crash never leaves a short key file behind.
    if (!writeAll(file, key.data(), SecretKey::size) || ::fsync(file.get()) != 0) {
        // Kept before logging and unlink, either of which may change errno.
        const int error = errno;
        qCWarning(storeLog) << "cannot write key file" << path << ":" << errnoText(error);
        ::unlink(temporary.constData());
        return KeyFileWrite::Failed;
    }
    return publish(temporary, nativePath);
}

void removeAbandonedKeyFiles(const QString &path)
{
    const QFileInfo keyFile(path);
    const QString prefix = keyFile.fileName() + QStringLiteral(".new-");
    // A younger file may belong to an instance still between creating and naming it. One changed
    // 59 seconds ago stays, one changed 61 seconds ago goes.
    const QDateTime abandoned = QDateTime::currentDateTime().addSecs(-60);
    // Hidden files are listed too, which a key file name starting with a dot would need.
    const QFileInfoList found = QDir(keyFile.absolutePath())
                                    .entryInfoList({ prefix + QLatin1Char('*') },
                                        QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &file : found) {
        if (file.isSymLink() || file.lastModified() > abandoned)
            continue;
        if (::unlink(QFile::encodeName(file.absoluteFilePath()).constData()) == 0)
            qCInfo(storeLog) << "removed an abandoned key file" << file.fileName();
    }
}

} // namespace store
