#pragma once

#include <QCache>
#include <QObject>
#include <QPixmap>
#include <QSet>
#include <QStringList>

struct ApiBytesResponse;
class QPainter;

// Product pictures for the item picker, fetched on demand and kept for the
// life of the process, so reopening the picker or scrolling back draws at
// once. Only the rows on screen ask, and the most recently asked go first:
// a fast scroll through a large catalogue does not queue every picture.
class ItemImages final : public QObject {
    Q_OBJECT

public:
    static ItemImages &shared();

    enum class State { Pending, Loaded, Failed };

    // The picture at `url` at 40 x 40: the loaded one, the local error image
    // when it could not be loaded, or a null pixmap while it is on its way.
    // No address (an item without a picture) is the error image at once,
    // with nothing asked for.
    QPixmap pixmap(const QString &url);
    State state(const QString &url) const;
    static QPixmap errorImage();

    // Pictures that failed are asked for again from now on.
    void retryFailed() { failed_.clear(); }

Q_SIGNALS:
    // A picture has arrived or failed: rows showing it should be redrawn.
    void changed(const QString &url);

private:
    explicit ItemImages(QObject *parent);
    void want(const QString &url);
    void startNext();
    void finish(const QString &url, const ApiBytesResponse &reply);

    QCache<QString, QPixmap> loaded_;
    QSet<QString> failed_;
    QSet<QString> inFlight_;
    QStringList wanted_; // newest last
};

// A product picture in a list row: rounded corners, and the row's alternate
// colour while it is still on its way (a null pixmap).
void paintRowPicture(QPainter *painter, const QRect &box, const QPixmap &picture);
