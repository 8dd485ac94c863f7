#pragma once

#include "ui/kit/AvatarSource.h"
#include "ui/kit/ImageLoader.h"
#include "ui/kit/PlayerDirectory.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPixmap>

namespace qv::test {

inline QImage solidImage(QColor color, QSize size = {32, 24}) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// A loader whose reads the test answers by hand, in any order.
class FakeImageLoader : public ImageLoader {
public:
    struct Pending {
        QUrl url;
        Completion completion;
    };
    QList<Pending> pending;

    void load(const QUrl& url, Completion completion) override {
        pending << Pending{url, std::move(completion)};
    }
    // Answers the read of url (the oldest one still open).
    bool answer(const QString& url, const QImage& image) {
        for (int i = 0; i < pending.size(); ++i) {
            if (pending.at(i).url == QUrl(url)) {
                const Pending p = pending.takeAt(i);
                p.completion(image);
                return true;
            }
        }
        return false;
    }
};

class FakeAvatarSource : public AvatarSource {
public:
    QHash<qint64, QPixmap> cache;
    struct Fetch {
        qint64 playerID;
        bool useCache;
        Completion completion;
    };
    QList<Fetch> fetches;

    QPixmap cachedAvatar(qint64 playerID) const override { return cache.value(playerID); }
    void fetchAvatar(qint64 playerID, bool useCache, Completion completion) override {
        fetches << Fetch{playerID, useCache, std::move(completion)};
    }
    QPixmap placeholder() const override { return {}; }
    bool answer(qint64 playerID, const QPixmap& picture) {
        for (int i = 0; i < fetches.size(); ++i) {
            if (fetches.at(i).playerID == playerID) {
                const Fetch f = fetches.takeAt(i);
                f.completion(picture);
                return true;
            }
        }
        return false;
    }
};

class FakeDirectory : public PlayerDirectory {
public:
    std::optional<QString> host = QStringLiteral("game.example.test");
    QHash<qint64, Record> records;

    std::optional<QString> currentServerHost() const override { return host; }
    std::optional<Record> playerRecord(qint64 playerID) const override {
        if (!records.contains(playerID))
            return std::nullopt;
        return records.value(playerID);
    }
};

} // namespace qv::test
