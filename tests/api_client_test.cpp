/*
 * Runs the API client, and the endpoint calls built on it, against a loopback HTTP server that
 * records the requests it gets and answers with the reply a test has set beforehand. Responses are
 * judged by status code, parsed JSON and success flag, where -1 stands for a call that got no
 * whole answer. The API manager and the back office settings are shared by the whole process, so
 * the fixture sets them anew before a test. The last test needs no server and checks which
 * settings source wins over another.
 */
#include "backend/api_requests/api_calls.h"
#include "backend/api_requests/backoffice_settings.h"
#include "backend/api_requests/sign_in_rejections.h"
#include "support/event_loop.h"
#include "support/loopback_http_server.h"

#include <QTcpServer>

#include <cstdlib>

#include <gtest/gtest.h>

using namespace test_support;

namespace {

class ApiClientTest : public ::testing::Test {
protected:
    LoopbackHttpServer server;

    void SetUp() override
    {
        // The new server may listen on another port, and the endpoint calls build their URLs from
        // these shared settings.
        backOfficeSettings().baseUrl = server.baseUrl();
        backOfficeSettings().loginFlowId = "login-flow";
        backOfficeSettings().stockFlowId = "stock-flow";
        ApiManager::instance().setTimeLimitMs(30000);
    }
    // Waits for the response in the event loop. Query parameters go in empty, so a query has to be
    // part of the URL.
    ApiCallResponse call(const QString &url, ApiManager::Headers headers = {},
        std::optional<QString> body = std::nullopt, std::optional<BodyType> type = std::nullopt,
        ApiCallType method = ApiCallType::GET)
    {
        return run(
            ApiManager::instance().makeApiCall(url, "test", method, headers, {}, body, type));
    }
    const LoopbackHttpServer::Request &last() const { return server.requests.last(); }
};

TEST_F(ApiClientTest, UnreachableHostIsMinusOne)
{
    QTcpServer closed;
    // Port 0 lets the system pick a free port; once closed, nothing listens there and the
    // connection is refused.
    closed.listen(QHostAddress::LocalHost, 0);
    const quint16 port = closed.serverPort();
    closed.close();
    const auto response = call(QStringLiteral("http://127.0.0.1:%1/x").arg(port));
    EXPECT_EQ(response.statusCode, -1);
    EXPECT_FALSE(response.jsonBody.has_value());
    EXPECT_FALSE(response.succeeded());
}

TEST_F(ApiClientTest, SilentServerEndsAtTheTimeLimit)
{
    server.reply.silent = true;
    ApiManager::instance().setTimeLimitMs(300);
    const auto response = call(server.baseUrl() + "/slow");
    EXPECT_EQ(response.statusCode, -1);
    EXPECT_FALSE(response.jsonBody.has_value());
}

// Closing down is for good, so it is tried in a child process of its own.
TEST_F(ApiClientTest, ClosingDownEndsTheCallsUnderWayAndAnswersLaterOnesAtOnce)
{
    // This style starts the test binary anew for the child, which runs this test from its
    // beginning, so the lines before EXPECT_EXIT run in both processes.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    server.reply.silent = true;
    ApiManager::instance().setTimeLimitMs(2000);
    const QString url = server.baseUrl() + "/slow";
    const auto closeDownMidCall = [&] {
        std::optional<ApiCallResponse> answered;
        // Named because the coroutine reaches its captures through the lambda object, which must
        // outlive the suspended call.
        auto awaitCall = [&]() -> QCoro::Task<> {
            auto calling
                = ApiManager::instance().makeApiCall(url, "test", ApiCallType::GET, {}, {});
            answered = co_await std::move(calling);
        };
        // The task starts when created; closing down waits until the server has its request, so
        // that it meets a call under way.
        auto underWay = awaitCall();
        spinUntil([&] { return server.requests.size() == 1; });
        ApiManager::instance().closeDown();
        // No events are processed since closeDown(), so a call that ended only at its time limit
        // would still be unanswered here.
        const bool endedAtOnce = answered && answered->statusCode == -1;
        // A request to the silent server would also end in -1, after 2 seconds; the count staying
        // at 1 shows that none went out.
        const bool laterAnswersAtOnce = call(url).statusCode == -1 && server.requests.size() == 1;
        // Skips destructors and exit handlers, and gives the parent the result as exit code.
        std::_Exit(endedAtOnce && laterAnswersAtOnce ? 0 : 1);
    };
    EXPECT_EXIT(closeDownMidCall(), ::testing::ExitedWithCode(0), "");
}

TEST_F(ApiClientTest, RepliesKeepTheirStatus)
{
    // Success follows the status and not the body: 200 with HTML succeeds without JSON, 401 with
    // valid JSON does not.
    struct Case {
        int status;
        QByteArray body;
        bool hasJson;
        bool succeeded;
    };
    const Case cases[] = {
        { 401, R"({"errors":[{"message":"Invalid token"}]})", true, false },
        { 204, "", false, true },
        { 200, "<html>oops</html>", false, true },
        { 500, "plain text", false, false },
        { 200, R"({"data":[]})", true, true },
    };
    for (const Case &c : cases) {
        server.reply = { c.status, "application/json", c.body };
        const auto response = call(server.baseUrl() + "/r");
        EXPECT_EQ(response.statusCode, c.status);
        EXPECT_EQ(response.jsonBody.has_value(), c.hasJson) << c.body.toStdString();
        EXPECT_EQ(response.succeeded(), c.succeeded);
    }
    server.reply = { 401, "application/json", R"({"errors":[{"message":"Invalid token"}]})" };
    EXPECT_EQ((*call(server.baseUrl() + "/r").get("$.errors[0].message")), "Invalid token");
}

TEST_F(ApiClientTest, ARefusedSignInIsToldOnlyForCallsThatSentOne)
{
    struct Case {
        const char *name;
        int status;
        ApiManager::Headers headers;
        QStringList told;
    };
    // A rejection needs both a 401 and a sent Authorization header, in whatever letters; a 403, or
    // a 401 without the header, tells nobody.
    const Case cases[] = {
        { "an expired token", 401, { { "Authorization", "Bearer old" } }, { "test" } },
        { "the header in other letters", 401, { { "authorization", "Bearer old" } }, { "test" } },
        { "a login refused", 401, {}, {} },
        { "a call that worked", 200, { { "Authorization", "Bearer good" } }, {} },
        { "no right to a record", 403, { { "Authorization", "Bearer good" } }, {} },
    };
    for (const Case &c : cases) {
        QStringList told;
        // Declared after told, so each round destroys it first and ends the connection before the
        // list its lambda refers to is gone.
        QObject listener;
        QObject::connect(&SignInRejections::instance(), &SignInRejections::rejected, &listener,
            [&](const QString &callName) { told << callName; });
        server.reply = { c.status, "application/json", R"({"errors":[]})" };
        call(server.baseUrl() + "/users/me", c.headers);
        EXPECT_EQ(told, c.told) << c.name;
    }
}

TEST_F(ApiClientTest, AReplyCutAfterItsHeadersIsNoAnswer)
{
    using Cut = LoopbackHttpServer::Reply::Cut;
    struct Case {
        const char *name;
        int status;
        Cut cut;
    };
    // The status has arrived in each case, yet it must not be reported: a 201 without its body
    // would pass for success with the id missing.
    const Case cases[] = {
        { "closed after the headers", 200, Cut::AfterHeaders },
        { "closed halfway through the body", 200, Cut::InBody },
        { "silent after the headers past the time limit", 200, Cut::SilentAfterHeaders },
        { "a created reply closed after the headers", 201, Cut::AfterHeaders },
        { "an error reply cut halfway", 500, Cut::InBody },
    };
    const int timeLimit = ApiManager::instance().timeLimitMs();
    ApiManager::instance().setTimeLimitMs(400);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.reply
            = { c.status, "application/json", R"({"data":{"id":"o-1","note":"panjang"}})" };
        // Has to follow the assignment above, which replaces the whole reply, cut included.
        server.reply.cut = c.cut;
        const auto response
            = call(server.baseUrl() + "/items/Orders", {}, "{}", BodyType::JSON, ApiCallType::POST);
        EXPECT_EQ(response.statusCode, -1);
        EXPECT_FALSE(response.jsonBody.has_value());
        EXPECT_FALSE(response.succeeded());
    }
    ApiManager::instance().setTimeLimitMs(timeLimit);
    // A whole error reply keeps its status and body.
    server.reply = { 503, "application/json", R"({"errors":[{"message":"Under pressure"}]})" };
    const auto whole = call(server.baseUrl() + "/items/Orders");
    EXPECT_EQ(whole.statusCode, 503);
    EXPECT_EQ(whole.get("$.errors[0].message"), Json("Under pressure"));
}

TEST_F(ApiClientTest, APostLeftUnansweredIsNotSentAgain)
{
    // The client would send it again on a new connection, and a back office
    // would then store a second order no one knows of.
    server.reply = { 200, "application/json", R"({"data":{"id":"o-1"}})" };
    server.reply.cut = LoopbackHttpServer::Reply::Cut::Unanswered;
    const auto response = call(server.baseUrl() + "/items/Orders", {}, R"({"total":5})",
        BodyType::JSON, ApiCallType::POST);
    EXPECT_EQ(response.statusCode, -1);
    // This count is the point of the test: a resent POST left unanswered again would give -1 as
    // well.
    EXPECT_EQ(server.requests.size(), 1);
    EXPECT_EQ(server.requests.value(0).body, R"({"total":5})");

    // Answered, a POST's body arrives whole as before.
    server.reply.cut = LoopbackHttpServer::Reply::Cut::None;
    // ASCII only, so that one QString character is one byte of the sent body and the two sizes can
    // be compared.
    const QString large(100000, QLatin1Char('x'));
    const auto answered
        = call(server.baseUrl() + "/items/Orders", {}, large, BodyType::JSON, ApiCallType::POST);
    EXPECT_EQ(answered.statusCode, 200);
    EXPECT_EQ(server.requests.last().body.size(), large.size());
}

TEST_F(ApiClientTest, ContentTypeIsAddedOnlyWhenAbsent)
{
    call(server.baseUrl() + "/j", {}, "{}", BodyType::JSON, ApiCallType::POST);
    // Each name holds the list of values received, so a list of one also shows that the header was
    // not sent twice.
    EXPECT_EQ(last().headers.value("content-type"),
        QList<QByteArray> { "application/json; charset=utf-8" });
    // A case-sensitive look for the header would add the default beside this one.
    call(server.baseUrl() + "/j", { { "content-TYPE", "application/vnd.x+json" } }, "{}",
        BodyType::JSON, ApiCallType::POST);
    EXPECT_EQ(last().headers.value("content-type"), QList<QByteArray> { "application/vnd.x+json" });
}

TEST_F(ApiClientTest, UrlWithoutSchemeGoesToHttps)
{
    // The client puts https in front, so the plain server receives a TLS handshake, which it
    // records under the method TLS.
    const auto response = call(QStringLiteral("127.0.0.1:%1/x").arg(server.port()));
    EXPECT_EQ(response.statusCode, -1); // our plain server cannot speak TLS
    ASSERT_FALSE(server.requests.isEmpty());
    EXPECT_EQ(last().method, "TLS");
}

TEST_F(ApiClientTest, SpacesTravelAsPercentTwentyAndBracketsStay)
{
    // The slash of the id becomes %2F, or it would split the path into another segment; asterisks
    // and dots in the query stay.
    run(DirectusDevGroup::getOrderDetailCall.call("o/1", "fields=*.*.* ", "tok"));
    EXPECT_EQ(last().target, "/items/Orders/o%2F1?fields=*.*.*%20");
    run(DirectusDevGroup::getOrderDetailCall.call("42", "", "tok"));
    EXPECT_EQ(last().target, "/items/Orders/42?");
}

TEST_F(ApiClientTest, EveryEndpointRequestForm)
{
    using namespace DirectusDevGroup;
    // Holds a function because a task would send its request as soon as the table is built; this
    // way last() belongs to the case at hand.
    struct Case {
        std::function<QCoro::Task<ApiCallResponse>()> call;
        QByteArray method;
        QByteArray target;
    };
    // limit=-1 is joined to a filter with an ampersand, and stands alone when the filter is empty,
    // as in the second customers case.
    const Case cases[] = {
        { [] { return getMeCall.call("t"); }, "GET", "/users/me" },
        { [] { return getCompanyCall.call("t"); }, "GET", "/items/Companies?limit=-1" },
        { [] { return getProductsCall.call("t"); }, "GET",
            "/items/Products?filter[deleted][_eq]=false&limit=-1" },
        { [] { return getItemsCall.call("t"); }, "GET",
            "/items/Items?fields=*,product.*,variant.*&filter[deleted][_eq]=false&limit=-1" },
        { [] { return getCustomersCall.call("filter[deleted][_eq]=false", "t"); }, "GET",
            "/items/Customers?filter[deleted][_eq]=false&limit=-1" },
        { [] { return getCustomersCall.call("", "t"); }, "GET", "/items/Customers?limit=-1" },
        { [] { return getDiscountsCall.call("t"); }, "GET", "/items/Discounts?limit=-1" },
        { [] { return getOutletsCall.call("t"); }, "GET", "/items/Outlets?limit=-1" },
        { [] { return getOrderCall.call("filter[outlet][_eq]=o1", "t"); }, "GET",
            "/items/Orders?filter[outlet][_eq]=o1&limit=-1" },
        { [] { return getStocksCall.call("fields=*.*&filter[outlet][_eq]=o1", "t"); }, "GET",
            "/items/Stocks?fields=*.*&filter[outlet][_eq]=o1&limit=-1" },
        { [] {
             return addCustomerCall.call(Json { { "name", "Budi" } }, "t");
         },
            "POST", "/items/Customers" },
        { [] { return createOrderJsonCall.call(Json::object(), "t"); }, "POST", "/items/Orders" },
        { [] { return updateFillOrderItemsCall.call("o1", {}, "t"); }, "PATCH",
            "/items/Orders/o1" },
        { [] { return updateStockByCheckoutCall.call("o1", "t"); }, "POST",
            "/flows/trigger/stock-flow" },
        { [] {
             return updateOrderCall.call("o/1", Json { { "total", 5 } }, "t");
         },
            "PATCH", "/items/Orders/o%2F1" },
        { [] { return cancelOrderCall.call("o/1", "t"); }, "PATCH", "/items/Orders/o%2F1" },
    };
    for (const Case &c : cases) {
        run(c.call());
        EXPECT_EQ(last().method, c.method) << c.target.toStdString();
        EXPECT_EQ(last().target, c.target);
        EXPECT_EQ(last().headers.value("authorization"), QList<QByteArray> { "Bearer t" })
            << c.target.toStdString();
    }
    run(authLoginCall.call("a", "b", "c"));
    EXPECT_EQ(last().target, "/flows/trigger/login-flow");
    EXPECT_FALSE(last().headers.contains("authorization"));
}

TEST_F(ApiClientTest, TemplateBodies)
{
    using namespace DirectusDevGroup;
    // Unescaped, the quotes in the company id would end the JSON string early.
    run(authLoginCall.call("PT \"Maju\"", "kasir1", "1234"));
    EXPECT_EQ(last().body,
        "{\n  \"id_company\": \"PT \\\"Maju\\\"\",\n  \"id_user\": \"kasir1\",\n  \"pin\": "
        "\"1234\"\n}");
    EXPECT_TRUE(Json::accept(last().body.toStdString()));
    run(updateFillOrderItemsCall.call("o1", {}, "t"));
    EXPECT_EQ(last().body, "{\n  \"order_items\": []\n}");
    run(updateFillOrderItemsCall.call("o1", { Json { { "qty", 2 } } }, "t"));
    EXPECT_EQ(last().body, "{\n  \"order_items\": [{\"qty\":2}]\n}");
    run(updateStockByCheckoutCall.call("o-9", "t"));
    EXPECT_EQ(last().body, "{\n  \"order_id\": \"o-9\"\n}");
    // Null is sent and not left out, and keys keep their given order: sorted, customer would come
    // before note.
    run(updateOrderCall.call(
        "o1", Json { { "note", "tanpa gula" }, { "customer", nullptr } }, "t"));
    EXPECT_EQ(last().body, R"({"note":"tanpa gula","customer":null})");
    run(cancelOrderCall.call("o1", "t"));
    EXPECT_EQ(last().body, R"({"status":"cancel"})");
    EXPECT_EQ(last().headers.value("content-type"),
        QList<QByteArray> { "application/json; charset=utf-8" });
    // A body that cannot be written as JSON falls back to an empty object.
    EXPECT_EQ(compactJsonBody(Json { { "name", std::string("\xff") } }), "{}"); // not UTF-8
}

TEST(BackOfficeSettingsTest, FileThenEnvironmentThenCommandLine)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("settings.ini");
    BackOfficeSettings saved;
    // The slash at the end is gone after loading, so paths that begin with one can be appended.
    saved.baseUrl = "https://file.example/";
    saved.loginFlowId = "file-login";
    saved.stockFlowId = "file-stock";
    saved.requestTimeLimitMs = 5000;
    saved.save(file);
    qputenv("ZENTIL_SETTINGS", file.toUtf8());
    qputenv("ZENTIL_LOGIN_FLOW_ID", "env-login");
    // The login flow id is in file and environment, the stock flow id in file and command line,
    // and the later source wins; the other two values come from the file alone.
    const auto settings = BackOfficeSettings::load({ "app", "--stock-flow-id", "cli-stock" });
    EXPECT_EQ(settings.baseUrl, "https://file.example");
    EXPECT_EQ(settings.loginFlowId, "env-login");
    EXPECT_EQ(settings.stockFlowId, "cli-stock");
    EXPECT_EQ(settings.requestTimeLimitMs, 5000);
    // The environment outlives this test, and the EXPECTs above do not return early, so the
    // clearing is reached even after a failed check.
    qunsetenv("ZENTIL_SETTINGS");
    qunsetenv("ZENTIL_LOGIN_FLOW_ID");
}

} // namespace
