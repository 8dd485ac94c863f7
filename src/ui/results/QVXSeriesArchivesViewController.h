#pragma once

#include "records/Archives.h"
#include "results/ArchivePeriods.h"
#include "server/Error.h"
#include "ui/shell/QVXViewController.h"

#include <optional>

class QLabel;
class QTableWidget;

namespace qv {

class QVXActivityIndicator;

// The player's series tournaments by period, paged by 100 as the list reaches its end; a
// tournament opens its last played deal, or starts the series when none was played.
class QVXSeriesArchivesViewController : public QVXViewController {
    Q_OBJECT
public:
    static inline const QString kScreenClass = QStringLiteral("QVXSeriesArchivesViewController");
    static constexpr qint64 kPageSize = 100;
    static constexpr qint64 kSeriesCategory = 8;
    static constexpr int kRowHeight = 50;

    explicit QVXSeriesArchivesViewController(QWidget* parent = nullptr);

    static void registerScreen();
    QString screenClass() const override { return kScreenClass; }

    const std::optional<QList<TournamentArchivePtr>>& rawDatas() const { return m_rawDatas; }
    const QList<ArchivePeriods::Row>& datasWithPeriods() const { return m_rows; }
    bool loading() const { return m_loading; }
    bool hasMore() const { return m_hasMore; }
    QTableWidget* tableView() const { return m_tableView; }
    QLabel* noResult() const { return m_noResult; }
    QVXActivityIndicator* activityIndicator() const { return m_activityIndicator; }

    void viewWillAppear() override;
    void loadArchives(qint64 offset);
    void buildPeriods();
    // Loads the next page once the list shows its end.
    void checkEndOfList();
    void selectRow(int row);
    void startSeriesPlay();

    QSize sizeHint() const override { return {1000, 700}; }

protected:
    void initView() override;

private:
    void pageArrived(const std::optional<Archives>& page, const ErrorPtr& error, quint64 visit);
    void reloadData();

    std::optional<QList<TournamentArchivePtr>> m_rawDatas;
    QList<QVXArchivePeriod> m_sortedDatas;
    QList<ArchivePeriods::Row> m_rows;
    bool m_loading = false;
    bool m_hasMore = false;
    // Each appearance starts a visit; a page of an earlier visit is dropped.
    quint64 m_visit = 0;

    QLabel* m_titleLabel = nullptr;
    QTableWidget* m_tableView = nullptr;
    QLabel* m_noResult = nullptr;
    QVXActivityIndicator* m_activityIndicator = nullptr;
};

} // namespace qv
