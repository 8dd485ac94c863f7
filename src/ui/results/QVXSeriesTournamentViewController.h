/*
 * Joins one screen to the ranking table and the segmented switch it listens to, acting itself as
 * data source and delegate for both. The view is built once by initView; after that each
 * appearance requests a summary, and a notice redraws the screen. The widget pointers are null
 * until the view exists, so code that uses them has to run after loadViewIfNeeded or test them.
 * The visit number, the in-flight count and the failure flag relate server answers and notices to
 * the appearance that caused them.
 */
#pragma once

#include "records/SerieRankingForPlayer2.h"
#include "server/Error.h"
#include "shell/PagedWindow.h"
#include "ui/kit/QVXTableViewDataSource.h"
#include "ui/kit/QVXTableViewDelegate.h"
#include "ui/kit/QVXTintedSegmentedControl.h"
#include "ui/shell/QVXViewController.h"

class QBoxLayout;
class QLabel;
class QScrollArea;

namespace qv {

class BidViewX;
class QVXArrowView;
class QVXRoundedButton;
class QVXTableView;

// The player's series: standing in the current period, forecast, the ranking of the series or of
// the friends, the bonus rule, and Play or Resume. It keeps no data: it reads the session's
// summary and players cache each time it draws.
class QVXSeriesTournamentViewController : public QVXViewController,
                                          public QVXTableViewDataSource,
                                          public QVXTableViewDelegate,
                                          public QVXTintedSegmentedControlDelegate {
    Q_OBJECT
public:
    static inline const QString kScreenClass = QStringLiteral("QVXSeriesTournamentViewController");
    // The two keys name the table's lists. Cells, legends, loaders and column widths are all
    // chosen by them, and configureCell uses them to tell which row type an item holds.
    static inline const QString kSerieKey = QStringLiteral("serie");
    static inline const QString kFriendsKey = QStringLiteral("friends");

    explicit QVXSeriesTournamentViewController(QWidget* parent = nullptr);
    ~QVXSeriesTournamentViewController() override;

    // Has to run before ScreenFactory can create the screen by its class name.
    static void registerScreen();
    QString screenClass() const override { return kScreenClass; }

    void viewWillAppear() override;
    void viewDidAppear() override;

    void updateUI();
    // Called from updateUI with the stored summary; it also reveals the forecast badges and arrow,
    // which start hidden.
    void updatePrevision(const SerieRankingForPlayer2& series);
    // The flag is not consulted.
    void updateRanking(bool flag);
    void updateFriends();
    void seriesupdated();
    void segmentedValueChanged(QVXTintedSegmentedControl* control) override;
    void btnJouerHandler();
    void onArchives();
    void onPrevPeriodRanking();

    // Fills one cell of either list; the key decides the type expected in item, and a mismatch
    // leaves the contents unset.
    void configureCell(QWidget* cell, const QVariant& item, const QString& key, const QString& column,
                       qint64 index, QVXTableView* tableView) override;
    bool shouldSelectRow(QVXTableView*, qint64) override { return true; }
    void didLoadResult(const QVariant&, const QString&) override {}
    void allCellsLoaded() override {}

    // These accessors return null until initView has run.
    BidViewX* titleSerieView() const { return m_titleSerieView; }
    QLabel* periodTitle() const { return m_periodTitle; }
    QLabel* periodPlayedTournaments() const { return m_periodPlayed; }
    QLabel* periodPlayedTournaments2() const { return m_periodPlayed2; }
    QLabel* periodResult() const { return m_periodResult; }
    QLabel* periodRank() const { return m_periodRank; }
    BidViewX* fromView() const { return m_fromView; }
    BidViewX* toView() const { return m_toView; }
    QVXArrowView* arrow() const { return m_arrow; }
    QLabel* prevTextView() const { return m_prevTextView; }
    QScrollArea* prevScrollView() const { return m_prevScrollView; }
    QLabel* bonusExpl() const { return m_bonusExpl; }
    QScrollArea* bonusScrollView() const { return m_bonusScrollView; }
    QVXTintedSegmentedControl* rankingSwitch() const { return m_rankingSwitch; }
    QVXTableView* rankingTableView() const { return m_rankingTableView; }
    QVXRoundedButton* btnJouer() const { return m_btnJouer; }
    QVXRoundedButton* btnArchives() const { return m_btnArchives; }
    QVXRoundedButton* btnPrevPeriodRanking() const { return m_btnPrevPeriodRanking; }

    QSize sizeHint() const override { return {1000, 700}; }

protected:
    void initView() override;
    // Can arrive before the view is built, and then only the base class handles it.
    void resizeEvent(QResizeEvent* event) override;

private:
    // Both loaders report through the completion, with no value on failure.
    void loadSerie(qint64 offset, qint64 count, const PagedWindow::Completion& completion);
    void loadFriends(const PagedWindow::Completion& completion);
    void refreshFailed(const ErrorPtr& error);
    void showClosedSeries();
    // Reads the table's selected key, so it belongs after selectKey.
    void applyColumns();
    // Chooses the wide or narrow arrangement from the current width; safe to repeat, as it sets
    // each property afresh.
    void arrangeBlocks();

    // Each appearance starts a visit; a refresh answered for an earlier one is dropped.
    quint64 m_visit = 0;
    // Refreshes sent and not yet answered; above zero, an arriving notice is taken as the result
    // of one of them.
    int m_refreshesInFlight = 0;
    // A refresh of this screen failed and said so; the summary-less notice it posted says no more.
    bool m_refreshFailureShown = false;
    // Keeps a second appearance from adding the observer again, which would handle each notice
    // twice.
    bool m_observing = false;

    QScrollArea* m_scrollView = nullptr;
    // Holds the side blocks and the ranking; arrangeBlocks turns it and m_sideBlocks in opposite
    // directions.
    QBoxLayout* m_blocks = nullptr;
    QBoxLayout* m_sideBlocks = nullptr;
    // The widgets belong to Qt's parent tree, so the destructor does not delete them.
    BidViewX* m_titleSerieView = nullptr;
    QLabel* m_titleLabel = nullptr;
    QWidget* m_bgTournaments = nullptr;
    QLabel* m_periodTitle = nullptr;
    QLabel* m_periodPlayed = nullptr;
    QLabel* m_periodPlayed2 = nullptr;
    QLabel* m_periodResult = nullptr;
    QLabel* m_periodRank = nullptr;
    QWidget* m_bgPrevisions = nullptr;
    QLabel* m_prevTitle = nullptr;
    BidViewX* m_fromView = nullptr;
    BidViewX* m_toView = nullptr;
    QVXArrowView* m_arrow = nullptr;
    QScrollArea* m_prevScrollView = nullptr;
    QLabel* m_prevTextView = nullptr;
    QWidget* m_bgRanking = nullptr;
    QLabel* m_rankingTitle = nullptr;
    QVXTintedSegmentedControl* m_rankingSwitch = nullptr;
    QVXTableView* m_rankingTableView = nullptr;
    QWidget* m_bgBonus = nullptr;
    QLabel* m_bonusTitle = nullptr;
    QScrollArea* m_bonusScrollView = nullptr;
    QLabel* m_bonusExpl = nullptr;
    QWidget* m_bottomBgView = nullptr;
    QVXRoundedButton* m_btnJouer = nullptr;
    QVXRoundedButton* m_btnArchives = nullptr;
    QVXRoundedButton* m_btnPrevPeriodRanking = nullptr;
};

} // namespace qv
