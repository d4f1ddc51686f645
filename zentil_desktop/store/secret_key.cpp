/*
 * Makes SecretKey objects from random or given bytes and zeroes them on destruction; ensureSodium
 * comes first, as libsodium wants its start before other calls.
 */
#include "store/secret_key.h"

#include "store/store_log.h"

#include <sodium.h>

#include <cstring>

namespace store {

static_assert(SecretKey::size == crypto_aead_xchacha20poly1305_ietf_KEYBYTES);

// A failed start is remembered too: later calls return false without retrying.
bool ensureSodium()
{
    // sodium_init is idempotent, but one call per process keeps the intent plain.
    static const bool started = sodium_init() >= 0;
    if (!started)
        qCCritical(storeLog) << "libsodium could not be initialised";
    return started;
}

std::shared_ptr<const SecretKey> SecretKey::generate()
{
    // The constructor is private, so make_shared cannot reach it.
    std::shared_ptr<SecretKey> key(new SecretKey);
    randombytes_buf(key->bytes_.data(), key->bytes_.size());
    return key;
}

std::shared_ptr<const SecretKey> SecretKey::fromBytes(QByteArrayView bytes)
{
    if (bytes.size() != static_cast<qsizetype>(size))
        return nullptr;
    std::shared_ptr<SecretKey> key(new SecretKey);
    std::memcpy(key->bytes_.data(), bytes.data(), size);
    return key;
}

SecretKey::~SecretKey()
{
    // Unlike a plain memset, this is not optimised away.
    sodium_memzero(bytes_.data(), bytes_.size());
}

} // namespace store
