/*
 * Declares the entry screen that shows the player's private tournaments, the last ones played and
 * a menu across three list widgets. State loaded from the server sits in m_data and m_archives,
 * and the rows, titles and handlers derived from it are kept in separate lists. Because loadData
 * rebuilds those derived lists, an index or row taken before a load need not mean the same entry
 * after it.
 */
#pragma once

#include "private/PTHomeRows.h"
#include "records/Archives.h"
#include "records/PrivateTournamentsData.h"
#include "ui/private/PTListScreen.h"
#include "ui/shell/QVXViewController.h"

#include <functional>

class QLabel;
class QListWidget;
class QListWidgetItem;

namespace qv {

class QVXRoundedButton;

// The entry screen of private tournaments: the presentation and the menu, the player's own runs
// and the last ones played, in three tables from 1210 points wide and in one below.
class QVXPTHomeViewController : public QVXViewController, public PTListScreen {
    Q_OBJECT
public:
    static constexpr qint64 kCategory = 15;
    static constexpr qint64 kNbMaxArchives = 10;

    explicit QVXPTHomeViewController(QWidget* parent = nullptr);
    ~QVXPTHomeViewController() override;

    QString screenClass() const override { return QStringLiteral("QVXPTHomeViewController"); }

    void viewWillAppear() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;

    // Both reads at once; the lists, menu and layout are rebuilt once both have answered.
    void loadData() override;
    void windowDidResize();
    void onMoreTournaments();
    void onMoreArchives();
    void openSearch();
    void openManageOrCreate();
    void openMyTournament(int index);
    void openLastTournament(int index);
    bool hasMoreTournaments() const;
    bool hasMoreArchives() const;

    bool wide() const { return m_wide; }
    qint64 nbMaxTournaments() const { return m_nbMaxTournaments; }
    // Null until a record is stored. The reference is to the member itself, so copy the pointer if
    // you need to keep one record across a reload.
    const PrivateTournamentsDataPtr& data() const { return m_data; }
    const QStringList& itemsTop() const { return m_itemsTop; }
    const QStringList& itemsBottom() const { return m_itemsBottom; }
    // The table getters return null until the widgets have been created, since the pointers start
    // out as nullptr.
    QListWidget* leftTableView() const { return m_left; }
    QListWidget* rightTableView() const { return m_right; }
    QListWidget* topTableView() const { return m_top; }
    QVXRoundedButton* seeAllTournamentsButton() const { return m_seeAll; }
    QList<PTHomeRows::Row> rowsOf(PTHomeRows::Table table) const;
    // Clicks a row as the user would.
    void clickRow(PTHomeRows::Table table, int row);
    double textRowHeight(QListWidget* table) const;

    // At the preferred 1280 points the width is above the 1210 limit, so this size belongs to the
    // three-table layout.
    QSize sizeHint() const override { return {1280, 760}; }

protected:
    void initView() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildItems();
    QString accessTitle() const;
    void reloadTable(PTHomeRows::Table table);
    QWidget* cellFor(const PTHomeRows::Row& row, PTHomeRows::Table table);
    QListWidget* tableOf(PTHomeRows::Table table) const;

    QLabel* m_titleLabel = nullptr;
    QWidget* m_bgHeader = nullptr;
    QListWidget* m_left = nullptr;
    QListWidget* m_right = nullptr;
    QListWidget* m_top = nullptr;
    QWidget* m_vSeparator = nullptr;
    QWidget* m_hSeparator = nullptr;
    QVXRoundedButton* m_seeAll = nullptr;

    QStringList m_itemsTop;
    QStringList m_iconsTop;
    // Handlers take no arguments, so whatever one needs must be captured when the menu is built.
    QList<std::function<void()>> m_handlersTop;
    QStringList m_itemsBottom;
    QStringList m_iconsBottom;
    QList<std::function<void()>> m_handlersBottom;
    QList<PrivateTournamentPtr> m_myTournaments;
    QList<TournamentArchivePtr> m_lastTournaments;
    bool m_wide = false;
    PrivateTournamentsDataPtr m_data;
    // An empty optional means no archives are held, which differs from holding a record that lists
    // none.
    std::optional<Archives> m_archives;
    qint64 m_nbMaxTournaments = 10;
};

} // namespace qv
