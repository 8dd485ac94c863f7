/*
 * Declares the paged list of teams, which acts as both data source and delegate of its own table.
 * The filters live in the widgets, not in members, and are read when a page is loaded. Only a
 * reload that has to wait for a running load is remembered, in m_reloadWaiting.
 */
#pragma once

#include "ui/kit/QVXTableViewDataSource.h"
#include "ui/kit/QVXTableViewDelegate.h"
#include "ui/shell/QVXViewController.h"
#include "ui/shell/TeamSearchSetup.h"

class QLabel;
class QLineEdit;
class QTimer;
class QVBoxLayout;

namespace qv {

class QVXRoundedButton;
class QVXTableView;
class QVXTeamChampionshipHeader;
class TeamCountryFilter;

// The teams of the championship page by page, narrowed by a name and a country; a team opens its
// page. Opened to find a team to join, or to see all teams.
class QVXTeamSearchViewController : public QVXViewController,
                                    public QVXTableViewDataSource,
                                    public QVXTableViewDelegate {
    Q_OBJECT
public:
    // The table's one key: the loading block, the column setup, the selection and the loading test
    // must all use it, or they would speak of different lists.
    static inline const QString kKey = QStringLiteral("search");

    explicit QVXTeamSearchViewController(const TeamSearchSetup& setup = {}, QWidget* parent = nullptr);
    ~QVXTeamSearchViewController() override;
    QString screenClass() const override { return QStringLiteral("QVXTeamSearchViewController"); }

    // Fixed at construction; it picks the title and goes to the server with every list request.
    bool searchMode() const { return m_searchMode; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QVXTeamChampionshipHeader* header() const { return m_header; }
    QLineEdit* searchBar() const { return m_searchBar; }
    QVXRoundedButton* searchBtn() const { return m_searchBtn; }
    TeamCountryFilter* countryFilter() const { return m_country; }
    QVXTableView* tableView() const { return m_tableView; }
    QTimer* timer() const { return m_timer; }

    void viewWillAppear() override;
    void viewWillDisappear() override;

    void onSearchBtn();
    void textDidChange();
    // Returns at once; the load starts now, or after the one in progress has ended.
    void reloadFirstPage();

    void configureCell(QWidget* cell, const QVariant& item, const QString& key, const QString& column,
                       qint64 index, QVXTableView* tableView) override;
    // These two hooks do nothing here, as rows are filled one by one in configureCell().
    void didLoadResult(const QVariant&, const QString&) override {}
    void allCellsLoaded() override {}
    void tableViewSelectionDidChange(QVXTableView* tableView) override;

    QSize sizeHint() const override { return {900, 700}; }

protected:
    void initView() override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void keepTitleOnBackLine();

    // Kept after initView() because placing the title on the back button's line needs the layout
    // as well as the label.
    QVBoxLayout* m_column = nullptr;
    // The constructor sets this from the setup, so the value written here does not decide the
    // mode.
    bool m_searchMode = true;
    QLabel* m_titleLabel = nullptr;
    QVXTeamChampionshipHeader* m_header = nullptr;
    QLineEdit* m_searchBar = nullptr;
    QVXRoundedButton* m_searchBtn = nullptr;
    TeamCountryFilter* m_country = nullptr;
    QVXTableView* m_tableView = nullptr;
    QTimer* m_timer = nullptr;
    // True while a reload waits for the running load; reloadFirstPage() clears it just before it
    // starts the next one.
    bool m_reloadWaiting = false;
};

} // namespace qv
