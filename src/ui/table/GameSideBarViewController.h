#pragma once

#include "records/DealResultSummary.h"
#include "ui/table/GameTableLink.h"
#include "ui/table/QVXLastTrickView.h"
#include "ui/table/QVXViewerInfo.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace qv {

class BidSequenceViewX;
class QVXRoundedButton;
class QVXScroller;

// The game tab of the table's side bar: a column of the title, the auction grid, a box holding the
// bid advisor, the last trick or the viewer panel, and up to four buttons counted from the bottom.
// Its (0, 0) is the column's bottom, so going back to the origin shows the buttons and the box. A
// collapsed button takes no room.
class GameSideBarViewController : public QWidget {
    Q_OBJECT
public:
    enum class Action {
        None,
        Claim,
        ReplayClicked,
        ReportDeal,
        ForfaitDonne,
        ForfaitTournoi,
        RestartDeal,
        RestartReplay,
        Close
    };
    struct ButtonPlan {
        QString title; // localisation key; empty: collapsed
        Action action = Action::None;
        QColor color;
        bool enabled = true;
        bool hidden = false; // kept with its title, not shown
    };
    struct Plan {
        ButtonPlan claim, b1, b2, close;
    };
    struct Situation {
        bool isViewer = false;
        bool hasPartner = false;
        bool isTrial = false;
        bool hasPseudo = true;
        bool isReplay = false;
        bool forfeited = false;
        bool partnerEndPopupIsCurrent = false;
        qint64 category = -1;
        std::optional<qint64> dealCount; // none: no tournament
    };
    // The buttons the mode gives.
    static Plan planFor(const Situation& situation);
    static QString vulnerabilityText(QChar vulnerability);
    static QString titleText(const GameTableLink& link);
    static double waitFor(const QVBid& bid, const Table* table, qint64 signedInPlayerID);

    using SummaryHandler = std::function<void(const std::optional<DealResultSummary>&, const QString& error)>;
    using SummaryFetcher =
        std::function<void(const QString& dealID, qint64 categoryID, qint64 nbMax, SummaryHandler)>;

    explicit GameSideBarViewController(QWidget* parent = nullptr);
    ~GameSideBarViewController() override;

    void setParentController(GameTableLink* link) { m_link = link; }
    GameTableLink* parentController() const { return m_link; }
    // Whether the signed-in player has a nickname yet; YES until told.
    void setHasPseudo(bool hasPseudo) { m_hasPseudo = hasPseudo; }
    void setSignedInPlayerID(qint64 id) { m_signedInPlayerID = id; }
    // Makes the bid advisor's widget; the application installs it.
    static void setBidAdvisorFactory(std::function<QWidget*()> factory);
    // Asks the server for a deal's result summary; the session installs it.
    static void setSummaryFetcher(SummaryFetcher fetcher);

    void setup();
    void fitButtonTitles();
    void updateFrame();
    void update();
    void updateLastTrick();
    void showReglette();
    void updateBidAdvisorView();
    void resetBidAdvisor();
    // Shows the bid's meaning in the tab's advisor, when there is one.
    void loadSequence(const QString& sequence, const QVBidPtr& bid, const QString& gameID, quint64 index);
    void bidPlayed();
    void updateSequence();
    void contractSet() {}
    void unzoomBidsInSequence();
    void updateBidSelectionForPopOver();
    QVXRoundedButton* getClaimButton() const { return m_buttons[0]; }
    void disableButtonsExceptClose();
    void reportDeal();
    void forfaitDonneButtonClicked();
    void forfaitTournoiButtonClicked();
    void restartDealClicked();
    void close();
    void restartReplayClicked();
    void replayClicked();

    bool didAppear() const { return m_didAppear; }
    QLabel* titleLabel() const { return m_title; }
    BidSequenceViewX* bidSequenceView() const { return m_grid; }
    QWidget* infoBox() const { return m_infoBox; }
    QWidget* bidAdvisor() const { return m_advisor; }
    QVXLastTrickView* lastTrickView() const { return m_lastTrick; }
    QVXViewerInfo* viewerInfo() const { return m_viewerInfo; }
    QScrollArea* scrollView() const { return m_scroll; }
    QVXScroller* verticalScroller() const { return m_scroller; }
    QVXRoundedButton* b1() const { return m_buttons[1]; }
    QVXRoundedButton* b2() const { return m_buttons[2]; }
    QVXRoundedButton* closeBtn() const { return m_buttons[3]; }
    // The button with its space above; hidden when collapsed.
    QWidget* buttonRow(int index) const { return m_rows[index]; }
    static bool isCollapsed(const QWidget* row) { return row->isHidden(); }

    QSize sizeHint() const override { return {320, 700}; }
    QSize minimumSizeHint() const override { return {200, 300}; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyPlan(int index, const ButtonPlan& plan);
    void run(Action action);
    void collapse(int index);
    void showClaimRow(int topSpace);
    void putInBox(QWidget* content);
    void dropAdvisor();
    QWidget* newAdvisor(bool disallowPlayButton);
    void loadClickedBid(const QString& sequence, const QVBidPtr& bid, quint64 index);
    void dropLastTrick();
    void scrollToOrigin();
    void fitInfoBox();
    // The height that shows the box's content whole, its margins included: as it asks, and the
    // least it can do with.
    int boxContentWants() const;
    int boxContentLeast() const;
    // The height the box asks for: its content's, or its least once it shows the last trick.
    int boxWants() const;
    void maybeShowClaimTooltip();

    GameTableLink* m_link = nullptr;
    bool m_hasPseudo = true;
    qint64 m_signedInPlayerID = 0;
    bool m_didAppear = false;
    bool m_claimTipQueued = false;
    bool m_refitQueued = false;
    QScrollArea* m_scroll = nullptr;
    QVXScroller* m_scroller = nullptr;
    QWidget* m_column = nullptr;
    QWidget* m_buttonBox = nullptr;
    QLabel* m_title = nullptr;
    BidSequenceViewX* m_grid = nullptr;
    QWidget* m_infoBox = nullptr;
    QVBoxLayout* m_infoLayout = nullptr;
    QPointer<QWidget> m_advisor;
    QPointer<QVXLastTrickView> m_lastTrick;
    QPointer<QVXViewerInfo> m_viewerInfo;
    QVXRoundedButton* m_buttons[4] = {}; // claim, b1, b2, close
    QWidget* m_rows[4] = {};
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace qv
