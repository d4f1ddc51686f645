/*
 * Builds the manager on first call and reads its token live.
 */
#include "auth/custom_auth/auth_util.h"

CustomAuthManager &authManager()
{
    static auto *manager = new CustomAuthManager;
    return *manager;
}

std::optional<QString> currentAuthenticationToken()
{
    return authManager().authenticationToken;
}
