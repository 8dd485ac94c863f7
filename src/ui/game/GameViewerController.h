#pragma once

#include "game/ViewerSteps.h"
#include "model/Deal.h"
#include "model/GamePlayer.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/table/QVXTricksViewerViewController.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>

#include <functional>

class QGraphicsItem;

namespace qv {

class BidItemX;
class CardView;
class CardTable;

// A finished deal at the table: the auction overview, the steps through the tricks to the claim,
// the back and next buttons, the conventions button and the trick list over the side bar. The
// table owns it and hands it its views; every delayed card start is a timer of this object, so
// nothing runs once the table has gone.
class GameViewerController : public QObject {
    Q_OBJECT
public:
    GameViewerController(CardTable& table, QObject* parent);
    ~GameViewerController() override;

    // The table is built on the finished deal: step 0 with the auction overview.
    void start();
    // The felt changed size.
    void layout();

    void nextClicked() { viewerNext(false); }
    void prevClicked() { viewerPrevious(); }
    void viewerNext(bool fromCollection);
    void viewerPrevious();
    qint32 totalViewerStep() const { return m_steps.total(); }
    qint32 viewerStep() const { return m_steps.step(); }
    bool enableViewerAction() const { return m_steps.enabled(); }
    // Lays the cards of trick step k on the table as new views faded in; completion once per card.
    void viewerShowTrickAtStep(qint32 step, std::function<void()> completion);
    void viewerRemovePlayedCards(std::function<void()> completion);
    GamePlayerPtr getPlayer() const;
    // In the felt's y-up space.
    QRectF frameForViewerConventionProfile() const;
    void showViewerConventionProfile();

    void showBidSequence();
    void hideBidSequence();
    const QList<BidItemX*>& viewerBids() const { return m_viewerBids; }
    bool bidSequenceShown() const { return !m_bidSequenceViews.isEmpty(); }
    // The overview's square in the felt's scene; empty when it is not shown.
    QRectF overviewSquare() const;

    void showTricksViewer();
    void hideTricksViewer();
    QVXTricksViewerViewController* tricksViewerVC() const { return m_tricksViewerVC; }

    QVXRoundedButton* viewerBack() const { return m_viewerBack; }
    QVXRoundedButton* viewerNextButton() const { return m_viewerNext; }
    QVXRoundedButton* viewerConventionProfile() const { return m_viewerConventionProfile; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void playCardOfStep(qint64 index, int order, qint64 last);
    void returnPlayedCardsToHands(std::function<void()> completion);
    void stepEnded();
    void applyButtons();
    void placeButtons();
    void scrollTricksViewer(qint64 index);
    double seconds(double value) const;

    CardTable* m_table;
    DealPtr m_viewerDeal;
    ViewerSteps m_steps;
    quint64 m_generation = 0; // a new table drops the steps of the old one
    QPointer<QVXRoundedButton> m_viewerBack;
    QPointer<QVXRoundedButton> m_viewerNext;
    QPointer<QVXRoundedButton> m_viewerConventionProfile;
    QPointer<QVXTricksViewerViewController> m_tricksViewerVC;
    QList<QGraphicsItem*> m_bidSequenceViews;
    QList<BidItemX*> m_viewerBids;
};

} // namespace qv
