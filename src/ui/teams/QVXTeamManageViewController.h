#pragma once

#include "records/Team.h"
#include "records/TeamChampionshipData.h"
#include "teams/TeamCompositionRules.h"
#include "teams/TeamManageRows.h"
#include "ui/shell/QVXViewController.h"
#include "ui/shell/TeamManageSetup.h"

class QLabel;
class QSpacerItem;
class QTableWidget;

namespace qv {

class QVXRoundedButton;
class QVXSwitch;

// The captain's screen: the team's action lines, the starters and substitutes with a starter switch
// and an exclude button each, the hand-over and the dissolution. Switches change the composition on
// screen only; the validate button sends it whole. The shell asks about unsaved ones before leaving.
class QVXTeamManageViewController : public QVXViewController {
    Q_OBJECT
public:
    explicit QVXTeamManageViewController(const TeamManageSetup& setup, QWidget* parent = nullptr);
    ~QVXTeamManageViewController() override;
    QString screenClass() const override { return QStringLiteral("QVXTeamManageViewController"); }

    const TeamPtr& team() const { return m_team; }
    const TeamChampionshipDataPtr& data() const { return m_data; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QWidget* bgHeader() const { return m_bgHeader; }
    QTableWidget* tableView() const { return m_tableView; }
    QVXRoundedButton* validateButton() const { return m_validateButton; }
    int validateButtonTop() const { return m_validateButtonTop; }
    int validateButtonH() const { return m_validateButtonH; }
    // Copies of the members: what the screen shows until the server accepts it.
    const QList<TeamPlayerPtr>& titulaires() const { return m_lists.titulaires; }
    const QList<TeamPlayerPtr>& remplacants() const { return m_lists.remplacants; }
    bool saved() const { return m_saved; }
    void setSaved(bool saved) { m_saved = saved; }
    bool holdsUnsavedChanges() const override { return !m_saved; }
    void keepNoChanges() override { m_saved = true; }
    bool modified() const { return m_modified; }
    // Shows the validate button while there is something to validate.
    void setModified(bool modified);
    TeamManageRows::Layout layoutNow() const;

    // The screen again from the session's summary.
    void update();
    void sortLists();
    void reloadTable();
    void onValidate();
    // The switch rule: refused below five players, else the player changes sides on screen.
    void switchClicked(QVXSwitch* sw, const TeamPlayerPtr& player);
    // Confirmation, then the exclusion.
    void excludePlayer(const TeamPlayerPtr& player);
    // The popup of candidates, after the shell's warning when the screen holds unsaved changes.
    void changeCaptain();
    void dissolveTeam();
    // Drops unsaved changes and asks for the summary again.
    void reloadSummary();

    void viewWillAppear() override;
    void viewWillDisappear() override;
    QSize sizeHint() const override { return {900, 700}; }

protected:
    void initView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* cellFor(const TeamManageRows::Row& row);
    void select(int r);
    void handOverTo(qint64 playerID, const QString& pseudo);
    void applyValidateHeights();
    void showScreen(QVXViewController* screen);

    TeamPtr m_team;
    TeamChampionshipDataPtr m_data;
    TeamCompositionRules::Lists m_lists;
    bool m_saved = true;
    bool m_modified = false;
    // The rows as shown: a changed starter keeps its row while the pointer is on the list, so
    // that the next click lands on the player it aims at; the list is sorted once it leaves.
    TeamManageRows::Layout m_shownLayout;
    bool m_reloadWhenLeft = false;
    int m_validateButtonTop = 0;
    int m_validateButtonH = 0;
    QLabel* m_titleLabel = nullptr;
    QWidget* m_bgHeader = nullptr;
    QTableWidget* m_tableView = nullptr;
    QSpacerItem* m_validateGap = nullptr;
    QVXRoundedButton* m_validateButton = nullptr;
};

} // namespace qv
