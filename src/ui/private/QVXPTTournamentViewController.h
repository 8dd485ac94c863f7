/*
 * Declares a page that shows one private tournament and feeds its own ranking table. The shell
 * drives it through viewWillAppear and viewWillDisappear, the table calls back through the data
 * source and delegate overrides, and the user's clicks reach the public actions. What is shown
 * derives from m_data, which is replaced as a whole when the server answers.
 */
#pragma once

#include "records/PrivateTournamentData.h"
#include "ui/kit/QVXTableViewDataSource.h"
#include "ui/kit/QVXTableViewDelegate.h"
#include "ui/shell/PrivateTournamentScreen.h"
#include "ui/shell/QVXViewController.h"

#include <QTimer>

class QLabel;
class QListWidget;
class QPushButton;

namespace qv {

class FlagViewX;
class QVXAvatarView;
class QVXRoundedButton;
class QVXTableView;

// One private tournament: its owner and settings, the favourite star, the description and chat
// rows, and the play button that follows the player's progress and the run's end.
class QVXPTTournamentViewController : public QVXViewController,
                                      public PrivateTournamentScreen,
                                      public QVXTableViewDataSource,
                                      public QVXTableViewDelegate {
    Q_OBJECT
public:
    // Passed with the ranking request, the colours and the setups of the chat and result screens,
    // so they all refer to the same category.
    static constexpr qint64 kCategory = 15;
    // Limit for the whole description row, padding included. The top list is therefore at most 98
    // + 96 = 194 high.
    static constexpr int kDescrMaxH = 96;

    explicit QVXPTTournamentViewController(const PrivateTournamentSetup& setup, QWidget* parent = nullptr);

    QString screenClass() const override { return kScreenClass; }
    const PrivateTournamentDataPtr& data() const override { return m_data; }

    void viewWillAppear() override;
    void viewWillDisappear() override;

    void updateDisplay();
    // Needs a loaded view when there is a tournament, since it uses m_playButton unchecked;
    // updateDisplay loads the view itself.
    void updatePlayButton();
    void onPlay();
    void onFavButton();
    void openChat();
    void showDescription();

    // These accessors return null until initView has run.
    QLabel* pseudo() const { return m_pseudo; }
    QLabel* propertiesLabel() const { return m_propertiesLabel; }
    QLabel* favoritesLabel() const { return m_favoritesLabel; }
    QLabel* playersLabel() const { return m_playersLabel; }
    QPushButton* favButton() const { return m_favButton; }
    QVXRoundedButton* playButton() const { return m_playButton; }
    QListWidget* topTableView() const { return m_top; }
    QVXTableView* bottomTableView() const { return m_bottom; }

    // The paged ranking: one row per player of the run, the player's own row tinted.
    void configureCell(QWidget* cell, const QVariant& item, const QString& key, const QString& column,
                       qint64 index, QVXTableView* tableView) override;
    void didLoadResult(const QVariant&, const QString&) override {}
    void allCellsLoaded() override {}
    // Ranking rows are for reading only, so selection is refused for each of them.
    bool shouldSelectRow(QVXTableView*, qint64) override { return false; }
    bool timerRunning() const { return m_timer.isActive(); }

    QSize sizeHint() const override { return {1000, 700}; }

protected:
    void initView() override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Returns the shared pointer by value, so a caller's local copy keeps the record alive even if
    // m_data is replaced meanwhile.
    PrivateTournamentPtr tournament() const { return m_data ? m_data->tournament() : nullptr; }
    void reloadTop();
    void keepTitleClear();
    void updateFavButton();

    PrivateTournamentDataPtr m_data;
    QTimer m_timer;
    // Created in initView with Qt parents, which own and delete them.
    QLabel* m_titleLabel = nullptr;
    QVXAvatarView* m_avatar = nullptr;
    FlagViewX* m_flag = nullptr;
    QLabel* m_pseudo = nullptr;
    QLabel* m_propertiesLabel = nullptr;
    QLabel* m_favoritesLabel = nullptr;
    QLabel* m_playersLabel = nullptr;
    QPushButton* m_favButton = nullptr;
    QListWidget* m_top = nullptr;
    QVXRoundedButton* m_playButton = nullptr;
    QVXTableView* m_bottom = nullptr;
};

} // namespace qv
