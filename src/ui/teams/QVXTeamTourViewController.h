#pragma once

#include "records/PeriodResult.h"
#include "records/TeamChampionshipData.h"
#include "records/TourResult.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/QVXViewController.h"
#include "ui/teams/TeamScreens.h"

#include <QPointer>

#include <optional>

class QLabel;
class QTableWidget;

namespace qv {

class QVXButtonCellTeamRanking;
class QVXRoundedButton;

// The results of one team in the championship: over one tour of the current period (tour mode, a
// tour set) or over a whole period (its recap), a line per member and one for the team. A selector
// switches tours and recaps; a button opens the rankings.
class QVXTeamTourViewController : public QVXViewController {
    Q_OBJECT
public:
    explicit QVXTeamTourViewController(const TeamScreens::TeamTourSetup& setup = {},
                                       QWidget* parent = nullptr);
    ~QVXTeamTourViewController() override;
    QString screenClass() const override { return TeamScreens::kTeamTour; }

    const TeamPeriodPtr& period() const { return m_period; }
    const std::optional<qint64>& tourID() const { return m_tourID; }
    const std::optional<QString>& periodID() const { return m_periodID; }
    const std::optional<QList<TourResultPtr>>& tourResults() const { return m_tourResults; }
    const std::optional<QList<PeriodResultPtr>>& periodResults() const { return m_periodResults; }
    const TeamChampionshipDataPtr& data() const { return m_data; }
    bool hideRanking() const { return m_hideRanking; }
    bool tourMode() const { return m_tourID.has_value(); }

    QLabel* titleLabel() const { return m_titleLabel; }
    QTableWidget* tableview() const { return m_tableview; }
    QVXButtonCellTeamRanking* btn() const { return m_btn; }
    QVXRoundedButton* rankingBtn() const { return m_rankingBtn; }
    QVXPopupBasic* popover() const { return m_popover; }

    void viewWillAppear() override;

    // Asks for the results of the mode shown.
    void loadResults();
    void updateTourButton();
    void onBtn();
    void onRanking();

    QSize sizeHint() const override { return {900, 600}; }

protected:
    void initView() override;

private:
    void reloadTable();
    void choose(const std::optional<qint64>& tour, const std::optional<QString>& periodID);

    TeamPeriodPtr m_period;
    std::optional<QString> m_teamID;
    std::optional<QString> m_teamName;
    std::optional<qint64> m_tourID;
    std::optional<QString> m_periodID;
    std::optional<QList<TourResultPtr>> m_tourResults;
    std::optional<QList<PeriodResultPtr>> m_periodResults;
    TeamChampionshipDataPtr m_data;
    bool m_hideRanking = false;

    QLabel* m_titleLabel = nullptr;
    QTableWidget* m_tableview = nullptr;
    QVXButtonCellTeamRanking* m_btn = nullptr;
    QVXRoundedButton* m_rankingBtn = nullptr;
    QPointer<QVXPopupBasic> m_popover;
};

} // namespace qv
