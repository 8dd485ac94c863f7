/*
 * Replaces the kit's image loader, avatar source, player directory and window shell with versions
 * that a test drives by hand. The loader and the avatar source only store a request with its
 * completion, and nothing comes back until the test calls answer. The directory returns what the
 * test put in its fields, and the shell writes down what it was asked to do.
 */
#pragma once

#include "ui/kit/AvatarSource.h"
#include "ui/kit/ImageLoader.h"
#include "ui/kit/KitShell.h"
#include "ui/kit/PlayerDirectory.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

namespace qv::test {

// Each pixel has the same colour, so one pixel is enough to tell which image arrived. The format
// has an alpha channel, so a translucent colour keeps its alpha.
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
                // Taken off the list before the completion runs, so a completion that starts
                // another load can add to the list without disturbing this entry.
                const Pending p = pending.takeAt(i);
                p.completion(image);
                return true;
            }
        }
        // No open read has this url, so no completion was called.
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

    // A player without an entry gives a null pixmap, the same as nothing cached.
    QPixmap cachedAvatar(qint64 playerID) const override { return cache.value(playerID); }
    void fetchAvatar(qint64 playerID, bool useCache, Completion completion) override {
        fetches << Fetch{playerID, useCache, std::move(completion)};
    }
    QPixmap placeholder() const override { return {}; }
    QHash<QString, QPixmap> facebookCache;
    QPixmap cachedFacebookAvatar(const QString& facebookID) const override {
        return facebookCache.value(facebookID);
    }
    void cacheFacebookAvatar(const QPixmap& picture, const QString& facebookID) override {
        facebookCache.insert(facebookID, picture);
    }
    bool answer(qint64 playerID, const QPixmap& picture) {
        for (int i = 0; i < fetches.size(); ++i) {
            // Matches on the player alone, so of two fetches for one player the older is answered
            // first, whatever its useCache.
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
    std::optional<qint64> signedIn;

    std::optional<qint64> signedInPlayerID() const override { return signedIn; }

    std::optional<QString> currentServerHost() const override { return host; }
    std::optional<Record> playerRecord(qint64 playerID) const override {
        // Keeps an unknown player apart from a stored record that is merely empty.
        if (!records.contains(playerID))
            return std::nullopt;
        return records.value(playerID);
    }
};

// Records what the kit asks of the window as "name id" texts.
class FakeKitShell : public KitShell {
public:
    QStringList calls;
    bool mainCurrent = true;

    void showPopover(QWidget* content, QWidget*, bool) override {
        calls << QStringLiteral("popover");
        // The shell takes over the content and deletes it at once, so the caller must not use the
        // widget after this call.
        delete content;
    }
    void closePopover() override { calls << QStringLiteral("closePopover"); }
    void showPopup(QWidget* content) override {
        calls << QStringLiteral("popup");
        delete content;
    }
    void closePopup() override { calls << QStringLiteral("closePopup"); }
    void showProfile(qint64 playerID) override { calls << QStringLiteral("profile %1").arg(playerID); }
    void showAvatarFullScreen(qint64 playerID) override {
        calls << QStringLiteral("fullscreen %1").arg(playerID);
    }
    bool isMainScreenCurrent() const override { return mainCurrent; }
};

} // namespace qv::test
