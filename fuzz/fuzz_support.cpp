/*
 * Turns a fuzzer's raw input into byte views and Qt strings, and ends the process with a reason
 * when a check fails. Views, including both halves of a split, borrow the input buffer and must
 * not outlive it, while the QStrings own their copies.
 */
#include "fuzz/fuzz_support.h"

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fuzz {

namespace {

void dropMessage(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // This handler replaces Qt's own output, so the fatal text has to be printed here or it would
    // be lost.
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "Qt fatal: %s\n", qPrintable(message));
        std::abort();
    }
}

} // namespace

void require(bool condition, const char *what)
{
    if (condition)
        return;
    std::fprintf(stderr, "Fuzz invariant broken: %s\n", what);
    std::abort();
}

void silenceQtMessages()
{
    qInstallMessageHandler(dropMessage);
}

std::string_view bytes(const std::uint8_t *data, std::size_t size)
{
    return { reinterpret_cast<const char *>(data), size };
}

QString utf8Text(const std::uint8_t *data, std::size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
}

QString utf16Text(const std::uint8_t *data, std::size_t size)
{
    // Copied unit by unit: the input need not be aligned for QChar, and a
    // decoder would replace lone surrogates and drop a byte order mark.
    QString text(qsizetype(size / 2), Qt::Uninitialized);
    // Inputs of 0 or 1 bytes make no unit and copy nothing; 5 bytes make 2 units and copy 4.
    if (!text.isEmpty())
        std::memcpy(text.data(), data, size_t(text.size()) * sizeof(QChar));
    return text;
}

Split splitAtNul(const std::uint8_t *data, std::size_t size)
{
    const std::string_view all = bytes(data, size);
    const std::size_t nul = all.find('\0');
    if (nul == std::string_view::npos)
        return { all, {}, false };
    return { all.substr(0, nul), all.substr(nul + 1), true };
}

} // namespace fuzz
