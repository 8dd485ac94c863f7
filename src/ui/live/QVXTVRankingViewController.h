#pragma once

#include "records/QVTVContest.h"
#include "records/QVTVRanking.h"
#include "server/Error.h"
#include "ui/live/QVXTVViewController.h"

#include <QList>

#include <optional>

class QLabel;
class QPushButton;
class QTableWidget;

namespace qv {

class LiveTableHeaderView;
class QVXMultilineTextField;
class QVXTVRankingCell;

// The ranking tab of the live bar: the teams of one contest of the live event with their totals,
// and buttons that step to the event's previous or next contest. It opens on the followed match's
// contest.
class QVXTVRankingViewController : public QVXTVViewController {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 40;
    // The widest the rank and total columns get.
    static constexpr int kRankWidth = 56;
    static constexpr int kTotalWidth = 100;
    static inline const QStringList kCellIdentifiers{"RankCell", "NameCell", "TotalCell"};

    explicit QVXTVRankingViewController(QWidget* parent = nullptr);
    ~QVXTVRankingViewController() override;
    QString screenClass() const override { return QStringLiteral("QVXTVRankingViewController"); }

    // Asks for the current contest's ranking, when it publishes one.
    void update();
    void reloadPanel() override { update(); }
    void selectContest(const QVTVContestPtr& contest);
    void updateContestButtons();
    void updateNoResultLabel();
    void onPrev();
    void onNext();
    // What the answer does; public for the tests' sake.
    void rankingArrived(const std::optional<QList<QVTVRankingPtr>>& ranking, const ErrorPtr& error);

    const QList<QVTVContestPtr>& contests() const { return m_contests; }
    const QVTVContestPtr& currentContest() const { return m_currentContest; }
    const std::optional<QList<QVTVRankingPtr>>& data() const { return m_data; }
    QVXMultilineTextField* titleLabel() const { return m_titleLabel; }
    QPushButton* btnPrev() const { return m_btnPrev; }
    QPushButton* btnNext() const { return m_btnNext; }
    QTableWidget* tableView() const { return m_tableView; }
    QVXMultilineTextField* noResultLabel() const { return m_noResultLabel; }
    LiveTableHeaderView* header() const { return m_header; }
    QVXTVRankingCell* cell(int row, int column) const;

    void viewWillAppear() override;
    void viewWillDisappear() override;

protected:
    void initView() override;

private:
    void reloadRows();
    void fitColumns();

    QVXMultilineTextField* m_titleLabel = nullptr;
    QPushButton* m_btnPrev = nullptr;
    QPushButton* m_btnNext = nullptr;
    QTableWidget* m_tableView = nullptr;
    LiveTableHeaderView* m_header = nullptr;
    QVXMultilineTextField* m_noResultLabel = nullptr;
    QList<QVTVContestPtr> m_contests;
    QVTVContestPtr m_currentContest;
    std::optional<QList<QVTVRankingPtr>> m_data;
};

} // namespace qv
