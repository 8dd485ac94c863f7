/*
 * Picks the received requests out of the pending friendships and builds the friends segment's
 * title.
 */
#include "community/FriendRules.h"

namespace qv {

QList<QVPlayerLightPtr> FriendRules::requestsReceived(const QList<QVPlayerLightPtr>& pending) {
    QList<QVPlayerLightPtr> out;
    for (const QVPlayerLightPtr& player : pending)
        if (player && !player->isRequestingFriendShip())
            out.append(player);
    return out;
}

QString FriendRules::segmentTitle(const QString& friends, qint64 connected) {
    return connected >= 1 ? QStringLiteral("%1 (%2)").arg(friends).arg(connected) : friends;
}

} // namespace qv
