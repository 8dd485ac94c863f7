/*
 * Renders a deal as the text of one PBN game: header tags, hands, auction, play and a closing
 * scoring tag. The export method builds one string from top to bottom and takes the vulnerability
 * and the hands from the two methods before it. The deal is only read, and the auction and play
 * sections appear only when calls or cards are recorded.
 */
#include "model/Deal.h"

#include "model/BridgeHelper.h"
#include "model/BridgeUtils.h"
#include "model/NotationCards.h"
#include "platform/Clock.h"

namespace qv {

using namespace notation;

// --- PBN writing ---

QString Deal::getPBNVulnerability() const {
    switch (m_vulnerability.unicode()) {
    case u'A':
        return QStringLiteral("All");
    case u'N':
        return QStringLiteral("NS");
    case u'E':
        return QStringLiteral("EW");
    case u'L':
        return QStringLiteral("None");
    default:
        return QString();
    }
}

// The distribution is read in blocks of 13 cells, one block per suit, each cell holding the letter
// of the seat that owns the card: block 2, rank 12 is cell 13 * 2 + 12 = 38.
QString Deal::getPBNDistribution() const {
    const bool valid = isValidDistribution(m_distribution);
    QStringList hands;
    for (qint64 seat = 0; seat < 4; ++seat) {
        const QChar letter = letterOf(seat);
        QStringList holdings;
        for (const qint64 suit : {0, 1, 3, 2}) {
            QString holding;
            const qint64 block = convertColorIndex(suit);
            // With an invalid distribution the loop never touches m_distribution, and each hand
            // comes out as three bare dots. A void suit likewise leaves nothing between its dots.
            for (qint64 rank = 12; valid && rank >= 0; --rank)
                if (m_distribution->at(13 * block + rank) == letter)
                    holding += letterForCard(rank);
            holdings.append(holding);
        }
        hands.append(holdings.join(u'.'));
    }
    return QStringLiteral("N:") + hands.join(u' ');
}

QString Deal::toPBNWithRankingType(qint64 rankingType, const TablePtr& table) const {
    QString text;
    text.reserve(256);
    const auto tag = [&text](const char* name, const QString& value) {
        text += u'[' + QLatin1String(name) + QStringLiteral(" \"") + value + QStringLiteral("\"]\n");
    };
    const auto pseudo = [&table](qint64 seat) {
        const GamePlayerPtr player = table ? table->getPlayer(seat) : nullptr;
        return player ? player->pseudo().value_or(QString()) : QString();
    };

    tag("Event", QStringLiteral("Quavindel"));
    tag("Site", QStringLiteral("Tessel"));
    // Always the Gregorian year, month and day, whatever the user's locale would write.
    const QDate today = Clock::now().toLocalTime().date();
    tag("Date", QString::asprintf("%04d.%02d.%02d", today.year(), today.month(), today.day()));
    tag("Board", QStringLiteral("1"));
    tag("West", pseudo(3));
    tag("North", pseudo(0));
    tag("East", pseudo(1));
    tag("South", pseudo(2));
    tag("Dealer", QString(m_dealer));
    tag("Vulnerable", getPBNVulnerability());
    tag("Deal", getPBNDistribution());
    if (m_contract) {
        tag("Declarer", BridgeUtils::letterForPlayer(m_contract->declarant()).value_or(QString()));
        tag("Contract", m_contract->toPBN());
    }

    if (!m_playedBids.isEmpty()) {
        tag("Auction", QString(m_dealer));
        // Four calls per line, starting with the dealer: a newline goes before call 4, a space
        // before calls 1 to 3.
        for (qsizetype i = 0; i < m_playedBids.size(); ++i) {
            if (i > 0)
                text += i % 4 == 0 ? u'\n' : u' ';
            text += m_playedBids.at(i)->toPBNString();
        }
        text += u'\n';
    }

    if (!m_playedCards.isEmpty()) {
        const qint64 declarer = m_contract ? m_contract->declarant() : m_declarant;
        const qint64 leader = nextSeat(declarer);
        tag("Play", BridgeUtils::letterForPlayer(leader).value_or(QString()));
        for (qint64 trick = 0; trick < totalNumberOfTrick(); ++trick) {
            QStringList columns;
            // The opening leader fixes the columns for all rows, whoever wins a trick: with leader
            // 1 each row reads seats 1, 2, 3, 0. A dash stands in for a missing card and keeps the
            // columns aligned.
            for (qint64 i = 0; i < 4; ++i) {
                const CardPtr card = isSeat(leader) ? getCardForPlayer((leader + i) % 4, trick) : nullptr;
                columns.append(card ? Card::PBNStringForCardWithValue(card->value(), card->color())
                                    : QStringLiteral("-"));
            }
            text += columns.join(u' ') + u'\n';
        }
        // An empty line would end the PBN game before its Scoring tag.
        if (m_playedCards.size() == 52)
            text += QStringLiteral("*\n");
    }

    // Ranking type 2 gives IMP, all other values MP.
    text += QStringLiteral("[Scoring \"") +
            (rankingType == 2 ? QStringLiteral("IMP") : QStringLiteral("MP")) + QStringLiteral("\"]");
    return text;
}

} // namespace qv
