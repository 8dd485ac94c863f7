/*
 * Builds the social page once in initView and afterwards only changes what its grids show. Players
 * are read from the session by type number, and each read hands a whole list to an embedded kit,
 * so no card is added or removed singly. Session notifications lead to friendsListChanged and
 * suggestionsMayHaveChanged. Suggestions take a longer path: askSuggestions sends a request, and
 * its answer, good or bad, ends in updateSuggestionsZone, which decides between requests and
 * suggestions.
 */
#include "ui/community/QVXFriendsViewController.h"

#include "community/FriendRules.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "session/ConnectionWatch.h"
#include "session/QVCore.h"
#include "session/SessionNotifications.h"
#include "session/SessionPlayers.h"
#include "ui/community/QVXFriendKitViewController.h"
#include "ui/community/QVXSearchKitViewController.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXMultilineTextField.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/shell/MainScreen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace qv {

namespace {

// A plain child widget does not paint its Window colour unless auto-fill is on, so setting the
// palette alone would let the page's own background show through.
QWidget* band(QWidget* parent, const QColor& color) {
    auto* view = new QWidget(parent);
    view->setAutoFillBackground(true);
    ViewUtils::setPaletteColor(view, QPalette::Window, color);
    return view;
}

// Plain text is forced because a QLabel otherwise guesses the format and would render a string
// that looks like markup as rich text.
QLabel* title(QWidget* parent, const QFont& font, const QColor& color, const QString& text = {}) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    ViewUtils::setPaletteColor(label, QPalette::WindowText, color);
    return label;
}

} // namespace

QVXFriendsViewController::QVXFriendsViewController(QWidget* parent)
    : QVXViewController(parent) {}

// The order matters towards the end: the kits must exist before the first load, the observers and
// the first request for suggestions, since the handlers dereference them without a check.
void QVXFriendsViewController::initView() {
    addHelpButton(QStringLiteral("&q=friends"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // The title and the friends / followed switch, right of the main screen's back button.
    setAutoFillBackground(true);
    ViewUtils::setPaletteColor(this, QPalette::Window, QVColors::lightBackground());
    auto* heading = new QHBoxLayout;
    heading->setContentsMargins(110, 12, 46, 10);
    m_titleLabel = title(this, UIDefs::lightFontOfSize(22), QVColors::textOnBackground(),
                         L(QStringLiteral("My friends")));
    heading->addWidget(m_titleLabel);
    heading->addStretch(1);
    m_filterSegmentedControl = new QVXTintedSegmentedControl(this);
    m_filterSegmentedControl->setColor(QVColors::darkBlue());
    m_filterSegmentedControl->setGreenParenthesis(false);
    m_filterSegmentedControl->addButtonWithTitle(L(QStringLiteral("friends")));
    m_filterSegmentedControl->addButtonWithTitle(L(QStringLiteral("Followed")));
    m_filterSegmentedControl->setDelegate(this);
    m_filterSegmentedControl->setSelectedIndex(0);
    m_filterSegmentedControl->setFixedSize(240, 28);
    heading->addWidget(m_filterSegmentedControl);
    root->addLayout(heading);

    // The friends, on the dark band.
    QWidget* bgTop = band(this, QVColors::darkBlue());
    auto* top = new QVBoxLayout(bgTop);
    top->setContentsMargins(12, 8, 12, 8);
    QVXFriendKitViewController::Options friendsOptions;
    friendsOptions.noResultColor = Qt::white;
    friendsOptions.noResultMessage = L(QStringLiteral("No friends..."));
    friendsOptions.scrollerColor = QColor(Qt::white);
    m_kitFriendsList = new QVXFriendKitViewController(friendsOptions, bgTop);
    m_kitFriendsList->setDisplayFlag(true);
    m_kitFriendsList->setGridBackground(QVColors::darkBlue());
    m_kitFriendsList->setTextColor(Qt::white);
    m_kitFriendsList->setMinimumHeight(130);
    top->addWidget(m_kitFriendsList, 1);
    root->addWidget(bgTop, 5);

    // Below: the requests or suggestions beside the search.
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(1);
    QWidget* bgDemandes = band(this, QVColors::lightBackground());
    auto* demandes = new QVBoxLayout(bgDemandes);
    demandes->setContentsMargins(16, 12, 16, 8);
    m_suggestionsTitle = new QVXMultilineTextField(bgDemandes);
    m_suggestionsTitle->setTextFormat(Qt::PlainText);
    m_suggestionsTitle->setFont(UIDefs::fontOfSize(20));
    ViewUtils::setPaletteColor(m_suggestionsTitle, QPalette::WindowText, QVColors::textOnBackground());
    demandes->addWidget(m_suggestionsTitle);
    // Both grids share one place, and the stack shows one at a time. updateSuggestionsZone finds
    // the stack again as the layout of the request grid's parent, so the grids must stay direct
    // children of this widget.
    auto* zone = new QWidget(bgDemandes);
    auto* stack = new QStackedLayout(zone);
    QVXFriendKitViewController::Options suggestionOptions;
    suggestionOptions.noResultColor = QVColors::averageGrey();
    suggestionOptions.noResultMessage = L(QStringLiteral("No Suggestions"));
    m_kitSuggestionList = new QVXFriendKitViewController(suggestionOptions, zone);
    m_kitSuggestionList->setDisplayFlag(true);
    m_kitSuggestionList->setGridBackground(QVColors::lightBackground());
    // No empty-list message is set here, because this grid is brought to the front only when there
    // is at least one request.
    QVXFriendKitViewController::Options requestOptions;
    requestOptions.isRequest = true;
    m_kitRequestList = new QVXFriendKitViewController(requestOptions, zone);
    m_kitRequestList->setGridBackground(QVColors::lightBackground());
    // The first widget added becomes the current page, so the suggestions side shows until
    // updateSuggestionsZone chooses.
    stack->addWidget(m_kitSuggestionList);
    stack->addWidget(m_kitRequestList);
    demandes->addWidget(zone, 1);
    bottom->addWidget(bgDemandes, 1);

    QWidget* bgSearch = band(this, QVColors::lightBackground());
    auto* searchColumn = new QVBoxLayout(bgSearch);
    searchColumn->setContentsMargins(16, 12, 16, 8);
    m_searchTitle = title(bgSearch, UIDefs::fontOfSize(20), QVColors::textOnBackground(),
                          L(QStringLiteral("Search user")));
    searchColumn->addWidget(m_searchTitle);
    m_kitSearch = new QVXSearchKitViewController(false, bgSearch);
    m_kitSearch->loadViewIfNeeded();
    searchColumn->addWidget(m_kitSearch, 1);
    // The search's rows hold a name beside a button, the suggestions small cards: the search takes
    // two thirds, so that a name as long as a series player's reads whole at 800 x 600 with the
    // list's scroll bar shown.
    bottom->addWidget(bgSearch, 2);
    root->addLayout(bottom, 6);

    m_kitFriendsList->load(QVCore::sharedCore().players().getPlayersWithType(0));

    // The callbacks reach the page through a guarded pointer that turns null when the page is
    // destroyed, so a late notification does nothing.
    const QPointer<QVXFriendsViewController> self(this);
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(kNotifSuggestionsMayHaveChanged, this, [self](const Notification&) {
        if (self)
            self->suggestionsMayHaveChanged();
    });
    center.addObserver(kNotifFriendsListChanged, this, [self](const Notification&) {
        if (self)
            self->friendsListChanged();
    });
    askSuggestions(false);
    updateSegmentedControlTitle();
}

void QVXFriendsViewController::viewDidAppear() {
    QVXViewController::viewDidAppear();
    friendsListChanged();
    if (m_suggestionsFailed)
        askSuggestions(true);
    // Nothing passes the appearance on to an embedded screen.
    m_kitSearch->viewDidAppear();
}

// The segments were added as friends, then followed, so index 0 stands for friends and 1 for
// followed players. The index is stored first because buildFriendsArray reads it.
void QVXFriendsViewController::segmentedValueChanged(QVXTintedSegmentedControl* control) {
    m_filter = int(control->selectedIndex());
    buildFriendsArray();
}

// Turns the stored segment into the session's type number: filter 0 loads type 0, the friends, and
// any other value loads type 1, the followed players.
void QVXFriendsViewController::buildFriendsArray() {
    m_kitFriendsList->load(QVCore::sharedCore().players().getPlayersWithType(m_filter != 0 ? 1 : 0));
}

void QVXFriendsViewController::friendsListChanged() {
    m_kitFriendsList->load(QVCore::sharedCore().players().getPlayersWithType(0));
    // The received requests are computed from the session's players too, so a change there can
    // switch this zone between requests and suggestions.
    updateSuggestionsZone();
    updateSegmentedControlTitle();
}

void QVXFriendsViewController::suggestionsMayHaveChanged() {
    askSuggestions(true);
}

// A failed answer keeps the suggestions there were; the zone is refreshed all the same, and the
// next appearance asks again (the main screen brings one about once an away server is back).
void QVXFriendsViewController::askSuggestions(bool replace) {
    // Cleared before asking, so that an appearance while the answer is still pending sends no
    // second request. Only an answer without a list sets it again.
    m_suggestionsFailed = false;
    const QPointer<QVXFriendsViewController> self(this);
    QVCore::sharedCore().players().getSuggestedPlayers(
        [self, replace](const std::optional<QList<QVPlayerLightPtr>>& players, const ErrorPtr& error) {
            if (!self)
                return;
            // An absent list means failure, while a present but empty one is a valid answer: with
            // replace set it leaves the page with no suggestions.
            if (!players) {
                self->m_suggestionsFailed = true;
                // The answer may come after the player has moved to another screen, so the main
                // screen is told of an unreachable server only while this page is the one it
                // shows.
                MainScreen* main = mainScreen();
                if (ConnectionWatch::isUnreachableError(error) && main &&
                    main->getCurrentViewController() == self)
                    main->currentFailedForServerAway();
            } else {
                // The old suggestions are dropped here and not when the request is sent, so they
                // stay visible during the wait and survive a failure.
                if (replace)
                    self->m_suggestedContacts.clear();
                self->m_suggestedContacts.append(*players);
            }
            self->updateSuggestionsZone();
        });
}

// Requests take precedence over suggestions and are worked out afresh on each call. The
// suggestions are kept meanwhile: with two requests and five suggestions the request grid shows,
// and once a call finds no request left, the five appear without asking the server again.
void QVXFriendsViewController::updateSuggestionsZone() {
    m_requestList = FriendRules::requestsReceived(QVCore::sharedCore().players().getPlayersWithType(2));
    // The cast is unchecked and relies on initView having given this parent a QStackedLayout.
    // Another layout there, or another parent for the grid, would make the calls below undefined
    // behaviour.
    auto* stack = static_cast<QStackedLayout*>(m_kitRequestList->parentWidget()->layout());
    if (!m_requestList.isEmpty()) {
        m_suggestionsTitle->setText(L(QStringLiteral("pendingFriendRequests")));
        stack->setCurrentWidget(m_kitRequestList);
        m_kitRequestList->load(m_requestList);
    } else {
        m_suggestionsTitle->setText(L(QStringLiteral("YouMayknow")));
        stack->setCurrentWidget(m_kitSuggestionList);
        m_kitSuggestionList->load(m_suggestedContacts);
    }
}

// The final 0 is the index of the friends segment, whose title is composed with the session's
// number of connected friends. The followed segment keeps its fixed title.
void QVXFriendsViewController::updateSegmentedControlTitle() {
    m_filterSegmentedControl->updateTitleButton(
        FriendRules::segmentTitle(L(QStringLiteral("friends")),
                                  QVCore::sharedCore().players().numConnectedFriends()),
        0);
}

} // namespace qv
