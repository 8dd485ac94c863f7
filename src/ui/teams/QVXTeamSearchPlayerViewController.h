/*
 * Declares a screen that offers players in one table, filled either from the friends or from a
 * search. It inherits the segmented control's delegate, so a change of segment reaches it through
 * segmentedValueChanged(). Both modes share one query shape: performSearch() takes a friends flag,
 * a text and a country code. The widgets are plain pointers that start null, and the getters hand
 * them out unchecked.
 */
#pragma once

#include "records/TeamPlayer.h"
#include "ui/kit/QVXTintedSegmentedControl.h"
#include "ui/shell/QVXViewController.h"

#include <QList>

#include <optional>

// Names alone are enough here, since the header holds only pointers to these classes; code that
// calls into them needs their full headers.
class QLabel;
class QLineEdit;
class QSpacerItem;
class QTableWidget;
class QTimer;

namespace qv {

class QVXRoundedButton;
class TeamCountryFilter;

// Finding players to invite into the team: the player's friends, or a search by name and country;
// a row opens the profile, its button invites.
class QVXTeamSearchPlayerViewController : public QVXViewController, public QVXTintedSegmentedControlDelegate {
    Q_OBJECT
public:
    static constexpr int kFriends = 0;
    static constexpr int kSearch = 1;
    static constexpr int kSearchViewHeight = 80;
    static constexpr int kCollapsedHeight = 10;
    static constexpr int kRowHeight = 60;

    explicit QVXTeamSearchPlayerViewController(QWidget* parent = nullptr);
    ~QVXTeamSearchPlayerViewController() override;
    QString screenClass() const override { return QStringLiteral("QVXTeamSearchPlayerViewController"); }

    QLabel* titleLabel() const { return m_titleLabel; }
    QVXTintedSegmentedControl* segmentedControl() const { return m_segmentedControl; }
    QWidget* searchView() const { return m_searchView; }
    QLineEdit* searchBar() const { return m_searchBar; }
    QVXRoundedButton* searchBtn() const { return m_searchBtn; }
    TeamCountryFilter* countryFilter() const { return m_country; }
    QTableWidget* tableView() const { return m_tableView; }
    QLabel* noResultLabel() const { return m_noResultLabel; }
    QTimer* timer() const { return m_timer; }
    // Gives a reference to the member itself, not a copy: it follows later changes and must not
    // outlive the screen.
    const std::optional<QList<TeamPlayerPtr>>& results() const { return m_results; }

    void viewWillAppear() override;
    void viewWillDisappear() override;

    void segmentedValueChanged(QVXTintedSegmentedControl* control) override;
    void textDidChange();
    void onSearchButton();
    void search();
    void reloadResults();

    QSize sizeHint() const override { return {900, 700}; }

protected:
    void initView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int segment() const;
    void updateSegmentView();
    void performSearch(bool friendsOnly, const QString& text, const QString& countryCode);
    void rowSelected();
    void fitColumns();

    QLabel* m_titleLabel = nullptr;
    QVXTintedSegmentedControl* m_segmentedControl = nullptr;
    QWidget* m_searchView = nullptr;
    QSpacerItem* m_searchGap = nullptr;
    QLineEdit* m_searchBar = nullptr;
    QVXRoundedButton* m_searchBtn = nullptr;
    TeamCountryFilter* m_country = nullptr;
    QTableWidget* m_tableView = nullptr;
    QLabel* m_noResultLabel = nullptr;
    QTimer* m_timer = nullptr;
    // Starts without a value, which is distinct from an empty list: no results held yet against
    // results that contain nobody.
    std::optional<QList<TeamPlayerPtr>> m_results;
};

} // namespace qv
