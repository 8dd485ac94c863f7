/*
 * Decides the profile page's variant, window fit, relation buttons and texts from plain values.
 * The relation mask ties the button parts together: relationButtons reads its bits to choose
 * pictures, captions and enabled states, and the inline mask functions of the class change the
 * same bits for the actions.
 */
#include "community/ProfileRules.h"

#include "platform/Localization.h"

#include <QVariant>

#include <cmath>

namespace qv {

ProfileRules::Variant ProfileRules::variantFor(qint64 playerID, std::optional<qint64> signedInID) {
    // The robot is tested before the signed-in ID, so it keeps its own variant in each case.
    // Without a signed-in ID, the remaining players show as other.
    if (playerID == kRobotID)
        return Variant::robot;
    return signedInID && *signedInID == playerID ? Variant::own : Variant::other;
}

ProfileRules::ContentFit ProfileRules::contentFit(const QSize& window) {
    // The width must exceed its bound while the height may equal it: a 1300 by 800 window pins the
    // bottom only.
    return {window.width() > 1300, window.height() >= 800};
}

ProfileRules::RelationButtons ProfileRules::relationButtons(qint64 mask) {
    const bool follower = mask & 1;
    const bool isFriend = mask & 2;
    const bool pending = mask & 4;
    const bool blocked = mask & 8;
    const bool requesting = mask & 16;
    RelationButtons out;
    // The first match wins, in the order friend, pending, blocked: mask 12 (4 + 8) shows the
    // waiting request with "icon-repondre", not the disabled "add".
    if (isFriend)
        out.friendButton = {QStringLiteral("icon-ami"), QStringLiteral("Friend"), true};
    else if (pending)
        out.friendButton = {requesting ? QStringLiteral("icon-attente") : QStringLiteral("icon-repondre"),
                            QStringLiteral("demandeEnAttente"), true};
    else if (blocked)
        out.friendButton = {QStringLiteral("icon-ajouter-off"), QStringLiteral("add"), false};
    else
        out.friendButton = {QStringLiteral("icon-ajouter"), QStringLiteral("add"), true};

    // The follower bit is tested before the blocked one, so mask 9 (1 + 8) shows an enabled
    // "Suivi". A friend gets this button disabled either way: mask 3 shows "Suivi", mask 2 shows
    // "follow".
    if (follower)
        out.follow = isFriend ? Button{QStringLiteral("icon-suivre-off"), QStringLiteral("Suivi"), false}
                              : Button{QStringLiteral("icon-suivi"), QStringLiteral("Suivi"), true};
    else if (blocked)
        out.follow = {QStringLiteral("icon-suivre-off"), QStringLiteral("follow"), false};
    else
        out.follow = {QStringLiteral("icon-suivre"), QStringLiteral("follow"), !isFriend};

    // Depends on the blocked bit alone and stays enabled, whatever the two other buttons show.
    out.block = blocked ? Button{QStringLiteral("icon-bloque"), QStringLiteral("unblock"), true}
                        : Button{QStringLiteral("icon-bloquer"), QStringLiteral("block"), true};
    return out;
}

QString ProfileRules::nameLine(const QString& firstName, const QString& lastName) {
    QString out = firstName;
    if (!lastName.isEmpty()) {
        if (!out.isEmpty())
            out += QLatin1Char(' ');
        out += lastName;
    }
    return out;
}

QString ProfileRules::playedDealsKey(qint64 numPlayedDeals) {
    return Localization::shared().takesSingular(numPlayedDeals) ? QStringLiteral("playedDealNumberSing")
                                                                : QStringLiteral("playedDealNumber");
}

QString ProfileRules::rankText(qint64 rank, qint64 playerCount, const QString& notRanked,
                               const QString& ordinalRank) {
    const QString count = QString::number(playerCount);
    if (rank == -1)
        return notRanked + QStringLiteral(" / ") + count + QLatin1Char(')');
    // Without an ordinal there is no text at all, rather than a lone " / 1254".
    if (ordinalRank.isEmpty())
        return {};
    return ordinalRank + QStringLiteral(" / ") + count;
}

std::optional<qint64> ProfileRules::playerIDOf(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return value.toLongLong();
    case QMetaType::Double: {
        // 42.0 gives 42, while 42.5 and infinity give none. The bound lies just under 2^53, up to
        // which a double holds whole numbers exactly, so the conversion loses nothing.
        const double d = value.toDouble();
        if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9.0e15)
            return qint64(d);
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

} // namespace qv
