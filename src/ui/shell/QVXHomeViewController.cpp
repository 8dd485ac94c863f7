/*
 * Builds and keeps up to date the home screen: a player header, three mode buttons, a row of round
 * buttons, and the hints and notices that appear over them. initView creates the widgets and
 * registers observers; from then on, notifications and viewWillAppear call small update methods
 * that read the shared session objects and write the result into the widgets. Layout adapts in
 * resizeEvent, while an event filter keeps badges and titles in step with the mode buttons' sizes.
 * Hints and notices share one rule, held in m_popupNotifAllowed, m_popupAhead and
 * m_bubblesWaiting: they take turns, and both wait while another popup is up. Clicks look up the
 * main screen when they happen and do nothing if there is none.
 */
#include "ui/shell/QVXHomeViewController.h"

#include "lessons/LinHelper.h"
#include "model/ConventionManager.h"
#include "model/NumberFormat.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "records/TableTournament.h"
#include "records/TournamentBadges.h"
#include "server/QVPrivileges.h"
#include "session/ConnectionWatch.h"
#include "session/GameStarters.h"
#include "session/QVCore.h"
#include "session/QVMessageManager.h"
#include "session/SessionNotifications.h"
#include "session/SessionPlayers.h"
#include "session/SessionSummaries.h"
#include "shell/QVTooltipManager.h"
#include "sound/QVXSoundManager.h"
#include "ui/kit/BidViewX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXBadgeView.h"
#include "ui/kit/QVXHomeRoundButton.h"
#include "ui/kit/QVXMultilineTextField.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/QVXURLAvatarView.h"
#include "ui/kit/ScaledImageView.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/UINotifications.h"
#include "ui/shell/ClickThroughGrace.h"
#include "ui/shell/GameModeSetup.h"
#include "ui/shell/MessagePopupSetup.h"
#include "ui/shell/QVXBubbleBackgroundView.h"
#include "ui/shell/QVXBubbleViewController.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/ScreenNavigation.h"
#include "ui/shell/ShellArt.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <array>
#include <memory>
#include <tuple>
#include <utility>

namespace qv {

namespace {

// Width under which the three modes stand one above the other; resizeEvent uses the same limit for
// the narrow margins and for hiding the support link, so these change together.
constexpr int kStackedBelow = 880;
// Below this height a hint finds no room between home's rows: the rows draw up, and hints stand
// with their OK beside the text, a row's height.
constexpr int kShortBelow = 640;
constexpr int kTopMargin = 56;
// Replaces kTopMargin when the height is under kShortBelow. At a height of 639 the top margin is
// 20, at 640 it is 56.
constexpr int kShortTopMargin = 20;
constexpr int kModeTitleSize = 24;
// fitModeTitles stops shrinking here, so a very long title in a very small button may still be
// wider than its room.
constexpr int kModeTitleMinSize = 14;

// A key that was never stored counts as not seen, as does one stored as false. Only a stored true
// value clears a "new" mark.
bool seen(const QString& key) {
    const QVariant value = UserDefaults::standard().objectForKey(key);
    return value.isValid() && value.toBool();
}

// Changes a copy of the label's palette and sets it back, so the label's other colours stay as
// they were.
void setTextColor(QLabel* label, const QColor& color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace

// One unseen key is enough for the mark. NEW_LIN counts only when there is a lesson language:
// without it, a player who has seen the four others gets no mark, even though NEW_LIN is unset.
bool QVXHomeViewController::trainingIsNew(bool hasLessonLanguage) {
    for (const char* key :
         {"NEW-CommentDeal", "NEW-Elites", "NEW_EASYTOURNAMENTS", "NEW_PRIVATE_TOURNAMENTS"})
        if (!seen(QLatin1String(key)))
            return true;
    return hasLessonLanguage && !seen(QStringLiteral("NEW_LIN"));
}

// The mark stays until every key in the list is stored as true, so adding a key here brings the
// mark back for players who had cleared it.
bool QVXHomeViewController::tournamentIsNew() {
    for (const char* key :
         {"NEW_FFB", "NEW_NBF", "NEW_FSB", "NEW_EBU", "NEW_TBF", "NEW_WBF", "NEW_PQ", "NEW_EBL", "NEW_FPB",
          "NEW_RBBF", "NEW_AEB", "NEW_CBS", "NEW_PBU", "NEW_ACBL", "NEW_SBF", "NEW_DBF", "NEW_TEAMS"})
        if (!seen(QLatin1String(key)))
            return true;
    return false;
}

bool QVXHomeViewController::challengesIsNew() {
    return !seen(QStringLiteral("NEW_CHALLENGE_ULVANE"));
}

// Three answers, not two: no stored value gives true (show the mark), a stored true gives false
// (hide it), and a stored false gives no answer, in which case updateNewFlags leaves the chat
// button's mark as it stands.
std::optional<bool> QVXHomeViewController::chatShowsNew() {
    const QVariant value = UserDefaults::standard().objectForKey(QStringLiteral("NEW_CHAT"));
    if (!value.isValid())
        return true;
    if (value.toBool())
        return false;
    return std::nullopt;
}

QString QVXHomeViewController::connectedPlayersTitle(qint64 count) {
    return countedPhrase(count, QStringLiteral("connectedPlayer3"), QStringLiteral("connectedPlayers3"));
}

// Puts an arrow before each text and joins them with line breaks, none after the last: "a" and "b"
// become two lines, "→ a" and "→ b". A missing list and an empty one both give no tooltip rather
// than an empty string.
std::optional<QString> QVXHomeViewController::getStringTooltip(const std::optional<QStringList>& texts) {
    if (!texts || texts->isEmpty())
        return std::nullopt;
    QStringList lines;
    for (const QString& text : *texts)
        lines.append(QStringLiteral("\u2192 ") + text);
    return lines.join(QLatin1Char('\n'));
}

QVXHomeViewController::QVXHomeViewController(QWidget* parent)
    : QVXViewController(parent) {
    setObjectName(QStringLiteral("QVXHomeViewController"));
    loadViewIfNeeded();
}

// The observers added in initView capture this as a plain pointer, so they must be gone before the
// object is; a notification posted later would otherwise run on freed memory.
QVXHomeViewController::~QVXHomeViewController() {
    NotificationCenter::defaultCenter().removeObserver(this);
}

// Hands back the button and, through badge and newMark, the two overlays it owns as their parent.
// The overlays are in no layout: placeOverlays moves them by hand, called from the event filter
// installed here whenever the button is resized. m_btnsBg must exist before the first call, since
// it becomes the button's parent.
QVXRoundedButton* QVXHomeViewController::makeModeButton(const QString& title, const QString& image,
                                                        const QColor& imageColor, QVXBadgeView** badge,
                                                        QLabel** newMark, const QString& newImage) {
    auto* button = new QVXRoundedButton(m_btnsBg);
    button->setTitle(title);
    button->setFont(UIDefs::fontOfSize(kModeTitleSize));
    button->setAlignment(Qt::AlignCenter);
    button->setTextOffset(QSizeF(10, 3));
    button->setImagePosition(QVXRoundedButton::ImagePosition::ImageLeft);
    button->setImageExtended(false);
    button->setFakeImageToCenter(false);
    button->setImageSize(QSizeF(40, 40));
    button->setImage(ShellArt::named(image, QSizeF(40, 40)));
    button->setImageBackgroundColor(imageColor);
    button->setTextIsCentered(true);
    button->setColor(Qt::white);
    button->setTitleColor(QVColors::textOnBackground());
    button->setMinimumHeight(64);
    button->setCursor(Qt::PointingHandCursor);

    auto* count = new QVXBadgeView(button);
    count->setNumMax(9);
    count->setColor(QVColors::red());
    count->setFontSize(16);
    // The badge's size is fixed once, at 30 by 30 or more, so placeOverlays and titleRoom can
    // count on a width that does not change with the number.
    count->setFixedSize(count->sizeHint().expandedTo(QSize(30, 30)));
    *badge = count;
    auto* mark = new QLabel(button);
    mark->setPixmap(ShellArt::named(newImage, QSizeF(34, 34)));
    mark->setFixedSize(34, 34);
    mark->hide();
    *newMark = mark;
    button->installEventFilter(this);
    return button;
}

// The handler runs as given, with no check of its own; callers pass ones that test whether home
// and the main screen still exist.
QVXHomeRoundButton* QVXHomeViewController::makeRoundButton(const QString& image, const QString& label,
                                                           std::function<void()> handler) {
    auto* button = new QVXHomeRoundButton(this);
    button->imageView()->setPixmap(ShellArt::named(image, QSizeF(30, 30)));
    button->label()->setText(label);
    button->setHandler(std::move(handler));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

void QVXHomeViewController::initView() {
    // Click handlers hold this guarded pointer instead of this, because an action may navigate
    // away and home may be deleted while a handler is still stored somewhere.
    const QPointer<QVXHomeViewController> self(this);
    // Wraps an action on the main screen into a handler without arguments. The main screen is
    // looked up at each click rather than now, so building the view does not need one to exist,
    // and a click without one does nothing.
    const auto onMain = [self](std::function<void(MainScreen&)> action) {
        return [self, action] {
            if (!self)
                return;
            if (MainScreen* main = mainScreenFor(self))
                action(*main);
        };
    };

    QVXSoundManager::sharedManager().startMusic();
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(36, kTopMargin, 36, 24);
    root->setSpacing(0);

    // The player.
    auto* header = new QHBoxLayout;
    header->setSpacing(14);
    m_avatar = new QVXURLAvatarView(this);
    m_avatar->setFixedSize(56, 56);
    m_avatar->setClickable(true);
    m_avatar->setHideConnectionStatus(true);
    // The view's own handler is only kept for its users; a press runs the click handler.
    m_avatar->setClickHandler(onMain([](MainScreen& m) { m.selectMenuItem(6); }));
    auto* identity = new QVBoxLayout;
    identity->setSpacing(4);
    auto* pseudo = new QVXMultilineTextField(this);
    pseudo->setTextInteractionFlags(Qt::NoTextInteraction);
    pseudo->setFont(UIDefs::boldFontOfSize(17));
    // One line as wide as the row leaves: a long pseudo ends with an ellipsis instead of being cut.
    pseudo->setTruncatesLastVisibleLine(true);
    pseudo->setFixedHeight(QFontMetrics(pseudo->font()).lineSpacing());
    // With the Ignored policy the label's own text width no longer counts in the row, so a long
    // pseudo cannot push the header's buttons out; it takes what the stretch factor leaves.
    pseudo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_pseudoLabel = pseudo;
    m_pseudoLabel->setCursor(Qt::PointingHandCursor);
    // The label has no click signal here: eventFilter watches for the mouse release on it and
    // calls onAccount, as a touch on m_serie does.
    m_pseudoLabel->installEventFilter(this);
    setTextColor(m_pseudoLabel, Qt::white);
    m_serie = new BidViewX(this);
    m_serie->setFixedSize(40, 40);
    m_serie->setUserInteractionEnabled(true);
    m_serie->setCursor(Qt::PointingHandCursor);
    connect(m_serie, &BidViewX::bidTouched, this, [this] { onAccount(); });
    identity->addStretch();
    identity->addWidget(m_pseudoLabel);
    identity->addWidget(m_serie, 0, Qt::AlignLeft);
    identity->addStretch();
    header->addWidget(m_avatar);
    header->addLayout(identity, 1);

    // Created before the two links but added to the header after them, so it stands last in the
    // row. Its text is left empty here and written by updateFromContextInfo.
    m_connectedPlayersBtn = new QVXRoundedButton(QRect(0, 0, 200, 38), this);
    QVXRoundedButton* connected = m_connectedPlayersBtn;
    connected->setColor(QColor(0, 0, 0, 26));
    connected->setSelectionColor(Qt::white);
    connected->setTitleColor(Qt::white);
    connected->setFont(UIDefs::fontOfSize(14));
    connected->setTextOffset(QSizeF(10, 0));
    connected->setBorderColor(QColor(Qt::white));
    connected->setBorderWidth(2);
    connected->setShadowOffset(QSizeF(0, 0));
    connected->setShadowBlurRadius(0);
    connected->setShadowColor(Qt::transparent);
    connected->setDrawShadow(false);
    connected->setImage(ShellArt::named(QStringLiteral("arrow-forward"), QSizeF(26, 26)));
    connected->setImageSize(QSizeF(26, 26));
    connected->setImagePosition(QVXRoundedButton::ImagePosition::ImageRight);
    connected->setImageRelatedTitle(true);
    connected->setImageExtended(false);
    connected->setFakeImageToCenter(false);
    connected->setTitle(QString());
    connected->setFixedHeight(38);
    connected->setCursor(Qt::PointingHandCursor);
    connected->setClickHandler(
        [onMain](QVXRoundedButton*) { onMain([](MainScreen& m) { m.selectMenuItem(3); })(); });
    // Both links are built alike and told apart by their member function pointer, which also
    // decides at the end of the loop whether the button goes into m_searchBtn or m_supportBtn. A
    // third entry would need its own case there.
    for (auto [title, action] :
         {std::pair{L(QStringLiteral("searchPlayers")), &QVXHomeViewController::searchBtnHandler},
          std::pair{L(QStringLiteral("contactUs")), &QVXHomeViewController::onSupportBtn}}) {
        auto* link = new QVXRoundedButton(QRect(0, 0, 120, 38), this);
        link->setColor(Qt::transparent);
        link->setSelectionColor(Qt::white);
        link->setTitleColor(Qt::white);
        link->setFont(UIDefs::fontOfSize(14));
        link->setDrawShadow(false);
        link->setShadowColor(Qt::transparent);
        link->setTitle(title);
        link->titleAutoWidthWithPadding(24);
        link->setFixedSize(link->sizeHint().width(), 38);
        link->setCursor(Qt::PointingHandCursor);
        // The member pointer is copied under a new name, since C++17 does not let a lambda capture
        // a structured binding directly.
        link->setClickHandler([self, handler = action](QVXRoundedButton*) {
            if (self)
                (self->*handler)();
        });
        header->addWidget(link, 0, Qt::AlignVCenter);
        (action == &QVXHomeViewController::searchBtnHandler ? m_searchBtn : m_supportBtn) = link;
    }
    header->addWidget(connected, 0, Qt::AlignVCenter);
    root->addLayout(header);
    // This stretch must remain the second item of the root layout, right after the header:
    // resizeEvent finds the header at index 0 and changes the stretch at index 1.
    root->addStretch(2);

    m_logo = new QLabel(QStringLiteral("Quavindel"), this);
    m_logo->setFont(UIDefs::lightFontOfSize(40));
    m_logo->setAlignment(Qt::AlignCenter);
    setTextColor(m_logo, Qt::white);
    root->addWidget(m_logo);
    root->addSpacing(22);

    // The three modes.
    m_btnsBg = new QWidget(this);
    m_modeLayout = new QBoxLayout(QBoxLayout::LeftToRight, m_btnsBg);
    m_modeLayout->setContentsMargins(0, 0, 0, 0);
    m_modeLayout->setSpacing(16);
    QLabel* newTournament = nullptr;
    QLabel* newTraining = nullptr;
    QLabel* newChallenges = nullptr;
    // One variable serves the three calls below, so each badge has to be stored in its member
    // before the next call overwrites it.
    QVXBadgeView* badge = nullptr;
    m_tournamentsBtn =
        makeModeButton(L(QStringLiteral("playTournament")), QStringLiteral("icon-tournoi"), QVColors::green(),
                       &badge, &newTournament, QStringLiteral("home-newgreen"));
    m_badgeTournaments = badge;
    // The lesson language decides the training button's caption once, while the view is built; the
    // refresh methods here change its marks and badge but not its text.
    const bool oneBookCourse = LinHelper::isNewInitiation(QVPrivileges::sharedPrivileges().linLng());
    m_trainingBtn =
        makeModeButton(L(oneBookCourse ? QStringLiteral("practiceOrLearn") : QStringLiteral("Practice")),
                       QStringLiteral("icon-entrainement"), QVColors::orange(), &badge, &newTraining,
                       QStringLiteral("home-neworange"));
    m_badgeTraining = badge;
    m_duelsBtn = makeModeButton(L(QStringLiteral("ChallengePlayer")), QStringLiteral("icon-defi"),
                                QVColors::purple(), &badge, &newChallenges, QStringLiteral("home-newpurple"));
    m_badgeDuels = badge;
    m_imageNewTournament = newTournament;
    m_imageNewTraining = newTraining;
    m_imageNewChallenges = newChallenges;
    m_tournamentsBtn->setClickHandler([self](QVXRoundedButton*) {
        if (self)
            self->tournamentsBtnHandler();
    });
    m_trainingBtn->setClickHandler([self](QVXRoundedButton*) {
        if (self)
            self->trainingBtnHandler();
    });
    m_duelsBtn->setClickHandler([self](QVXRoundedButton*) {
        if (self)
            self->duelsBtnHandler();
    });
    // Equal stretch factors share the space among the three buttons whether they stand in a row or
    // in a column.
    m_modeLayout->addWidget(m_tournamentsBtn, 1);
    m_modeLayout->addWidget(m_trainingBtn, 1);
    m_modeLayout->addWidget(m_duelsBtn, 1);
    root->addWidget(m_btnsBg);
    root->addSpacing(26);

    // The round buttons.
    auto* rounds = new QHBoxLayout;
    rounds->setSpacing(18);
    m_notifsBtn = makeRoundButton(QStringLiteral("home-communiques"), L(QStringLiteral("communiques")),
                                  onMain([](MainScreen& m) { m.selectMenuItem(5); }));
    // Like onMain, but for methods that only QVXMainViewController has. If the main screen is some
    // other implementation of MainScreen the cast gives null and the click does nothing.
    const auto onMainView = [self](void (QVXMainViewController::*show)()) {
        return [self, show] {
            if (auto* main = self ? dynamic_cast<QVXMainViewController*>(mainScreenFor(self)) : nullptr)
                (main->*show)();
        };
    };
    m_friendsButton = makeRoundButton(QStringLiteral("home-amis"), L(QStringLiteral("friends")),
                                      onMainView(&QVXMainViewController::showFriends));
    m_chatBtn = makeRoundButton(QStringLiteral("home-messages"), L(QStringLiteral("push message")),
                                onMain([](MainScreen& m) { m.selectMenuItem(4); }));
    m_rankingsBtn = makeRoundButton(QStringLiteral("home-classements"), L(QStringLiteral("Rankings")),
                                    onMain([](MainScreen& m) { m.showRankings(false); }));
    m_liveBtn = makeRoundButton(QStringLiteral("home-live"), L(QStringLiteral("liveVideo")), [self] {
        // qobject_cast accepts only QObject pointers, so the MainScreen interface pointer is first
        // cast across to the QObject side of the same object.
        if (auto* main =
                self ? qobject_cast<QVXMainViewController*>(dynamic_cast<QObject*>(mainScreenFor(self)))
                     : nullptr)
            main->showQVLive();
    });
    rounds->addStretch();
    for (QVXHomeRoundButton* b : {m_notifsBtn, m_friendsButton, m_chatBtn, m_rankingsBtn, m_liveBtn})
        rounds->addWidget(b, 0, Qt::AlignTop);
    rounds->addStretch();
    root->addLayout(rounds);
    root->addStretch(3);

    NotificationCenter& center = NotificationCenter::defaultCenter();
    // Ties a notification to a method without arguments, ignoring what the notification carries:
    // each update method reads the current state itself, so it can also be called directly, as
    // viewWillAppear does.
    const auto observe = [this, &center](const QString& name, void (QVXHomeViewController::*handler)()) {
        center.addObserver(name, this, [this, handler](const Notification&) { (this->*handler)(); });
    };
    observe(kNotifContextInfoUpdated, &QVXHomeViewController::updateFromContextInfo);
    observe(kNotifFriendsListChanged, &QVXHomeViewController::updateFriendsList);
    observe(kPlayerInfoChanged, &QVXHomeViewController::updateProfile);
    observe(kNotifMessageBadgeNeedUpdate, &QVXHomeViewController::updateNotifsBadge);
    // The chat count comes from the same context info as the number of connected players, so one
    // method refreshes both.
    observe(kNotifChatBadgeNeedUpdate, &QVXHomeViewController::updateFromContextInfo);
    observe(kDuelsListChanged, &QVXHomeViewController::duelsListChanged);
    observe(kNotifTournamentBadgesUpdated, &QVXHomeViewController::updateButtonBadges);
    // Either event may bring a message that has to be shown as a popup. The call can come at any
    // moment, so checkForPopupNotification decides whether home may show it now.
    for (const QString& name : {kNotifSystemMessageReceived, kNotifUpdatedCommuniques})
        center.addObserver(name, this, [this](const Notification&) { checkForPopupNotification(true); });
    // A lost or regained connection changes the title of the connected players button, which says
    // "offline" during the loss.
    center.addObserver(kNotifConnectionLostChanged, this,
                       [this](const Notification&) { updateFromContextInfo(); });
    // Notifications that failed to load are read again, also after an outage too short to be told.
    connect(&QVCore::sharedCore().connectionWatch(), &ConnectionWatch::reachedAgain, this, [this] {
        // A hidden home skips this, because viewDidAppear asks for the notifications again anyway.
        if (isVisible())
            loadNotifications();
    });
}

void QVXHomeViewController::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient gradient(0, 0, 0, height());
    const QColor base = QVColors::textOnBackground();
    gradient.setColorAt(0, base.lighter(125));
    gradient.setColorAt(1, base.darker(115));
    p.fillRect(rect(), gradient);
}

void QVXHomeViewController::resizeEvent(QResizeEvent* event) {
    QVXViewController::resizeEvent(event);
    // A resize may come before initView has made the mode layout, and the same goes for the root
    // layout and the support link below, hence the null checks.
    if (m_modeLayout) {
        const bool stacked = width() < kStackedBelow;
        m_modeLayout->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        m_modeLayout->setSpacing(stacked ? 12 : 16);
        // Stacked buttons are at most 460 wide and otherwise leave 72 of the window's width free:
        // at a width of 500 they get 428, at 600 they get 460 because 528 is over the limit.
        if (stacked)
            m_btnsBg->setFixedWidth(qMin(460, width() - 72));
        else {
            // setFixedWidth has set both the minimum and the maximum, so both must be undone, or
            // the row would keep the column's width after the window is widened.
            m_btnsBg->setMinimumWidth(0);
            m_btnsBg->setMaximumWidth(QWIDGETSIZE_MAX);
        }
        // A column is centred at its fixed width. In a row the alignment has to be empty, since an
        // aligned widget gets only its preferred width instead of filling the layout's.
        if (auto* root = qobject_cast<QBoxLayout*>(layout()))
            root->setAlignment(m_btnsBg, stacked ? Qt::AlignHCenter : Qt::Alignment());
    }
    // A narrow home draws its margins in and leaves the support link to the menu's own, so that
    // the header's last button stays inside.
    const bool narrow = width() < kStackedBelow;
    if (auto* root = qobject_cast<QBoxLayout*>(layout())) {
        const QMargins margins = root->contentsMargins();
        const bool short_ = height() < kShortBelow;
        root->setContentsMargins(narrow ? 16 : 36, short_ ? kShortTopMargin : kTopMargin, narrow ? 16 : 36,
                                 margins.bottom());
        // What height is left goes below the round buttons, where their hints stand.
        root->setStretch(1, short_ ? 0 : 2);
        // The header was added as a layout, so it is reached through the root's first item; the
        // gaps between its items shrink along with the margins.
        if (auto* header = root->count() > 0 ? qobject_cast<QBoxLayout*>(root->itemAt(0)->layout()) : nullptr)
            header->setSpacing(narrow ? 8 : 14);
    }
    if (m_supportBtn)
        m_supportBtn->setVisible(!narrow);
}

namespace {
// The room a mode button leaves its title between its picture and its badges; the title is
// centred a little right of the middle (its offset).
int titleRoom(const QWidget* button, const QWidget* badge, const QWidget* mark) {
    // Worked through for a button 270 wide: with a badge of 30 and a mark of 34 the overlays take
    // 6 + 34 + 38 = 78, so the room is 270 - 2 * 90 - 6 = 84. With either one alone the sum stays
    // under 64, and the room is 270 - 2 * 76 - 6 = 112, the same as with none. The side space
    // counts twice because the title is centred.
    int overlays = 6;
    // isHidden tells whether the badge itself was hidden, also while home is not on screen;
    // isVisible would be false for all overlays then, and the titles would be measured as if
    // nothing stood beside them.
    if (badge && !badge->isHidden())
        overlays += badge->width() + 4;
    if (mark && !mark->isHidden())
        overlays += mark->width() + 4;
    return button->width() - 2 * (std::max(overlays, 64) + 12) - 6;
}
} // namespace

// Puts the badge 6 from the right edge and the mark 4 to its left, both centred in height. In a
// button of 270 by 64 with a badge of 30 and a mark of 34, the badge starts at 234 and the mark at
// 196; with the badge hidden the mark moves to 230. It has to be called after each change of an
// overlay's visibility as well as after a resize. A widget that is neither of the first two
// buttons is taken for the duels button.
void QVXHomeViewController::placeOverlays(QWidget* button) {
    QVXBadgeView* badge = button == m_tournamentsBtn ? m_badgeTournaments
                          : button == m_trainingBtn  ? m_badgeTraining
                                                     : m_badgeDuels;
    QLabel* mark = button == m_tournamentsBtn ? m_imageNewTournament
                   : button == m_trainingBtn  ? m_imageNewTraining
                                              : m_imageNewChallenges;
    if (badge)
        badge->move(button->width() - badge->width() - 6, (button->height() - badge->height()) / 2);
    if (mark)
        mark->move(button->width() - mark->width() - (badge && !badge->isHidden() ? badge->width() + 10 : 6),
                   (button->height() - mark->height()) / 2);
    // One button's overlays affect the size of all three titles, so the common size is worked out
    // again each time.
    fitModeTitles();
}

void QVXHomeViewController::fitModeTitles() {
    // One size for the three titles, the largest that lets every one clear its badges.
    const std::array<std::tuple<QVXRoundedButton*, QWidget*, QWidget*>, 3> buttons{
        std::tuple<QVXRoundedButton*, QWidget*, QWidget*>{m_tournamentsBtn, m_badgeTournaments,
                                                          m_imageNewTournament},
        {m_trainingBtn, m_badgeTraining, m_imageNewTraining},
        {m_duelsBtn, m_badgeDuels, m_imageNewChallenges}};
    // The size is carried from one button to the next and only goes down, so it ends as the
    // smallest that any of them needs. If the first title fits at 24, the second at 19 and the
    // third at 22, all three get 19.
    int size = kModeTitleSize;
    for (const auto& [button, badge, mark] : buttons) {
        // A resize can arrive while initView is still creating the buttons; until all three exist
        // there is no common size to find.
        if (!button)
            return;
        const int room = titleRoom(button, badge, mark);
        while (size > kModeTitleMinSize &&
               QFontMetrics(UIDefs::fontOfSize(size)).horizontalAdvance(button->title()) > room)
            --size;
    }
    const QFont font = UIDefs::fontOfSize(size);
    // A button that already has this font is left alone, since this runs on each resize of each
    // button and again after each refresh of badges or marks.
    for (const auto& entry : buttons)
        if (std::get<0>(entry)->font() != font)
            std::get<0>(entry)->setFont(font);
}

// Serves three kinds of watched objects: the mode buttons (resize), the popup that home is waiting
// for (hide) and the pseudo label (mouse release). The first two are only observed and passed on;
// the release is consumed, since it has been handled as a click.
bool QVXHomeViewController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize &&
        (watched == m_tournamentsBtn || watched == m_trainingBtn || watched == m_duelsBtn))
        placeOverlays(static_cast<QWidget*>(watched));
    if (event->type() == QEvent::Hide && watched == m_popupAhead)
        popupAheadGone();
    if (event->type() == QEvent::MouseButtonRelease && watched == m_pseudoLabel) {
        onAccount();
        return true;
    }
    return QVXViewController::eventFilter(watched, event);
}

// ---- Refreshes ----

void QVXHomeViewController::updateNewFlags() {
    // The NEW_LIN key is taken into account only when the privileges hold a lesson language.
    m_imageNewTraining->setVisible(trainingIsNew(QVPrivileges::sharedPrivileges().linLng().has_value()));
    if (const std::optional<bool> chat = chatShowsNew())
        m_chatBtn->setShowNew(*chat);
    m_imageNewTournament->setVisible(tournamentIsNew());
    m_imageNewChallenges->setVisible(challengesIsNew());
    // Showing or hiding a mark sends no resize to its button, so the overlays are placed again and
    // the titles refitted from here.
    for (QWidget* b : {static_cast<QWidget*>(m_tournamentsBtn), static_cast<QWidget*>(m_trainingBtn),
                       static_cast<QWidget*>(m_duelsBtn)})
        placeOverlays(b);
}

// Recounts from what the session holds, without asking the server. Each mode's badge is one sum
// over several counters, so a new kind of tournament has to be added to the right sum here to be
// counted on home.
void QVXHomeViewController::updateButtonBadges() {
    QVCore& core = QVCore::sharedCore();
    qint64 duels = 0;
    // Until the duels summary has been loaded the count stays 0 and the duels badge is hidden.
    if (core.summaries().duels()) {
        const SessionSummaries::DuelsBadges counts = core.summaries().getDuelsBadges();
        duels = counts.duels + counts.invitations + counts.resetRequests;
    }
    const TournamentBadges& b = core.tournamentBadges();
    const qint64 tournaments =
        b.series() + b.timezone() + b.counter(TournamentBadges::Teams) + b.FFB() + b.FSB() + b.NBF() +
        b.counter(TournamentBadges::ACBLCounter) + b.EBU() + b.TBF() + b.WBF() + b.PQ() + b.EBL() +
        b.counter(TournamentBadges::RBBFCounter) + b.counter(TournamentBadges::AEBCounter) +
        b.counter(TournamentBadges::CBSCounter) + b.counter(TournamentBadges::PBUCounter);
    const qint64 training = b.training() + b.commented() + b.elites() +
                            b.counter(TournamentBadges::EasyTournaments) +
                            b.counter(TournamentBadges::PrivateTournaments);
    // A badge is hidden at zero or below and shown from 1 up; the number is set in either case.
    const auto show = [](QVXBadgeView* badge, qint64 n) {
        badge->setNumber(n);
        badge->setVisible(n >= 1);
    };
    show(m_badgeDuels, duels);
    show(m_badgeTournaments, tournaments);
    show(m_badgeTraining, training);
    // The live counter goes to a round button's own badge, which needs no placing by hand, so it
    // stays out of the loop below.
    m_liveBtn->rightBadge()->setNumber(b.counter(TournamentBadges::QVLiveCounter));
    for (QWidget* w : {static_cast<QWidget*>(m_tournamentsBtn), static_cast<QWidget*>(m_trainingBtn),
                       static_cast<QWidget*>(m_duelsBtn)})
        placeOverlays(w);
}

void QVXHomeViewController::duelsListChanged() {
    updateButtonBadges();
    // A challenge from an opponent the held page does not list only marks it dirty; home on
    // screen takes the page again, or its badge would wait for the next visit.
    QVCore& core = QVCore::sharedCore();
    // The badge already shows the count from the held page. The callback is empty because the
    // recount comes with kDuelsListChanged, not from here.
    if (isVisible() && core.summaries().duels() && core.summaries().duels()->dirty())
        core.getDuels([](const DuelSummaryPtr&) {});
}

// Without context info both numbers are taken as 0, so the button still gets a title and the chat
// badge is reset.
void QVXHomeViewController::updateFromContextInfo() {
    QVCore& core = QVCore::sharedCore();
    const ContextInfoPtr context = core.contextInfo();
    const qint64 n = context ? context->nbPlayerConnected() : 0;
    // The count held is that of before the loss: nobody is known to be online meanwhile.
    m_connectedPlayersBtn->setTitle(core.connectionWatch().isLost() ? L(QStringLiteral("offline"))
                                                                    : connectedPlayersTitle(n));
    // The title must be set first: the width is derived from it, then fixed, so that the header
    // makes room for the new text, longer or shorter than the one before.
    m_connectedPlayersBtn->titleAutoWidthWithPadding(24);
    m_connectedPlayersBtn->setFixedWidth(m_connectedPlayersBtn->sizeHint().width());
    m_connectedPlayersBtn->update();
    // A negative count from the session is shown as 0.
    const qint64 messages = context ? context->nbNewMessage() : 0;
    m_chatBtn->rightBadge()->setNumber(qMax<qint64>(0, messages));
}

// The count is appended in green only when at least one friend is connected. The label switches
// between rich and plain text accordingly: as rich text the translation has to be escaped, while
// as plain text an escaped "&" would show as "&amp;".
void QVXHomeViewController::updateFriendsList() {
    const qint64 friends = QVCore::sharedCore().players().numConnectedFriends();
    QLabel* label = m_friendsButton->label();
    if (friends > 0) {
        label->setTextFormat(Qt::RichText);
        label->setText(L(QStringLiteral("friends")).toHtmlEscaped() +
                       QStringLiteral(" <span style=\"color:%1\">(%2)</span>")
                           .arg(QVColors::connectedGreen().name(), formatInt(friends).toHtmlEscaped()));
    } else {
        label->setTextFormat(Qt::PlainText);
        label->setText(L(QStringLiteral("friends")));
    }
}

void QVXHomeViewController::updateNotifsBadge() {
    const QPointer<QVXHomeViewController> self(this);
    // Counting is put off to the next turn of the event loop, so it sees the list as it stands
    // once the code that posted the notification has finished.
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        // A list not loaded yet leaves the badge as it is, whereas a loaded but empty list sets it
        // to 0.
        const auto& list = QVMessageManager::sharedManager().notifications();
        if (!list)
            return;
        qint64 unread = 0;
        for (const QVMessagePtr& message : *list)
            if (message && !message->read())
                ++unread;
        self->m_notifsBtn->rightBadge()->setNumber(unread);
    });
}

// With no player signed in the header keeps what it shows. A player without a profile counts as
// having no photo, and a missing pseudo becomes an empty text. The serie is not refreshed here but
// in viewWillAppear.
void QVXHomeViewController::updateProfile() {
    const PlayerInfoPtr player = QVCore::sharedCore().player();
    if (!player)
        return;
    m_avatar->setPlayer(player->playerID(), player->profile() && player->profile()->hasPhoto());
    m_pseudoLabel->setText(player->pseudo().value_or(QString()));
}

// Shows at most one hint per call and tells whether it did; callers use the answer to hold back
// the popup notice, so that the two never come up together.
bool QVXHomeViewController::showBubbles() {
    // Home may have appeared with its layout still to be done (the first screen after signing in):
    // a bubble placed now would point at where its button was, not where it shows.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QVTooltipManager& tooltips = QVTooltipManager::sharedInstance();
    // viewDidAppear has already counted the current appearance, so this is at least 1 on the first
    // one when the count starts from 0.
    const qint64 count = tooltips.homeDisplayNumber();
    // The order is the priority and the threshold the earliest visit. On the second visit, if the
    // hint for the three modes may no longer be shown, the chat hint is taken; the one for
    // notifications must wait for the third visit even if the first two are used up.
    const struct {
        QString key;
        qint64 threshold;
        const char* message;
        QWidget* anchor;
    } rows[] = {// The three modes' bubble points at the three together: stacked in a narrow window, a
                // bubble beside the first would cover the two it also explains.
                {QVTooltipManager::kTooltip3Buttons, 1, "tooltipMainButtons", m_btnsBg},
                {QVTooltipManager::kTooltipChat, 2, "tooltipChatButton", m_chatBtn},
                {QVTooltipManager::kTooltipNotif, 3, "tooltipNotifButton", m_notifsBtn},
                {QVTooltipManager::kTooltipFriends, 4, "tooltipFriendsButton", m_friendsButton},
                {QVTooltipManager::kTooltipLive, 5, "QVLiveTooltip", m_liveBtn}};
    for (const auto& row : rows) {
        // A button out of sight keeps its bubble for another time.
        if (count < row.threshold || !tooltips.canShowWithTooltip(row.key) ||
            !QVXBubbleBackgroundView::displayedRect(row.anchor))
            continue;
        auto* bubble = new QVXBubbleViewController;
        bubble->setMessage(L(QLatin1String(row.message)));
        bubble->setObjectName(row.key);
        // Follows the same height limit as resizeEvent, since it is the drawn-up rows that leave
        // no space for a full bubble.
        bubble->setCompact(height() < kShortBelow);
        // The user may want any other control of home while the hint shows: it stands clear of
        // them where the window has room, else gets out of the way of the one the pointer goes to.
        // Where it must hide some, it hides home's lesser ones rather than the modes or the menu.
        QList<QPointer<QWidget>> first;
        QList<QPointer<QWidget>> controls;
        // Sorts a control into one of two lists. The anchor and what lies inside it are left out,
        // since the bubble has to stand next to them: for the hint on the three modes that drops
        // the mode buttons. Otherwise the modes and everything outside home go to the list to be
        // kept clear first, and home's remaining controls to the second.
        const auto keep = [&](QWidget* control) {
            if (control == row.anchor || row.anchor->isAncestorOf(control))
                return;
            const bool mode =
                control == m_tournamentsBtn || control == m_trainingBtn || control == m_duelsBtn;
            (mode || !isAncestorOf(control) ? first : controls) << control;
        };
        // The window's menu and buttons, and home's own round buttons and player.
        for (QAbstractButton* button : window()->findChildren<QAbstractButton*>())
            keep(button);
        for (QAbstractItemView* list : window()->findChildren<QAbstractItemView*>())
            keep(list);
        for (QVXHomeRoundButton* button : findChildren<QVXHomeRoundButton*>())
            keep(button);
        for (QWidget* player : {static_cast<QWidget*>(m_avatar), static_cast<QWidget*>(m_pseudoLabel),
                                static_cast<QWidget*>(m_serie)})
            keep(player);
        bubble->setKeepClearFirst(first);
        // Never over the menu beside home.
        bubble->setArea(this);
        bubble->setKeepClear(controls);
        bubble->setKeepClearIfRoom({m_logo});
        // Covered before the window could show it (home passed on the way to a screen that follows
        // at once, as a first deal's result): nobody has read it, so it is due again.
        const auto unseen = std::make_shared<bool>(true);
        // The flag is shared because both this timer and the covered handler outlive the call and
        // must see the same value. It turns false once the event loop has run again, from when the
        // hint counts as seen.
        QTimer::singleShot(0, this, [unseen] { *unseen = false; });
        // A popup over the button before the hint was read (not the player's doing, unlike a screen
        // he opened): it shows again once the popup is gone.
        bubble->setCoveredHandler([self = QPointer<QVXHomeViewController>(this), key = row.key, unseen] {
            if (!self)
                return;
            // Three outcomes: with a popup up, the hint is forgotten as shown and waits for the
            // popup to go; with none, but covered before the event loop ran again, it is forgotten
            // and comes back on a later visit; otherwise it remains recorded as shown.
            if (self->waitForPopupAhead())
                self->m_bubblesWaiting = true;
            else if (!*unseen)
                return;
            QVTooltipManager::sharedInstance().forgetShownWithTooltip(key);
        });
        QVXPopupManager& popups = QVXPopupManager::sharedManager();
        popups.addBubble(bubble, row.anchor, 1);
        popups.startBubbles();
        // Recorded as soon as the bubble is up rather than when it is closed; the covered handler
        // above takes the record back when the hint was not read.
        tooltips.hasShownWithTooltip(row.key);
        return true;
    }
    return false;
}

// Opens the pending message as a popup if home may show one now. m_popupNotifAllowed is set by
// viewWillAppear and cleared here after opening, so one appearance brings at most one notice. When
// another popup is ahead the flag stays set, which lets popupAheadGone try again.
void QVXHomeViewController::checkForPopupNotification(bool late) {
    // The list may arrive after the player has left home; the notice waits for home's next appearance.
    if (m_popupMessage || !m_popupNotifAllowed || !isVisible())
        return;
    const QVMessagePtr message = QVMessageManager::sharedManager().getPopupMessage();
    if (!message)
        return;
    // A popup already up (often a refusal the player has still to read) keeps its place: the
    // notice follows once it has gone.
    if (waitForPopupAhead())
        return;
    m_popupMessage = ScreenNavigation::shared().open(QStringLiteral("QVXPopupNotifViewController"),
                                                     MessagePopupSetup{message}, ScreenPlace::popup());
    m_popupNotifAllowed = false;
    // A notice that comes up unasked may land under a click meant for home, so for the grace and
    // settle times held in the two members such clicks are dealt with by ClickThroughGrace.
    // Nothing is granted if the popup could not be opened.
    if (late && m_popupMessage)
        ClickThroughGrace::grant(m_popupMessage, QVXMainWindowController::wController().background(),
                                 m_lateClickGraceMs, m_lateClickSettleMs);
}

// Tells whether a popup is up and, if so, makes sure popupAheadGone is called when it goes.
// Calling it again for the same popup adds no second filter or connection; a different popup takes
// the place of the former one.
bool QVXHomeViewController::waitForPopupAhead() {
    QVXViewController* ahead = QVXMainWindowController::wController().currentPopup();
    if (!ahead)
        return false;
    if (m_popupAhead != ahead) {
        if (m_popupAhead)
            m_popupAhead->removeEventFilter(this);
        m_popupAhead = ahead;
        ahead->installEventFilter(this);
        // Covers a popup that is deleted without a hide event reaching the filter. Being hidden
        // and then destroyed may call popupAheadGone twice, which that method allows for.
        connect(ahead, &QObject::destroyed, this, &QVXHomeViewController::popupAheadGone);
    }
    return true;
}

void QVXHomeViewController::popupAheadGone() {
    // Queued: the window lets go of the popup only after it is hidden.
    QTimer::singleShot(0, this, [this] {
        // The watched popup is still the current one, so it was hidden without being closed, or
        // the call came from an earlier popup: home goes on waiting.
        if (m_popupAhead && m_popupAhead == QVXMainWindowController::wController().currentPopup())
            return;
        if (m_popupAhead)
            m_popupAhead->removeEventFilter(this);
        m_popupAhead.clear();
        // The waiting flag is cleared before anything else is tested, so a second call for the
        // same popup does not show another hint. If home is no longer visible the hint is dropped
        // for now and viewDidAppear decides afresh. A hint that was shown uses up this
        // appearance's turn, so the notice waits for the next one.
        if (std::exchange(m_bubblesWaiting, false) && isVisible() && showBubbles()) {
            m_popupNotifAllowed = false;
            return;
        }
        checkForPopupNotification(true);
    });
}

// ---- Actions ----

void QVXHomeViewController::tournamentsBtnHandler() {
    // Opens the same mode screen as trainingBtnHandler, told apart by the setup value: 0 here, 1
    // there. It goes into the main screen's content, not into a popup.
    if (MainScreen* main = mainScreenFor(this)) {
        ScreenNavigation::shared().open(QStringLiteral("QVXGameModeViewController"), GameModeSetup{0},
                                        ScreenPlace::contentOf(main));
    }
}

void QVXHomeViewController::trainingBtnHandler() {
    if (MainScreen* main = mainScreenFor(this)) {
        // Without the mode chooser, training starts a deal at once.
        if (!ScreenFactory::isRegistered(QStringLiteral("QVXGameModeViewController"))) {
            // Unlike the tournaments button, this one has something to fall back on when the mode
            // screen is not registered.
            main->showTraining();
            return;
        }
        ScreenNavigation::shared().open(QStringLiteral("QVXGameModeViewController"), GameModeSetup{1},
                                        ScreenPlace::contentOf(main));
    }
}

// The page exists only on QVXMainViewController, so with another main screen, or none, the click
// has no effect. The search and support handlers work the same way.
void QVXHomeViewController::duelsBtnHandler() {
    if (auto* main = dynamic_cast<QVXMainViewController*>(mainScreenFor(this)))
        main->showDuelPage();
}

void QVXHomeViewController::searchBtnHandler() {
    if (auto* main = dynamic_cast<QVXMainViewController*>(mainScreenFor(this)))
        main->showSearchPlayers();
}

void QVXHomeViewController::onSupportBtn() {
    if (auto* main = dynamic_cast<QVXMainViewController*>(mainScreenFor(this)))
        main->showContactUs();
}

// Shared by the pseudo label and the serie; it selects the same menu item, 6, as a click on the
// avatar.
void QVXHomeViewController::onAccount() {
    if (MainScreen* main = mainScreenFor(this))
        main->selectMenuItem(6);
}

// ---- Appearance ----

void QVXHomeViewController::viewWillAppear() {
    // Reset first, at every appearance: it gives the notice its one chance for this visit, which
    // viewDidAppear or a popup then uses up.
    m_popupNotifAllowed = true;
    const PlayerInfoPtr player = QVCore::sharedCore().player();
    // The serie is empty without a player or a profile, and its view is then hidden rather than
    // shown blank.
    const QString serie = player && player->profile() ? player->profile()->serie() : QString();
    m_serie->displaySerie(serie);
    m_serie->setVisible(!serie.isEmpty());
    updateFromContextInfo();
    updateProfile();
    updateNotifsBadge();
    // Shows the counts already held, so home does not appear with old badges while the requests
    // below are under way; kNotifTournamentBadgesUpdated and kDuelsListChanged trigger the recount
    // later.
    updateButtonBadges();
    updateNewFlags();
    QVCore& core = QVCore::sharedCore();
    if (core.sessionID())
        core.updateTournamentBadgesIfNeeded();
    // The same refresh as in duelsListChanged, but without asking whether home is visible, as it
    // is only about to be.
    if (core.summaries().duels() && core.summaries().duels()->dirty())
        core.getDuels([](const DuelSummaryPtr&) {});
}

// Chooses what may come up over home, in this order: the convention warning, waiting for a popup
// already there, a hint, the notice. The branches exclude each other, so the player meets one
// thing at a time.
void QVXHomeViewController::viewDidAppear() {
    // Must come before showBubbles, which compares this count with each hint's threshold.
    QVTooltipManager::sharedInstance().incrementHomeDisplay();
    QVCore& core = QVCore::sharedCore();
    if (core.conventions().conventionNeedsReview()) {
        const QPointer<QVXHomeViewController> self(this);
        QVXPopupManager::sharedManager().showChoicePopup(
            L(QStringLiteral("Warning")), L(QStringLiteral("conventionWarning")),
            L(QStringLiteral("checkMyConventions")), L(QStringLiteral("Close")),
            [self] {
                // The warning is closed before the settings open. If home has been deleted in the
                // meantime the main screen is fetched without it, so the button still leads to the
                // settings.
                QVXMainWindowController::wController().closePopup();
                if (MainScreen* main = self ? mainScreenFor(self) : mainScreen())
                    if (auto* m = dynamic_cast<QVXMainViewController*>(main))
                        m->showSettings(1);
            },
            [] { QVXMainWindowController::wController().closePopup(); });
        // The warning takes this visit's turn: neither a hint nor the notice follows it, even if a
        // message arrives while home stays open.
        m_popupNotifAllowed = false;
    } else if (m_popupNotifAllowed && waitForPopupAhead()) {
        // The hints would show behind it, the notice in its place: both wait for it.
        m_bubblesWaiting = true;
    } else if (showBubbles()) {
        m_popupNotifAllowed = false;
    } else if (QVMessageManager::sharedManager().hasPopupMessage()) {
        // Home and the notice come up together: a click already on its way to home, as one
        // coming back here to go on elsewhere makes, is not the notice's.
        checkForPopupNotification(true);
    }
    // Done whichever branch was taken above, as the notifications badge and the friends count do
    // not depend on what is shown over home.
    loadNotifications();
    updateFriendsList();
}

// Fetches only when no list is held; an empty list counts as loaded and is not asked for again. It
// can therefore be called at each appearance and each time the server is reached again without
// repeating a fetch that succeeded.
void QVXHomeViewController::loadNotifications() {
    QVCore& core = QVCore::sharedCore();
    // While the server is lost the line over the window says so, and whatever failed first has
    // told the player: this fetch, which the player did not ask for, waits until it is back.
    if (!QVMessageManager::sharedManager().notifications() && core.sessionID() &&
        !core.connectionWatch().isLost())
        QVMessageManager::sharedManager().updateNotifications();
}

} // namespace qv
