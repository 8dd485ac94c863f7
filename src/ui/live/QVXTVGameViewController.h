#pragma once

#include "live/LiveTableSizes.h"
#include "live/LiveViewerCore.h"
#include "records/QVTVDeal.h"
#include "records/QVTVTable.h"
#include "ui/shell/LiveTableViewSetup.h"
#include "ui/shell/QVXViewController.h"

#include <QPointer>
#include <QTimer>

#include <array>
#include <memory>
#include <vector>

class QGraphicsProxyWidget;
class QGraphicsRectItem;
class QGraphicsScene;
class QGraphicsView;
class QLabel;
class QGraphicsItem;
class QPushButton;

namespace qv {

class BidSequenceViewX;
class BidViewX;
class CardView;
class FlagViewX;
class LiveTextField;
class QVXClickView;
class QVXBidSequenceViewController;
class QVXTVHand;
class QVXTVTableCenter;

// One broadcast table as a card table: the four hands around a square centre, a name button per
// seat, the two teams with their totals, the auction beside the felt and the navigation buttons of
// the engine that drives it. Geometry is worked out y up and turned into the felt's scene once.
class QVXTVGameViewController : public QVXViewController, public LiveViewerObserver {
    Q_OBJECT
public:
    static inline const QString kScreenClass = QStringLiteral("QVXTVGameViewController");
    static constexpr double kPlayerNameH = 20;

    explicit QVXTVGameViewController(const LiveTableViewSetup& setup = {}, QWidget* parent = nullptr);
    ~QVXTVGameViewController() override;
    static void registerScreen();
    QString screenClass() const override { return kScreenClass; }

    LiveViewerCore* coreVC() const { return m_coreVC; }
    // Needed before a deal is drawn: whether the table waits decides if the cards lie face down.
    void setCoreVC(LiveViewerCore* core) { m_coreVC = core; }
    const QVTVDealPtr& deal() const { return m_deal; }
    const QVTVTablePtr& table() const { return m_table; }

    void viewWillAppear() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;

    void displayTable(const QVTVTablePtr& table);
    void displayDeal(const QVTVDealPtr& deal, bool animated);
    void showCardFaces(bool faces);
    void windowResized();
    // One collection at a time: a new one replaces the pending one.
    void scheduleCollect(double seconds);
    void collectPlayedCards();
    // None empties the message line and shows the cards on the table again.
    void showCenterMessage(const std::optional<QString>& message);
    // The marker follows the turn unless a trick waits to be collected.
    void focusPlayer(std::optional<qint64> seat);
    bool collectPending() const { return m_collectTimer.isActive(); }
    // Where a card of the seat lies on the table, in the felt's y-up space; none for no seat.
    std::optional<LiveTableSizes::Target> tableTarget(const Card& card) const;
    const QList<CardView*>& playedCards() const { return m_playedCards; }
    const QList<BidViewX*>& bidViews() const { return m_bidViews; }
    QGraphicsItem* bidItem(qsizetype index) const;
    void bidTouched(BidViewX* view);
    QWidget* alertPopup() const { return m_alertPopup; }

    // ---- As the engine's screen ----
    void setTable(const QVTVTablePtr& table) override { displayTable(table); }
    void showDeal(const QVTVDealPtr& deal) override { displayDeal(deal, true); }
    void updateBidSequence(const QVTVDealPtr& deal) override;
    void updateCurrentPlayer(std::optional<qint64> player) override { focusPlayer(player); }
    void playCard(const CardPtr& card) override;
    void scheduleTrickCollection(double seconds) override { scheduleCollect(seconds); }
    void showMessage(const std::optional<QString>& message) override { showCenterMessage(message); }
    void updateContract() override;
    void updateTricks(const QVTVDealPtr& deal) override;
    void setCardsVisible(bool visible) override { showCardFaces(visible); }
    void setNavigationButtons(const LiveNavigationButtons& buttons) override;
    void updateOtherTable() override { refreshOtherTable(); }

    // ---- The same deal at the other table of the match ----
    void refreshOtherTable();
    void showOtherTableBidSequencePopup();
    QWidget* otherTableView() const { return m_otherTableView; }
    QVXClickView* otherTableTopView() const { return m_otherTableTopView; }
    QVXClickView* otherTableBottomView() const { return m_otherTableBottomView; }
    QLabel* otherTableTopLabel() const { return m_otherTableTopLabel; }
    QLabel* otherTableBottomLabel() const { return m_otherTableBottomLabel; }
    BidViewX* otherTableBidView() const { return m_otherTableBidView; }
    QLabel* otherTableDeclarer() const { return m_otherTableDeclarer; }
    LiveTextField* otherTableLead() const { return m_otherTableLead; }
    QLabel* otherTableTricks() const { return m_otherTableTricks; }
    QLabel* otherTableScore() const { return m_otherTableScore; }
    QLabel* otherTableNoResult() const { return m_otherTableNoResult; }
    QPushButton* otherTableBottomBtn() const { return m_otherTableBottomBtn; }
    BidSequenceViewX* otherTableBidSequenceView() const { return m_otherTableBidSequenceView; }
    // The bottom band folded to nothing while the other table has no auction to show.
    bool otherTableBottomCollapsed() const { return m_otherTableBottomCollapsed; }

    // ---- What the hands read and call ----
    QSizeF cardSize() const;
    double cardScale() const { return m_sizes.cardScale; }
    double bidSize() const { return m_sizes.bidSize; }
    double playerNameH() const { return kPlayerNameH; }
    QGraphicsScene* scene() const { return m_scene; }
    QSizeF feltSize() const;
    // y up, in the felt.
    QPointF tableCenterPoint() const;
    QRectF tableCenterFrame() const;
    QRectF toScene(const QRectF& rect) const;
    void sortGameSubviews();
    void showSeatDecorations(bool show, bool animated);
    // rect: where the seat's cards lie, y up.
    void placeSeatDecorations(qint64 seat, bool rotate, bool animated, const QRectF& rect);

    // ---- Views ----
    QGraphicsView* gameContainer() const { return m_gameContainer; }
    QVXTVTableCenter* tablecenterView() const { return m_centre; }
    // The auction popover last opened from the centre or the panel; none once closed.
    QWidget* shownPopover() const { return m_popover; }
    QVXTVHand* hand(qint64 seat) const;
    QPushButton* playerName(qint64 seat) const { return m_playerNames[size_t(seat)]; }
    QGraphicsProxyWidget* playerNameItem(qint64 seat) const { return m_playerNameItems[size_t(seat)]; }
    QGraphicsRectItem* lineTop() const { return m_lineTop; }
    QGraphicsRectItem* lineBottom() const { return m_lineBottom; }
    QLabel* pairLabel(int team) const { return m_pairLabels[size_t(team)]; }
    QLabel* scoreLabel(int team) const { return m_scoreLabels[size_t(team)]; }
    FlagViewX* flag(int team) const { return m_flags[size_t(team)]; }
    QPushButton* btnBack() const { return m_btnBack; }
    QPushButton* btnForward() const { return m_btnForward; }
    QPushButton* btnDirect() const { return m_btnDirect; }
    QWidget* bidSequenceBgView() const { return m_bidSequenceBgView; }
    QVXBidSequenceViewController* bidSequenceVC() const { return m_bidSequenceVC; }

protected:
    void initView() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void computeSizes();
    void addTableCenter();
    void layoutHand(qint64 seat, bool animated, bool rotate);
    void updateBidSequencePanel();
    void displayPlayedCards(const QVTVDealPtr& deal);
    void clearPlayedCards();
    void moveCardViewToTable(CardView* view, QVXTVHand* hand);
    void replacePlayedCards();
    void relayoutTable();
    void layoutBids();
    void replaceBidViews();
    void showAlertExplanation(const QVBidPtr& bid);
    void showTeam(int team, const QVTVTeamPtr& value);
    void buildOtherTablePanel(QWidget* panel);
    void setOtherTableBottomCollapsed(bool collapsed);
    void setOtherTableBidHeight(int height);

public:
    void showBidSequencePopup(QWidget* anchor, bool positionX);

private:
    // Layers of the felt: the lines and the centre, then the cards on the table, then the name buttons.
    static constexpr double kCentreLayer = 99;
    static constexpr double kHandLayer = 0;
    static constexpr double kBidLayer = 50;
    static constexpr double kPlayedLayer = 100;
    static constexpr double kNameLayer = 999;

    QPointer<LiveViewerCore> m_coreVC;
    QVTVDealPtr m_deal;
    QVTVTablePtr m_table;
    LiveTableSizes::Sizes m_sizes;

    QGraphicsView* m_gameContainer = nullptr;
    QGraphicsScene* m_scene = nullptr;
    QVXTVTableCenter* m_centre = nullptr;
    QPointer<QWidget> m_popover;
    QPointer<QWidget> m_alertPopup;
    QList<CardView*> m_playedCards;
    QList<BidViewX*> m_bidViews;
    QTimer m_collectTimer;
    QGraphicsRectItem* m_lineTop = nullptr;
    QGraphicsRectItem* m_lineBottom = nullptr;
    std::array<QPushButton*, 4> m_playerNames{};
    std::array<QGraphicsProxyWidget*, 4> m_playerNameItems{};
    std::vector<std::unique_ptr<QVXTVHand>> m_hands;
    std::array<FlagViewX*, 2> m_flags{};
    std::array<QLabel*, 2> m_pairLabels{};
    std::array<QLabel*, 2> m_scoreLabels{};
    QPushButton* m_btnBack = nullptr;
    QPushButton* m_btnForward = nullptr;
    QPushButton* m_btnDirect = nullptr;
    QWidget* m_bidSequenceBgView = nullptr;
    QLabel* m_bidSequenceLabel = nullptr;
    QVXBidSequenceViewController* m_bidSequenceVC = nullptr;

    QWidget* m_otherTableView = nullptr;
    QVXClickView* m_otherTableTopView = nullptr;
    QLabel* m_otherTableTopLabel = nullptr;
    QVXClickView* m_otherTableBottomView = nullptr;
    QLabel* m_otherTableBottomLabel = nullptr;
    BidViewX* m_otherTableBidView = nullptr;
    QWidget* m_otherTableContractBackground = nullptr;
    QLabel* m_otherTableDeclarer = nullptr;
    LiveTextField* m_otherTableLead = nullptr;
    QLabel* m_otherTableTricks = nullptr;
    QLabel* m_otherTableScore = nullptr;
    QLabel* m_otherTableNoResult = nullptr;
    QPushButton* m_otherTableBottomBtn = nullptr;
    // Holds the other table's auction for its popup; never on screen.
    BidSequenceViewX* m_otherTableBidSequenceView = nullptr;
    bool m_otherTableBottomCollapsed = true;
};

} // namespace qv
