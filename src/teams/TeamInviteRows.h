#pragma once

#include <QList>
#include <QString>

namespace qv {

// The invitations screen's two sections, each under a header: what this side received (to accept or
// refuse) and what it sent (to cancel); an empty section shows one "none" row.
class TeamInviteRows {
public:
    TeamInviteRows() = delete;

    static constexpr int kHeaderHeight = 46;
    static constexpr int kRowHeight = 70;

    // A record goes to the received section when the other side wrote it: a team's invitation for a
    // player, a player's request for a team.
    static bool received(bool listForPlayer, bool isFromPlayer) { return listForPlayer != isFromPlayer; }

    template <typename T> struct Split {
        QList<T> requests;
        QList<T> pendingRequests;
    };
    // In server order within each section.
    template <typename T> static Split<T> split(const QList<T>& records, bool listForPlayer) {
        Split<T> out;
        for (const T& record : records) {
            if (!record)
                continue;
            (received(listForPlayer, record->isFromPlayer()) ? out.requests : out.pendingRequests)
                .append(record);
        }
        return out;
    }

    struct Layout {
        int received = 0;
        int pending = 0;
    };
    enum class Kind { header, request, none };
    struct Row {
        Kind kind = Kind::header;
        int section = 0; // 0 received, 1 sent
        int index = -1;  // into the section's list, for request rows
        bool separator = false;
        bool operator==(const Row&) const = default;
    };
    static int rowCount(const Layout& l);
    // The second section's header.
    static int secondHeader(const Layout& l) { return l.received > 0 ? l.received + 1 : 2; }
    static bool isHeaderRow(const Layout& l, int r) { return r == 0 || r == secondHeader(l); }
    static Row row(const Layout& l, int r);
    static int height(const Layout& l, int r) { return isHeaderRow(l, r) ? kHeaderHeight : kRowHeight; }

    static QString headerKey(bool listForPlayer, int section);
    // The gap above a header's title: none for the first, a band before the second.
    static int separatorHeight(int section) { return section == 0 ? 0 : 10; }
    // "1 member", "3 members"; 0 takes the singular.
    static QString membersText(qint64 nbPlayers);
};

} // namespace qv
