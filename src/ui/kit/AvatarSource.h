#pragma once

#include <QPixmap>
#include <QString>

#include <functional>
#include <memory>

namespace qv {

// Where the kit finds players' pictures: the session's picture cache and its avatar download.
class AvatarSource {
public:
    using Completion = std::function<void(const QPixmap& avatar)>;

    virtual ~AvatarSource() = default;
    // The cached picture of the player, or a null pixmap; synchronous.
    virtual QPixmap cachedAvatar(qint64 playerID) const = 0;
    // Reads or downloads the picture; completion runs later on the main thread, with a null pixmap
    // when there is none.
    virtual void fetchAvatar(qint64 playerID, bool useCache, Completion completion) = 0;
    // The generic picture shown while a player has none.
    virtual QPixmap placeholder() const = 0;
    // The cached Facebook picture of a Facebook id, or a null pixmap; synchronous.
    virtual QPixmap cachedFacebookAvatar(const QString& facebookID) const {
        Q_UNUSED(facebookID);
        return {};
    }
    virtual void cacheFacebookAvatar(const QPixmap& picture, const QString& facebookID) {
        Q_UNUSED(picture);
        Q_UNUSED(facebookID);
    }

    static void install(std::shared_ptr<AvatarSource> source);
    static std::shared_ptr<AvatarSource> installed();
};

} // namespace qv
