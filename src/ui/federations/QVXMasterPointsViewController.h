/*
 * Declares a screen that lists one federation's tournaments behind a segmented control, which
 * reports tab changes back through the delegate interface. The tournament data, the archives and
 * the two tournament lists are kept as state beside the widgets and handed out by read-only
 * accessors. A timer and a few flags track whether the screen is live.
 */
#pragma once

#include "federations/FederationTournamentCheck.h"
#include "records/Archives.h"
#include "records/FederalTournament.h"
#include "records/PEData.h"
#include "ui/kit/QVXTintedSegmentedControl.h"
#include "ui/shell/QVXViewController.h"

#include <QList>
#include <QPointer>

#include <optional>

// Only pointers to these types appear below, so forward declarations are enough; a file that uses
// them needs their full headers.
class QLabel;
class QTimer;

namespace qv {

class ArchiveListView;
class QVXRoundedButton;

// The tournaments of one federation: what runs now with the instant tournament, what comes, and the
// player's last ones, with the membership number and the federation's site.
class QVXMasterPointsViewController : public QVXViewController, public QVXTintedSegmentedControlDelegate {
    Q_OBJECT
public:
    // Defined inline, so the header alone provides the key, and screenClass() returns this same
    // string.
    static inline const QString kScreenClass = QStringLiteral("QVXMasterPointsViewController");

    explicit QVXMasterPointsViewController(qint64 categoryID, QWidget* parent = nullptr);
    ~QVXMasterPointsViewController() override;

    static void registerScreen();
    QString screenClass() const override { return kScreenClass; }
    bool readsAgainWhenServerBack() const override { return true; }
    QSize sizeHint() const override { return {1024, 720}; }
    // Qt layouts treat this as the lower limit unless an explicit minimum size is set, so it must
    // stay below the preferred 1024 by 720.
    QSize minimumSizeHint() const override { return {600, 480}; }

    void viewWillAppear() override;
    void viewWillDisappear() override;

    void updatetournaments(bool showActivity);
    void updateArchives();
    void checkTournaments();
    void stopTimer();
    void updateSegmentedControl();
    void updateLegend();
    void updateTop();
    // A saved membership number: the summary shown now takes it, even one fetched after the
    // editor opened on an older one.
    void licenceSaved(const std::optional<QString>& licence);
    void reloadTable();
    void editLicense();
    void onRegisterLicense();
    void onArchives();
    void onRankings();
    void onLastTournamentRanking();

    qint64 categoryID() const { return m_categoryID; }
    // This accessor and the list accessors return references to the members: they show later
    // reloads and end with the screen.
    const PEDataPtr& data() const { return m_data; }
    const std::optional<Archives>& archives() const { return m_archives; }
    const std::optional<QList<FederalTournamentPtr>>& onGoingTournaments() const { return m_onGoing; }
    const std::optional<QList<FederalTournamentPtr>>& upComingTournaments() const { return m_upComing; }
    QVXTintedSegmentedControl* segmentedControl() const { return m_segmentedControl; }
    ArchiveListView* tableView() const { return m_tableView; }
    bool timerRunning() const;

    void segmentedValueChanged(QVXTintedSegmentedControl* control) override;

protected:
    void initView() override;

private:
    void processTournaments(const PEDataPtr& data);
    void rowSelected(int row);
    QList<FederalTournamentPtr> tabList() const;

    // Has no default value, so the constructor must set it.
    qint64 m_categoryID;
    PEDataPtr m_data;
    std::optional<Archives> m_archives;
    // An unset list is not the same as an empty one, so test the optional before reading it.
    std::optional<QList<FederalTournamentPtr>> m_onGoing;
    std::optional<QList<FederalTournamentPtr>> m_upComing;
    FederationTournamentCheck m_check;
    QTimer* m_timer = nullptr;
    bool m_observing = false;
    bool m_shown = false;
    // The last reload failed: its lists are empty and the checks stopped.
    bool m_reloadFailed = false;

    // The widget pointers start as null; code that can run before they are built has to test them.
    QLabel* m_titleLabel = nullptr;
    QLabel* m_logo = nullptr;
    QWidget* m_headerView = nullptr;
    QVXRoundedButton* m_licenseBtn = nullptr;
    QVXRoundedButton* m_registerLicenseBtn = nullptr;
    QWidget* m_lastRankingView = nullptr;
    QLabel* m_lastRankingText = nullptr;
    QVXTintedSegmentedControl* m_segmentedControl = nullptr;
    QWidget* m_archivesView = nullptr;
    ArchiveListView* m_tableView = nullptr;
    QVXRoundedButton* m_rankingsBtn = nullptr;
};

} // namespace qv
