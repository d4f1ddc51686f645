/*
 * Keeps the session in memory, mirrors it to the encrypted store and publishes it through the
 * subject. A start reads the four stored values in one call and publishes the user they give.
 * Sign-in and sign-out change the members first, then go through updateCurrentUser, which
 * publishes and persists. Until initialize has been given a readable store, changes stay in memory
 * alone.
 */
#include "auth/custom_auth/custom_auth_manager.h"

#include "store/persisted_values.h"
#include "store/secure_storage.h"

namespace {

const QString kTokenKey = QStringLiteral("_auth_authentication_token_");
const QString kRefreshTokenKey = QStringLiteral("_auth_refresh_token_");
const QString kExpirationKey = QStringLiteral("_auth_token_expiration_");
const QString kUidKey = QStringLiteral("_auth_uid_");

void writeOrRemove(EncryptedStore &store, const QString &key, const std::optional<QString> &value)
{
    if (value)
        store.write(key, *value);
    else
        store.remove(key);
}

} // namespace

CustomAuthManager::CustomAuthManager(ZentilDesktopAuthUserSubject &subject)
    : subject_(subject)
{
}

QCoro::Task<> CustomAuthManager::initialize()
{
    auto store = co_await secure_storage::userStore();
    co_await initialize(std::move(store));
}

QCoro::Task<> CustomAuthManager::initialize(std::shared_ptr<EncryptedStore> store)
{
    store_ = std::move(store);
    if (!store_)
        co_return; // unreadable: stay signed out, silently
    QStringList keys;
    keys << kTokenKey << kRefreshTokenKey << kExpirationKey << kUidKey;
    auto values = co_await store_->readMany(keys);
    authenticationToken = values[kTokenKey];
    refreshToken = values[kRefreshTokenKey];
    if (const auto ms = persisted::decodeInt(values[kExpirationKey]); values[kExpirationKey] && ms)
        tokenExpiration = QDateTime::fromMSecsSinceEpoch(*ms);
    uid = values[kUidKey];
    // With no expiration the token counts as unexpired. signIn clears the expiration, so a session
    // it stored comes back as logged in.
    const bool expired = tokenExpiration && *tokenExpiration < QDateTime::currentDateTime();
    subject_.add({ .loggedIn = authenticationToken.has_value() && !expired, .uid = uid });
}

ZentilDesktopAuthUser CustomAuthManager::signIn(const QString &token)
{
    authenticationToken = token;
    // The previous session's values must go too, or persistAuthData would store them beside the
    // new token.
    refreshToken.reset();
    tokenExpiration.reset();
    uid.reset();
    return updateCurrentUser({ .loggedIn = true, .uid = std::nullopt });
}

void CustomAuthManager::signOut()
{
    authenticationToken.reset();
    refreshToken.reset();
    tokenExpiration.reset();
    uid.reset();
    updateCurrentUser({ .loggedIn = false, .uid = std::nullopt });
}

// The members must already hold the new state: persistAuthData writes them, not the user passed
// here.
ZentilDesktopAuthUser CustomAuthManager::updateCurrentUser(const ZentilDesktopAuthUser &user)
{
    subject_.add(user);
    persistAuthData();
    return user;
}

void CustomAuthManager::persistAuthData()
{
    if (!store_)
        return; // the in-memory state holds until the next start
    writeOrRemove(*store_, kTokenKey, authenticationToken);
    writeOrRemove(*store_, kRefreshTokenKey, refreshToken);
    // Kept as decimal milliseconds since the epoch, as initialize reads it: one second past the
    // epoch becomes "1000".
    writeOrRemove(*store_, kExpirationKey,
        tokenExpiration ? std::optional(QString::number(tokenExpiration->toMSecsSinceEpoch()))
                        : std::nullopt);
    writeOrRemove(*store_, kUidKey, uid);
}
