#pragma once

#include "ff/core/json.h"

#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <memory>
#include <optional>
#include <utility>

// Reads a reply's body with `read` on a pool thread, so the screens keep
// drawing while a large one is decoded; the body is freed there too, not on
// the user-interface thread.
template <typename T, typename Read>
QFuture<T> readInBackground(std::optional<Json> body, Read read)
{
    auto promise = std::make_shared<QPromise<T>>();
    auto shared = std::make_shared<std::optional<Json>>(std::move(body));
    QFuture<T> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, shared, read = std::move(read)] {
        promise->addResult(read(*shared));
        shared->reset();
        promise->finish();
    });
    return future;
}
