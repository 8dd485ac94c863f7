#pragma once

#include <QtGlobal>

class QImage;

namespace qv {

// The picture cache as the server client sees it; the session layer's cache implements it and
// installs it through CoreHooks::avatarCache.
class AvatarCache {
public:
    virtual ~AvatarCache() = default;
    // Keeps the picture as the player's avatar, in memory and on disk.
    virtual void cacheAvatar(const QImage& image, qint64 playerID) = 0;
};

} // namespace qv
