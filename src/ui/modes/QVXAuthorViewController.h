#pragma once

#include "records/Archives.h"
#include "records/TableTournament.h"
#include "server/Error.h"
#include "ui/modes/AuthorScreen.h"
#include "ui/shell/QVXViewController.h"

#include <optional>

class QLabel;
class QListWidget;

namespace qv {

class QVXRoundedButton;

// One comment author beside the list of authors: the name and presentation, the button that plays
// the author's next commented tournament and the author's archived tournaments.
class QVXAuthorViewController : public QVXViewController, public AuthorScreen {
    Q_OBJECT
public:
    static constexpr qint64 kArchivesCount = 9;

    explicit QVXAuthorViewController(QWidget* parent = nullptr);

    static void registerScreen();
    QString screenClass() const override { return kScreenClass; }

    void setData(const AuthorCommentsPtr& author) override;
    const AuthorCommentsPtr& data() const { return m_author; }

    QLabel* nameLabel() const { return m_nameLabel; }
    QVXRoundedButton* playButton() const { return m_playButton; }
    QListWidget* archivesList() const { return m_archives; }

    void onPlay();

    QSize sizeHint() const override { return {600, 600}; }

protected:
    void initView() override;

private:
    void showArchives(const std::optional<Archives>& archives);
    void openTable(const std::optional<TableTournament>& answer, const ErrorPtr& error);

    AuthorCommentsPtr m_author;
    // Bumped for each author, so that a late page of the previous one is dropped.
    quint64 m_generation = 0;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_presentation = nullptr;
    QLabel* m_archivesTitle = nullptr;
    QVXRoundedButton* m_playButton = nullptr;
    QListWidget* m_archives = nullptr;
};

} // namespace qv
