#pragma once

#include "live/LiveBoardRules.h"
#include "live/LiveViewerObserver.h"
#include "model/Card.h"
#include "model/QVBid.h"
#include "records/QVTVDeal.h"
#include "records/QVTVTable.h"
#include "ui/shell/QVXBidSequenceViewController.h"
#include "ui/shell/QVXViewController.h"
#include "ui/table/QVXPopupBidsSequenceViewController.h"

#include <QFont>
#include <QList>
#include <QPointer>
#include <QTimer>

#include <array>
#include <optional>

class QLabel;
class QPushButton;

namespace qv {

class BidViewX;
class LiveTextField;
class QVXRoundedButton;
class QVXTVCardSymbolBase;
class QVXTVCoreViewController;
class QVXTVHandBase;
class QVXTVVulnerabilityView;

// The live board: the followed table's four hands around a centre that holds the auction until the
// first card, the cards of the trick, the teams and their scores, the contract and the tricks, the
// other table's result, the deal number, the vulnerability, a message and the navigation buttons.
// The viewer pushes what it shows; the board reads the viewer only for the table's status, the
// match and the other table's result.
class QVXTVBoardViewController : public QVXViewController {
    Q_OBJECT
public:
    static inline const QString kScreenClass = QStringLiteral("QVXTVBoardViewController");
    static constexpr double kCollectSeconds = 5.0;
    static constexpr int kFadeMs = 150;
    static constexpr int kStaggerMs = 250;
    // Width of the back-to-live button; its height follows its title.
    static constexpr double kBtnDirectW = 112;

    explicit QVXTVBoardViewController(QWidget* parent = nullptr);
    ~QVXTVBoardViewController() override;
    QString screenClass() const override { return kScreenClass; }

    QVXTVCoreViewController* coreVc() const;
    // Needed before the view loads: the match decides whether there is an other table.
    void setCoreVc(QVXTVCoreViewController* core);
    const QVTVDealPtr& deal() const { return m_deal; }
    void setDeal(const QVTVDealPtr& deal) { m_deal = deal; }
    const QVTVTablePtr& table() const { return m_table; }
    void setTableRecord(const QVTVTablePtr& table) { m_table = table; }
    QVXTVLiveDisplayType displayType() const { return m_displayType; }
    bool displayPlayedCards() const { return m_displayPlayedCards; }
    bool resizing() const { return m_resizing; }

    void viewWillAppear() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;

    // ---- Deal display ----
    void loadDisplaySettings();
    void buildHands();
    void clearHands();
    void windowResized();
    void windowWillResize();
    void windowDidResize();
    void setTable(const QVTVTablePtr& table);
    void showDeal(const QVTVDealPtr& deal);
    void setVulnerability(const std::optional<QString>& letter);
    void showPlayedCards(const QVTVDealPtr& deal);
    QVXTVCardSymbolBase* makePlayedCardView(const CardPtr& card, QVXTVLiveDisplayType type, bool isFirst);
    void playCard(const CardPtr& card);
    void scheduleTrickCollection(double seconds);
    void collectPlayedCards();
    void stopCollectTimer();
    void updateCurrentPlayer(std::optional<qint64> seat);
    void setCardsVisible(bool visible);
    void updateBidSequence(const QVTVDealPtr& deal);
    void reloadDisplay();

    // ---- Texts and popups ----
    void updateContract();
    void updateTricks(const QVTVDealPtr& deal);
    void updateOtherTable();
    void showMessage(const std::optional<QString>& message);
    void setDealLabel(const QString& text);
    void setNavigationButtons(const LiveNavigationButtons& buttons);
    void bidTouched(BidViewX* view);
    void bidClicked(const QVBidPtr& bid);
    void showAlert(const QVBidPtr& bid);
    void onThisContract(QWidget* sender);
    void onOtherContract(QWidget* sender);
    void onclose();

    // ---- Views ----
    QWidget* boardView() const override { return m_boardView; }
    QWidget* centerView() const { return m_centerView; }
    QWidget* topBg() const { return m_topBg; }
    QVXRoundedButton* closeBtn() const { return m_closeBtn; }
    QPushButton* btnBack() const { return m_btnBack; }
    QPushButton* btnForward() const { return m_btnForward; }
    QVXRoundedButton* btnDirect() const { return m_btnDirect; }
    double btnDirectH() const { return m_btnDirectH; }
    double centerViewSize() const { return m_centerViewSize; }
    QLabel* scoreTeam1() const { return m_scoreTeams[0]; }
    QLabel* scoreTeam2() const { return m_scoreTeams[1]; }
    QPushButton* team1() const { return m_teams[0]; }
    QPushButton* team2() const { return m_teams[1]; }
    // The team's whole name, before it is cut to the button's width.
    QString teamTitle(int team) const;
    QLabel* contractLabel1() const { return m_contractLabel1; }
    LiveTextField* contractLabel2() const { return m_contractLabel2; }
    LiveTextField* tricksLabel() const { return m_tricksLabel; }
    QLabel* otherTableLabel1() const { return m_otherTableLabel1; }
    LiveTextField* otherTableLabel2() const { return m_otherTableLabel2; }
    QWidget* otherTableView() const { return m_otherTableView; }
    QWidget* thisContractView() const { return m_thisContractView; }
    QWidget* dealView() const { return m_dealView; }
    QLabel* dealLabel() const { return m_dealLabel; }
    QVXTVVulnerabilityView* vul(qint64 seat) const { return m_vul[size_t(seat)]; }
    QWidget* msgBg() const { return m_msgBg; }
    QLabel* msgLabel() const { return m_msgLabel; }
    QWidget* topSeparator1() const { return m_topSeparators[0]; }
    QWidget* topSeparator2() const { return m_topSeparators[1]; }
    const QList<QVXTVHandBase*>& hands() const { return m_hands; }
    QVXBidSequenceViewController* bidSequenceVc() const { return m_bidSequenceVc; }
    const QList<QVXTVCardSymbolBase*>& playedCards() const { return m_playedCards; }
    // When each played card began, or begins, to fade in (ms after it was drawn); -1 while it waits
    // for the end of a live resize.
    int fadeDelay(const QVXTVCardSymbolBase* view) const;
    double opacity(const QVXTVCardSymbolBase* view) const;
    bool collectPending() const { return m_collectTimer.isActive(); }
    QWidget* alertPopup() const { return m_alertPopup; }
    QVXPopupBidsSequenceViewController* shownPopover() const { return m_popover; }

    QSize sizeHint() const override { return {760, 620}; }
    QSize minimumSizeHint() const override { return {420, 420}; }

protected:
    void initView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A view's opacity; a whole one drops the effect.
    static void setAlpha(QWidget* view, double alpha);
    void layoutBoard();
    // The top bar's pieces at once in the room their new texts need, before the bar is painted again.
    void layoutTopBar();
    void placeNavigation();
    // Moved up above a hand it would lie over.
    void keepClearOfHands(QWidget* button);
    void layoutBtnDirect();
    void placeBidSequence();
    void removeBidSequence();
    void fadeIn(QVXTVCardSymbolBase* view, int delayMs);
    void stopFades();
    void showTeam(int index, const QVTVTeamPtr& team);
    void clearTeam(int index);
    // The auction popover, not shown yet: its content is loaded first.
    QVXPopupBidsSequenceViewController* openAuction(const QString& title);
    void showAuction(QVXPopupBidsSequenceViewController* popup, QWidget* sender);

    QPointer<QVXTVCoreViewController> m_coreVc;
    QVTVDealPtr m_deal;
    QVTVTablePtr m_table;
    QTimer m_collectTimer;
    QList<QVXTVHandBase*> m_hands;
    QPointer<QVXBidSequenceViewController> m_bidSequenceVc;
    QVXTVLiveDisplayType m_displayType = QVXTVLiveDisplayType::diagram;
    bool m_displayPlayedCards = true;
    QList<QVXTVCardSymbolBase*> m_playedCards;
    const QFont m_topFont;
    const QFont m_topBoldFont;
    bool m_resizing = false;
    double m_btnDirectH = 31;
    double m_centerViewSize = 0;
    // Fades of an earlier drawing that have not begun are dropped.
    quint64 m_fadeGeneration = 0;

    QWidget* m_boardView = nullptr;
    QWidget* m_topBg = nullptr;
    QWidget* m_centerView = nullptr;
    QVXRoundedButton* m_closeBtn = nullptr;
    QPushButton* m_btnBack = nullptr;
    QPushButton* m_btnForward = nullptr;
    QVXRoundedButton* m_btnDirect = nullptr;
    std::array<QLabel*, 2> m_scoreTeams{};
    std::array<QPushButton*, 2> m_teams{};
    QLabel* m_contractLabel1 = nullptr;
    LiveTextField* m_contractLabel2 = nullptr;
    LiveTextField* m_tricksLabel = nullptr;
    QLabel* m_otherTableLabel1 = nullptr;
    LiveTextField* m_otherTableLabel2 = nullptr;
    QWidget* m_otherTableView = nullptr;
    QWidget* m_thisContractView = nullptr;
    QWidget* m_dealView = nullptr;
    QLabel* m_dealLabel = nullptr;
    std::array<QVXTVVulnerabilityView*, 4> m_vul{};
    QWidget* m_msgBg = nullptr;
    QLabel* m_msgLabel = nullptr;
    std::array<QWidget*, 2> m_topSeparators{};
    QWidget* m_navigation = nullptr;
    QPointer<QWidget> m_alertPopup;
    QPointer<QVXPopupBidsSequenceViewController> m_popover;
};

} // namespace qv
