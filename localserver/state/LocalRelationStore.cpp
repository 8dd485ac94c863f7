/*
 * Keeps a bit mask and the message of a waiting friend request per ordered pair of players, and
 * moves both directions of a pair together. change() checks the wanted mask against what both
 * sides hold, works out the two new masks and writes them through put(), which drops an entry that
 * reaches zero. linkedTo(), countTowards() and tiesOf() scan the whole of m_links, so their cost
 * grows with all links held. Nothing here saves; toJson() and fromJson() carry the links out and
 * in.
 */
#include "state/LocalRelationStore.h"

#include <QJsonObject>

#include <algorithm>

namespace qv::local {

namespace {
constexpr qint64 kTie =
    LocalRelationStore::friends | LocalRelationStore::pending | LocalRelationStore::requested;
// The sender's side carries both bits (4 + 16 = 20), the receiver's only pending (4), so testing
// for both tells a request sent from one received.
constexpr qint64 kSent = LocalRelationStore::pending | LocalRelationStore::requested;
constexpr qint64 kAllBits = 31;
} // namespace

QString LocalRelationStore::requestMessage(qint64 from, qint64 to) const {
    const Link link = m_links.value({from, to});
    return (link.mask & kSent) == kSent ? link.message : QString();
}

QList<qint64> LocalRelationStore::linkedTo(qint64 player) const {
    QList<qint64> out;
    for (auto it = m_links.constBegin(); it != m_links.constEnd(); ++it)
        if (it.key().first == player && (it->mask & (follows | friends | pending)) != 0)
            out.append(it.key().second);
    // The hash has no fixed order; sorting gives callers a stable list.
    std::sort(out.begin(), out.end());
    return out;
}

int LocalRelationStore::countTowards(qint64 player, Bit bit) const {
    int count = 0;
    for (auto it = m_links.constBegin(); it != m_links.constEnd(); ++it)
        if (it.key().second == player && (it->mask & bit) != 0)
            ++count;
    return count;
}

// A request received does not count, as its mask has pending without requested. Accepting one
// therefore adds a tie, which is why change() checks the limit there too.
int LocalRelationStore::tiesOf(qint64 player) const {
    int count = 0;
    for (auto it = m_links.constBegin(); it != m_links.constEnd(); ++it)
        if (it.key().first == player && ((it->mask & friends) != 0 || (it->mask & kSent) == kSent))
            ++count;
    return count;
}

void LocalRelationStore::put(qint64 from, qint64 to, qint64 mask, const QString& message) {
    if (mask == 0)
        m_links.remove({from, to});
    else
        m_links.insert({from, to}, Link{mask, message});
}

LocalRelationStore::Outcome LocalRelationStore::change(qint64 caller, qint64 other, qint64 wanted,
                                                       const QString& message) {
    if (caller == other || wanted < 0 || (wanted & ~kAllBits) != 0)
        return Outcome::notValid;
    const qint64 mine = mask(caller, other);
    const qint64 theirs = mask(other, caller);
    const QString kept = m_links.value({caller, other}).message;

    // Blocking ends every tie both ways; the other keeps only a block of their own.
    if (wanted == blocked) {
        if (mine == blocked)
            return Outcome::unchanged;
        put(caller, other, blocked);
        put(other, caller, theirs & blocked);
        return Outcome::changed;
    }
    // A block of the caller's own can only be lifted as a whole, by asking for 0; the ties it
    // ended do not come back.
    if ((mine & blocked) != 0) {
        if (wanted != 0)
            return Outcome::notValid;
        put(caller, other, 0);
        return Outcome::changed;
    }
    if ((theirs & blocked) != 0)
        return Outcome::blockedByOther;
    if ((wanted & blocked) != 0)
        return Outcome::notValid;

    const qint64 tie = mine & kTie;
    const qint64 wantedTie = wanted & kTie;
    qint64 newTie = tie;
    qint64 theirNewTie = theirs & kTie;
    QString newMessage = kept;
    // A caller may repeat a sent request as plain pending. With 20 held, wanting 5 has the tie
    // part 4, which counts as the same tie, and 1 | 20 = 21 is stored: only the follow is new.
    const bool sameTie = wantedTie == tie || (tie == kSent && wantedTie == pending);
    if (!sameTie) {
        const bool request = tie == 0 && (wantedTie == pending || wantedTie == kSent);
        const bool accept = tie == pending && wantedTie == friends;
        const bool end = wantedTie == 0 && tie != 0; // cancel, refuse or remove
        if (!request && !accept && !end)
            return Outcome::notValid;
        if ((request || accept) && tiesOf(caller) >= m_linkLimit)
            return Outcome::tooMany;
        // A request from 0 gives 20 here and 4 on the other side; accepting turns 4 and 20 into 2
        // and 2; an end leaves 0 on both.
        newTie = request ? kSent : accept ? qint64(friends) : 0;
        theirNewTie = request ? qint64(pending) : accept ? qint64(friends) : 0;
        newMessage = request ? message : QString();
    }
    const qint64 newMine = (wanted & follows) | newTie;
    const qint64 newTheirs = (theirs & ~kTie) | theirNewTie;
    if (newMine == mine && newTheirs == theirs)
        return Outcome::unchanged;
    // A request of theirs that this step answered takes its message along.
    const QString theirMessage = sameTie ? m_links.value({other, caller}).message : QString();
    put(caller, other, newMine, newMessage);
    put(other, caller, newTheirs, theirMessage);
    return Outcome::changed;
}

QJsonArray LocalRelationStore::toJson() const {
    QJsonArray out;
    for (auto it = m_links.constBegin(); it != m_links.constEnd(); ++it) {
        QJsonObject link{{"from", it.key().first}, {"to", it.key().second}, {"mask", it->mask}};
        if (!it->message.isEmpty())
            link.insert("message", it->message);
        out.append(link);
    }
    return out;
}

void LocalRelationStore::fromJson(const QJsonArray& links) {
    m_links.clear();
    for (const QJsonValue& v : links) {
        const QJsonObject o = v.toObject();
        const qint64 mask = o.value("mask").toInteger();
        // Entries with no bits or with unknown ones are skipped, not repaired.
        if (mask <= 0 || (mask & ~kAllBits) != 0)
            continue;
        put(o.value("from").toInteger(), o.value("to").toInteger(), mask, o.value("message").toString());
    }
}

} // namespace qv::local
