// "Tes koneksi" against the local back office, and against what is not one:
// a closed port, a server that is not Directus, one that never answers.
#include "support/backoffice_info.h"
#include "support/event_loop.h"
#include "support/loopback_http_server.h"
#include "support/signed_in_suite.h"
#include "till/backoffice_check.h"

#include <QTcpServer>
#include <QUuid>
#include <gtest/gtest.h>

using namespace test_support;
using Verdict = BackOfficeCheckLine::Verdict;

namespace {

class BackOfficeCheck : public ::testing::Test {
public:
    // Filled once for the whole suite. It is public because stockRows, a free function, needs the
    // address too.
    static inline Json info;

protected:
    static void SetUpTestSuite() { info = backOfficeInfo(); }

    void SetUp() override
    {
        ASSERT_FALSE(info.is_null()) << "the back office fixture did not start";
        // ApiManager is shared by the tests and one of them lowers the limit to 500 ms, so it is
        // set anew before each test.
        ApiManager::instance().setTimeLimitMs(10000);
    }

    // Returns a fresh copy of working settings, so a test can spoil a single field and know that
    // the rest is right.
    static BackOfficeSettings ours()
    {
        BackOfficeSettings settings;
        settings.baseUrl = infoText(info, "base_url");
        settings.loginFlowId = infoText(info, "login_flow_id");
        settings.stockFlowId = infoText(info, "stock_flow_id");
        return settings;
    }
};

QList<Verdict> verdicts(const QList<BackOfficeCheckLine> &lines)
{
    QList<Verdict> all;
    for (const BackOfficeCheckLine &line : lines)
        all << line.verdict;
    return all;
}

// Every stock row as the admin reads it: the check must leave them as they are.
QByteArray stockRows(const QString &adminToken)
{
    // The fixed sort order and limit=-1, which lifts the page limit in Directus, make two dumps
    // comparable as text: they are equal only if the ids and stock figures are.
    const ApiCallResponse reply
        = run(ApiManager::instance().makeApiCall(infoText(BackOfficeCheck::info, "base_url")
                + "/items/Stocks?fields=id,stock&sort=id&limit=-1",
            "Stocks", ApiCallType::GET, { { "Authorization", "Bearer " + adminToken } }, {}));
    EXPECT_TRUE(reply.succeeded());
    return reply.jsonBody ? QByteArray::fromStdString(reply.jsonBody->dump()) : QByteArray();
}

TEST_F(BackOfficeCheck, OurBackOfficePassesAndNothingIsDeducted)
{
    const QString admin = signInAdmin(info);
    ASSERT_FALSE(admin.isEmpty());
    // Taken before the check runs and compared at the end, as the check really does call the stock
    // flow.
    const QByteArray before = stockRows(admin);
    const QList<BackOfficeCheckLine> lines = run(checkBackOffice(ours()));
    EXPECT_EQ(
        verdicts(lines), QList<Verdict>({ Verdict::Passed, Verdict::Passed, Verdict::Passed }));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].text, "Alamat menjawab sebagai server Directus.");
    EXPECT_EQ(lines[1].text, "Flow login menjawab (status 200).");
    // Status 400 counts as a pass here: the flow exists and answered, and the unchanged rows show
    // that nothing was deducted.
    EXPECT_EQ(lines[2].text, "Flow stok menjawab (status 400).");
    EXPECT_EQ(stockRows(admin), before);
}

TEST_F(BackOfficeCheck, AFlowIdTheBackOfficeDoesNotHaveIsNamed)
{
    // A random id in the usual form, so the back office refuses it as unknown and not as
    // malformed.
    const QString unknown = QUuid::createUuid().toString(QUuid::WithoutBraces);
    struct Case {
        const char *name;
        // Points at the id to spoil, so one loop body serves both flows.
        QString BackOfficeSettings::*field;
        int failedLine;
    };
    for (const Case &c : { Case { "login", &BackOfficeSettings::loginFlowId, 1 },
             Case { "stock", &BackOfficeSettings::stockFlowId, 2 } }) {
        SCOPED_TRACE(c.name);
        BackOfficeSettings settings = ours();
        settings.*c.field = unknown;
        const QList<BackOfficeCheckLine> lines = run(checkBackOffice(settings));
        ASSERT_EQ(lines.size(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(lines[i].verdict, i == c.failedLine ? Verdict::Failed : Verdict::Passed) << i;
        EXPECT_TRUE(lines[c.failedLine].text.contains("dengan ID itu tidak ada"))
            << lines[c.failedLine].text.toStdString();
        EXPECT_TRUE(lines[c.failedLine].text.contains("(status 403)"));
    }
}

TEST_F(BackOfficeCheck, AnAddressThatIsNotABackOfficeStopsTheCheck)
{
    LoopbackHttpServer notDirectus;
    notDirectus.reply.status = 200;
    notDirectus.reply.contentType = "text/html";
    notDirectus.reply.body = "<html>Selamat datang</html>";
    LoopbackHttpServer silent;
    silent.reply.silent = true;
    // Listening on port 0 lets the system pick a free port. The number is read before closing, and
    // afterwards nothing answers there.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const QString closedUrl = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
    closed.close();

    struct Case {
        const char *name;
        QString address;
        const char *says;
    };
    // Keeps the case that never answers short: it ends when this limit runs out, and must then
    // read the same as a closed port.
    ApiManager::instance().setTimeLimitMs(500);
    for (const Case &c : { Case { "closed port", closedUrl, "Alamat tidak menjawab" },
             Case { "never answers", silent.baseUrl(), "Alamat tidak menjawab" },
             Case { "a web page", notDirectus.baseUrl(), "bukan sebagai server Directus" },
             Case { "Directus under another path", ours().baseUrl + "/bukan",
                 "(status 404), tetapi bukan sebagai server Directus" } }) {
        SCOPED_TRACE(c.name);
        BackOfficeSettings settings = ours();
        // The flow ids stay valid, so the failure comes from the address alone and both flows must
        // be reported as not tried.
        settings.baseUrl = c.address;
        const QList<BackOfficeCheckLine> lines = run(checkBackOffice(settings));
        EXPECT_EQ(verdicts(lines),
            QList<Verdict>({ Verdict::Failed, Verdict::NotTried, Verdict::NotTried }));
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(lines[0].text.contains(c.says)) << lines[0].text.toStdString();
    }
    // Only the address was asked: no flow was triggered anywhere.
    for (const auto &request : notDirectus.requests)
        EXPECT_EQ(request.target, "/server/ping");
}

} // namespace
