#pragma once

#include "store/secret_key.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace store {

// A fresh nonce followed by the XChaCha20-Poly1305 ciphertext of text's UTF-8,
// with entryKey's UTF-8 bound as associated data so the value only opens under
// the key it was written for.
QByteArray sealValue(const SecretKey &secret, const QString &entryKey, const QString &text);

// The text sealed in sealed; absent when it was not sealed with this secret for
// this entry key (tampered, moved to another key, or written by another user).
std::optional<QString> openSealedValue(
    const SecretKey &secret, const QString &entryKey, QByteArrayView sealed);

// The same for bytes that are not text.
QByteArray sealBytes(const SecretKey &secret, const QString &entryKey, QByteArrayView plain);
std::optional<QByteArray> openSealedBytes(
    const SecretKey &secret, const QString &entryKey, QByteArrayView sealed);

// Overwrites bytes with zeros so a plaintext copy does not linger on the heap.
void wipe(QByteArray &bytes);

} // namespace store
