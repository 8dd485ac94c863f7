#pragma once

#include "live/LivePanelRules.h"
#include "records/QVTVDealResults.h"
#include "server/Error.h"
#include "ui/live/QVXTVViewController.h"

#include <QList>

class QPushButton;
class QTableWidget;

namespace qv {

class QVXMultilineTextField;

// The results tab of the live bar: for one deal, each match with what its teams gained, then the
// tables of that match with their contract and score. Two buttons step between the deals; a table
// row makes the viewer follow that table at the shown deal.
class QVXTVResultsViewController : public QVXTVViewController {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 50;

    explicit QVXTVResultsViewController(QWidget* parent = nullptr);
    ~QVXTVResultsViewController() override;
    QString screenClass() const override { return QStringLiteral("QVXTVResultsViewController"); }

    // Loads the results of every deal; the shown deal stays.
    void refresh();
    void reloadPanel() override { refresh(); }
    void showDeal(qint64 dealIndex);
    void updateNavigation();
    void buildData();
    std::optional<QString> tableIDOfRow(int row) const;
    void onPrev();
    void onNext();
    // A click on a row; header rows select nothing.
    void selectRow(int row);
    // What the answer does; public for the tests' sake.
    void resultsArrived(const QVTVDealResultsPtr& results, const ErrorPtr& error);

    const QVTVDealResultsPtr& data() const { return m_data; }
    const QVTVDealResultPtr& dealResult() const { return m_dealResult; }
    qint64 dealIndex() const { return m_dealIndex; }
    const QList<LivePanelRules::ResultRow>& allDatas() const { return m_allDatas; }
    QVXMultilineTextField* titleLabel() const { return m_titleLabel; }
    QPushButton* btnPrev() const { return m_btnPrev; }
    QPushButton* btnNext() const { return m_btnNext; }
    QTableWidget* tableview() const { return m_tableview; }
    QVXMultilineTextField* noResult() const { return m_noResult; }

    void viewWillAppear() override;
    void viewWillDisappear() override;

protected:
    void initView() override;

private:
    std::optional<qint64> viewerDeal() const;
    void reloadRows();

    QVXMultilineTextField* m_titleLabel = nullptr;
    QPushButton* m_btnPrev = nullptr;
    QPushButton* m_btnNext = nullptr;
    QTableWidget* m_tableview = nullptr;
    QVXMultilineTextField* m_noResult = nullptr;
    QVTVDealResultsPtr m_data;
    QVTVDealResultPtr m_dealResult;
    qint64 m_dealIndex = -1;
    QList<LivePanelRules::ResultRow> m_allDatas;
};

} // namespace qv
