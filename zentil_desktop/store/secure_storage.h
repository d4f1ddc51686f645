#pragma once

// Typed accessors over the encrypted store, as the state store and the
// sign-in state use it.

#include "store/encrypted_store.h"

namespace secure_storage {

// The user's store, opened once and shared by the sign-in and the state store;
// absent when it cannot be opened.
QCoro::Task<std::shared_ptr<EncryptedStore>> userStore();

QCoro::Task<std::optional<QString>> getString(std::shared_ptr<EncryptedStore> store, QString key);
// The stored text parsed as a whole decimal number; absent when it does not parse.
QCoro::Task<std::optional<qint64>> getInt(std::shared_ptr<EncryptedStore> store, QString key);
// Absent when nothing or empty text is stored; else the first CSV row.
QCoro::Task<std::optional<QStringList>> getStringList(
    std::shared_ptr<EncryptedStore> store, QString key);

void setString(EncryptedStore &store, const QString &key, const QString &value);
void setInt(EncryptedStore &store, const QString &key, qint64 value);
void setStringList(EncryptedStore &store, const QString &key, const QStringList &value);

} // namespace secure_storage
