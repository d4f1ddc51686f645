// The fault proxy in front of a loopback server: what each fault looks like
// to the till's client and to the server behind, and the seeded random mode.
#include "backend/api_requests/api_manager.h"
#include "support/event_loop.h"
#include "support/fault_proxy.h"
#include "support/loopback_http_server.h"

#include <QTcpSocket>
#include <gtest/gtest.h>

using namespace test_support;
using Fault = FaultProxy::Fault;

namespace {

// Puts the proxy between the client and a real server on the loopback, so a test can compare what
// the client was told with what the server received.
class FaultProxyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.reply.body = R"({"data":{"id":"7"}})";
        // The manager is shared by the whole process and some tests below cut its limit to 300 ms,
        // so each test starts by setting it back.
        ApiManager::instance().setTimeLimitMs(30000);
    }

    ApiCallResponse post() { return send(ApiCallType::POST); }
    ApiCallResponse send(ApiCallType method)
    {
        return run(ApiManager::instance().makeApiCall(proxy.baseUrl() + "/items/Orders", "test",
            method, {}, {}, QStringLiteral("{}"), BodyType::JSON));
    }

    // Must stay above the proxy, which reads the server's address while it is constructed and is
    // destroyed before it.
    LoopbackHttpServer server;
    FaultProxy proxy { QUrl(server.baseUrl()) };
};

TEST_F(FaultProxyTest, ARequestItIsNotToldToBreakGoesThrough)
{
    const ApiCallResponse reply = post();
    EXPECT_EQ(reply.statusCode, 200);
    EXPECT_EQ(reply.get("$.data.id"), Json("7"));
    EXPECT_EQ(server.requests.size(), 1);
    EXPECT_EQ(proxy.seen, QStringList { "POST /items/Orders" });
    // One entry per request that the proxy read; an empty one means that it was passed on
    // untouched.
    ASSERT_EQ(proxy.met.size(), 1);
    EXPECT_FALSE(proxy.met.first().has_value());
}

TEST_F(FaultProxyTest, ARefusedOrDroppedRequestNeverReachesTheBackOffice)
{
    for (const Fault fault : { Fault::Refused, Fault::Drop }) {
        proxy.failNext("POST", "/items/Orders", fault);
        // A status of -1 stands for no HTTP answer at all.
        EXPECT_EQ(post().statusCode, -1) << faultName(fault).toStdString();
        EXPECT_EQ(proxy.injected.value(fault), 1);
    }
    EXPECT_TRUE(server.requests.isEmpty());
}

TEST_F(FaultProxyTest, AGatewayAnswersAtOnceWithoutTheBackOffice)
{
    // Planned faults for the same request are used up in the order they were added.
    proxy.failNext("POST", "/items/Orders", Fault::Answer502);
    proxy.failNext("POST", "/items/Orders", Fault::Answer503);
    EXPECT_EQ(post().statusCode, 502);
    EXPECT_EQ(post().statusCode, 503);
    EXPECT_TRUE(server.requests.isEmpty());
}

TEST_F(FaultProxyTest, ALateReplyComesAfterTheClientGaveUpOnADoneRequest)
{
    ApiManager::instance().setTimeLimitMs(300);
    // The reply is held for 1000 ms against a limit of 300, so the client fails although the
    // server has the order. Sending it again would be a second request.
    proxy.lateMs = 1000;
    proxy.failNext("POST", "/items/Orders", Fault::Late);
    EXPECT_EQ(post().statusCode, -1);
    EXPECT_EQ(server.requests.size(), 1);
}

TEST_F(FaultProxyTest, ASlowRequestReachesTheBackOfficeAfterTheClientGaveUp)
{
    ApiManager::instance().setTimeLimitMs(300);
    // Here the request itself is held: nothing has arrived at 300 ms, and it comes at about 600
    // although nobody waits for it.
    proxy.lateMs = 600;
    proxy.failNext("POST", "/items/Orders", Fault::Slow);
    EXPECT_EQ(post().statusCode, -1);
    EXPECT_TRUE(server.requests.isEmpty());
    EXPECT_TRUE(spinUntil([&] { return server.requests.size() == 1; }));
}

TEST_F(FaultProxyTest, AGarbledReplyKeepsItsStatusAndHasNoJson)
{
    proxy.failNext("POST", "/items/Orders", Fault::Garbled);
    const ApiCallResponse reply = post();
    EXPECT_EQ(reply.statusCode, 200);
    // A status of 200 alone does not prove that there is a body to read.
    EXPECT_FALSE(reply.jsonBody.has_value());
    EXPECT_EQ(server.requests.size(), 1);
}

// The faults `seed` gives 30 requests, as "Fault" or "-" each. Each request
// comes on a connection of its own from a plain socket, which never tries
// again: a refusal is drawn per connection, and a client that retries a
// refused connection (as Qt's may, when its request was not out yet) would
// make the number of draws depend on timing.
QStringList faultsDrawn(quint32 seed)
{
    LoopbackHttpServer server;
    FaultProxy proxy { QUrl(server.baseUrl()) };
    // The three shares add up to 0.6, so about 12 of the 30 requests should pass.
    proxy.failAtRandom(
        { { Fault::Refused, 0.2 }, { Fault::Answer503, 0.2 }, { Fault::Garbled, 0.2 } }, seed);
    const QUrl target(proxy.baseUrl());
    for (int i = 0; i < 30; ++i) {
        // Both counts are taken before connecting, because a refused connection shows only in
        // injected and any other request only in met.
        const qsizetype drawnBefore = proxy.met.size();
        const int refusedBefore = proxy.injected.value(Fault::Refused);
        QTcpSocket client;
        client.connectToHost(target.host(), quint16(target.port()));
        client.write("POST /x HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                     "Content-Length: 2\r\n\r\n{}");
        EXPECT_TRUE(spinUntil([&] {
            return proxy.met.size() > drawnBefore
                || proxy.injected.value(Fault::Refused) > refusedBefore;
        })) << "request "
            << i;
        // Drops the connection without reading the reply; only the draw matters.
        client.abort();
    }
    QStringList drawn;
    for (const auto &fault : proxy.met)
        drawn << (fault ? faultName(*fault) : QStringLiteral("-"));
    // Refusals leave no entry in met, so their number goes last, where the test below reads it.
    drawn << QStringLiteral("refused %1").arg(proxy.injected.value(Fault::Refused));
    return drawn;
}

TEST_F(FaultProxyTest, RandomFaultsAreTheSameForTheSameSeed)
{
    const QStringList drawn = faultsDrawn(7);
    EXPECT_EQ(faultsDrawn(7), drawn);
    EXPECT_NE(faultsDrawn(8), drawn);
    EXPECT_TRUE(drawn.contains("Answer503"));
    EXPECT_TRUE(drawn.contains("Garbled"));
    EXPECT_TRUE(drawn.contains("-"));
    EXPECT_NE(drawn.last(), QStringLiteral("refused 0"));
}

TEST_F(FaultProxyTest, AHealedProxyBreaksNothing)
{
    proxy.failAtRandom({ { Fault::Answer500, 1.0 } }, 1);
    proxy.failNext("POST", "/items/Orders", Fault::Drop);
    // The planned drop is for a POST, so this GET meets the random fault and leaves the drop
    // waiting. heal() then has to clear both kinds for the POST to pass.
    EXPECT_EQ(send(ApiCallType::GET).statusCode, 500);
    proxy.heal();
    EXPECT_EQ(post().statusCode, 200);
}

} // namespace
