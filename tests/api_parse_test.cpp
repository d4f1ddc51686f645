// Reply bodies decoded away from the calling thread (a large shop's
// catalogue) give what an inline decode gives, and the call resumes on the
// thread that made it.
#include "backend/api_requests/api_manager.h"
#include "support/event_loop.h"
#include "support/loopback_http_server.h"

#include <QThread>

#include <gtest/gtest.h>

using namespace test_support;

namespace {

// Catalogue-shaped JSON, about 105 bytes an item.
QByteArray catalogueBody(int items)
{
    // Values follow from the index, so a test can work out what to expect: item 7999 has sku
    // 8997999 and price 15000 + 7999 = 22999.
    Json data = Json::array();
    for (int i = 0; i < items; ++i)
        data.push_back({ { "id", std::to_string(i) }, { "sku", "899" + std::to_string(i) },
            { "product",
                { { "name", "Kopi Susu Gula Aren " + std::to_string(i) }, { "price", 15000 + i },
                    { "deleted", false } } } });
    const std::string text = Json { { "data", std::move(data) } }.dump();
    return QByteArray(text.data(), qsizetype(text.size()));
}

struct Call {
    ApiCallResponse response;
    bool resumedOnCaller = false;
};

// The URL is taken by value and the arguments are named locals, so they live in the coroutine
// frame until the reply is in. The thread is noted before the await and compared after it.
QCoro::Task<Call> getFrom(QString url)
{
    QThread *caller = QThread::currentThread();
    const QString name = QStringLiteral("test");
    const ApiManager::Headers headers;
    const ApiManager::Params params;
    auto request = ApiManager::instance().makeApiCall(url, name, ApiCallType::GET, headers, params);
    Call call;
    call.response = co_await std::move(request);
    call.resumedOnCaller = QThread::currentThread() == caller;
    co_return call;
}

class ApiParseTest : public ::testing::Test {
protected:
    LoopbackHttpServer server;

    void SetUp() override { ApiManager::instance().setTimeLimitMs(30000); }
    Call serve(int status, const QByteArray &body)
    {
        server.reply = { status, "application/json", body };
        return run(getFrom(server.baseUrl() + QStringLiteral("/items/Items")));
    }
};

void expectDecodedAsInline(const Call &call, const QByteArray &body)
{
    // The reference is the same bytes parsed directly on this thread. A failed ASSERT leaves only
    // this helper, so the calling test still goes on.
    EXPECT_EQ(call.response.statusCode, 200);
    ASSERT_TRUE(call.response.jsonBody.has_value());
    EXPECT_EQ(*call.response.jsonBody, *parseJson(std::string_view(body.data(), body.size())));
    EXPECT_TRUE(call.resumedOnCaller);
}

TEST_F(ApiParseTest, LargeBodyDecodesAsInline)
{
    const QByteArray body = catalogueBody(8000);
    // 8000 items of about 105 bytes give some 840,000 bytes. The two checks keep the body well
    // over the inline limit and within a single slice, should either constant change.
    ASSERT_GT(body.size(), 8 * ApiManager::kInlineDecodeLimit);
    ASSERT_LE(body.size(), ApiManager::kReadSliceBytes);
    const Call call = serve(200, body);
    expectDecodedAsInline(call, body);
    EXPECT_EQ(call.response.get("$.data[7999].product.price"), Json(22999));
}

TEST_F(ApiParseTest, BodyOfManySlicesDecodesAsInline)
{
    const QByteArray body = catalogueBody(40000);
    // 40000 items come to about 4.2 million bytes, which must span several slices.
    ASSERT_GT(body.size(), 3 * ApiManager::kReadSliceBytes);
    const Call call = serve(200, body);
    expectDecodedAsInline(call, body);
    EXPECT_EQ(call.response.get("$.data[39999].sku"), Json("89939999"));
}

TEST_F(ApiParseTest, BodiesEitherSideOfTheLimitDecodeAlike)
{
    for (const qsizetype size :
        { ApiManager::kInlineDecodeLimit, ApiManager::kInlineDecodeLimit + 1 }) {
        // A string member padded to the exact size.
        const QByteArray prefix = R"({"data":")";
        // The prefix is 9 bytes and the ending 2, so a filler of size - 11 bytes makes the body
        // exactly size bytes.
        const QByteArray body = prefix + QByteArray(size - prefix.size() - 2, 'x') + R"("})";
        ASSERT_EQ(body.size(), size);
        const Call call = serve(200, body);
        ASSERT_TRUE(call.response.jsonBody.has_value()) << size;
        EXPECT_EQ(call.response.get("$.data")->get_ref<const std::string &>().size(),
            size_t(size - prefix.size() - 2));
        EXPECT_TRUE(call.resumedOnCaller);
    }
}

TEST_F(ApiParseTest, LargeBodyThatIsNotJsonKeepsItsStatusAndHasNoBody)
{
    QByteArray body = catalogueBody(40000);
    // Only the last brace is missing, so the decode has to get through the whole body before it
    // can fail.
    body.chop(1); // cut short: not JSON any more
    const Call call = serve(502, body);
    EXPECT_EQ(call.response.statusCode, 502);
    EXPECT_FALSE(call.response.jsonBody.has_value());
    EXPECT_FALSE(call.response.succeeded());
    EXPECT_TRUE(call.resumedOnCaller);
}

} // namespace
