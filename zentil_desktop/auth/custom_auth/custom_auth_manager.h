#pragma once

#include "auth/custom_auth/custom_auth_user_provider.h"
#include "store/encrypted_store.h"

#include <QDateTime>

// The one sign-in: a back-office access token kept in the encrypted store
// under the "_auth_…_" keys and published to the router as auth user values.
class CustomAuthManager final {
public:
    explicit CustomAuthManager(
        ZentilDesktopAuthUserSubject &subject = zentilDesktopAuthUserSubject());

    std::optional<QString> authenticationToken;
    std::optional<QString> refreshToken;
    std::optional<QDateTime> tokenExpiration;
    std::optional<QString> uid;

    // Restores the four values from the user's store and publishes the user;
    // publishes nothing when the store cannot be read.
    QCoro::Task<> initialize();
    QCoro::Task<> initialize(std::shared_ptr<EncryptedStore> store);

    ZentilDesktopAuthUser signIn(const QString &token);
    void signOut();
    // Writes the four values in order; an absent one removes its key.
    void persistAuthData();

    std::shared_ptr<EncryptedStore> store() const { return store_; }

private:
    ZentilDesktopAuthUser updateCurrentUser(const ZentilDesktopAuthUser &user);

    ZentilDesktopAuthUserSubject &subject_;
    std::shared_ptr<EncryptedStore> store_;
};
