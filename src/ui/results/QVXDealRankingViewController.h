#pragma once

#include "records/GameView.h"
#include "records/ResultsForDeal.h"
#include "records/Tournament.h"
#include "records/TournamentResult.h"
#include "shell/PagedWindow.h"
#include "ui/kit/QVXTableViewDataSource.h"
#include "ui/kit/QVXTableViewDelegate.h"
#include "ui/kit/QVXTintedSegmentedControl.h"
#include "ui/shell/DealRankingScreen.h"
#include "ui/shell/QVXViewController.h"

#include <QColor>
#include <QHash>
#include <QList>

#include <optional>

class QLabel;

namespace qv {

class QVXTableView;

// How everybody played one deal of a tournament: every player's result, the results grouped by
// contract, and the results of the player's friends, over one paged table. A row opens its game in
// the table's viewer mode.
class QVXDealRankingViewController : public QVXViewController,
                                     public QVXTableViewDataSource,
                                     public QVXTableViewDelegate,
                                     public QVXTintedSegmentedControlDelegate {
    Q_OBJECT
public:
    static inline const QString kKeyDetailPlayer = QStringLiteral("kKeyDetailPlayer");
    static inline const QString kKeyDetailContract = QStringLiteral("kKeyDetailContract");
    static constexpr int kMaxTableViewWidth = 800;
    static constexpr int kMarginTableView = 5;
    static constexpr qint64 kNoScore = -32000;

    enum Tab { Players = 0, Contracts = 1, Friends = 2 };

    explicit QVXDealRankingViewController(const DealRankingSetup& setup = {}, QWidget* parent = nullptr);
    ~QVXDealRankingViewController() override;

    static void registerScreen();
    QString screenClass() const override { return DealRankingScreen::kScreenClass; }
    QSize sizeHint() const override { return {1000, 700}; }
    QSize minimumSizeHint() const override { return {400, 300}; }

    // ---- Opening properties ----
    void setCategoryID(qint64 categoryID) { m_categoryID = categoryID; }

    const TournamentPtr& tournament() const { return m_tournament; }
    const std::optional<QString>& dealID() const { return m_dealID; }
    qint64 categoryID() const { return m_categoryID; }
    bool groupByContracts() const { return m_groupByContracts; }
    bool friendsFilter() const { return m_friendsFilter; }

    // The tab the screen opens on, from the opening flags and the category.
    static Tab firstTab(bool defaultToContracts, bool defaultToPlayers, qint64 categoryID);
    // "Deal i/n - Ranking", or "Ranking" for a tournament of fewer than two deals.
    static QString titleFor(const Tournament* tournament, const std::optional<QString>& dealID);
    // The table's width in a view that wide.
    static int tableWidthFor(int viewWidth);

    QVXTableView* tableView() const { return m_tableView; }
    QVXTintedSegmentedControl* segmentedControl() const { return m_segmentedControl; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QColor categoryColor() const { return m_categoryColor; }

    void viewDidAppear() override;
    void updateFlags();
    void updateTableViewFrame();
    void windowResized() { updateTableViewFrame(); }
    void showGameForResult(const TournamentResultPtr& row, const QString& dealID);

    // ---- Table and segments ----
    void configureCell(QWidget* cell, const QVariant& item, const QString& key, const QString& column,
                       qint64 index, QVXTableView* tableView) override;
    void didLoadResult(const QVariant&, const QString&) override {}
    void allCellsLoaded() override {}
    bool shouldSelectRow(QVXTableView* tableView, qint64 row) override;
    // The chosen row opens its game.
    void tableViewSelectionDidChange(QVXTableView* tableView) override;
    void segmentedValueChanged(QVXTintedSegmentedControl* control) override;

protected:
    void initView() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void registerKeys();
    void loadPage(const QString& key, qint64 offset, qint64 count, PagedWindow::Completion completion);
    void openViewer(const GameView& view, const TournamentResultPtr& row);
    QString currentKey() const { return m_groupByContracts ? kKeyDetailContract : kKeyDetailPlayer; }

    TournamentPtr m_tournament;
    // The pages shown per key: their rows point back to them only weakly.
    QHash<QString, QList<ResultsForDealPtr>> m_pages;
    std::optional<QString> m_dealID;
    qint64 m_categoryID = -1;
    bool m_defaultToContracts = false;
    bool m_defaultToPlayers = false;
    bool m_friendsFilter = false;
    bool m_groupByContracts = false;
    QColor m_categoryColor;

    QWidget* m_column = nullptr;
    QLabel* m_titleLabel = nullptr;
    QVXTintedSegmentedControl* m_segmentedControl = nullptr;
    QVXTableView* m_tableView = nullptr;
};

} // namespace qv
