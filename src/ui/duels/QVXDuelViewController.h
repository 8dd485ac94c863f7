/*
 * Keeps the state of the screen for one opponent and gives other code read access to it. The
 * record comes in through the constructor and is later replaced by newer ones from the server or
 * the session. Its results become the rows of the list, and the index of a row leads to the duel
 * on show. The widget pointers are null until initView has run.
 */
#pragma once

#include "duels/DuelHistoryRows.h"
#include "records/Duel.h"
#include "records/DuelHistory.h"
#include "records/TournamentDuelResult.h"
#include "ui/shell/QVXViewController.h"

#include <QList>

class QBoxLayout;
class QLabel;
class QTableWidget;
class QVBoxLayout;

namespace qv {

class DuelDealCell;
class DuelDealTable;
class DuelPlayersHeader;
class NoResultViewX;
class QVXRoundedButton;

// The user's record against one opponent: the counts, the finished duels by month, and the deals
// of the selected duel, from which the user watches a game or plays the duel on.
class QVXDuelViewController : public QVXViewController {
    Q_OBJECT
public:
    static constexpr int kHistoryRowHeight = 42;
    // The two history widths are starting points, not limits: fitHistoryWidth goes beyond them
    // when a cell or the scroll bar needs more. The narrow one applies below kNarrowScreen.
    static constexpr int kHistoryWidth = 250;
    static constexpr int kNarrowHistoryWidth = 190;
    static constexpr int kNarrowScreen = 900;

    explicit QVXDuelViewController(DuelHistoryPtr duelHistory, QWidget* parent = nullptr);
    ~QVXDuelViewController() override;

    QString screenClass() const override { return QStringLiteral("QVXDuelViewController"); }

    const DuelHistoryPtr& duelHistory() const { return m_duelHistory; }
    const QList<DuelHistoryRows::Row>& sortedDuels() const { return m_sortedDuels; }
    int selectedDuelIndex() const { return m_selectedDuelIndex; }
    const DuelPtr& selectedDuel() const { return m_selectedDuel; }
    bool bigCell() const;
    int tableViewWidth() const;

    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* duelResult() const;
    QWidget* duelResultColorView() const;
    QLabel* victoriesValue() const { return m_victoriesValue; }
    QLabel* drawsValue() const { return m_drawsValue; }
    QLabel* defeatsValue() const { return m_defeatsValue; }
    QTableWidget* historyTable() const { return m_historyTable; }
    QWidget* detailView() const { return m_detailView; }
    NoResultViewX* noResultView() const { return m_noResultView; }
    QVXRoundedButton* replayButton() const { return m_replayButton; }
    QVXRoundedButton* razButton() const { return m_razButton; }
    const QList<DuelDealCell*>& dealCells() const;
    // Whether the history row shows the selection's arrow.
    bool arrowShown(int row) const;

    void loadPage();
    void selectDuel(int index);
    void updateDuelHistoryDisplay();
    void windowResized();
    void onRAZ();
    void onReplayButton();

protected:
    void initView() override;
    void viewDidAppear() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildSummary(QVBoxLayout* root);
    void rebuildData();
    void reloadHistory();
    void fitHistoryWidth();
    void reloadDeals();
    void duelHistoryChanged(qint64 playerID);

    DuelHistoryPtr m_duelHistory;
    // Stays -1 while the record has no opponent.
    qint64 m_partnerID = -1;
    // Source of m_sortedDuels; rebuildData has to run after it changes.
    QList<TournamentDuelResultPtr> m_tournamentDuelResult;
    // Header, month and result entries in display order; an index here is also a row number of the
    // table.
    QList<DuelHistoryRows::Row> m_sortedDuels;
    // Row of the duel on show, set when its data has arrived. m_askedIndex is set as soon as the
    // request goes out, so the two differ while an answer is awaited.
    int m_selectedDuelIndex = -1;
    int m_askedIndex = -1;
    DuelPtr m_selectedDuel;

    // The layouts and widgets belong to Qt's object tree and go with the screen, so the destructor
    // does not delete them.
    QBoxLayout* m_summary = nullptr;
    QLabel* m_titleLabel = nullptr;
    DuelPlayersHeader* m_header = nullptr;
    QLabel* m_victoriesValue = nullptr;
    QLabel* m_drawsValue = nullptr;
    QLabel* m_defeatsValue = nullptr;
    QTableWidget* m_historyTable = nullptr;
    QWidget* m_detailArea = nullptr;
    QWidget* m_detailView = nullptr;
    DuelDealTable* m_dealTable = nullptr;
    NoResultViewX* m_noResultView = nullptr;
    QVXRoundedButton* m_replayButton = nullptr;
    QVXRoundedButton* m_razButton = nullptr;
};

} // namespace qv
