/*
 * Hands out one shared notifier, created on first use and kept on the heap.
 */
#include "backend/api_requests/sign_in_rejections.h"

SignInRejections &SignInRejections::instance()
{
    static SignInRejections *rejections = new SignInRejections;
    return *rejections;
}
