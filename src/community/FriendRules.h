#pragma once

#include "records/QVPlayerLight.h"

#include <QList>
#include <QString>

namespace qv {

// The friends page's lists and answers: the requests received, the masks of an acceptance and a
// refusal, and the title of the friends segment.
class FriendRules {
public:
    FriendRules() = delete;

    // Friend and pending bits cleared, then the friend bit set; every other bit kept.
    static qint64 acceptMask(qint64 mask) { return (mask & ~qint64(6)) | 2; }
    // Friend and pending bits cleared.
    static qint64 refuseMask(qint64 mask) { return mask & ~qint64(6); }
    // The pending friendships the other player asked for, in the order given.
    static QList<QVPlayerLightPtr> requestsReceived(const QList<QVPlayerLightPtr>& pending);
    // "friends (n)" with at least one friend connected, else the localised word alone.
    static QString segmentTitle(const QString& friends, qint64 connected);
};

} // namespace qv
