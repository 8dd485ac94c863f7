/*
 * Declares a page that holds three grids of one kind and a search, and hears of segment changes
 * through a delegate it inherits privately. It keeps the requests and suggestions as lists of its
 * own, while the friends grid is filled straight from the session. The widget pointers are null
 * until initView has run.
 */
#pragma once

#include "records/QVPlayerLight.h"
#include "ui/kit/QVXTintedSegmentedControl.h"
#include "ui/shell/QVXViewController.h"

#include <QList>

class QLabel;

namespace qv {

class QVXFriendKitViewController;
class QVXMultilineTextField;
class QVXSearchKitViewController;

// The player's social page: the friends (or followed players) in a grid, the friendship requests
// received or else the suggestions, and the player search. Every list comes from the session and
// is reloaded when the session announces a change.
class QVXFriendsViewController : public QVXViewController, private QVXTintedSegmentedControlDelegate {
    Q_OBJECT
public:
    static inline const QString kScreenClass = QStringLiteral("QVXFriendsViewController");

    explicit QVXFriendsViewController(QWidget* parent = nullptr);

    QString screenClass() const override { return kScreenClass; }
    void viewDidAppear() override;

    // This method and the four below use the widgets without testing them, so the view must have
    // been built before any of them is called.
    void friendsListChanged();
    void suggestionsMayHaveChanged();
    void buildFriendsArray();
    void updateSuggestionsZone();
    void updateSegmentedControlTitle();

    int filter() const { return m_filter; }
    const QList<QVPlayerLightPtr>& requestList() const { return m_requestList; }
    const QList<QVPlayerLightPtr>& suggestedContacts() const { return m_suggestedContacts; }
    QVXFriendKitViewController* kitFriendsList() const { return m_kitFriendsList; }
    QVXFriendKitViewController* kitSuggestionList() const { return m_kitSuggestionList; }
    QVXFriendKitViewController* kitRequestList() const { return m_kitRequestList; }
    QVXSearchKitViewController* kitSearch() const { return m_kitSearch; }
    QVXTintedSegmentedControl* filterSegmentedControl() const { return m_filterSegmentedControl; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* searchTitle() const { return m_searchTitle; }
    QVXMultilineTextField* suggestionsTitle() const { return m_suggestionsTitle; }

    QSize sizeHint() const override { return {1000, 700}; }

protected:
    void initView() override;

private:
    void segmentedValueChanged(QVXTintedSegmentedControl* control) override;
    void askSuggestions(bool replace);

    // Index of the chosen segment, 0 for friends and 1 for followed players; segmentedValueChanged
    // writes it.
    int m_filter = 0;
    // Kept while requests occupy the shared zone, so the suggestions can return without a new
    // request.
    QList<QVPlayerLightPtr> m_suggestedContacts;
    // Set by an answer that brought no list and cleared when the next request starts;
    // viewDidAppear asks again if it is set.
    bool m_suggestionsFailed = false;
    // Result of the latest updateSuggestionsZone; when it is not empty, the request grid is the
    // one in front.
    QList<QVPlayerLightPtr> m_requestList;
    // This and the widgets below belong to their Qt parents, which delete them with the page.
    QVXFriendKitViewController* m_kitFriendsList = nullptr;
    QVXFriendKitViewController* m_kitSuggestionList = nullptr;
    QVXFriendKitViewController* m_kitRequestList = nullptr;
    QVXSearchKitViewController* m_kitSearch = nullptr;
    QVXTintedSegmentedControl* m_filterSegmentedControl = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_searchTitle = nullptr;
    QVXMultilineTextField* m_suggestionsTitle = nullptr;
};

} // namespace qv
