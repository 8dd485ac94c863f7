#include "engine/LocalBiddingSystem.h"

#include <QJsonValue>

namespace qv::local {

namespace {
constexpr qint64 kNoTrump = 4;
constexpr qint64 kMaxPoints = 37;

bool isContractCall(const QVBid& call) {
    return call.color() >= 0 && call.color() <= kNoTrump && call.value() >= 0 && call.value() <= 6;
}

qint64 rankOf(const QVBid& call) {
    return call.value() * 5 + call.color();
}

// Card suits S 0, H 1, C 2, D 3 to strains C 0, D 1, H 2, S 3.
qint64 strainOfSuit(qint64 suit) {
    static const qint64 kStrains[4] = {3, 2, 0, 1};
    return suit >= 0 && suit < 4 ? kStrains[suit] : -1;
}

qint64 highCardPoints(qint64 rank) {
    return rank >= 9 ? rank - 8 : 0; // J 1, Q 2, K 3, A 4
}

// Last contract call made before `before` by a seat `distance` seats after the bidder at
// `before`, counted back in whole turns (0 the bidder himself, 2 his partner).
qsizetype lastContractCallOf(const QList<QVBid>& calls, qsizetype before, qsizetype distance) {
    for (qsizetype j = before - 4 + distance; j >= 0; j -= 4)
        if (isContractCall(calls.at(j)))
            return j;
    return -1;
}

qsizetype contractCallCountOf(const QList<QVBid>& calls, qsizetype before) {
    qsizetype count = 0;
    for (qsizetype j = before - 4; j >= 0; j -= 4)
        if (isContractCall(calls.at(j)))
            ++count;
    return count;
}

bool hasBidStrain(const QList<QVBid>& calls, qsizetype before, qint64 strain) {
    for (qsizetype j = before - 4; j >= 0; j -= 4)
        if (isContractCall(calls.at(j)) && calls.at(j).color() == strain)
            return true;
    return false;
}

bool anyContractCall(const QList<QVBid>& calls, qsizetype before) {
    for (qsizetype j = 0; j < before; ++j)
        if (isContractCall(calls.at(j)))
            return true;
    return false;
}

bool isMajor(qint64 strain) {
    return strain == 2 || strain == 3;
}

// The level (1..7) to raise to for the partnership's points, 0 for none.
qint64 raiseLevel(qint64 strain, qint64 combined) {
    if (strain == kNoTrump) {
        if (combined >= 33)
            return 6;
        if (combined >= 25)
            return 3;
        return combined >= 23 ? 2 : 0;
    }
    if (combined >= 33)
        return 6;
    if (combined >= 25)
        return isMajor(strain) ? 4 : 5;
    if (combined >= 22)
        return 3;
    return combined >= 18 ? 2 : 0;
}

// Partnership points a raise to that level shows; absent for a level the system never raises to.
std::optional<std::pair<qint64, qint64>> raiseRange(qint64 strain, qint64 level) {
    std::optional<std::pair<qint64, qint64>> range;
    qint64 from = -1;
    for (qint64 combined = 0; combined <= 40; ++combined) {
        const bool hit = raiseLevel(strain, combined) == level;
        if (hit && from < 0)
            from = combined;
        if (from >= 0 && (!hit || combined == 40)) {
            range = std::make_pair(from, hit ? combined : combined - 1);
            break;
        }
    }
    return range;
}

QVBid cheapestIn(const QList<QVBid>& calls, qint64 strain) {
    for (qint64 value = 0; value <= 6; ++value) {
        QVBid call(value, strain, -1, false);
        if (LocalBiddingSystem::isLegalNextCall(calls, call))
            return call;
    }
    return QVBid(QVBid::kPass, QVBid::kSpecialColor, -1, false);
}

QVBid pass() {
    return QVBid(QVBid::kPass, QVBid::kSpecialColor, -1, false);
}

QString pointsText(const LocalBidMeaning& m) {
    if (m.minPoints <= 0 && m.maxPoints >= kMaxPoints)
        return QString();
    if (m.maxPoints >= kMaxPoints)
        return QStringLiteral("%1+").arg(m.minPoints);
    return QStringLiteral("%1-%2").arg(m.minPoints).arg(m.maxPoints);
}
} // namespace

LocalHandShape LocalHandShape::fromHand(const Hand& hand) {
    LocalHandShape shape;
    for (const CardPtr& card : hand.cards()) {
        const qint64 strain = strainOfSuit(card->color());
        if (strain < 0)
            continue;
        ++shape.lengths[strain];
        shape.points += highCardPoints(card->value());
    }
    return shape;
}

bool LocalHandShape::isBalanced() const {
    qint64 doubletons = 0;
    for (qint64 length : lengths) {
        if (length < 2)
            return false;
        if (length == 2)
            ++doubletons;
    }
    return doubletons <= 1;
}

qint64 LocalHandShape::longestStrain() const {
    qint64 best = 3;
    for (qint64 strain = 2; strain >= 0; --strain)
        if (lengths[strain] > lengths[best])
            best = strain;
    return best;
}

bool LocalBiddingSystem::isLegalNextCall(const QList<QVBid>& calls, const QVBid& call) {
    const qsizetype next = calls.size();
    if (call.isPass())
        return true;
    if (isContractCall(call)) {
        for (const QVBid& earlier : calls)
            if (isContractCall(earlier) && rankOf(earlier) >= rankOf(call))
                return false;
        return true;
    }
    if (!call.isX1() && !call.isXX())
        return false;
    qsizetype last = next - 1;
    while (last >= 0 && calls.at(last).isPass())
        --last;
    if (last < 0 || (next - last) % 2 == 0)
        return false; // nothing to double, or partner's call
    return call.isX1() ? isContractCall(calls.at(last)) : calls.at(last).isX1();
}

LocalBidMeaning LocalBiddingSystem::meaningOf(const QList<QVBid>& calls, qsizetype index) {
    LocalBidMeaning m;
    if (index < 0 || index >= calls.size())
        return m;
    const QVBid& call = calls.at(index);
    const bool opened = anyContractCall(calls, index);
    if (call.isPass()) {
        m.kind = LocalBidMeaning::Pass;
        m.text = opened ? QStringLiteral("Nothing to add") : QStringLiteral("No opening");
        if (!opened)
            m.maxPoints = 11;
        return m;
    }
    if (!isContractCall(call)) {
        m.text = call.isX1() ? QStringLiteral("Penalty double") : QStringLiteral("Redouble");
        return m;
    }
    const qint64 level = call.value() + 1;
    const qint64 strain = call.color();
    if (!opened) {
        if (level == 2 && strain == 0) {
            m.kind = LocalBidMeaning::StrongOpening;
            m.alert = true;
            m.forcing = true;
            m.text = QStringLiteral("Strong hand, artificial");
            m.minPoints = 22;
        } else if (level == 1 && strain == kNoTrump) {
            m.kind = LocalBidMeaning::NoTrumpOpening;
            m.text = QStringLiteral("Balanced hand");
            m.minPoints = 15;
            m.maxPoints = 17;
            m.suitTexts.fill(QStringLiteral("2-5"));
        } else if (level == 1) {
            m.kind = LocalBidMeaning::Opening;
            m.text = QStringLiteral("Longest suit");
            m.minPoints = 12;
            m.maxPoints = 21;
            m.suitTexts[strain] = QStringLiteral("4+");
        } else {
            m.text = QStringLiteral("Natural");
        }
        return m;
    }

    const qsizetype partnerCall = lastContractCallOf(calls, index, 2);
    const qsizetype ownCall = lastContractCallOf(calls, index, 0);
    const LocalBidMeaning partner = partnerCall >= 0 ? meaningOf(calls, partnerCall) : LocalBidMeaning();
    if (partner.kind == LocalBidMeaning::StrongOpening && ownCall < 0 && level == 2 && strain == 1) {
        m.kind = LocalBidMeaning::Waiting;
        m.alert = true;
        m.forcing = true;
        m.text = QStringLiteral("Waiting, artificial");
        return m;
    }
    if (partner.kind == LocalBidMeaning::Waiting && ownCall >= 0 && contractCallCountOf(calls, index) == 1 &&
        meaningOf(calls, ownCall).kind == LocalBidMeaning::StrongOpening) {
        m.kind = LocalBidMeaning::StrongRebid;
        m.minPoints = 22;
        if (strain == kNoTrump) {
            m.text = QStringLiteral("Balanced, strong");
        } else {
            m.text = QStringLiteral("Longest suit, strong");
            m.suitTexts[strain] = QStringLiteral("4+");
        }
        return m;
    }
    if (partner.isNatural() && calls.at(partnerCall).color() == strain &&
        !hasBidStrain(calls, index, strain)) {
        if (const auto range = raiseRange(strain, level)) {
            m.kind = LocalBidMeaning::Raise;
            m.text = QStringLiteral("Raise");
            m.minPoints = qMax<qint64>(0, range->first - partner.minPoints);
            m.maxPoints = qMin<qint64>(kMaxPoints, range->second - partner.minPoints);
            if (strain != kNoTrump)
                m.suitTexts[strain] = QStringLiteral("4+");
            return m;
        }
    }
    m.text = QStringLiteral("Natural");
    return m;
}

QVBid LocalBiddingSystem::chooseCall(const LocalHandShape& hand, const QList<QVBid>& calls) {
    const qsizetype index = calls.size();
    if (!anyContractCall(calls, index)) {
        if (hand.points >= 22)
            return QVBid(1, 0, -1, true);
        if (hand.points >= 15 && hand.points <= 17 && hand.isBalanced())
            return QVBid(0, kNoTrump, -1, false);
        if (hand.points >= 12)
            return QVBid(0, hand.longestStrain(), -1, false);
        return pass();
    }
    const qsizetype partnerCall = lastContractCallOf(calls, index, 2);
    const qsizetype ownCall = lastContractCallOf(calls, index, 0);
    if (partnerCall < 0)
        return pass();
    const LocalBidMeaning partner = meaningOf(calls, partnerCall);
    if (partner.kind == LocalBidMeaning::StrongOpening && ownCall < 0) {
        const QVBid waiting(1, 1, -1, true);
        return isLegalNextCall(calls, waiting) ? waiting : pass();
    }
    if (partner.kind == LocalBidMeaning::Waiting && contractCallCountOf(calls, index) == 1 &&
        meaningOf(calls, ownCall).kind == LocalBidMeaning::StrongOpening)
        return cheapestIn(calls, hand.isBalanced() ? kNoTrump : hand.longestStrain());
    if (partner.isNatural()) {
        const qint64 strain = calls.at(partnerCall).color();
        const bool support = strain == kNoTrump || hand.lengths[strain] >= 4;
        if (support && !hasBidStrain(calls, index, strain)) {
            const qint64 level = raiseLevel(strain, hand.points + partner.minPoints);
            const QVBid raise(level - 1, strain, -1, false);
            if (level > 0 && isLegalNextCall(calls, raise))
                return raise;
        }
    }
    return pass();
}

std::optional<QList<QVBid>> LocalBiddingSystem::parseSequence(const QString& text) {
    // Both forms read alike: a code, then an optional seat, alert mark and dash, none of which
    // can start a code.
    QList<QVBid> calls;
    qsizetype i = 0;
    while (i < text.size()) {
        const QString code = text.mid(i, 2);
        const QVBid call(QVBid::valueFromWebBid(code), QVBid::colorFromWebBid(code), -1, false);
        if (code.size() != 2 || !(isContractCall(call) || call.isPass() || call.isX1() || call.isXX()))
            return std::nullopt;
        calls.append(call);
        i += 2;
        if (i < text.size() && QStringLiteral("NESW").contains(text.at(i)))
            ++i;
        if (i < text.size() && text.at(i) == u'A')
            ++i;
        if (i < text.size() && text.at(i) == u'-')
            ++i;
    }
    return calls;
}

QJsonObject LocalBiddingSystem::informationForSequence(const QString& text) {
    const auto calls = parseSequence(text);
    const LocalBidMeaning m = calls ? meaningOf(*calls, calls->size() - 1) : LocalBidMeaning();
    return QJsonObject{
        {QStringLiteral("alert"), m.alert},
        {QStringLiteral("forcing"), m.forcing ? QStringLiteral("Forcing") : QString()},
        {QStringLiteral("text"), m.text},
        {QStringLiteral("clubText"), m.suitTexts[0]},
        {QStringLiteral("diamondText"), m.suitTexts[1]},
        {QStringLiteral("heartText"), m.suitTexts[2]},
        {QStringLiteral("spadeText"), m.suitTexts[3]},
        {QStringLiteral("numPointsText"), pointsText(m)},
    };
}

} // namespace qv::local
