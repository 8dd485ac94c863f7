#pragma once

#include "records/Archives.h"
#include "records/AuthorComments.h"
#include "records/TableTournament.h"
#include "server/Error.h"
#include "ui/kit/AttributedText.h"
#include "ui/modes/AuthorScreen.h"
#include "ui/shell/QVXViewController.h"

#include <optional>

class QLabel;
class QTableWidget;

namespace qv {

class AttributedLabel;
class QVXAvatarView;
class QVXRoundedButton;

// One comment author beside the list of authors: picture and presentation on the author's band,
// four figures, the Play button that starts or resumes the author's commented tournament, and the
// player's last tournaments of this author.
class QVXAuthorViewController : public QVXViewController {
    Q_OBJECT
public:
    static constexpr qint64 kArchivesCount = 10;
    static constexpr int kRowHeight = 54;
    // The arrow's column, and the room a text column keeps beside its text.
    static constexpr int kArrowColumn = 24;
    static constexpr int kCellPadding = 12;
    static constexpr int kTableWidth = 600;
    // Below this width the picture on the band shrinks.
    static constexpr int kNarrowPane = 320;

    explicit QVXAuthorViewController(QWidget* parent = nullptr);

    static inline const QString kScreenClass = AuthorScreen::kScreenClass;

    static void registerScreen();
    QString screenClass() const override { return kScreenClass; }

    // Shows the author and refreshes the figures and the first page of archives.
    void setData(const AuthorCommentsPtr& author);
    // Another author from the list: as setData.
    void screenSetupChanged() override;
    const AuthorCommentsPtr& data() const { return m_author; }
    const std::optional<Archives>& archives() const { return m_archives; }
    void setArchives(std::optional<Archives> archives);

    // Tournaments still to play: one fewer while one is under way, never below 0.
    static qint64 availableCount(qint64 total, qint64 played, bool underWay);
    // The loading row, the archives with the "see more" row when the server has more, or one row.
    static int rowCount(const std::optional<Archives>& archives);
    // "rank / players" of a finished archive, "-" for an unknown rank; "in progress" otherwise.
    static QString rankText(const TournamentArchive& archive);
    // The profile's name up to its first "- ".
    static QString profileName(const QString& name);
    // The widths of the date, result and rank columns in `available`: as even as they can be, but
    // none narrower than its text needs while all of them fit.
    static QList<int> columnWidths(int available, const QList<int>& needs);

    AttributedText attrText() const;
    AttributedText attrText2() const;

    QLabel* nameLabel() const { return m_nameLabel; }
    AttributedLabel* descr() const { return m_descr; }
    AttributedLabel* stats() const { return m_stats; }
    QVXRoundedButton* playButton() const { return m_playButton; }
    QTableWidget* archivesList() const { return m_table; }
    QVXAvatarView* avatar() const { return m_avatar; }

    void update();
    void updateTableFrame();
    void onPlay();
    void onArchives();
    // A click on a row; -1 is a cleared selection.
    void selectRow(int row);

    void viewWillAppear() override;
    QSize sizeHint() const override { return {640, 680}; }

protected:
    void initView() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reloadTable();
    void layoutColumns();
    void fillArchiveRow(int row, const TournamentArchive& archive, bool selected);
    void startTournament();
    static void openTable(const std::optional<TableTournament>& answer, const AuthorCommentsPtr& author,
                          const ErrorPtr& error);

    AuthorCommentsPtr m_author;
    std::optional<Archives> m_archives;
    // Bumped for each request, so that a late page of an earlier author is dropped.
    quint64 m_generation = 0;
    int m_selectedRow = -1;
    QWidget* m_bgAvatar = nullptr;
    QVXAvatarView* m_avatar = nullptr;
    QLabel* m_nameLabel = nullptr;
    AttributedLabel* m_descr = nullptr;
    QWidget* m_descrScroll = nullptr; // holds m_descr
    AttributedLabel* m_stats = nullptr;
    QVXRoundedButton* m_playButton = nullptr;
    QWidget* m_separator = nullptr;
    QWidget* m_archivesBox = nullptr;
    QLabel* m_archivesLabel = nullptr;
    QList<QLabel*> m_legends; // date, result, rank: each as wide as its column
    QTableWidget* m_table = nullptr;
};

} // namespace qv
