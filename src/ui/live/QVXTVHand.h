#pragma once

#include "model/Card.h"
#include "model/Hand.h"

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QSizeF>

#include <functional>

namespace qv {

class CardView;
class QVXTVGameViewController;

// The card views of one seat of the single-table live view. The views live on the parent's felt;
// the hand only lists them and places them beside the table centre.
class QVXTVHand {
public:
    // The rectangle the cards occupy, y up.
    using Completion = std::function<void(const QRectF& rect)>;

    QVXTVHand(qint64 playerPosition, QVXTVGameViewController* parent);
    ~QVXTVHand();
    QVXTVHand(const QVXTVHand&) = delete;
    QVXTVHand& operator=(const QVXTVHand&) = delete;

    qint64 playerPosition() const { return m_playerPosition; }
    const QList<CardView*>& cardviews() const { return m_cardviews; }

    void setHand(const HandPtr& hand, bool faceDown);
    void layoutCards(bool animated, const Completion& completion);
    CardView* cardView(const Card& card) const;
    // Forgets the view; it stays on the felt.
    void removeCardView(CardView* view);
    void showCardFaces(bool faces);

    // Where the shown parts of count cards of a seat lie, y up, from the first card (drawn lowest) on: a row
    // outside the centre for North and South, a column for East and West, kept inside the felt. gap is the
    // room left for the bid images and name buttons.
    static QList<QRectF> cardFrames(qint64 seat, qsizetype count, const QSizeF& card, const QRectF& centre,
                                    double gap, const QSizeF& felt);

private:
    void clear();

    qint64 m_playerPosition = 0;
    QList<CardView*> m_cardviews;
    QPointer<QVXTVGameViewController> m_parent;
};

} // namespace qv
