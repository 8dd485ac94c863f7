#pragma once

#include "records/DuelSummary.h"
#include "ui/kit/QVXTintedSegmentedControl.h"
#include "ui/shell/QVXViewController.h"

#include <QDateTime>
#include <QTimer>

#include <optional>

class QLabel;
class QTableWidget;

namespace qv {

class DuelsSummaryCell;
class NoResultViewX;
class QVXRoundedButton;

// The duels page: one row per opponent with the duels' score and what can be done about the
// duel, the two segments (all duels, friends), the delete mode, the rankings and the search for
// a random opponent.
class QVXDuelPageViewController : public QVXViewController, public QVXTintedSegmentedControlDelegate {
    Q_OBJECT
public:
    static constexpr int kColumnCount = 7;
    static constexpr int kTrashColumn = 6;

    explicit QVXDuelPageViewController(QWidget* parent = nullptr);
    ~QVXDuelPageViewController() override;

    QString screenClass() const override { return QStringLiteral("QVXDuelPageViewController"); }
    void viewWillAppear() override;
    void viewWillDisappear() override;

    void refresh();
    void refreshDuelsList();
    void updateNoResult();
    void fire();
    void scrollToRight();
    void setMatchMakingExpirationDate(const std::optional<QDateTime>& date);
    void onErase();
    void onMatchMaking();
    void onRankings();
    void segmentedValueChanged(QVXTintedSegmentedControl* control) override;
    // Opened for a row by its cells.
    void showDuel(const DuelHistoryPtr& history);
    void playDuel(const DuelHistoryPtr& history);

    bool deleteMode() const { return m_deleteMode; }
    // The rows of the selected segment's page.
    QList<DuelHistoryPtr> rows() const;
    DuelsSummaryCell* cell(int row, int column) const;
    QLabel* titleLabel() const { return m_titleLabel; }
    QVXRoundedButton* trashBtn() const { return m_trashBtn; }
    QVXRoundedButton* matchMakingBtn() const { return m_matchMakingBtn; }
    QVXRoundedButton* rankingsBtn() const { return m_rankingsBtn; }
    QVXTintedSegmentedControl* segmentedControl() const { return m_segmentedControl; }
    QTableWidget* tableView() const { return m_tableView; }
    NoResultViewX* noResult() const { return m_noResult; }
    bool isSearchTimerRunning() const { return m_mmTimer.isActive(); }
    // The page's list request is on its way.
    bool isLoading() const { return m_loading; }
    void setSearchCheckInterval(int ms) { m_mmTimer.setInterval(ms); }

protected:
    void initView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reloadData();
    // The table's rows already stand for these opponents, in this order.
    bool showsSameOpponents(const QList<DuelHistoryPtr>& histories) const;
    void fitOpponentColumn();
    DuelSummaryPtr selectedPage() const;
    void stopObserving();
    void updateTrashButton();

    QLabel* m_titleLabel = nullptr;
    QVXRoundedButton* m_trashBtn = nullptr;
    QVXTintedSegmentedControl* m_segmentedControl = nullptr;
    QTableWidget* m_tableView = nullptr;
    QVXRoundedButton* m_matchMakingBtn = nullptr;
    QVXRoundedButton* m_rankingsBtn = nullptr;
    NoResultViewX* m_noResult = nullptr;
    DuelSummaryPtr m_myDuels;
    DuelSummaryPtr m_friendsDuels;
    // The pages the page's own requests brought, never asked again for their offset alone.
    DuelSummaryPtr m_answeredMine;
    DuelSummaryPtr m_answeredFriends;
    QTimer m_mmTimer;
    bool m_deleteMode = false;
    bool m_observing = false;
    bool m_loading = false;
    std::optional<QDateTime> m_expirationDate;
};

} // namespace qv
