/*
 * Declares the search screen for private tournaments: a text field, filter buttons, a country box
 * and a favourites toggle stand over a paged table of runs. The screen is the table's data source
 * and its delegate, so configureCell fills the rows and tableViewSelectionDidChange hears of a new
 * selection. Control also comes back from the rows: QVXPTTournamentCell points to the screen and
 * calls updateFavorite once the server has accepted a star.
 */
#pragma once

#include "private/PTSearchRules.h"
#include "records/PrivateTournament.h"
#include "ui/kit/QVXTableViewDataSource.h"
#include "ui/kit/QVXTableViewDelegate.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/QVXViewController.h"

#include <QPointer>

// Forward declarations are enough for types held by pointer. PTSearchRules::Filters is held by
// value, so its header has to be included.
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace qv {

class QVXRoundedButton;
class QVXTableView;

// The private tournaments of other players, found by a text, four filters and the favourites
// toggle, page by page; a started run opens, after its password when it needs one.
class QVXPTSearchViewController : public QVXViewController,
                                  public QVXTableViewDataSource,
                                  public QVXTableViewDelegate {
    Q_OBJECT
public:
    // QVXPTTournamentCell.cpp has its own constant with the same value, used for the colour of a
    // started run; change the two together.
    static constexpr qint64 kCategory = 15;
    static inline const QString kKey = QStringLiteral("search");

    explicit QVXPTSearchViewController(QWidget* parent = nullptr);
    ~QVXPTSearchViewController() override;

    QString screenClass() const override { return QStringLiteral("QVXPTSearchViewController"); }

    void viewWillAppear() override;
    void viewWillDisappear() override;

    void onSearchBtn();
    void onFilter();
    void onBtnDeals();
    void onBtnRankings();
    void onBtnAccess();
    void onBtnCountry();
    void onCountryBox();
    void onBtnfavorite();
    void timerFired();
    void textDidChange();
    void runSearch();
    void reloadResults();
    void updateFilterButtons();
    // A row's favourite change, accepted by the server: every listed run of the settings follows.
    void updateFavorite(bool favorite, const QString& propertiesID);

    void configureCell(QWidget* cell, const QVariant& item, const QString& key, const QString& column,
                       qint64 index, QVXTableView* tableView) override;
    void didLoadResult(const QVariant&, const QString&) override {}
    void allCellsLoaded() override {}
    void tableViewSelectionDidChange(QVXTableView* tableView) override;
    // Selects a row as the user would.
    void selectRow(int row);

    // Returned by value: changing the result leaves the screen's own filters as they are.
    PTSearchRules::Filters filters() const { return m_filters; }
    const QStringList& sortedCountryCodes() const { return m_sortedCountryCodes; }
    QList<PrivateTournamentPtr> listed() const;

    QLabel* titleLabel() const { return m_titleLabel; }
    QLineEdit* searchBar() const { return m_searchBar; }
    QVXRoundedButton* searchBtn() const { return m_searchBtn; }
    QVXRoundedButton* filterButton() const { return m_filterButton; }
    QPushButton* btnDeals() const { return m_btnDeals; }
    QPushButton* btnRankings() const { return m_btnRankings; }
    QPushButton* btnAccess() const { return m_btnAccess; }
    QPushButton* btnCountry() const { return m_btnCountry; }
    QComboBox* countryBox() const { return m_countryBox; }
    QPushButton* btnFavorite() const { return m_btnFavorite; }
    QVXTableView* tableView() const { return m_tableView; }
    QTimer* timer() const { return m_timer; }
    QVXPopupBasic* popover() const { return m_popover; }
    QString favoriteImageName() const;

    QSize sizeHint() const override { return {1280, 760}; }

protected:
    void initView() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // One choice in a filter popup. The change it makes is carried as a function on the filters,
    // so showEntries can serve several filters without knowing which field a choice sets.
    struct Entry {
        QString key;
        std::function<void(PTSearchRules::Filters&)> choose;
    };
    void showEntries(const QList<Entry>& entries, QWidget* sender);
    void setupCountryBox();
    void updateFavoriteIcon();
    // The callback has the shape of the table completion in QVXPTTournamentViewController: items,
    // offset, total size and the page itself. There, nullopt means a failed page, while an empty
    // list is a page without rows.
    void loadSearchPage(
        qint64 offset, qint64 count,
        const std::function<void(const std::optional<QVariantList>&, qint64, qint64, const QVariant&)>& done);
    void layoutFilters(bool narrow);
    void paintFilterButton(QPushButton* button, const std::optional<QString>& titleKey);

    // The widgets start as null, so the accessors above return null until they have been created.
    QLabel* m_titleLabel = nullptr;
    QWidget* m_bgHeader = nullptr;
    QLineEdit* m_searchBar = nullptr;
    QVXRoundedButton* m_searchBtn = nullptr;
    QVXRoundedButton* m_filterButton = nullptr;
    QWidget* m_filtersView = nullptr;
    QLabel* m_lblDeals = nullptr;
    QLabel* m_lblCountry = nullptr;
    QLabel* m_lblRankings = nullptr;
    QLabel* m_lblAccess = nullptr;
    QPushButton* m_btnDeals = nullptr;
    QPushButton* m_btnCountry = nullptr;
    QPushButton* m_btnRankings = nullptr;
    QPushButton* m_btnAccess = nullptr;
    QComboBox* m_countryBox = nullptr;
    QGridLayout* m_filterGrid = nullptr;
    bool m_narrowFilters = false;
    QPushButton* m_btnFavorite = nullptr;
    QWidget* m_topSeparator = nullptr;
    QVXTableView* m_tableView = nullptr;
    QTimer* m_timer = nullptr;
    // QPointer becomes null when the popup is destroyed, so popover() can return null and callers
    // must test it.
    QPointer<QVXPopupBasic> m_popover;

    PTSearchRules::Filters m_filters;
    QStringList m_sortedCountryCodes;
    bool m_reloadWaiting = false;
};

} // namespace qv
