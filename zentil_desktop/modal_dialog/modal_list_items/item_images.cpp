/*
 * Fetches product pictures by address, crops them to squares and hands them to whoever draws the
 * rows. A lookup through pixmap() is answered from the cache or the failed set, or else puts the
 * address in a queue. startNext() moves queued addresses into flight, and finish() files each
 * reply, announces it and fills the free slot. A picture pushed out of the cache is fetched again
 * at its next lookup.
 */
#include "modal_dialog/modal_list_items/item_images.h"

#include "auth/custom_auth/auth_util.h"
#include "backend/api_requests/api_calls.h"
#include "ff/widgets/ff_theme.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace {

constexpr int kImageSide = 40;
constexpr int kRowPictureRadius = 8;
// Drawn at twice the size, so the pictures stay sharp on high-density screens.
constexpr int kStoredSide = 2 * kImageSide;
// The budget of the cache in KiB. A stored picture costs 80 * 80 * 4 / 1024 = 25, so about 1310
// fit before the least recently used ones are dropped.
constexpr int kCacheKiB = 32 * 1024;
constexpr int kMaxInFlight = 6;
constexpr int kMaxWanted = 64;

QPixmap coverSquare(const QImage &image)
{
    // The shorter side becomes 80 and the longer one overhangs: a 200 x 100 image is scaled to 160
    // x 80, and the cut then starts at x = 40.
    const QImage scaled = image.scaled(
        kStoredSide, kStoredSide, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    const QRect square((scaled.width() - kStoredSide) / 2, (scaled.height() - kStoredSide) / 2,
        kStoredSide, kStoredSide);
    return QPixmap::fromImage(scaled.copy(square));
}

} // namespace

ItemImages &ItemImages::shared()
{
    // Owned by the application, so pending replies end before it does.
    static QPointer<ItemImages> images;
    if (!images)
        images = new ItemImages(QCoreApplication::instance());
    return *images;
}

ItemImages::ItemImages(QObject *parent)
    : QObject(parent)
    , loaded_(kCacheKiB)
{
}

QPixmap ItemImages::errorImage()
{
    static const QPixmap image
        = QPixmap(QStringLiteral(":/assets/images/error_image.png"))
              .scaled(kImageSide, kImageSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

ItemImages::State ItemImages::state(const QString &url) const
{
    if (url.isEmpty())
        return State::Failed;
    if (loaded_.contains(url))
        return State::Loaded;
    // An address nobody has asked for yet also counts as Pending; unlike pixmap(), this queues
    // nothing.
    return failed_.contains(url) ? State::Failed : State::Pending;
}

QPixmap ItemImages::pixmap(const QString &url)
{
    if (url.isEmpty())
        return errorImage();
    if (const QPixmap *image = loaded_.object(url))
        return *image;
    if (failed_.contains(url))
        return errorImage();
    want(url);
    return {};
}

void ItemImages::want(const QString &url)
{
    if (inFlight_.contains(url))
        return;
    // Asking again moves the address to the end, where startNext() takes from, so rows still being
    // painted go ahead of older requests.
    wanted_.removeOne(url);
    wanted_.append(url);
    if (wanted_.size() > kMaxWanted)
        wanted_.removeFirst(); // scrolled past: asked for again if it comes back
    startNext();
}

void ItemImages::startNext()
{
    while (inFlight_.size() < kMaxInFlight && !wanted_.isEmpty()) {
        const QString url = wanted_.takeLast();
        inFlight_.insert(url);
        const QString token = currentAuthenticationToken().value_or(QString());
        // A reply that comes after this object is gone is dropped.
        QCoro::connect(DirectusDevGroup::getPictureCall.call(url, token), this,
            [this, url](const ApiBytesResponse &reply) { finish(url, reply); });
    }
}

void ItemImages::finish(const QString &url, const ApiBytesResponse &reply)
{
    // The slot has to be free before startNext() counts, or a full set of six would start nothing
    // new.
    inFlight_.remove(url);
    QImage image;
    if (reply.succeeded())
        image.loadFromData(reply.body);
    // A failed request leaves the image null, so it ends the same way as a body that does not
    // decode.
    if (image.isNull()) {
        failed_.insert(url);
    } else {
        const QPixmap square = coverSquare(image);
        loaded_.insert(url, new QPixmap(square), kStoredSide * kStoredSide * 4 / 1024);
    }
    Q_EMIT changed(url);
    startNext();
}

void paintRowPicture(QPainter *painter, const QRect &box, const QPixmap &picture)
{
    QPainterPath rounded;
    rounded.addRoundedRect(box, kRowPictureRadius, kRowPictureRadius);
    painter->save();
    painter->setClipPath(rounded);
    if (picture.isNull())
        painter->fillRect(box, FFTheme::of().alternate());
    else
        painter->drawPixmap(box, picture);
    painter->restore();
}
