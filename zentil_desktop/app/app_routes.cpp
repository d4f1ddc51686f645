/*
 * Builds the table that ties each path to a page, and the router that uses it. Most entries make a
 * fixed page, while the initial and the back-office settings entries choose theirs each time their
 * builder runs, from the sign-in state and, for the initial one, the settings. Those builders hold
 * a reference to the notifier, so it must outlive the table and the router.
 */
#include "app/app_routes.h"

#include "backend/api_requests/backoffice_settings.h"
#include "pages/backoffice_setting/backoffice_setting_widget.h"
#include "pages/customers/customers_widget.h"
#include "pages/inventory/inventory_widget.h"
#include "pages/login/login_widget.h"
#include "pages/pos/pos_widget.h"
#include "pages/printer_setting/printer_setting_widget.h"
#include "pages/transactions/transactions_widget.h"
#include "till/backoffice_form.h"

namespace {

template <typename Page> FFPage page(const char *type)
{
    // No widget is made yet: each call of the lambda creates a new one without a parent, which the
    // caller has to take over.
    return FFPage { type, [] { return new Page; } };
}

template <typename Page> std::function<FFPage(const FFParameters &)> builderOf(const char *type)
{
    // Only the pointer is captured, so type must outlive the route; the string literals passed
    // below do.
    return [type](const FFParameters &) { return page<Page>(type); };
}

} // namespace

QList<FFRoute> appRoutes(AppStateNotifier &notifier)
{
    // Never while signed in: a till's sign-in must not follow it to another
    // address.
    auto settingsPage = [&notifier](const FFParameters &) {
        return notifier.loggedIn() ? page<PosWidget>("PosWidget")
                                   : page<BackOfficeSettingWidget>("BackOfficeSettingWidget");
    };
    // A till without a back office opens on its settings: a login could not work.
    auto initialPage = [&notifier, settingsPage](const FFParameters &parameters) {
        // Checked before the sign-in state. A till that is signed in but has no back office still
        // gets PosWidget, because settingsPage makes its own check.
        if (!backOfficeConfigured(backOfficeSettings()))
            return settingsPage(parameters);
        return notifier.loggedIn() ? page<PosWidget>("PosWidget")
                                   : page<LoginWidget>("LoginWidget");
    };
    return {
        { "_initialize", "/", false, initialPage },
        { "Login", "/login", false, builderOf<LoginWidget>("LoginWidget") },
        { "POS", "/pos", true, builderOf<PosWidget>("PosWidget") },
        { "PrinterSetting", "/printerSetting", false,
            builderOf<PrinterSettingWidget>("PrinterSettingWidget") },
        { "Transactions", "/transactions", false,
            builderOf<TransactionsWidget>("TransactionsWidget") },
        { "Customers", "/customers", false, builderOf<CustomersWidget>("CustomersWidget") },
        { "Inventory", "/inventory", false, builderOf<InventoryWidget>("InventoryWidget") },
        { "BackOfficeSetting", "/backOfficeSetting", false, settingsPage },
    };
}

std::unique_ptr<FFRouter> createRouter(AppStateNotifier &notifier)
{
    return std::make_unique<FFRouter>(notifier, appRoutes(notifier));
}
