/*
 * Carries out single lesson commands on the deal, from bids and card play to page texts,
 * highlights and questions, and tells the stage what to draw. Values are mostly read one character
 * at a time, with a suit, rank or level remembered until the character that completes it arrives.
 * m_currentPlayer is the seat the next bid or card belongs to, so each command builds on the state
 * left by the ones before it and they must run in file order. Questions leave the expected answer
 * in m_linAnswerBid, m_linAnswerCard or m_linMAnswer, and choices are numbered from 1.
 */
#include "lessons/LessonEngine.h"

#include "lessons/LinHelper.h"
#include "model/BridgeHelper.h"
#include "model/BridgeUtils.h"
#include "model/Hand.h"
#include "platform/Localization.h"
#include "platform/QVLog.h"

#include <algorithm>

namespace qv {

namespace {

// Ranks count from 0 for the two to 12 for the ace, so '9' gives 7 and 'T' gives 8. Only capitals
// match, so callers convert the text first; -1 means the character is no rank.
qint64 rankFor(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'2' && u <= u'9')
        return u - u'2';
    switch (u) {
    case u'T':
        return 8;
    case u'J':
        return 9;
    case u'Q':
        return 10;
    case u'K':
        return 11;
    case u'A':
        return 12;
    default:
        return -1;
    }
}

// Card suits are numbered S, H, C, D. Bids use another order, C, D, H, S, N in playBids, so a
// number from here must not be passed on as a bid's strain.
qint64 suitFor(QChar c) {
    switch (c.unicode()) {
    case u'S':
        return 0;
    case u'H':
        return 1;
    case u'C':
        return 2;
    case u'D':
        return 3;
    default:
        return -1;
    }
}

bool isSeat(qint64 seat) {
    return seat >= 0 && seat < 4;
}

// The leading whole number of a text, 0 when there is none.
qint64 leadingInteger(const QString& text) {
    // At most 18 characters are taken, sign included, which keeps the number within 64 bits. "
    // 12ab" gives 12, and "ab" or a lone sign gives 0.
    const QString t = text.trimmed();
    qsizetype end = 0;
    if (end < t.size() && (t[end] == QLatin1Char('-') || t[end] == QLatin1Char('+')))
        ++end;
    while (end < t.size() && t[end].isDigit() && end < 18)
        ++end;
    return t.left(end).toLongLong();
}

} // namespace

// ---- Commands ----

bool LessonEngine::isKibitzed(qint64 seat) const {
    // Checked first because the seat is used as an array index below.
    if (!isSeat(seat))
        return false;
    // Dummy's hand is face up once there is a contract and a card has been played, whatever
    // showHands chose. Nothing is stored for this, so taking back all the cards hides dummy again.
    if (m_deal && m_deal->contract() && !m_deal->playedCards().isEmpty() && m_deal->deadPlayer() == seat)
        return true;
    return m_kibitzed[size_t(seat)];
}

std::array<bool, 4> LessonEngine::faces() const {
    return {isKibitzed(0), isKibitzed(1), isKibitzed(2), isKibitzed(3)};
}

void LessonEngine::showFaces() {
    m_stage.facesShown(faces());
}

// Reads a run of bids such as "1CP2N": '1' and 'C' make level 0, strain 0, then 'P' is a pass,
// then '2' and 'N' make level 1, strain 4. Characters that fit nothing are skipped.
void LessonEngine::playBids(const QString& value) {
    if (!m_deal)
        return;
    // -1 while not read yet (gcc's optimiser misreads std::optional here as maybe uninitialised).
    qint64 level = -1;
    qint64 strain = -1;
    const auto play = [this](qint64 bidValue, qint64 color) {
        // A bid the deal refuses is not drawn and does not pass the turn, so the next one is tried
        // for the same seat.
        if (!m_deal->bidPlayedWithValue(bidValue, color, m_currentPlayer, false))
            return;
        m_stage.bidPlayed(m_deal->playedBids().last());
        // The question bid leaves the turn where it is: the same seat still has to make its real
        // bid.
        if (!(color == QVBid::kSpecialColor && bidValue == QVBid::kQuestion))
            setCurrentPlayer((m_currentPlayer + 1) % 4);
    };
    for (const QChar c : value.toUpper()) {
        const char16_t u = c.unicode();
        if (u >= u'1' && u <= u'7') {
            level = u - u'1';
        } else if (const qsizetype s = QStringLiteral("CDHSN").indexOf(c); s >= 0) {
            strain = s;
        } else if (const qsizetype special = QStringLiteral("PXR").indexOf(c); special >= 0) {
            play(QVBid::kPass + special, QVBid::kSpecialColor);
        }
        // Both halves are cleared after use, so a level can't carry over into the next bid.
        if (level >= 0 && strain >= 0) {
            play(level, strain);
            level = -1;
            strain = -1;
        }
    }
    // Once the bids settle a contract, the turn no longer follows the bidding order and is worked
    // out again by the deal.
    if (const std::optional<Contract> contract = m_deal->getContractFromBids()) {
        m_deal->setContract(contract);
        m_deal->setDeclarant(contract->declarant());
        setCurrentPlayer(m_deal->computeCurrentPlayer());
    }
}

// "0" hides the four hands, an empty value shows them all, and otherwise just the seats whose
// letters appear are shown. Each call replaces the previous choice instead of adding to it.
void LessonEngine::showHands(const QString& value) {
    if (value == QLatin1String("0")) {
        m_kibitzed = {false, false, false, false};
    } else if (value.isEmpty()) {
        m_kibitzed = {true, true, true, true};
    } else {
        m_kibitzed = {false, false, false, false};
        for (const QChar c : value.toUpper())
            if (const qint64 seat = BridgeUtils::playerForLetter(QString(c)); isSeat(seat))
                m_kibitzed[size_t(seat)] = true;
    }
    showFaces();
}

void LessonEngine::dealOrMove(const QString& value) {
    const QString upper = value.toUpper();
    // A first digit other than 0 means a whole new deal; anything else moves cards within the
    // present one. digitValue gives -1 for a non-digit, which max turns into 0.
    const int d = upper.isEmpty() ? 0 : std::max(0, upper.at(0).digitValue());
    if (d != 0) {
        // The reset comes before the new deal is stored, so that it works on the old state and not
        // on the deal just read.
        resetLin();
        m_deal = Deal::fromLin(value);
        m_currentPlayer =
            m_deal->currentPlayer() >= 0 ? m_deal->currentPlayer() : m_deal->computeCurrentPlayer();
        m_deal->setCurrentPlayer(m_currentPlayer);
        m_stage.dealDealt(m_deal, faces(), !m_disableLinAnimations);
        if (m_deal->isBids())
            m_stage.hideBiddingBox();
        m_textVisible = true;
        m_stage.showText(m_displayTxt, !m_disableLinAnimations);
        return;
    }
    if (!m_deal)
        return;
    // The comma-separated parts go to South, West, North and East in that order. After the leading
    // character is dropped, "0SAK,HQ" gives South the ace and king of spades and West the queen of
    // hearts.
    static constexpr qint64 targets[4] = {2, 3, 0, 1};
    const QStringList parts = upper.mid(1).split(QLatin1Char(','));
    for (qsizetype part = 0; part < std::min<qsizetype>(parts.size(), 4); ++part) {
        const qint64 target = targets[part];
        qint64 suit = 0;
        for (const QChar c : parts[part]) {
            if (const qint64 s = suitFor(c); s >= 0) {
                suit = s;
                continue;
            }
            const qint64 rank = rankFor(c);
            if (rank < 0)
                continue;
            // The holder is only noted during the search and the card removed after it, because
            // removing it inside the loops would change the list being walked. A card that no hand
            // holds is still added to the target.
            HandPtr holder;
            CardPtr held;
            for (const HandPtr& hand : m_deal->players())
                if (hand)
                    for (const CardPtr& card : hand->cards())
                        if (card->value() == rank && card->color() == suit) {
                            holder = hand;
                            held = card;
                        }
            if (holder)
                holder->removeCard(held);
            if (const HandPtr to = m_deal->playerCards(target))
                to->addCard(std::make_shared<Card>(rank, suit, target));
        }
    }
    m_stage.cardsMoved(!m_disableLinAnimations);
}

void LessonEngine::setVulnerability(const QString& value) {
    const QString upper = value.toUpper();
    static const QHash<QString, QChar> letters{{QStringLiteral("0"), QLatin1Char('L')},
                                               {QStringLiteral("E"), QLatin1Char('E')},
                                               {QStringLiteral("B"), QLatin1Char('A')},
                                               {QStringLiteral("N"), QLatin1Char('N')}};
    // An unknown letter keeps the present vulnerability, though the labels are still refreshed. An
    // empty value does neither.
    if (m_deal && letters.contains(upper))
        m_deal->setVulnerability(letters.value(upper));
    if (!value.isEmpty())
        m_stage.labelsChanged();
}

void LessonEngine::playCards(const QString& value) {
    if (!m_deal)
        return;
    // The first card command fixes the contract if the bidding has not done so yet, and gives the
    // lead to the seat after the declarant.
    if (!m_deal->contract()) {
        if (const std::optional<Contract> contract = m_deal->getContractFromBids()) {
            m_deal->setContract(contract);
            m_deal->setDeclarant(contract->declarant());
            m_stage.startCards();
            setCurrentPlayer((contract->declarant() + 1) % 4);
        }
    }
    m_stage.hideBiddingBox();
    const qsizetype before = m_deal->playedCards().size();
    const QString upper = value.toUpper();
    qint64 suit = -1;
    qint64 rank = -1;
    // A suit stays in force for the ranks after it, and a suit with no rank behind it plays that
    // hand's lowest card. In "SAHD" the first seat plays the ace of spades, the next its lowest
    // heart and the third its lowest diamond. '!' forgets both suit and rank.
    for (qsizetype i = 0; i < upper.size(); ++i) {
        const QChar c = upper[i];
        if (c == QLatin1Char('!')) {
            suit = -1;
            rank = -1;
        } else if (const qint64 r = rankFor(c); r >= 0) {
            rank = r;
            if (suit >= 0) {
                playCard(rank, suit);
                rank = -1;
            }
        } else if (const qint64 s = suitFor(c); s >= 0) {
            const bool last = i + 1 == upper.size();
            const bool lowest = last || suitFor(upper[i + 1]) >= 0 || upper[i + 1] == QLatin1Char('!');
            if (lowest) {
                // The hand is looked up anew for each card, since playCard has moved
                // m_currentPlayer on in the meantime.
                const HandPtr hand = m_deal->playerCards(m_currentPlayer);
                if (const CardPtr card = hand ? hand->lowestCardInColor(s) : nullptr)
                    playCard(card->value(), card->color());
                suit = -1;
                rank = -1;
            } else {
                // Not played yet: the next character may be the rank that belongs to this suit.
                suit = s;
            }
        } else if (rank >= 0 && suit >= 0) {
            // Reached when the rank came before its suit: in "KS-" the 'K' waits for a suit, 'S'
            // supplies it and the dash plays the king.
            playCard(rank, suit);
            rank = -1;
        }
    }
    if (before == 0)
        m_stage.labelsChanged();
}

// Plays a card for the current seat. If the hand lacks it or the deal refuses it, a warning is
// logged and the turn stays, so the cards that follow are tried from the same seat.
void LessonEngine::playCard(qint64 rank, qint64 suit) {
    const HandPtr hand = m_deal->playerCards(m_currentPlayer);
    const bool holds =
        hand && std::any_of(hand->cards().begin(), hand->cards().end(), [&](const CardPtr& card) {
            return card->value() == rank && card->color() == suit;
        });
    if (!holds || !m_deal->cardPlayedWithValue(rank, suit, m_currentPlayer)) {
        QVLog::warning(QStringLiteral("Card not found in hand!!!!"));
        return;
    }
    m_stage.cardPlayed(m_deal->playedCards().last(), !m_disableLinAnimations);
    // The deal decides who is next, because after a full trick the lead need not go to the
    // neighbouring seat.
    setCurrentPlayer(m_deal->currentPlayer());
    if (m_deal->firstCardPlayed())
        showFaces();
}

void LessonEngine::newText(const QString& value) {
    // The page text now covers the question, so a replay must no longer bring the question back.
    m_questionText.reset();
    m_displayTxt = value;
    m_txt1 = m_displayTxt;
    m_txt2.reset();
    if (m_deal && m_deal->isBids())
        m_stage.hideBiddingBox();
    m_textVisible = true;
    m_stage.showText(m_displayTxt, !m_disableLinAnimations);
}

void LessonEngine::addText(const QString& value) {
    // Text with these marks counts as empty: nothing is added, but the page is shown again and
    // replaces a question. The "^E@2" mark below leaves everything untouched instead.
    const bool empty = (value.contains(QStringLiteral("^X")) && value.contains(QStringLiteral("^V"))) ||
                       value.contains(QStringLiteral("^d{"));
    const QString v = empty ? QString() : value;
    if (v.contains(QStringLiteral("^E@2")))
        return;
    m_questionText.reset();
    const QString old = m_displayTxt;
    const QString added = LinHelper::cleanLinString(v);
    m_displayTxt = old + added;
    m_txt1 = old;
    m_txt2 = added;
    if (m_deal && m_deal->isBids())
        m_stage.hideBiddingBox();
    m_textVisible = true;
    // The old and new parts go to the stage separately, so it can tell which part was added. On an
    // empty page there is nothing to keep apart.
    if (!old.isEmpty())
        m_stage.showAddedText(old, LinHelper::cleanLinString(added), !m_disableLinAnimations);
    else
        m_stage.showText(m_displayTxt, !m_disableLinAnimations);
}

void LessonEngine::highlightCards(const QString& value, bool on) {
    if (value.size() < 2)
        return;
    qint64 suit = -1;
    qint64 rank = -1;
    for (const QChar c : value.toUpper()) {
        if (const qint64 s = suitFor(c); s >= 0)
            suit = s;
        else if (const qint64 r = rankFor(c); r >= 0)
            rank = r;
        // Only the rank is cleared, so "SAK" highlights both the ace and the king of spades. The
        // seat 0 given to the card is no statement about who holds it.
        if (suit >= 0 && rank >= 0) {
            m_stage.cardHighlighted(Card(rank, suit, 0), on);
            rank = -1;
        }
    }
}

void LessonEngine::highlightSuits(const QString& value, bool on) {
    if (value.size() < 2)
        return;
    qint64 seat = -1;
    qint64 suit = -1;
    for (const QChar c : value.toUpper()) {
        // "S" is South until a seat is known, then spades.
        if (c == QLatin1Char('N'))
            seat = 0;
        else if (c == QLatin1Char('E'))
            seat = 1;
        else if (c == QLatin1Char('W'))
            seat = 3;
        else if (c == QLatin1Char('S') && seat < 0)
            seat = 2;
        else if (const qint64 s = suitFor(c); s >= 0)
            suit = s;
        // Seat and suit are both cleared, so each highlight needs its own pair: "NSWH" means
        // North's spades, then West's hearts.
        if (seat >= 0 && suit >= 0) {
            m_stage.suitHighlighted(suit, seat, on);
            seat = -1;
            suit = -1;
        }
    }
}

void LessonEngine::takeBackBids(const QString& value) {
    if (!m_deal)
        return;
    const qint64 made = m_deal->playedBids().size();
    // Never more than were made.
    const qint64 n = std::clamp<qint64>(value.isEmpty() ? 1 : leadingInteger(value), 0, made);
    // The stage is told while the deal still has the bids, before the list is cut. With five bids
    // and "2", the first three remain and the turn is computed from them.
    m_stage.bidsTakenBack(n);
    m_deal->setPlayedBids(m_deal->playedBids().mid(0, made - n));
    m_currentPlayer = m_deal->computeCurrentPlayer();
    m_deal->setCurrentPlayer(m_currentPlayer);
    m_stage.labelsChanged();
}

LessonEngine::Step LessonEngine::startOfDeal(const QString& value) {
    // A tag other than the start deal's makes that tag the new start deal, loads its chapter and
    // returns Restart, so the caller must drop the commands it was running. With the expected tag
    // the run simply goes on.
    const QString tag = LinReader::dealTag(value);
    // A replay (Previous) meets the "qx" of the deal still on the table again: that deal goes on.
    if (!std::exchange(m_practiceDeal, false) && m_currentSpill && *m_currentSpill != tag)
        recordFinishedDeal();
    m_currentSpill = tag;
    if (*m_currentSpill != m_setup.startDeal) {
        m_currentSpill.reset();
        m_setup.startDeal = tag;
        loadChapter(tag);
        return Step::Restart;
    }
    if (m_setup.hasLessonButton && !m_setup.lessonDatas.isEmpty())
        m_stage.setLessonButtonHidden(m_setup.lessonDatas.value(QStringLiteral("name")).toString() ==
                                      *m_currentSpill);
    // A finished deal keeps its status when it is opened again; only the others are marked as
    // started.
    if (const std::optional<qint64> i = dealIndex())
        if (m_progress.getStatusForLinDeal(m_setup.kursa, m_setup.chapterInteger, *i) !=
            LinHelper::kStatusFinished)
            m_progress.setStatusForLinDeal(LinHelper::kStatusStarted, m_setup.kursa, m_setup.chapterInteger,
                                           *i, m_setup.chapterTags.size());
    return Step::RunOn;
}

void LessonEngine::takeBackCards(const QString& value) {
    if (!m_deal)
        return;
    const QList<CardPtr> played = m_deal->playedCards();
    qint64 n = leadingInteger(value);
    // Unlike takeBackBids, "0" takes back one card here, as does a value without a number.
    if (n == 0)
        n = 1;
    n = std::clamp<qint64>(n, 0, played.size());
    // Goes backwards from the latest card, returning each to the hand that played it. With ten
    // played and n = 3, cards 9, 8 and 7 go back and the first seven stay.
    for (qsizetype i = played.size() - 1; i >= played.size() - n; --i)
        if (const HandPtr hand = m_deal->playerCards(played[i]->player()))
            hand->addCard(played[i]);
    m_deal->setPlayedCards(played.mid(0, played.size() - n));
    m_stage.cardsTakenBack(n, !m_disableLinAnimations);
    setCurrentPlayer(m_deal->computeCurrentPlayer());
    showFaces();
}

// ---- Questions ----

void LessonEngine::askQuestion(const QString& value) {
    // The parts between '^' are the text, the choices, the answer and a card list. In the first
    // part the second character gives the kind and the text starts at the third, so two characters
    // or fewer ask nothing.
    const QStringList parts = value.split(QLatin1Char('^'));
    if (parts.isEmpty() || parts.first().size() <= 2)
        return;
    const QChar kind = parts.first().at(1).toLower();
    m_textVisible = true;
    m_questionText = parts.first().mid(2);
    m_stage.showText(*m_questionText, !m_disableLinAnimations);
    const qsizetype n = parts.size();
    // Choices of an earlier question never stand in for this one's.
    m_linAnswerTexts.clear();
    m_linAnswerCards.clear();
    switch (kind.unicode()) {
    case u'b': {
        m_stage.showBiddingBox(m_currentPlayer);
        if (n >= 3) {
            const QString a = parts[2].toUpper();
            const qsizetype special = QStringLiteral("PXR").indexOf(a);
            // The length test is needed because indexOf also finds an empty text, at 0, which
            // would otherwise become a pass.
            m_linAnswerBid = a.size() == 1 && special >= 0
                                 ? std::make_shared<QVBid>(QVBid::kPass + special, QVBid::kSpecialColor,
                                                           m_currentPlayer, false)
                                 : QVBid::fromServerBid(a);
        }
        break;
    }
    case u'c': {
        if (n >= 3)
            m_linAnswerCard = Card::fromLinString(parts[2].toUpper(), m_currentPlayer);
        if (n >= 4) {
            qint64 suit = -1;
            qint64 rank = -1;
            for (const QChar c : parts[3].toUpper()) {
                if (const qint64 s = suitFor(c); s >= 0)
                    suit = s;
                else if (const qint64 r = rankFor(c); r >= 0)
                    rank = r;
                if (suit >= 0 && rank >= 0) {
                    m_linAnswerCards.append(std::make_shared<Card>(rank, suit, m_currentPlayer));
                    rank = -1;
                }
            }
            showAnswerPanel(true);
        }
        break;
    }
    case u'm':
        if (n >= 2)
            m_linAnswerTexts = parts[1].split(QLatin1Char('~'));
        if (n >= 3)
            m_linMAnswer = leadingInteger(parts[2]);
        showAnswerPanel(false);
        break;
    case u'p':
        if (n >= 4) {
            Hand hand;
            qint64 suit = 0;
            for (const QChar c : parts[3].toUpper()) {
                if (const qint64 s = suitFor(c); s >= 0)
                    suit = s;
                else if (const qint64 r = rankFor(c); r >= 0)
                    hand.addCardWithValue(r, suit);
            }
            // Five consecutive numbers are offered with the right one at place r. For h = 12 and r
            // = 3 they are 9 to 13, and the answer is choice 4.
            const qint64 h = hand.PHNum();
            const qint64 r = std::clamp<qint64>(m_random(), 0, 4);
            for (qint64 i = 0; i < 5; ++i)
                m_linAnswerTexts.append(QString::number(h - r + i));
            m_linMAnswer = r + 1;
        }
        showAnswerPanel(false);
        break;
    case u'y':
        m_linAnswerTexts = {Localization::shared().localizedString(QStringLiteral("Yes")),
                            Localization::shared().localizedString(QStringLiteral("No"))};
        // Choice 1 is Yes and 2 is No; an answer other than "Y" counts as No.
        if (n >= 3)
            m_linMAnswer = parts[2].toUpper() == QLatin1String("Y") ? 1 : 2;
        showAnswerPanel(false);
        break;
    default:
        break;
    }
}

void LessonEngine::showAnswerPanel(bool cards) {
    QList<LessonAnswerChoice> choices;
    const qsizetype count = cards ? m_linAnswerCards.size() : m_linAnswerTexts.size();
    for (qsizetype i = 0; i < count; ++i) {
        const QString title = cards ? BridgeHelper::unicodeStringForEntame(
                                          Card::stringForCardWithValue(m_linAnswerCards[i]->value(),
                                                                       m_linAnswerCards[i]->color()))
                                          .value_or(QString())
                                    : LinHelper::cleanLinString(m_linAnswerTexts[i]);
        // The tag starts at 1 to match the numbering of m_linMAnswer.
        choices.append({title, QString::number(i + 1)});
    }
    m_answersShown = true;
    m_stage.showAnswers(choices, cards);
}

void LessonEngine::clearAnswerPanel() {
    // Keeps the stage from being asked to remove a panel that is not up.
    if (!m_answersShown)
        return;
    m_answersShown = false;
    m_stage.removeAnswers();
}

} // namespace qv
