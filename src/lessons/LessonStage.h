#pragma once

#include "model/Card.h"
#include "model/Deal.h"
#include "model/QVBid.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <array>

namespace qv {

// An answer button of a lesson question.
struct LessonAnswerChoice {
    QString title; // cleaned text, or the card as rank and suit symbol
    QString key;   // the key that chooses it: "1", "2", ...

    bool operator==(const LessonAnswerChoice&) const = default;
};

// What a lesson shows. The lesson engine changes the deal and its own state, then tells the stage
// what to draw; the stage never changes the deal. Calls made while a lesson is replayed to a
// stored position carry animated = false.
class LessonStage {
public:
    virtual ~LessonStage() = default;

    // Answer panel, chapter label, table centre, lesson text, played bids and cards, hands: cleared.
    virtual void resetTable() = 0;
    virtual void showChapterLabel(const QString& text) = 0;
    // A new deal on the table; faceUp by seat.
    virtual void dealDealt(const DealPtr& deal, const std::array<bool, 4>& faceUp, bool animated) = 0;
    // Cards changed hands; the hands are laid out again from the deal.
    virtual void cardsMoved(bool animated) = 0;
    virtual void bidPlayed(const QVBidPtr& bid) = 0;
    // The auction is over: the table passes to the card play.
    virtual void startCards() = 0;
    virtual void cardPlayed(const CardPtr& card, bool animated) = 0;
    virtual void bidsTakenBack(qint64 count) = 0;
    // The cards of the last trick still on the table after the take-back are the deal's.
    virtual void cardsTakenBack(qint64 count, bool animated) = 0;
    virtual void currentPlayerChanged(qint64 seat) = 0;
    // Vulnerability or contract changed: the seat labels are drawn again.
    virtual void labelsChanged() = 0;
    virtual void facesShown(const std::array<bool, 4>& faceUp) = 0;
    virtual void cardHighlighted(const Card& card, bool highlighted) = 0;
    virtual void suitHighlighted(qint64 suit, qint64 seat, bool highlighted) = 0;
    // Lesson text (markers and suit tokens still in it); links: glossary links are made.
    virtual void showText(const QString& text, bool links) = 0;
    // A page with an added paragraph: read dimmed, added in the text colour.
    virtual void showAddedText(const QString& read, const QString& added, bool links) = 0;
    virtual void hideText() = 0;
    virtual void showBiddingBox(qint64 seat) = 0;
    virtual void hideBiddingBox() = 0;
    virtual void showAnswers(const QList<LessonAnswerChoice>& choices, bool cards) = 0;
    virtual void removeAnswers() = 0;
    // 0..1 through the pages of the deal.
    virtual void setProgress(double progress) = 0;
    // The Next button reads "Next Deal" on the last page of a deal, "next" elsewhere.
    virtual void dressNext(bool nextDeal) = 0;
    virtual void setBackHidden(bool hidden) = 0;
    virtual void setNextHidden(bool hidden) = 0;
    virtual void setLessonButtonHidden(bool hidden) = 0;
    virtual void openPage(const QString& file) = 0;
    // Starts a practice deal; the lesson does not wait for it.
    virtual void askPracticeDeal(const QString& chapterID, const QJsonObject& lessonDealInfo) = 0;
    virtual void wrongAnswer(const QString& title) = 0;
    virtual void close() = 0;
    // Once per page and at the end of a replay.
    virtual void layout() = 0;
};

} // namespace qv
