#include "till/backoffice_setup.h"

#include "backend/api_requests/api_manager.h"
#include "printing/printer_hub.h"

void applyBackOfficeSettings(const QStringList &arguments)
{
    backOfficeSettings() = BackOfficeSettings::load(arguments);
    // The request time limit is a setting like the address.
    ApiManager::instance().setTimeLimitMs(backOfficeSettings().requestTimeLimitMs);
    // So is the folder of the file printer, which the printers know only by value.
    setTillReceiptFolder(backOfficeSettings().receiptFolder);
}

bool saveBackOfficeForm(const BackOfficeForm &form, const QStringList &arguments)
{
    const QString path = BackOfficeSettings::settingsFilePath();
    const BackOfficeSettings saved = settingsOf(form, BackOfficeSettings::fromFile(path));
    if (!saved.save(path))
        return false;
    applyBackOfficeSettings(arguments);
    return true;
}
