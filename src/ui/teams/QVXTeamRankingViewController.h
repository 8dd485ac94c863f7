/*
 * Declares the rankings screen, its cell identifiers and the state behind it. The selectors change
 * m_choices; reloadRanking and updateSelectors then bring the table and the buttons in line, so
 * new code that edits the choices needs both calls after it. Widget pointers start as null and are
 * filled by initView, while the accessors of the choices can be used at once.
 */
#pragma once

#include "records/TeamChampionshipData.h"
#include "records/TeamRankingResult.h"
#include "shell/PagedWindow.h"
#include "teams/TeamRankingRules.h"
#include "ui/kit/QVXTableViewDataSource.h"
#include "ui/kit/QVXTableViewDelegate.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/QVXViewController.h"
#include "ui/shell/TeamRankingSetup.h"

#include <QList>
#include <QPointer>
#include <QStringList>

#include <optional>

class QLabel;

namespace qv {

class QVXButtonCellTeamRanking;
class QVXTableView;

// The championship rankings: a division, a period, optionally a tour and a group of it are chosen
// with four selectors; the teams of the division over the period or the tour, or the players of
// the group, are listed page by page around the player's own entry.
class QVXTeamRankingViewController : public QVXViewController,
                                     public QVXTableViewDataSource,
                                     public QVXTableViewDelegate {
    Q_OBJECT
public:
    // initView registers the cell makers under these names and uses them again when it adds the
    // keys, so the two uses must match.
    static inline const QString kPeriodCell = QStringLiteral("QVXTeamRankingPeriod");
    static inline const QString kTourCell = QStringLiteral("QVXTeamRankingTour");
    static inline const QString kPlayerCell = QStringLiteral("QVXPlayerRankingCell");
    // reloadRanking switches between the two heights by key, a player's row being the taller.
    static constexpr int kTeamRowHeight = 44;
    static constexpr int kPlayerRowHeight = 60;

    explicit QVXTeamRankingViewController(const TeamRankingSetup& setup = {}, QWidget* parent = nullptr);
    ~QVXTeamRankingViewController() override;
    QString screenClass() const override { return QStringLiteral("QVXTeamRankingViewController"); }

    const std::optional<QString>& division() const { return m_choices.division; }
    const std::optional<QString>& periodID() const { return m_choices.periodID; }
    const std::optional<qint64>& tour() const { return m_choices.tour; }
    const std::optional<QString>& group() const { return m_choices.group; }
    const std::optional<QString>& currentPeriod() const { return m_currentPeriod; }
    const QStringList& periodIDs() const { return m_periodIDs; }
    const QList<qint64>& tours() const { return m_tours; }
    const TeamChampionshipDataPtr& teamData() const { return m_teamData; }

    QLabel* titleLabel() const { return m_titleLabel; }
    QWidget* bgHeader() const { return m_bgHeader; }
    // 0 to 3 from left to right: division, period, tour, group. Another index gives null, and so
    // does any index before the view is loaded.
    QLabel* caption(int i) const { return m_captions.value(i); }
    QVXButtonCellTeamRanking* btnDivision() const { return m_btnDivision; }
    QVXButtonCellTeamRanking* btnPeriod() const { return m_btnPeriod; }
    QVXButtonCellTeamRanking* btnTour() const { return m_btnTour; }
    QVXButtonCellTeamRanking* btnGroup() const { return m_btnGroup; }
    // The legend rows of the keys "period", "tour", "group".
    QWidget* legendRow(const QString& key) const;
    QVXTableView* tableView() const { return m_tableView; }
    // The popover shown now, none once closed.
    QVXPopupBasic* popover() const { return m_popover; }

    void viewWillAppear() override;

    // The four selectors' popovers; a list that is none opens nothing.
    void onBtnDivision();
    void onBtnPeriod();
    void onBtnTour();
    void onBtnGroup();

    void updateTours();
    void reloadRanking();
    // Call it after the table's key has changed, because it works from that key.
    void updateLegends();
    // Closes the popover on show as well.
    void updateSelectors();

    void configureCell(QWidget* cell, const QVariant& item, const QString& key, const QString& column,
                       qint64 index, QVXTableView* tableView) override;
    // Left empty, as the rows reach their cells through configureCell and nothing else here waits
    // for a page.
    void didLoadResult(const QVariant&, const QString&) override {}
    void allCellsLoaded() override {}

    QSize sizeHint() const override { return {1000, 700}; }

protected:
    void initView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One line of a popover: the text shown and what picking it changes.
    struct Entry {
        QString title;
        // Gets the controller as an argument and does not capture it, so showEntries can check in
        // one place that it is still alive.
        std::function<void(QVXTeamRankingViewController&)> choose;
    };
    void showEntries(const QList<Entry>& entries, QWidget* sender, double width);
    void loadPage(const QString& key, qint64 offset, const PagedWindow::Completion& completion);
    QWidget* makeLegendRow(const QStringList& texts, bool players, bool trend);
    void paintSelector(QVXButtonCellTeamRanking* button, QLabel* caption,
                       const TeamRankingRules::Selector& s);

    // The source of the table's key, of the requests and of the selectors' look.
    TeamRankingRules::Choices m_choices;
    std::optional<QString> m_currentPeriod;
    QStringList m_periodIDs;
    // Worked out by updateTours from m_teamData, the chosen period and m_currentPeriod; it does
    // not follow them by itself.
    QList<qint64> m_tours;
    // Comes from the setup at first and from the session at each appearance; may be null.
    TeamChampionshipDataPtr m_teamData;

    QLabel* m_titleLabel = nullptr;
    QWidget* m_bgHeader = nullptr;
    // In the order of the selectors, which updateSelectors counts on.
    QList<QLabel*> m_captions;
    QVXButtonCellTeamRanking* m_btnDivision = nullptr;
    QVXButtonCellTeamRanking* m_btnPeriod = nullptr;
    QVXButtonCellTeamRanking* m_btnTour = nullptr;
    QVXButtonCellTeamRanking* m_btnGroup = nullptr;
    QWidget* m_lgdPeriod = nullptr;
    QWidget* m_lgdTour = nullptr;
    QWidget* m_lgdGroup = nullptr;
    QVXTableView* m_tableView = nullptr;
    // Guarded, since the popup can be destroyed elsewhere; the pointer then turns null by itself.
    QPointer<QVXPopupBasic> m_popover;
};

} // namespace qv
