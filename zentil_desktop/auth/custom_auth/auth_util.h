#pragma once

#include "auth/custom_auth/custom_auth_manager.h"

// The process-wide sign-in manager, created at first use.
CustomAuthManager &authManager();

// The access token for the back office's "Authorization" header.
std::optional<QString> currentAuthenticationToken();
