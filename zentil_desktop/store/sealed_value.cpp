/*
 * Encrypts values and authenticates them on the way back, in one buffer laid out as nonce,
 * ciphertext, tag. The text functions convert to and from UTF-8 around the byte functions and wipe
 * the plaintext bytes they made in between. Opening needs the same secret and entryKey as sealing.
 */
#include "store/sealed_value.h"

#include <sodium.h>

namespace store {

namespace {

constexpr qsizetype nonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr qsizetype tagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;

const unsigned char *bytesOf(QByteArrayView bytes)
{
    return reinterpret_cast<const unsigned char *>(bytes.data());
}

unsigned char *bytesOf(QByteArray &bytes)
{
    return reinterpret_cast<unsigned char *>(bytes.data());
}

} // namespace

QByteArray sealBytes(const SecretKey &secret, const QString &entryKey, QByteArrayView plain)
{
    const QByteArray associated = entryKey.toUtf8();
    // With a 24-byte nonce and a 16-byte tag, 10 plain bytes seal to 50.
    QByteArray sealed(nonceSize + plain.size() + tagSize, Qt::Uninitialized);
    unsigned char *nonce = bytesOf(sealed);
    // A nonce must not repeat under one key; with 24 random bytes a repeat is negligible, so no
    // counter is kept.
    randombytes_buf(nonce, nonceSize);
    crypto_aead_xchacha20poly1305_ietf_encrypt(nonce + nonceSize, nullptr, bytesOf(plain),
        plain.size(), bytesOf(associated), associated.size(), nullptr, nonce, secret.data());
    return sealed;
}

std::optional<QByteArray> openSealedBytes(
    const SecretKey &secret, const QString &entryKey, QByteArrayView sealed)
{
    // Shorter input would make the size of plain negative: 39 bytes are refused, 40 can open to an
    // empty result.
    if (sealed.size() < nonceSize + tagSize)
        return std::nullopt;
    const QByteArray associated = entryKey.toUtf8();
    const QByteArrayView nonce = sealed.first(nonceSize);
    const QByteArrayView cipher = sealed.sliced(nonceSize);
    QByteArray plain(cipher.size() - tagSize, Qt::Uninitialized);
    const int failed = crypto_aead_xchacha20poly1305_ietf_decrypt(bytesOf(plain), nullptr, nullptr,
        bytesOf(cipher), cipher.size(), bytesOf(associated), associated.size(), bytesOf(nonce),
        secret.data());
    if (failed)
        return std::nullopt;
    return plain;
}

QByteArray sealValue(const SecretKey &secret, const QString &entryKey, const QString &text)
{
    QByteArray plain = text.toUtf8();
    QByteArray sealed = sealBytes(secret, entryKey, plain);
    wipe(plain);
    return sealed;
}

std::optional<QString> openSealedValue(
    const SecretKey &secret, const QString &entryKey, QByteArrayView sealed)
{
    std::optional<QByteArray> plain = openSealedBytes(secret, entryKey, sealed);
    if (!plain)
        return std::nullopt;
    QString text = QString::fromUtf8(*plain);
    wipe(*plain);
    return text;
}

void wipe(QByteArray &bytes)
{
    // data() detaches a shared array, so the zeros reach the original bytes only when no other
    // copy shares them.
    if (!bytes.isEmpty())
        sodium_memzero(bytes.data(), bytes.size());
}

} // namespace store
