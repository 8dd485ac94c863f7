#pragma once

#include "ui/shell/ClickThroughGrace.h"
#include "ui/shell/QVXViewController.h"

#include <QPointer>
#include <QStringList>

class QBoxLayout;
class QLabel;

namespace qv {

class BidViewX;
class QVXBadgeView;
class QVXHomeRoundButton;
class QVXRoundedButton;
class QVXURLAvatarView;

// The first content screen: the player, the three mode buttons with their counters and NEW marks,
// the round buttons and the connected players. Raises at most one greeting popup per appearance.
class QVXHomeViewController : public QVXViewController {
    Q_OBJECT
public:
    // NEW marks: a key counts as seen when it holds a true boolean.
    static bool trainingIsNew(bool hasLessonLanguage);
    static bool tournamentIsNew();
    static bool challengesIsNew();
    // "NEW_CHAT": the chat button's NEW badge, or none to leave it as it is.
    static std::optional<bool> chatShowsNew();
    static QString connectedPlayersTitle(qint64 count);
    // "→ text" lines; none for an absent or empty list.
    static std::optional<QString> getStringTooltip(const std::optional<QStringList>& texts);

    explicit QVXHomeViewController(QWidget* parent = nullptr);
    ~QVXHomeViewController() override;

    void updateNewFlags();
    void updateButtonBadges();
    void duelsListChanged();
    void updateFromContextInfo();
    void updateFriendsList();
    void updateNotifsBadge();
    void updateProfile();
    bool showBubbles();
    // late: the popup comes up over home as it shows or after; it then lets the first moment's
    // clicks through to home (ClickThroughGrace).
    void checkForPopupNotification(bool late = false);
    // That moment; tests set it.
    int lateClickGraceMs() const { return m_lateClickGraceMs; }
    void setLateClickGraceMs(int ms) { m_lateClickGraceMs = ms; }
    // The pause of the pointer after which a late popup takes clicks.
    void setLateClickSettleMs(int ms) { m_lateClickSettleMs = ms; }
    bool popupNotifAllowed() const { return m_popupNotifAllowed; }

    void tournamentsBtnHandler();
    void trainingBtnHandler();
    void duelsBtnHandler();
    void onAccount();
    // Always a new search screen; the contact screen only when it is not the current one.
    void searchBtnHandler();
    void onSupportBtn();

    QVXRoundedButton* tournamentsBtn() const { return m_tournamentsBtn; }
    QVXRoundedButton* trainingBtn() const { return m_trainingBtn; }
    QVXRoundedButton* duelsBtn() const { return m_duelsBtn; }
    QVXBadgeView* badgeTournaments() const { return m_badgeTournaments; }
    QVXBadgeView* badgeTraining() const { return m_badgeTraining; }
    QVXBadgeView* badgeDuels() const { return m_badgeDuels; }
    QLabel* imageNewTournament() const { return m_imageNewTournament; }
    QLabel* imageNewTraining() const { return m_imageNewTraining; }
    QLabel* imageNewChallenges() const { return m_imageNewChallenges; }
    QVXRoundedButton* connectedPlayersBtn() const { return m_connectedPlayersBtn; }
    QVXHomeRoundButton* notifsBtn() const { return m_notifsBtn; }
    QVXHomeRoundButton* friendsButton() const { return m_friendsButton; }
    QVXHomeRoundButton* chatBtn() const { return m_chatBtn; }
    QVXHomeRoundButton* rankingsBtn() const { return m_rankingsBtn; }
    QVXHomeRoundButton* liveBtn() const { return m_liveBtn; }
    QVXURLAvatarView* avatar() const { return m_avatar; }
    QLabel* pseudoLabel() const { return m_pseudoLabel; }
    BidViewX* serie() const { return m_serie; }
    QVXRoundedButton* searchBtn() const { return m_searchBtn; }
    QVXRoundedButton* supportBtn() const { return m_supportBtn; }
    QWidget* popupMessage() const { return m_popupMessage; }

    void viewWillAppear() override;
    void viewDidAppear() override;
    QSize sizeHint() const override { return {800, 600}; }

protected:
    void initView() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QVXRoundedButton* makeModeButton(const QString& title, const QString& image, const QColor& imageColor,
                                     QVXBadgeView** badge, QLabel** newMark, const QString& newImage);
    QVXHomeRoundButton* makeRoundButton(const QString& image, const QString& label,
                                        std::function<void()> handler);
    void placeOverlays(QWidget* button);
    void fitModeTitles();
    // True when a popup is up, which the hints and notice then wait for.
    bool waitForPopupAhead();
    void popupAheadGone();
    // The notices, when none are loaded yet and the server is not known lost.
    void loadNotifications();

    QVXRoundedButton* m_tournamentsBtn = nullptr;
    QVXRoundedButton* m_trainingBtn = nullptr;
    QVXRoundedButton* m_duelsBtn = nullptr;
    QVXBadgeView* m_badgeTournaments = nullptr;
    QVXBadgeView* m_badgeTraining = nullptr;
    QVXBadgeView* m_badgeDuels = nullptr;
    QLabel* m_imageNewTournament = nullptr;
    QLabel* m_imageNewTraining = nullptr;
    QLabel* m_imageNewChallenges = nullptr;
    QVXRoundedButton* m_connectedPlayersBtn = nullptr;
    QVXHomeRoundButton* m_notifsBtn = nullptr;
    QVXHomeRoundButton* m_friendsButton = nullptr;
    QVXHomeRoundButton* m_chatBtn = nullptr;
    QVXHomeRoundButton* m_rankingsBtn = nullptr;
    QVXHomeRoundButton* m_liveBtn = nullptr;
    QVXURLAvatarView* m_avatar = nullptr;
    QLabel* m_pseudoLabel = nullptr;
    BidViewX* m_serie = nullptr;
    QVXRoundedButton* m_searchBtn = nullptr;
    QVXRoundedButton* m_supportBtn = nullptr;
    QLabel* m_logo = nullptr;
    QWidget* m_btnsBg = nullptr;
    QBoxLayout* m_modeLayout = nullptr;
    QPointer<QWidget> m_popupMessage;
    // The popup that was up when a notice was due; the notice waits for it.
    QPointer<QWidget> m_popupAhead;
    bool m_bubblesWaiting = false;
    bool m_popupNotifAllowed = false;
    // About the time a user takes to see that something new came up and aim at it.
    int m_lateClickGraceMs = 1000;
    int m_lateClickSettleMs = ClickThroughGrace::kSettleMs;
};

} // namespace qv
