// Product pictures come through the one client, under its rules: its time
// limit, its redirect rule, the cashier's bearer token, -1 for no answer.
#include "backend/api_requests/api_calls.h"
#include "backend/api_requests/backoffice_settings.h"
#include "modal_dialog/modal_list_items/item_images.h"
#include "support/loopback_http_server.h"
#include "support/test_support.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

using namespace test_support;

namespace {

using Reply = LoopbackHttpServer::Reply;

// Encodes a small square of one colour as a real PNG in memory, without a file. The picker test
// can then decode it and recognise it by its centre pixel.
QByteArray pngOf(QColor colour)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// One loopback server plays the back office and a second one, on another port, an origin that
// redirects must not reach. The tests set the servers' replies, fetch through the shared client,
// and check the status, the bytes and the requests each server saw.
class PictureFetch : public ::testing::Test {
protected:
    LoopbackHttpServer server;
    LoopbackHttpServer elsewhere; // another port: another origin
    // Set while the fixture is constructed, before SetUp changes the limit. The client is one
    // shared instance, so TearDown has to put this value back for later tests.
    const int usualTimeLimit = ApiManager::instance().timeLimitMs();
    const QByteArray png = pngOf(Qt::red);

    void SetUp() override
    {
        // Short, so that the cases with a silent server end quickly.
        ApiManager::instance().setTimeLimitMs(400);
        // The other origin would answer with a good picture, so a redirect followed by mistake
        // shows up as a 200 with a body and not as a failure that looks right.
        elsewhere.reply = { 200, "image/png", png };
    }
    void TearDown() override { ApiManager::instance().setTimeLimitMs(usualTimeLimit); }

    ApiBytesResponse fetch(const QString &path, const QString &token = QStringLiteral("tok"))
    {
        return run(DirectusDevGroup::getPictureCall.call(server.baseUrl() + path, token));
    }
};

TEST_F(PictureFetch, RepliesKeepTheirStatusAndNoAnswerIsMinusOne)
{
    struct Case {
        const char *name;
        Reply reply;
        int status;
        QByteArray body;
    };
    // A 404 is still an answer and keeps its status and body. The refused redirect, the silent
    // server and the cut body all become -1 with no bytes, so half a picture is never handed on.
    const Case cases[] = {
        { "a picture", { .status = 200, .contentType = "image/png", .body = png }, 200, png },
        { "a missing picture", { .status = 404, .body = R"({"errors":[]})" }, 404,
            R"({"errors":[]})" },
        { "a redirect to another origin",
            { .status = 302, .location = (elsewhere.baseUrl() + "/assets/p").toUtf8() }, -1, {} },
        { "a silent server past the time limit", { .silent = true }, -1, {} },
        { "a picture cut halfway", { .status = 200, .body = png, .cut = Reply::Cut::InBody }, -1,
            {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.reply = c.reply;
        const ApiBytesResponse response = fetch("/assets/p");
        EXPECT_EQ(response.statusCode, c.status);
        EXPECT_EQ(response.body, c.body);
        EXPECT_EQ(response.succeeded(), c.status == 200);
    }
    // The refused redirect was never followed.
    EXPECT_TRUE(elsewhere.requests.isEmpty());
}

TEST_F(PictureFetch, ARedirectWithinTheBackOfficeIsFollowed)
{
    // Only the old path has its own reply. The new path falls back to the server's general reply,
    // which is the picture.
    server.pathReplies["/assets/old"]
        = { .status = 301, .location = (server.baseUrl() + "/assets/new").toUtf8() };
    server.reply = { 200, "image/png", png };
    const ApiBytesResponse response = fetch("/assets/old");
    EXPECT_EQ(response.statusCode, 200);
    EXPECT_EQ(response.body, png);
    // Two requests: the one answered with 301 and the one for the new path.
    ASSERT_EQ(server.requests.size(), 2);
    EXPECT_EQ(server.requests.last().target, "/assets/new");
}

TEST_F(PictureFetch, TheCashiersTokenGoesAlongOnlyWhenSignedIn)
{
    server.reply = { 200, "image/png", png };
    fetch("/assets/p", "tok-1");
    EXPECT_EQ(server.requests.last().method, "GET");
    // The whole list of values is compared, so a header sent twice would fail as well.
    EXPECT_EQ(server.requests.last().headers.value("authorization"),
        QList<QByteArray> { "Bearer tok-1" });
    // Without a token the header is left out altogether, not sent with an empty value.
    fetch("/assets/p", QString());
    EXPECT_FALSE(server.requests.last().headers.contains("authorization"));
}

TEST_F(PictureFetch, ThePickerShowsEachPictureOrTheErrorImage)
{
    // The picker's pictures keep to the client's time limit, not a setting of their own.
    backOfficeSettings().requestTimeLimitMs = 60000;
    struct Case {
        const char *path;
        Reply reply;
        ItemImages::State state;
    };
    const Case cases[] = {
        { "/assets/shown", { .status = 200, .contentType = "image/png", .body = png },
            ItemImages::State::Loaded },
        { "/assets/missing", { .status = 404, .body = R"({"errors":[]})" },
            ItemImages::State::Failed },
        { "/assets/not-a-picture", { .status = 200, .body = R"({"data":[]})" },
            ItemImages::State::Failed },
        { "/assets/moved-away",
            { .status = 302, .location = (elsewhere.baseUrl() + "/assets/p").toUtf8() },
            ItemImages::State::Failed },
        { "/assets/silent", { .silent = true }, ItemImages::State::Failed },
    };
    ItemImages &images = ItemImages::shared();
    for (const Case &c : cases) {
        server.pathReplies[c.path] = c.reply;
        // The first request for a URL returns a null pixmap and starts the load. All five are
        // started before the test waits for any of them.
        EXPECT_TRUE(images.pixmap(server.baseUrl() + c.path).isNull()) << c.path;
    }
    const auto settled = [&] {
        for (const Case &c : cases) {
            if (images.state(server.baseUrl() + c.path) == ItemImages::State::Pending)
                return false;
        }
        return true;
    };
    // Five seconds is well above the client's 400 ms and well below the 60 s in the settings. If
    // the picker used the setting, the silent case would still be pending here and the wait would
    // fail.
    ASSERT_TRUE(spinUntil(settled, 5000));
    // The settings outlive the test, so the limit is set again for the tests that follow.
    backOfficeSettings().requestTimeLimitMs = 30000;
    const QImage error = ItemImages::errorImage().toImage();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        const QString url = server.baseUrl() + c.path;
        EXPECT_EQ(images.state(url), c.state);
        // Compared as images, because QPixmap has no equality operator.
        const QImage shown = images.pixmap(url).toImage();
        if (c.state == ItemImages::State::Loaded) {
            EXPECT_EQ(shown.pixelColor(shown.rect().center()), QColor(Qt::red));
        } else {
            EXPECT_EQ(shown, error);
        }
    }
    EXPECT_TRUE(elsewhere.requests.isEmpty());
}

} // namespace
