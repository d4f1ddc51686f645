#pragma once

#include "store/encrypted_store.h"
#include "support/event_loop.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace test_support {

// A fresh encrypted store in a temporary folder, key file only.
class StoreFixture : public ::testing::Test {
protected:
    QTemporaryDir dir;

    std::shared_ptr<EncryptedStore> openStore()
    {
        EncryptedStore::Options options;
        options.dataDir = dir.path();
        auto store = run(EncryptedStore::open(options));
        EXPECT_TRUE(store) << "the store did not open";
        return store;
    }
};

// Collects the Qt log lines written while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    QStringList lines() const;
    int count(const QString &fragment) const;
};

} // namespace test_support
