#pragma once

#include "records/Tournament.h"
#include "records/TournamentRanking.h"
#include "shell/PagedWindow.h"
#include "ui/kit/QVXTableViewDataSource.h"
#include "ui/kit/QVXTableViewDelegate.h"
#include "ui/shell/QVXViewController.h"
#include "ui/shell/TournamentRankingScreen.h"

#include <QColor>

class QLabel;

namespace qv {

class QVXTableView;
class QVXToggleButton;

// The ranking of one tournament, a page at a time around the player: rank, avatar, nickname,
// result and played deals, and for federation tournaments the points won. Two toggles rank every
// player or only those who finished, and all players or only friends.
class QVXTournamentRankingViewController : public QVXViewController,
                                           public QVXTableViewDataSource,
                                           public QVXTableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kKeyRanking = QStringLiteral("kKeyRanking");
    static constexpr int kMaxTableViewWidth = 800;
    static constexpr int kMarginTableView = 5;

    explicit QVXTournamentRankingViewController(const TournamentRankingSetup& setup = {},
                                                QWidget* parent = nullptr);
    ~QVXTournamentRankingViewController() override;

    static void registerScreen();
    QString screenClass() const override { return TournamentRankingScreen::kScreenClass; }
    QSize sizeHint() const override { return {1000, 700}; }
    QSize minimumSizeHint() const override { return {400, 300}; }

    // ---- Opening properties ----
    const TournamentPtr& tournament() const { return m_tournament; }
    qint64 categoryID() const { return m_categoryID; }
    bool orderFinished() const { return m_orderFinished; }
    bool friendsFilter() const { return m_friendsFilter; }
    // Players of the tournament by the player's own result, -1 without one.
    qint64 nbTotalPlayer() const;

    // Whether the column of the service's points shows for the category and tournament.
    static bool showsPointsColumn(qint64 categoryID, const Tournament* tournament);
    // The no-result text's key for the two toggles.
    static QString messageKey(bool friends, bool all);
    // The table's width in a parent that wide.
    static int tableWidthFor(int parentWidth);

    QVXTableView* tableView() const { return m_tableView; }
    QVXToggleButton* orderFinishedToggle() const { return m_orderFinishedToggle; }
    QVXToggleButton* friendsToggle() const { return m_friendsToggle; }
    QLabel* titleLabel() const { return m_titleLabel; }

    void viewWillAppear() override;
    void updateToggles(qint64 players);
    void updateMessage();
    void updateTableViewFrame();
    void windowResized() { updateTableViewFrame(); }
    void onOrderedToggle();
    void onFriendsToggle();

    // ---- Table ----
    void configureCell(QWidget* cell, const QVariant& item, const QString& key, const QString& column,
                       qint64 index, QVXTableView* tableView) override;
    void didLoadResult(const QVariant&, const QString&) override {}
    void allCellsLoaded() override {}
    bool shouldSelectRow(QVXTableView*, qint64) override { return false; }
    void tableViewSelectionDidChange(QVXTableView*) override {}

protected:
    void initView() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void loadPage(qint64 offset, qint64 count, PagedWindow::Completion completion);
    void reloadAroundPlayer();
    qint64 myPlayerID() const;

    TournamentPtr m_tournament;
    qint64 m_categoryID = -1;
    bool m_orderFinished = true;
    bool m_friendsFilter = false;
    QColor m_categoryColor;

    QWidget* m_column = nullptr;
    QLabel* m_titleLabel = nullptr;
    QVXToggleButton* m_orderFinishedToggle = nullptr;
    QVXToggleButton* m_friendsToggle = nullptr;
    QVXTableView* m_tableView = nullptr;
};

} // namespace qv
