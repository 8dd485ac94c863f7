#pragma once

#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QPair>
#include <QString>

namespace qv::local {

// What each player is to each other player, per ordered pair: the bits of the first player's
// relation to the second, and the message of a friend request the first sent. Changes come only
// through `change`, which keeps the two sides of a pair consistent.
class LocalRelationStore {
public:
    enum Bit : qint64 { follows = 1, friends = 2, pending = 4, blocked = 8, requested = 16 };

    enum class Outcome {
        changed,
        unchanged,
        blockedByOther, // the other player has blocked the caller
        notValid,       // a step the relation does not allow, or oneself
        tooMany,        // the caller's friends and requests are at the limit
    };

    qint64 mask(qint64 from, qint64 to) const { return m_links.value({from, to}).mask; }
    // The message of the friend request `from` sent to `to`, while it waits.
    QString requestMessage(qint64 from, qint64 to) const;
    // Whether `blocker` has blocked `other`: nothing of `other` reaches `blocker`.
    bool blocks(qint64 blocker, qint64 other) const { return (mask(blocker, other) & blocked) != 0; }
    // The players `player` follows, is friends with or shares a waiting request with.
    QList<qint64> linkedTo(qint64 player) const;
    // Players whose mask towards `player` has the bit.
    int countTowards(qint64 player, Bit bit) const;

    // The caller asks for the whole new mask `wanted` towards `other`.
    Outcome change(qint64 caller, qint64 other, qint64 wanted, const QString& message);

    // Friends plus requests sent, per player.
    int linkLimit() const { return m_linkLimit; }
    void setLinkLimit(int limit) { m_linkLimit = limit; }

    struct Link {
        qint64 mask = 0;
        QString message;
        bool operator==(const Link&) const = default;
    };
    using Links = QHash<QPair<qint64, qint64>, Link>;
    const Links& links() const { return m_links; }

    QJsonArray toJson() const;
    void fromJson(const QJsonArray& links);

private:
    void put(qint64 from, qint64 to, qint64 mask, const QString& message = {});
    int tiesOf(qint64 player) const;

    Links m_links; // no entry for a zero mask
    int m_linkLimit = 500;
};

} // namespace qv::local
