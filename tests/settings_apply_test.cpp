// The back-office settings reach the client and the printers at start-up.
#include "backend/api_requests/api_manager.h"
#include "backend/api_requests/backoffice_settings.h"
#include "printing/printer_hub.h"
#include "till/backoffice_setup.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(StartupSettings, TheRequestTimeLimitReachesTheClient)
{
    QTemporaryDir dir;
    // Nothing creates none.ini in the new folder, so the values below come from the environment
    // and the arguments.
    qputenv("ZENTIL_SETTINGS", dir.filePath("none.ini").toUtf8());
    qputenv("ZENTIL_REQUEST_TIME_LIMIT_MS", "1234");
    applyBackOfficeSettings({ "zentil_desktop", "--backoffice-url", "http://127.0.0.1:8055" });
    EXPECT_EQ(ApiManager::instance().timeLimitMs(), 1234);
    EXPECT_EQ(backOfficeSettings().baseUrl, "http://127.0.0.1:8055");

    // The variable still holds 1234, so reading 90000 shows that the command line wins over the
    // environment.
    applyBackOfficeSettings({ "zentil_desktop", "--request-time-limit-ms", "90000" });
    EXPECT_EQ(ApiManager::instance().timeLimitMs(), 90000);
}

TEST(StartupSettings, TheReceiptFolderReachesThePrinters)
{
    QTemporaryDir dir;
    qputenv("ZENTIL_SETTINGS", dir.filePath("none.ini").toUtf8());
    qputenv("ZENTIL_RECEIPT_FOLDER", "/srv/nota-env");
    applyBackOfficeSettings({ "zentil_desktop" });
    EXPECT_EQ(tillReceiptFolder(), "/srv/nota-env");

    applyBackOfficeSettings({ "zentil_desktop", "--receipt-folder", "/srv/nota-cli" });
    EXPECT_EQ(tillReceiptFolder(), "/srv/nota-cli");

    // With the variable and the argument both gone, the folder must be empty again; a value kept
    // from the previous call would fail here.
    qunsetenv("ZENTIL_RECEIPT_FOLDER");
    applyBackOfficeSettings({ "zentil_desktop" });
    EXPECT_EQ(tillReceiptFolder(), "");
    // The variable outlives the test, while the folder it points into is deleted with dir.
    qunsetenv("ZENTIL_SETTINGS");
}

} // namespace
