#pragma once

#include "records/ChallengeSerieData.h"
#include "records/TableTournament.h"
#include "server/Error.h"
#include "ui/shell/QVXViewController.h"

#include <optional>

class QLabel;
class QHBoxLayout;

namespace qv {

class ArchiveListView;
class QVXRoundedButton;

// The elite (category 10) and easy (category 29) tournaments: the tournaments still available
// in the period, the button that starts or resumes the next one, and the player's last
// tournaments of the mode with the way to the full archives.
class QVXChallengeElitesViewController : public QVXViewController {
    Q_OBJECT
    Q_PROPERTY(qint64 categoryID READ categoryID WRITE setCategoryID)
public:
    static inline const QString kScreenClass = QStringLiteral("QVXChallengeElitesViewController");

    explicit QVXChallengeElitesViewController(QWidget* parent = nullptr);
    ~QVXChallengeElitesViewController() override;

    static void registerScreen();
    QString screenClass() const override { return kScreenClass; }
    QSize sizeHint() const override { return {1024, 720}; }
    QSize minimumSizeHint() const override { return {600, 480}; }

    // Set before the screen is first shown.
    qint64 categoryID() const { return m_categoryID; }
    void setCategoryID(qint64 categoryID) { m_categoryID = categoryID; }
    const ChallengeSerieDataPtr& data() const { return m_data; }

    void viewWillAppear() override;

    void refreshIfNeeded();
    void reloadTable();
    void updateHeader();
    void updateLegendsView();
    void onPlay();
    void onArchives();

protected:
    void initView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ChallengeSerieDataPtr keptSummary() const;
    void summaryAnswered(const ChallengeSerieDataPtr& data, const ErrorPtr& error);
    void rowSelected(int row);
    void openTable(const std::optional<TableTournament>& answer, const ErrorPtr& error);

    qint64 m_categoryID = 10;
    ChallengeSerieDataPtr m_data;
    qint64 m_nbArchivesToLoad = 10;
    bool m_observing = false;

    QLabel* m_titleLabel = nullptr;
    QWidget* m_headerBg = nullptr;
    QLabel* m_headerIcon = nullptr;
    QLabel* m_headerLabel = nullptr;
    QLabel* m_headerLabel2 = nullptr;
    QVXRoundedButton* m_playBtn = nullptr;
    QWidget* m_separatorView = nullptr;
    QLabel* m_legendTitle = nullptr;
    QHBoxLayout* m_legendsView = nullptr;
    ArchiveListView* m_tableView = nullptr;
};

} // namespace qv
