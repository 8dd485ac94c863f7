#pragma once

#include "records/TeamChampionshipData.h"
#include "server/ApiRequest.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/shell/QVXViewController.h"
#include "ui/teams/QVXTeamsHomeViewControllerBase.h"

#include <QPointer>

class QVBoxLayout;

namespace qv {

// The screen of the team championship: the player's summary and, under the title, the view of a
// player without a team or the member view. The summary is reloaded each time the screen is shown
// and followed while it is shown.
class QVXTeamsHomeViewController : public QVXViewController {
    Q_OBJECT
public:
    static inline const QString kNewTeamsKey = QStringLiteral("NEW_TEAMS");

    explicit QVXTeamsHomeViewController(QWidget* parent = nullptr);
    ~QVXTeamsHomeViewController() override;
    QString screenClass() const override { return QStringLiteral("QVXTeamsHomeViewController"); }

    const TeamChampionshipDataPtr& data() const { return m_data; }
    QVXTeamsHomeViewControllerBase* currentViewController() const { return m_current; }
    ElidedLabel* titleLabel() const { return m_titleLabel; }

    void viewWillAppear() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;

    void windowDidResized();
    // The session's summary, without a call.
    void updateDataAndUI();
    // The cached summary at once, then the server's.
    void reloadTeamSummary();
    void showTeamChangeWarning(const ErrorPtr& error);
    void showCurrentView();

protected:
    void initView() override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void observe(bool on);
    void keepTitleClear();
    void chatMessageReceived();

    TeamChampionshipDataPtr m_data;
    QPointer<QVXTeamsHomeViewControllerBase> m_current;
    ElidedLabel* m_titleLabel = nullptr;
    QVBoxLayout* m_layout = nullptr;
    bool m_shown = false;
    // The team room's count the view was last built with: other rooms' messages leave it as is.
    qint64 m_shownMessages = -1;
};

} // namespace qv
