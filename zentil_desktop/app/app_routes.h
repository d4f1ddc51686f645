#pragma once

#include "ff/widgets/nav.h"

#include <memory>

// The route table of the application, in its fixed order.
QList<FFRoute> appRoutes(AppStateNotifier &notifier);
std::unique_ptr<FFRouter> createRouter(AppStateNotifier &notifier);
