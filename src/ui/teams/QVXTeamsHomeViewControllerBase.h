#pragma once

#include "records/TeamChampionshipData.h"
#include "teams/TeamHomeRules.h"
#include "ui/shell/QVXViewController.h"

#include <QColor>
#include <QList>
#include <QPointer>

class QTableWidget;

namespace qv {

class QVXTCLineCell;
class QVXTeamsHomeViewController;

// What the two views of the teams home share: the summary the home gives them, the action entries
// shown as lines with an icon and a badge, and the way back to the home.
class QVXTeamsHomeViewControllerBase : public QVXViewController {
    Q_OBJECT
public:
    explicit QVXTeamsHomeViewControllerBase(QWidget* parent = nullptr);

    const TeamChampionshipDataPtr& data() const { return m_data; }
    void setData(TeamChampionshipDataPtr data) { m_data = std::move(data); }
    QVXTeamsHomeViewController* parentVC() const;
    void setParentVC(QVXTeamsHomeViewController* home);
    const QList<TeamHomeRules::Entry>& entries() const { return m_entries; }

    virtual TeamHomeRules::ViewKind kind() const = 0;
    // Refresh from data; relayout after the window changed size.
    virtual void updateContent() {}
    virtual void adjustToWindowSize() {}

    // The team search listing every team.
    void openTeamSearch();

    static QColor disabledBtnColor() { return QColor::fromRgbF(0.66f, 0.68f, 0.70f); }

protected:
    void setEntries(QList<TeamHomeRules::Entry> entries) { m_entries = std::move(entries); }
    // A line of entry i; its badge follows the summary of the moment.
    QVXTCLineCell* entryCell(int i, bool separator) const;
    // Runs the action of entry i with the summary of the moment.
    void runEntry(int i);
    // The entry actions the member view adds.
    virtual void openTeamChat() {}
    virtual void openTeamManagement() {}
    virtual void showCurrentPeriodResults() {}
    void openRankings(const QString& division);
    // On the content stack of the main screen.
    void showScreen(QVXViewController* screen);

    // Rows of cell widgets of the given heights; the table takes the cells.
    static void fillTable(QTableWidget* table, int rows, const std::function<int(int)>& height,
                          const std::function<QWidget*(int)>& cell);
    static QTableWidget* makeTable(QWidget* parent);

private:
    TeamChampionshipDataPtr m_data;
    // The home, held weakly.
    QPointer<QVXViewController> m_parentVC;
    QList<TeamHomeRules::Entry> m_entries;
};

} // namespace qv
