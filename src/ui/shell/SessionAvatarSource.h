#pragma once

#include "ui/kit/AvatarSource.h"

namespace qv {

// Players' pictures from the signed-in session: its picture cache and its avatar download. An answer
// that arrives after the session it was asked in has ended is dropped; the completion then runs with
// no picture, so that every request completes exactly once.
class SessionAvatarSource : public AvatarSource {
public:
    QPixmap cachedAvatar(qint64 playerID) const override;
    void fetchAvatar(qint64 playerID, bool useCache, Completion completion) override;
    QPixmap placeholder() const override;
    QPixmap cachedFacebookAvatar(const QString& facebookID) const override;
    void cacheFacebookAvatar(const QPixmap& picture, const QString& facebookID) override;
};

} // namespace qv
