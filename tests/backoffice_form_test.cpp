// The back-office settings form: each field judged on its own, what it
// gives, and a settings file that keeps what the form does not edit.
#include "till/backoffice_form.h"
#include "till/backoffice_setup.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kLogin = QStringLiteral("c04a30d6-4dbd-43ba-8efa-391e86cbceb4");
const QString kStock = QStringLiteral("7377C06B-C1C3-49EA-BF21-A11C3E397083");

BackOfficeForm validForm()
{
    return { "http://127.0.0.1:8055", kLogin, kStock, "30", "" };
}

struct FieldCase {
    const char *name;
    std::function<void(BackOfficeForm &)> edit;
    std::optional<QString> BackOfficeFormProblems::*field;
    const char *reason; // empty: no problem
};

void PrintTo(const FieldCase &c, std::ostream *out)
{
    *out << c.name;
}

class BackOfficeFormField : public ::testing::TestWithParam<FieldCase> { };

TEST_P(BackOfficeFormField, IsJudgedWithItsReason)
{
    BackOfficeForm form = validForm();
    GetParam().edit(form);
    const BackOfficeFormProblems problems = problemsOf(form);
    const std::optional<QString> &problem = problems.*GetParam().field;
    if (QString::fromUtf8(GetParam().reason).isEmpty()) {
        EXPECT_FALSE(problem) << problem->toStdString();
        EXPECT_FALSE(problems.any());
    } else {
        ASSERT_TRUE(problem);
        EXPECT_TRUE(problem->contains(QString::fromUtf8(GetParam().reason)))
            << problem->toStdString();
        EXPECT_TRUE(problems.any());
    }
}

using P = BackOfficeFormProblems;
auto address(const char *text)
{
    return [text](BackOfficeForm &form) { form.address = text; };
}
auto loginId(const char *text)
{
    return [text](BackOfficeForm &form) { form.loginFlowId = text; };
}
auto seconds(const char *text)
{
    return [text](BackOfficeForm &form) { form.timeLimitSeconds = text; };
}
auto folder(const char *text)
{
    return [text](BackOfficeForm &form) { form.receiptFolder = text; };
}

INSTANTIATE_TEST_SUITE_P(Fields, BackOfficeFormField,
    ::testing::Values(
        FieldCase { "LocalAddress", address("http://127.0.0.1:8055"), &P::address, "" },
        FieldCase {
            "HttpsWithPathAndSlash", address(" https://bo.toko.id/directus/ "), &P::address, "" },
        FieldCase { "EmptyAddress", address("  "), &P::address, "wajib diisi" },
        FieldCase { "NoScheme", address("bo.toko.id"), &P::address, "http:// atau https://" },
        FieldCase {
            "FtpScheme", address("ftp://bo.toko.id"), &P::address, "http:// atau https://" },
        FieldCase {
            "FileScheme", address("file:///etc/passwd"), &P::address, "http:// atau https://" },
        FieldCase { "NoHost", address("http://"), &P::address, "nama server" },
        FieldCase {
            "Credentials", address("https://admin:rahasia@bo.toko.id"), &P::address, "sandi" },
        FieldCase { "Query", address("https://bo.toko.id/?x=1"), &P::address, "\"?\" atau \"#\"" },
        FieldCase { "Spaces", address("https://bo toko.id"), &P::address, "tidak sah" },
        FieldCase {
            "UuidUpperCase", loginId("C04A30D6-4DBD-43BA-8EFA-391E86CBCEB4"), &P::loginFlowId, "" },
        FieldCase { "EmptyFlow", loginId(""), &P::loginFlowId, "ID flow login wajib diisi" },
        FieldCase { "NotUuid", loginId("login-flow"), &P::loginFlowId, "harus berupa UUID" },
        FieldCase { "UuidWithoutDashes", loginId("c04a30d64dbd43ba8efa391e86cbceb4"),
            &P::loginFlowId, "harus berupa UUID" },
        FieldCase { "UuidWithTail", loginId("c04a30d6-4dbd-43ba-8efa-391e86cbceb4/../x"),
            &P::loginFlowId, "harus berupa UUID" },
        FieldCase { "SameAsStock", loginId("7377c06b-c1c3-49ea-bf21-a11c3e397083"), &P::stockFlowId,
            "tidak boleh sama" },
        FieldCase { "OneSecond", seconds("1"), &P::timeLimitSeconds, "" },
        FieldCase { "FiveMinutes", seconds(" 300 "), &P::timeLimitSeconds, "" },
        FieldCase { "ZeroSeconds", seconds("0"), &P::timeLimitSeconds, "1 sampai 300 detik" },
        FieldCase { "PastFiveMinutes", seconds("301"), &P::timeLimitSeconds, "1 sampai 300 detik" },
        FieldCase { "Negative", seconds("-5"), &P::timeLimitSeconds, "1 sampai 300 detik" },
        FieldCase { "Signed", seconds("+5"), &P::timeLimitSeconds, "1 sampai 300 detik" },
        FieldCase { "Fraction", seconds("1.5"), &P::timeLimitSeconds, "1 sampai 300 detik" },
        FieldCase { "Huge", seconds("99999999999"), &P::timeLimitSeconds, "1 sampai 300 detik" },
        FieldCase { "EmptySeconds", seconds(""), &P::timeLimitSeconds, "1 sampai 300 detik" },
        FieldCase { "NoFolder", folder(""), &P::receiptFolder, "" },
        FieldCase { "AbsoluteFolder", folder("/home/kasir/struk"), &P::receiptFolder, "" },
        FieldCase { "RelativeFolder", folder("struk"), &P::receiptFolder, "lengkap dari akarnya" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(BackOfficeForm, GivesTrimmedSettingsAndKeepsWhatItDoesNotEdit)
{
    BackOfficeSettings base;
    base.defaultPrinter = "Printer file";
    base.requestTimeLimitMs = 2500;
    const BackOfficeForm shown = formOf(base);
    EXPECT_EQ(shown.timeLimitSeconds, "3"); // rounded up, never below what it was

    BackOfficeForm form { " https://bo.toko.id/// ", " " + kLogin + " ", kStock,
        shown.timeLimitSeconds, " /srv/struk " };
    BackOfficeSettings given = settingsOf(form, base);
    EXPECT_EQ(given.baseUrl, "https://bo.toko.id");
    EXPECT_EQ(given.loginFlowId, kLogin);
    EXPECT_EQ(given.stockFlowId, kStock);
    EXPECT_EQ(given.requestTimeLimitMs, 2500); // left as shown: kept exactly
    EXPECT_EQ(given.receiptFolder, "/srv/struk");
    EXPECT_EQ(given.defaultPrinter, "Printer file");

    form.timeLimitSeconds = "45";
    EXPECT_EQ(settingsOf(form, base).requestTimeLimitMs, 45000);
}

TEST(BackOfficeForm, ConfiguredNeedsTheAddressAndBothFlows)
{
    BackOfficeSettings settings = settingsOf(validForm(), {});
    EXPECT_TRUE(backOfficeConfigured(settings));
    for (QString BackOfficeSettings::*field : { &BackOfficeSettings::baseUrl,
             &BackOfficeSettings::loginFlowId, &BackOfficeSettings::stockFlowId }) {
        BackOfficeSettings missing = settings;
        missing.*field = QString();
        EXPECT_FALSE(backOfficeConfigured(missing));
    }
}

// Saving writes the form into the file and puts it into force; what else the
// file holds stays, and a field left empty removes its key.
TEST(BackOfficeForm, SavingKeepsTheRestOfTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("config/zentil_desktop.ini");
    {
        QSettings file(path, QSettings::IniFormat);
        file.setValue("printing/default_printer", "Printer file");
        file.setValue("printing/receipt_folder", "/srv/lama");
        file.setValue("lain/catatan", "biarkan");
    }
    qputenv("ZENTIL_SETTINGS", path.toUtf8());
    BackOfficeForm form = validForm();
    form.timeLimitSeconds = "12";
    ASSERT_TRUE(saveBackOfficeForm(form, { "zentil_desktop" }));
    const QSettings file(path, QSettings::IniFormat);
    EXPECT_EQ(file.value("backoffice/base_url").toString(), "http://127.0.0.1:8055");
    EXPECT_EQ(file.value("backoffice/login_flow_id").toString(), kLogin);
    EXPECT_EQ(file.value("backoffice/stock_flow_id").toString(), kStock);
    EXPECT_EQ(file.value("backoffice/request_time_limit_ms").toInt(), 12000);
    EXPECT_FALSE(file.contains("printing/receipt_folder"));
    EXPECT_EQ(file.value("printing/default_printer").toString(), "Printer file");
    EXPECT_EQ(file.value("lain/catatan").toString(), "biarkan");
    EXPECT_EQ(backOfficeSettings().baseUrl, "http://127.0.0.1:8055");
    EXPECT_EQ(backOfficeSettings().requestTimeLimitMs, 12000);
    qunsetenv("ZENTIL_SETTINGS");
}

TEST(BackOfficeForm, AFileThatCannotBeWrittenIsSaidSo)
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath("bukan-folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Its folder would have to be made inside a file.
    qputenv("ZENTIL_SETTINGS", dir.filePath("bukan-folder/zentil_desktop.ini").toUtf8());
    EXPECT_FALSE(saveBackOfficeForm(validForm(), { "zentil_desktop" }));
    qunsetenv("ZENTIL_SETTINGS");
}

} // namespace
