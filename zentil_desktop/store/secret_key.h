#pragma once

#include <QByteArrayView>

#include <array>
#include <cstddef>
#include <memory>

namespace store {

// Starts libsodium once for the whole process; false when it cannot start.
bool ensureSodium();

// The 32-byte key that seals the store's values, wiped from memory when the
// last holder lets go of it.
class SecretKey final {
public:
    static constexpr std::size_t size = 32;

    // A fresh key from the system's random source.
    static std::shared_ptr<const SecretKey> generate();
    // The key held in bytes; null when bytes is not exactly one key long.
    static std::shared_ptr<const SecretKey> fromBytes(QByteArrayView bytes);

    ~SecretKey();
    SecretKey(const SecretKey &) = delete;
    SecretKey &operator=(const SecretKey &) = delete;

    const unsigned char *data() const { return bytes_.data(); }

private:
    SecretKey() = default;

    std::array<unsigned char, size> bytes_ {};
};

} // namespace store
