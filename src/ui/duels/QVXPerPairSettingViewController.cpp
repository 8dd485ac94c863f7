/*
 * Builds the invitation screen in code: a left panel with the partner's avatar, the conventions
 * and the invite button, a list of criteria rows, and a chat panel. Picking a row writes the
 * choice into the settings and marks that row; the invite button sends those settings to the
 * server as JSON. When a challenge comes back, showWaiting lays a waiting view over the left panel
 * and keeps the challenge, which from then on narrows the answers the screen reacts to. An
 * accepted answer starts the challenge's tournament, a declined one steps the main screen back.
 */
#include "ui/duels/QVXPerPairSettingViewController.h"

#include "duels/PartnerTrainingLook.h"
#include "model/ConventionManager.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "records/PlayerNotifications.h"
#include "session/QVCore.h"
#include "session/SessionNotifications.h"
#include "session/SessionPlayers.h"
#include "session/SessionSummaries.h"
#include "ui/duels/DealSettingsCell.h"
#include "ui/duels/DuelArt.h"
#include "ui/duels/QVXWaitingForPlayerViewController.h"
#include "ui/kit/PlainWidgets.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXAvatarView.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/ChatConversationSetup.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/ScreenFactory.h"

#include <QBoxLayout>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace qv {

namespace {

constexpr qint64 kPartnerTraining = 4;

QVXMainWindowController& wc() {
    return QVXMainWindowController::wController();
}

QLabel* plainLabel(QWidget* parent, const QFont& font) {
    QLabel* l =
        PlainWidgets::label(parent, font, QVColors::textOnBackground(), Qt::AlignLeft | Qt::AlignVCenter);
    l->setWordWrap(true);
    return l;
}

// Falls back to -1 without a player, so callers can send or compare the id with no null check of
// their own.
qint64 partnerIDOf(const GamePlayerPtr& player) {
    return player ? player->playerID() : -1;
}

} // namespace

QVXPerPairSettingViewController::QVXPerPairSettingViewController(const PerPairSettingSetup& setup,
                                                                 QWidget* parent)
    : QVXViewController(parent)
    , m_setup(setup)
    , m_settings(setup.settings) {
    // Loaded in the body, once m_setup and m_settings are stored, because initView reads both.
    loadViewIfNeeded();
}

QVXPerPairSettingViewController::~QVXPerPairSettingViewController() {
    // The observers registered in initView capture this, so they have to go before the object
    // does.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void QVXPerPairSettingViewController::initView() {
    const ConventionManager& conventions = ConventionManager::shared();
    // Settings that come with the setup are used as they are, conventions included. Only without
    // them is a new object filled from the user's current profiles. The methods below dereference
    // m_settings without a check and rely on this step.
    if (!m_settings) {
        m_settings = DealSettings::create();
        m_settings->setConvention(conventions.getBidsProfile());
        m_settings->setConvValue(conventions.getBidsValuesForEngine(true));
        m_settings->setConventionCards(conventions.getCardsProfile());
        m_settings->setConvValueCards(conventions.getCardsValuesForEngine(true));
    }
    setLayerColor(Qt::white);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    const QString pseudo = m_setup.player ? m_setup.player->pseudo().value_or(QString()) : QString();
    m_screenTitle = plainLabel(this, UIDefs::lightFontOfSize(22));
    m_screenTitle->setText(QStringLiteral("%1 %2").arg(L(QStringLiteral("perPairInvite")), pseudo));
    // Centred, clear of the main screen's back button.
    m_screenTitle->setAlignment(Qt::AlignCenter);
    // The same 110 on both sides keeps the text on the window's middle line; a left margin alone
    // would push it 55 to the right.
    m_screenTitle->setContentsMargins(110, 0, 110, 0);
    m_screenTitle->setWordWrap(false);
    m_screenTitle->setMinimumHeight(56);
    root->addWidget(m_screenTitle);
    root->addWidget(DuelArt::separator(this, Qt::Horizontal, QVColors::QVColorLightGrey()));

    // The columns keep their minimum widths; a narrower window scrolls them rather than squeezing
    // the button or the criteria.
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* bodyView = new QWidget(scroll);
    bodyView->setAutoFillBackground(true);
    QPalette white = bodyView->palette();
    white.setColor(QPalette::Window, Qt::white);
    bodyView->setPalette(white);
    auto* body = new QHBoxLayout(bodyView);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);

    // Left panel: the partner, the conventions and the invite button; the waiting view covers it.
    m_leftView = new QWidget(this);
    m_leftView->setMinimumWidth(220);
    // The first page added becomes the current one, so the panel starts on the choosing page.
    // showWaiting later adds the waiting view as a second page and switches to it.
    m_leftStack = new QStackedLayout(m_leftView);
    auto* choosing = new QWidget(m_leftView);
    auto* left = new QVBoxLayout(choosing);
    left->setContentsMargins(20, 20, 20, 20);
    left->setSpacing(12);
    m_avatar = new QVXAvatarView(choosing);
    m_avatar->setDisplayIcons(false);
    m_avatar->setClickable(false);
    m_avatar->setFixedSize(90, 90);
    if (m_setup.player)
        m_avatar->setPlayerID(m_setup.player->playerID(), m_setup.player->avatar());
    const qint64 profile = conventions.getBidsProfile();
    m_profileLabel = new QLabel(choosing);
    m_profileLabel->setWordWrap(true);
    // Two runs of our own text; the profile name is escaped before it enters the markup.
    m_profileLabel->setTextFormat(Qt::RichText);
    // The three values go in through a single arg call, which substitutes in one pass. A profile
    // name that contains "%2" therefore stays as typed, where chained calls would replace it.
    m_profileLabel->setText(
        QStringLiteral("<span style=\"color:%1\"><b>%2 : </b>%3</span>")
            .arg(QVColors::textOnBackground().name(), L(QStringLiteral("myconvprofil")).toHtmlEscaped(),
                 conventions.getBidsConventionProfileNameWithId(profile).toHtmlEscaped()));
    m_profileLabel->setFont(UIDefs::fontOfSize(16));
    m_profileDescrLabel = plainLabel(choosing, UIDefs::fontOfSize(14));
    m_profileDescrLabel->setText(
        conventions.getDescriptionForBidsConventionProfileWithId(profile).value_or(QString()));
    m_inviteButton = new QVXRoundedButton(choosing);
    m_inviteButton->setColor(QVColors::orange());
    m_inviteButton->setFont(UIDefs::buttonFontMedium());
    m_inviteButton->setTitleColor(Qt::white);
    m_inviteButton->setTitle(L(QStringLiteral("LaunchInvite")));
    m_inviteButton->setCommon(true);
    // Measured after the font and the title are set, since the hint depends on both. The panel's
    // minimum width below builds on it: a 180 button plus two margins of 20 gives 220, while a
    // title that needs 240 gives 280.
    m_inviteButton->setMinimumSize(std::max(180, m_inviteButton->sizeHint().width()), 40);
    m_inviteButton->setClickHandler([this](QVXRoundedButton*) { play(); });
    left->addWidget(m_avatar, 0, Qt::AlignHCenter);
    left->addWidget(m_profileLabel);
    left->addWidget(m_profileDescrLabel);
    left->addStretch(1);
    left->addWidget(m_inviteButton, 0, Qt::AlignHCenter);
    // Wide enough for the button's whole title.
    m_leftView->setMinimumWidth(std::max(220, m_inviteButton->minimumWidth() +
                                                  left->contentsMargins().left() +
                                                  left->contentsMargins().right()));
    m_leftStack->addWidget(choosing);
    // Stretch 3 against the 6 of the right columns gives this panel about a third of the width, as
    // far as the minimum widths allow.
    body->addWidget(m_leftView, 3);
    body->addWidget(DuelArt::separator(this, Qt::Vertical, QVColors::QVColorLightGrey()));

    // The criteria.
    auto* middle = new QVBoxLayout;
    middle->setContentsMargins(16, 16, 16, 16);
    middle->setSpacing(8);
    m_tableViewTitle = plainLabel(this, UIDefs::boldFontOfSize(16));
    m_tableViewTitle->setText(QStringLiteral("%1 / %2").arg(L(QStringLiteral("dealcriterias")),
                                                            L(QStringLiteral("TrainingModeByTheme"))));
    m_tableView = new QListWidget(this);
    m_tableView->setFrameShape(QFrame::NoFrame);
    // The list's own selection is off because the cells draw the choice themselves: reloadRows
    // marks them from m_selectedIndex. Clicks still arrive through itemClicked.
    m_tableView->setSelectionMode(QAbstractItemView::NoSelection);
    m_tableView->setFocusPolicy(Qt::NoFocus);
    m_tableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableView->setMinimumWidth(200);
    // The list scrolls its own rows: stacked over the chat, its preferred height would push the
    // invite button and the chat's box below a small window's edge.
    m_tableView->setSizePolicy(m_tableView->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
    // Items are added in row order, so an item's index in the list is also the criteria row that
    // selectRow and criteriaRow work with. Rows 0 to 2 take their text from the settings, the
    // later ones from the training themes.
    for (int row = 0; row < PartnerTrainingLook::kRowCount; ++row) {
        const QString key = PartnerTrainingLook::criteriaKey(row);
        auto* item = new QListWidgetItem(m_tableView);
        auto* cell = new DealSettingsCell(row < 3 ? DealSettings::stringForSetting(key)
                                                  : DealSettings::stringForTrainingTheme(key),
                                          m_tableView);
        // A first height only; fitRows replaces it once the viewport has a real width.
        item->setSizeHint(cell->sizeHint());
        m_tableView->setItemWidget(item, cell);
    }
    connect(m_tableView, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { selectRow(m_tableView->row(item)); });
    middle->addWidget(m_tableViewTitle);
    middle->addWidget(m_tableView, 1);
    // The criteria and the chat side by side, or one above the other in a narrow window.
    m_rightColumns = new QBoxLayout(QBoxLayout::LeftToRight);
    m_rightColumns->setSpacing(0);
    m_rightColumns->addLayout(middle, 1);
    m_columnsSeparator = DuelArt::separator(this, Qt::Vertical, QVColors::QVColorLightGrey());
    m_rowsSeparator = DuelArt::separator(this, Qt::Horizontal, QVColors::QVColorLightGrey());
    // One separator shows at a time. This matches the side-by-side start, and placeColumns swaps
    // the two when the direction changes.
    m_rowsSeparator->hide();
    m_rightColumns->addWidget(m_columnsSeparator);
    m_rightColumns->addWidget(m_rowsSeparator);
    body->addLayout(m_rightColumns, 6);

    // The chat with the partner.
    m_chatView = new QWidget(this);
    m_chatView->setMinimumWidth(150);
    auto* chat = new QVBoxLayout(m_chatView);
    chat->setContentsMargins(0, 0, 0, 0);
    ChatConversationSetup conversation;
    conversation.gamePlayer = m_setup.player;
    // Without a panel from the factory the chat column stays empty but keeps its place, so the
    // rest of the layout does not move.
    if (QVXViewController* panel =
            ScreenFactory::create(QStringLiteral("QVXMultiChatViewController"), conversation))
        chat->addWidget(panel);
    m_rightColumns->addWidget(m_chatView, 1);
    scroll->setWidget(bodyView);
    root->addWidget(scroll, 1);
    // The viewport is watched rather than the list, as its width is what the rows get. It also
    // changes when a vertical scroll bar comes or goes, which sends the list itself no resize.
    m_tableView->viewport()->installEventFilter(this);

    // Has to follow the loop that makes the rows, since the mark is set on their cells.
    updateFromSettings();

    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(k2PlayerGameResponseAccepted, this,
                       [this](const Notification& n) { challengeAccepted(n.userInfo); });
    center.addObserver(k2PlayerGameResponseDeclined, this,
                       [this](const Notification& n) { challengeDeclined(n.userInfo); });
}

void QVXPerPairSettingViewController::resizeEvent(QResizeEvent* event) {
    QVXViewController::resizeEvent(event);
    placeColumns();
}

void QVXPerPairSettingViewController::placeColumns() {
    // A resize that comes before initView has made the columns has nothing to place.
    if (!m_rightColumns)
        return;
    // At 759 the chat goes under the criteria, at 760 it stands beside them. Turning the direction
    // of one layout keeps the same widgets, so the chosen row and the chat are not rebuilt.
    const bool stacked = width() < kThreeColumnsWidth;
    m_rightColumns->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_columnsSeparator->setVisible(!stacked);
    m_rowsSeparator->setVisible(stacked);
}

bool QVXPerPairSettingViewController::eventFilter(QObject* watched, QEvent* event) {
    // The event is only observed: it still goes to the base class, so the list handles its own
    // resize as usual.
    if (m_tableView && watched == m_tableView->viewport() && event->type() == QEvent::Resize)
        fitRows();
    return QVXViewController::eventFilter(watched, event);
}

void QVXPerPairSettingViewController::fitRows() {
    // Each row as tall as its wrapped text at the list's width.
    const int width = m_tableView->viewport()->width();
    for (int row = 0; row < m_tableView->count(); ++row) {
        QListWidgetItem* item = m_tableView->item(row);
        const QWidget* cell = m_tableView->itemWidget(item);
        if (!cell)
            continue;
        // heightForWidth gives -1 for a widget without such a rule, and the minimum height then
        // stands. With a minimum of 36 and wrapped text that needs 52, the row becomes 52.
        const QSize size(width, std::max(cell->minimumHeight(), cell->heightForWidth(width)));
        // A new hint makes the list lay out its rows again, which can bring up or remove the
        // scroll bar and so lead back here through eventFilter. Skipping equal sizes keeps a pass
        // that finds nothing new from starting another layout.
        if (item->sizeHint() != size)
            item->setSizeHint(size);
    }
}

void QVXPerPairSettingViewController::updateFromSettings() {
    m_selectedIndex = PartnerTrainingLook::criteriaRow(*m_settings);
    reloadRows();
}

void QVXPerPairSettingViewController::reloadRows() {
    // Every cell is set, not just the new choice, so the old mark goes in the same pass. An index
    // of -1 equals no row and clears them all.
    for (int row = 0; row < m_tableView->count(); ++row)
        if (auto* cell = qobject_cast<DealSettingsCell*>(m_tableView->itemWidget(m_tableView->item(row))))
            cell->setChosen(row == m_selectedIndex);
}

void QVXPerPairSettingViewController::selectRow(int row) {
    // A row outside the table, -1 included, is ignored: the settings and the present mark stay as
    // they are.
    if (row < 0 || row >= PartnerTrainingLook::kRowCount)
        return;
    PartnerTrainingLook::selectRow(*m_settings, row);
    m_selectedIndex = row;
    reloadRows();
}

void QVXPerPairSettingViewController::play() {
    // The reply may come after the screen is gone; the pointer then reads null. The partner's id
    // is taken now, so the reply speaks of the player the invitation was sent to.
    const QPointer<QVXPerPairSettingViewController> self(this);
    const qint64 partnerID = partnerIDOf(m_setup.player);
    QVCore::sharedCore().summaries().createChallenge(
        kPartnerTraining, partnerID, QString::fromUtf8(m_settings->toJSON()),
        [self, partnerID, busy = wc().holdActivity()](const std::optional<CreateChallengeResult>& result,
                                                      const ErrorPtr& error) mutable {
            // Released before anything else, because the hold belongs to the main window and must
            // end even when this screen is gone or the call failed.
            busy.release();
            if (!self)
                return;
            // On failure the screen stays on the choosing page with its button still enabled, so
            // the user can send the invitation again.
            if (!result) {
                wc().handleError(error);
                return;
            }
            NotificationCenter::defaultCenter().post(kNotifPlayerChanged, self.data(),
                                                     {{QStringLiteral("playerID"), partnerID}});
            self->showWaiting(*result);
        });
}

void QVXPerPairSettingViewController::showWaiting(const CreateChallengeResult& challenge) {
    // One waiting view at a time: a second reply, or another appearance of the screen, leaves the
    // first challenge in place.
    if (m_waiting)
        return;
    // From here isWaiting is true and concernsThisInvitation also compares the challenge id.
    m_createChallengeResult = challenge;
    m_avatar->hide();
    m_inviteButton->hide();
    // Nothing in this class turns the button on again, so one screen does not go back from waiting
    // to inviting.
    m_inviteButton->setEnabled(false);
    m_waiting = new QVXWaitingForPlayerViewController(
        challenge, QVCore::sharedCore().players().getPlayerWithID(partnerIDOf(m_setup.player)), m_settings,
        m_setup.player ? m_setup.player->pseudo().value_or(QString()) : QString(), m_leftView);
    // The layout makes m_leftView the view's parent, which owns it. m_waiting only watches and
    // turns null if the view is deleted.
    m_leftStack->addWidget(m_waiting);
    m_leftStack->setCurrentWidget(m_waiting);
}

void QVXPerPairSettingViewController::viewDidAppear() {
    QVXViewController::viewDidAppear();
    // The setup can bring a challenge that already exists; the screen then skips the invite step
    // and waits at once.
    if (m_setup.showWaiting && m_setup.createChallenge && !m_waiting)
        showWaiting(*m_setup.createChallenge);
}

bool QVXPerPairSettingViewController::concernsThisInvitation(const QVariantMap& userInfo) const {
    // A missing partner id is turned down first, as toLongLong would read it as 0. Before a
    // challenge is held the partner alone decides, so an answer that overtakes the server's reply
    // to play is still taken. Once challenge 57 is held, an answer about 56 from the same partner
    // is ignored.
    const QVariant partner = userInfo.value(QStringLiteral("partnerID"));
    if (!partner.isValid() || partner.toLongLong() != partnerIDOf(m_setup.player))
        return false;
    return !m_createChallengeResult || userInfo.value(QStringLiteral("challengeID")).toLongLong() ==
                                           m_createChallengeResult->challengeID();
}

void QVXPerPairSettingViewController::challengeAccepted(const QVariantMap& userInfo) {
    if (!concernsThisInvitation(userInfo))
        return;
    // The id comes from the notification because m_createChallengeResult may still be empty at
    // this point.
    QVCore::sharedCore().summaries().playTournamentChallenge(
        userInfo.value(QStringLiteral("challengeID")).toLongLong());
}

void QVXPerPairSettingViewController::challengeDeclined(const QVariantMap& userInfo) {
    if (!concernsThisInvitation(userInfo))
        return;
    MainScreen* main = mainScreen();
    if (!main)
        return;
    // The first step leaves this screen, and the current screen is asked for only afterwards, so
    // it is the one underneath. If that is the end-of-deal popup it is left too: from list, popup,
    // invitation the user lands on the list. Past this line only the local pointer is used, no
    // member, since the step may dispose of this screen.
    main->showPrevious();
    const QVXViewController* current = main->getCurrentViewController();
    if (current && current->screenClass() == QLatin1String("QVXPerPairEndDealPopup"))
        main->showPrevious();
}

} // namespace qv
