/*
 * Maps a table row to a header, a request or a "none" row from the sizes of the two sections.
 * rowCount and row both rest on the position given by secondHeader, so the three must change
 * together.
 */
#include "teams/TeamInviteRows.h"

#include "platform/Localization.h"

namespace qv {

int TeamInviteRows::rowCount(const Layout& l) {
    // With 2 received and 0 pending: 4 + 1 = 5 rows, the second header being row 3.
    return (l.received > 0 ? l.received + 2 : 3) + (l.pending > 0 ? l.pending : 1);
}

TeamInviteRows::Row TeamInviteRows::row(const Layout& l, int r) {
    const int h = secondHeader(l);
    const int count = rowCount(l);
    if (r == 0)
        return {Kind::header, 0, -1, false};
    if (r == h)
        return {Kind::header, 1, -1, false};
    const int section = r < h ? 0 : 1;
    const int index = section == 0 ? r - 1 : r - h - 1;
    const int size = section == 0 ? l.received : l.pending;
    if (size == 0)
        return {Kind::none, section, -1, false};
    // The line under a request goes before another request only.
    const bool separator = r < count - 1 && !isHeaderRow(l, r + 1);
    return {Kind::request, section, index, separator};
}

QString TeamInviteRows::headerKey(bool listForPlayer, int section) {
    if (listForPlayer)
        return section == 0 ? QStringLiteral("receivedInvites") : QStringLiteral("sentInvites");
    return section == 0 ? QStringLiteral("playersRequests") : QStringLiteral("invitesByCaptain");
}

QString TeamInviteRows::membersText(qint64 nbPlayers) {
    return LN(nbPlayers, QStringLiteral("member"), QStringLiteral("members"));
}

} // namespace qv
