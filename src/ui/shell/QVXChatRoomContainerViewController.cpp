/*
 * Shows a list of chat rooms beside the screen of the selected room, and keeps both up to date
 * while it is on screen. appear() and disappear() bracket that time: the first subscribes to
 * incoming messages, starts the refresh timer and selects a room; the second ends the subscription
 * and the timer and drops the room's screen. m_chatRooms is the shared state: whatever changes it
 * calls reloadRooms() afterwards, which rebuilds the list's rows from it. Selecting a room
 * replaces the room's screen with a new one. A side panel slides in and out independently of all
 * this.
 */
#include "ui/shell/QVXChatRoomContainerViewController.h"

#include "calls/MessageService.h"
#include "chat/ChatBubbleSizes.h"
#include "chat/ChatRoomContainerRules.h"
#include "events/EventNotifications.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "session/QVCore.h"
#include "ui/kit/ConsoleLog.h"
#include "ui/kit/ListTable.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXCoverButton.h"
#include "ui/kit/QVXHelper.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/QVXSelectionTableRowView.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/shell/ChatArt.h"
#include "ui/shell/QVXChatRoomContainerCell.h"
#include "ui/shell/QVXChatRoomViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QTableWidget>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

// Uses the artwork as a mask filled with the text colour; the header button and the help popup
// share it.
QPixmap trashImage(qreal side) {
    return QVXHelper::ipMaskedImage(ChatArt::named(QStringLiteral("trash_bin_2"), QSizeF(side, side)),
                                    QVColors::textOnBackground());
}

} // namespace

QVXChatRoomContainerViewController::QVXChatRoomContainerViewController(const ChatRoomsSetup& setup,
                                                                       QWidget* parent)
    : QVXViewController(parent)
    , m_noResultStr(setup.noResultStr)
    , m_chatRooms(setup.chatRooms)
    , m_canModerate(setup.canModerate)
    , m_hideMainTitle(setup.hideTitle)
    , m_hideSubTitle(setup.hideSubTitle)
    , m_inputEnabled(setup.inputEnabled)
    , m_categoryID(setup.categoryID)
    , m_nbPlayedDeals(setup.nbPlayedDeals)
    , m_chatInputHeightMax(setup.chatInputHeightMax)
    , m_chatroomInterval(setup.chatroomInterval) {
    // Empty strings leave the optionals unset, and the rest of the code relies on that: without a
    // chat name the title falls back to a localized one, and without a tournament refresh() does
    // nothing.
    if (!setup.initialChatRoom.isEmpty())
        m_initialChatRoom = setup.initialChatRoom;
    if (!setup.chatName.isEmpty())
        m_chatName = setup.chatName;
    if (!setup.tournamentID.isEmpty())
        m_tournamentID = setup.tournamentID;
    // Only created here; appear() starts it, so nothing is fetched for a container that was never
    // shown.
    m_refreshTimer = new QTimer(this);
    connect(m_refreshTimer, &QTimer::timeout, this, &QVXChatRoomContainerViewController::refresh);
}

// A container destroyed while on screen still has its timer and room screen to give up. The
// observers are removed in any case, because their handler holds a bare pointer to this object.
QVXChatRoomContainerViewController::~QVXChatRoomContainerViewController() {
    if (m_appeared)
        disappear();
    NotificationCenter::defaultCenter().removeObserver(this);
    ConsoleLog::line(QStringLiteral("ChatRoomContainer deinit"));
}

// ---------------------------------------------------------------------------------------------
// Views

void QVXChatRoomContainerViewController::initView() {
    // Builds the widgets but fills in neither the title nor the rooms; appear() does that each
    // time the container comes on screen.
    setAutoFillBackground(true);
    ViewUtils::setPaletteColor(this, QPalette::Window, Qt::white);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto* header = new QHBoxLayout;
    // Centred, clear of the main screen's back button on the left.
    header->setContentsMargins(kBackButtonClearance, 8, 15, 8);
    m_titleLabel = new QLabel(this);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setFont(UIDefs::lightFontOfSize(22));
    ViewUtils::setPaletteColor(m_titleLabel, QPalette::WindowText, QVColors::textOnBackground());
    header->addWidget(m_titleLabel, 1);
    m_trashButton = new QPushButton(this);
    m_trashButton->setObjectName(QStringLiteral("trashButton"));
    m_trashButton->setFlat(true);
    m_trashButton->setCursor(Qt::PointingHandCursor);
    m_trashButton->setIcon(trashImage(24));
    m_trashButton->setIconSize(QSize(24, 24));
    m_trashButton->setCheckable(true);
    connect(m_trashButton, &QPushButton::clicked, this, &QVXChatRoomContainerViewController::onTrashButton);
    header->addWidget(m_trashButton);
    m_helpBtn = new QPushButton(this);
    m_helpBtn->setObjectName(QStringLiteral("helpButton"));
    m_helpBtn->setFlat(true);
    m_helpBtn->setCursor(Qt::PointingHandCursor);
    m_helpBtn->setText(QVXHelper::attrStringForHelp(std::nullopt).text());
    m_helpBtn->setFont(UIDefs::buttonHelpFont());
    connect(m_helpBtn, &QPushButton::clicked, this, &QVXChatRoomContainerViewController::showTrashHelp);
    header->addWidget(m_helpBtn);
    // Shown only to moderators, decided once.
    m_trashButton->setVisible(m_canModerate);
    m_helpBtn->setVisible(m_canModerate);
    if (m_hideMainTitle)
        m_titleLabel->hide();
    root->addLayout(header);

    m_newView = new QWidget(this);
    m_newView->setAutoFillBackground(true);
    ViewUtils::setPaletteColor(m_newView, QPalette::Window, Qt::white);
    auto* newLayout = new QHBoxLayout(m_newView);
    m_newMessageBtn = new QVXRoundedButton(m_newView);
    m_newMessageBtn->setTitle(L(QStringLiteral("newMessage")));
    m_newMessageBtn->setColor(QVColors::red());
    m_newMessageBtn->setTitleColor(Qt::white);
    m_newMessageBtn->setFont(UIDefs::buttonFontMedium());
    m_newMessageBtn->setCommon(true);
    m_newMessageBtn->setEnabled(false);
    newLayout->addWidget(m_newMessageBtn);
    m_newView->setFixedHeight(0);
    m_newView->hide();
    root->addWidget(m_newView);

    // The grey band holds the room list and the room shown.
    m_bgView = new QWidget(this);
    m_bgView->setAutoFillBackground(true);
    ViewUtils::setPaletteColor(m_bgView, QPalette::Window, QVColors::outlineGrey());
    auto* band = new QHBoxLayout(m_bgView);
    band->setContentsMargins(0, 1, 0, 0);
    band->setSpacing(1);
    m_tableView = new QTableWidget(0, 1, m_bgView);
    ListTable::setUp(m_tableView);
    m_tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tableView->setFocusPolicy(Qt::NoFocus);
    m_tableView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_tableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_tableView->verticalHeader()->setMinimumSectionSize(1);
    m_tableView->setItemDelegate(new QVXSelectionTableRowView(m_tableView));
    m_tableView->setFixedWidth(kListWidth);
    ViewUtils::setPaletteColor(m_tableView->viewport(), QPalette::Base, Qt::white);
    // Clicks take the same path as the first selection in appear(), so the refusal of closed rooms
    // holds for both.
    connect(m_tableView, &QTableWidget::cellClicked, this,
            [this](int row, int) { tableViewSelectionDidChange(row); });
    // The live commentary shows its one room without a list.
    m_tableView->setVisible(m_categoryID != ChatRoomContainerRules::kLiveCategory);
    band->addWidget(m_tableView);
    m_contentView = new QWidget(m_bgView);
    m_contentView->setAutoFillBackground(true);
    ViewUtils::setPaletteColor(m_contentView, QPalette::Window, Qt::white);
    auto* content = new QVBoxLayout(m_contentView);
    content->setContentsMargins(0, 0, 0, 0);
    band->addWidget(m_contentView, 1);
    m_sideBarView = new QWidget(m_bgView);
    m_sideBarView->setAutoFillBackground(true);
    ViewUtils::setPaletteColor(m_sideBarView, QPalette::Window, QVColors::QVColorPEBlue());
    m_sideBarView->hide();
    band->addWidget(m_sideBarView);
    root->addWidget(m_bgView, 1);

    m_showSideBarBtn = new QVXCoverButton(this);
    m_showSideBarBtn->hide();
    m_showSideBarBtn->setEnabled(false);
    // The panel's visible width is kSideBarWidth minus this value, so it starts fully closed.
    m_sideBarTrailing = kSideBarWidth;
    m_scrollViewLeading = m_categoryID == 15 ? 0 : kSideBarWidth;
}

// ---------------------------------------------------------------------------------------------
// Appearance

void QVXChatRoomContainerViewController::showEvent(QShowEvent* event) {
    // A spontaneous event comes from the window system, for example when a minimized window is
    // restored. The container never left its place then, so nothing has to start again.
    QVXViewController::showEvent(event);
    if (!event->spontaneous()) {
        appear();
        viewDidAppear();
    }
}

// The room gets its minimum first and the list what is left, within its two limits. From
// kMinRoomWidth + kListWidth upwards the list has its full width; below that it loses a pixel for
// each pixel the band loses, down to kMinListWidth, after which the room shrinks instead.
int QVXChatRoomContainerViewController::listWidthFor(int bandWidth) {
    return std::clamp(bandWidth - kMinRoomWidth, kMinListWidth, kListWidth);
}

void QVXChatRoomContainerViewController::resizeEvent(QResizeEvent* event) {
    QVXViewController::resizeEvent(event);
    // A resize can come before the views are built.
    if (!m_tableView)
        return;
    const int listWidth = listWidthFor(width());
    // With the list's width unchanged the texts wrap as before, which saves measuring all the rows
    // again.
    if (listWidth == m_tableView->width())
        return;
    m_tableView->setFixedWidth(listWidth);
    // The rows' heights follow the width their texts wrap in.
    for (int r = 0; r < m_tableView->rowCount(); ++r)
        m_tableView->setRowHeight(r, int(std::ceil(heightOfRow(r))));
}

// The counterpart of showEvent(): minimizing the window, a spontaneous hide, leaves the timer and
// the room's screen as they are.
void QVXChatRoomContainerViewController::hideEvent(QHideEvent* event) {
    QVXViewController::hideEvent(event);
    if (!event->spontaneous())
        disappear();
}

void QVXChatRoomContainerViewController::viewWillAppear() {
    appear();
}

void QVXChatRoomContainerViewController::viewDidAppear() {
    reloadChatroomVC();
}

void QVXChatRoomContainerViewController::viewWillDisappear() {
    disappear();
}

// Reached both from showEvent() and from viewWillAppear(); m_appeared lets only the first call
// through, so the observer is not added twice. The order matters below: the views must exist
// before the title is set, and availability must be up to date before the rows are drawn and a
// room is selected, since closed rooms are drawn grey and refused.
void QVXChatRoomContainerViewController::appear() {
    if (m_appeared)
        return;
    m_appeared = true;
    loadViewIfNeeded();
    m_titleLabel->setText(m_chatName.value_or(L(QStringLiteral("Messagerie"))));
    NotificationCenter::defaultCenter().addObserver(
        kNotifChatroomMessageReceived, this, [this](const Notification& n) {
            const QVariant value = n.userInfo.value(QStringLiteral("message"));
            // A notification whose message is absent or of another type is ignored; converting it
            // would only give a default-constructed pointer.
            if (value.metaType() != QMetaType::fromType<ChatMessagePtr>())
                return;
            // The rows are rebuilt only when the rules report that the message was applied to the
            // list.
            if (ChatRoomContainerRules::applyIncoming(m_chatRooms, value.value<ChatMessagePtr>(),
                                                      m_categoryID))
                reloadRooms();
        });
    m_refreshTimer->start(m_refreshInterval);
    ChatRoomContainerRules::updateAvailability(m_chatRooms, m_nbPlayedDeals);
    reloadRooms();
    // m_selectedIndex outlives disappear() while the room's screen does not, so a return to the
    // container selects a room again and makes a new screen for it. With no row to select, the
    // room's place stays empty.
    if (const auto row =
            ChatRoomContainerRules::initialSelection(m_chatRooms, m_selectedIndex, m_initialChatRoom))
        tableViewSelectionDidChange(int(*row));
}

// Undoes appear(), and does nothing when it is not in force, so hideEvent(), viewWillDisappear()
// and the destructor may all call it. The rooms and the selected index are kept for the next time.
void QVXChatRoomContainerViewController::disappear() {
    if (!m_appeared)
        return;
    m_appeared = false;
    // Removes just this subscription.
    NotificationCenter::defaultCenter().removeObserver(this, kNotifChatroomMessageReceived);
    m_refreshTimer->stop();
    dropChatroomVC();
}

QVXChatRoomViewController* QVXChatRoomContainerViewController::chatroomVC() const {
    return m_chatroomVC;
}

bool QVXChatRoomContainerViewController::refreshing() const {
    return m_refreshTimer->isActive();
}

// ---------------------------------------------------------------------------------------------
// Rooms

void QVXChatRoomContainerViewController::reloadRooms() {
    // Room data may change before the views are built; appear() fills the list later.
    if (!m_tableView)
        return;
    m_tableView->clearContents();
    m_tableView->setRowCount(int(m_chatRooms.size()));
    for (int r = 0; r < m_tableView->rowCount(); ++r) {
        // Every reload makes new cells, so no row keeps anything from the room it showed before.
        // The table takes ownership of the cell in setCellWidget().
        auto* cell = new QVXChatRoomContainerCell;
        cell->setDrawSeparator(r != m_tableView->rowCount() - 1);
        cell->setBackground(r == m_selectedIndex ? QVColors::lightBackground() : QColor(Qt::white));
        m_tableView->setCellWidget(r, 0, cell);
        cell->fillWithChatroom(m_chatRooms.at(r));
        // Rounded up, since a height cut down to whole pixels could clip the last line of text.
        m_tableView->setRowHeight(r, int(std::ceil(heightOfRow(r))));
    }
}

// Gives 0 for a row out of range or without a room. The message is measured in the width the date
// leaves it: with a viewport of 300 and a date 40 pixels wide, the date takes 40 + 1 + 2 * 5 = 51
// and the text gets 249. The cell uses the same date width, so the two must change together.
qreal QVXChatRoomContainerViewController::heightOfRow(int row) const {
    if (row < 0 || row >= m_chatRooms.size() || !m_chatRooms.at(row))
        return 0;
    const ChatRoom& room = *m_chatRooms.at(row);
    const qreal width = (m_tableView ? m_tableView->viewport()->width() : kListWidth) -
                        QVXChatRoomContainerCell::dateRoomBesideMessage(room, QDateTime::currentDateTime());
    return ChatRoomContainerRules::rowHeight(room, width, UIDefs::fontOfSize(16),
                                             &ChatBubbleSizes::measureText);
}

void QVXChatRoomContainerViewController::tableViewSelectionDidChange(int row) {
    if (row < 0 || row >= m_chatRooms.size())
        return;
    // A closed room cannot be selected.
    if (!m_chatRooms.at(row) || !m_chatRooms.at(row)->available())
        return;
    // Clicking the room already selected also gets here, and loads it afresh in a new screen. The
    // rows are rebuilt afterwards because their background depends on the new m_selectedIndex.
    selectChatroom(row);
    reloadRooms();
}

void QVXChatRoomContainerViewController::selectChatroom(qsizetype index) {
    if (m_chatRooms.isEmpty())
        return;
    // Stored before the range check: an index such as -1 leaves no row highlighted, while the
    // room's screen stays as it was. With an empty list the old index is kept.
    m_selectedIndex = index;
    if (index < 0 || index >= m_chatRooms.size())
        return;
    const ChatRoomPtr room = m_chatRooms.at(index);
    createChatroomVC()->loadChatroom(room->ID(), room->displayName().value_or(QString()), true);
}

// Drops the previous screen first, so that only one is current. The new screen gets its settings
// before its view is loaded, and the caller loads the room into it last.
QVXChatRoomViewController* QVXChatRoomContainerViewController::createChatroomVC() {
    dropChatroomVC();
    auto* screen = new QVXChatRoomViewController(this);
    screen->setInputHeightMax(m_chatInputHeightMax);
    screen->setTitleFont(UIDefs::boldFontOfSize(18));
    screen->setChatroomName(QString());
    screen->setInterval(m_chatroomInterval);
    screen->loadViewIfNeeded();
    // The layout makes the content view the screen's parent, which then owns it.
    m_contentView->layout()->addWidget(screen);
    m_chatroomVC = screen;
    screen->show();
    return screen;
}

void QVXChatRoomContainerViewController::dropChatroomVC() {
    if (!m_chatroomVC)
        return;
    QVXChatRoomViewController* old = m_chatroomVC;
    // Cleared before the old screen is hidden, so that code run by the hiding finds no current
    // room. Hiding takes it off the layout at once, while deleteLater() leaves it alive until
    // control returns to the event loop, in case the call came from one of its own handlers.
    m_chatroomVC = nullptr;
    old->hide();
    old->deleteLater();
}

void QVXChatRoomContainerViewController::reloadChatroomVC() {
    if (m_chatroomVC)
        m_chatroomVC->reloadMessages();
}

void QVXChatRoomContainerViewController::updateChatroomInterval(
    const std::optional<ChatroomInterval>& interval) {
    // Kept for the screens made later; the current one is told directly.
    m_chatroomInterval = interval;
    if (m_chatroomVC)
        m_chatroomVC->updateInterval(interval);
}

// Runs on each tick of the timer. Without a tournament there is nothing to ask for, and the list
// changes only through messages and the calls below.
void QVXChatRoomContainerViewController::refresh() {
    if (!m_tournamentID)
        return;
    // The answer may come after the container is destroyed; a bare this would then dangle.
    QPointer<QVXChatRoomContainerViewController> self(this);
    MessageService(QVCore::sharedCore().coreServer())
        .getChatroomsForTournamentWithTournamentID(
            *m_tournamentID,
            [self](const std::optional<QList<ChatRoomPtr>>& rooms, bool canModerate, const ErrorPtr& error) {
                if (!self)
                    return;
                // On failure the old list stays on screen and the error is reported.
                if (!rooms) {
                    QVXMainWindowController::wController().handleError(error);
                    return;
                }
                self->m_chatRooms = *rooms;
                // The new list replaces the old one whole, so availability has to be worked out
                // again before the rows are drawn from it.
                ChatRoomContainerRules::updateAvailability(self->m_chatRooms, self->m_nbPlayedDeals);
                self->m_canModerate = canModerate;
                self->reloadRooms();
                // The room's screen may have been dropped while the answer was on its way, or may
                // have no room ID. Otherwise the rules decide from the new list whether it reloads
                // its newest messages, and how many.
                if (self->m_chatroomVC && self->m_chatroomVC->chatroomID())
                    if (const auto count = ChatRoomContainerRules::reloadCount(
                            self->m_chatRooms, *self->m_chatroomVC->chatroomID()))
                        self->m_chatroomVC->reloadNewestMessages(*count);
            });
}

// Hands on the rules' answer: false means that the list was left alone and no rows were rebuilt.
bool QVXChatRoomContainerViewController::updateUnreadCount(const QString& chatroomID, qint64 count) {
    if (!ChatRoomContainerRules::updateUnreadCount(m_chatRooms, chatroomID, count))
        return false;
    reloadRooms();
    return true;
}

void QVXChatRoomContainerViewController::roomSentMessage(const QString& chatroomID,
                                                         const ChatMessagePtr& newest) {
    for (const ChatRoomPtr& room : std::as_const(m_chatRooms)) {
        if (!room || room->ID() != chatroomID)
            continue;
        const ChatMessagePtr& last = room->lastMessage();
        // The last message only moves forward in time: with one dated 10:05, a newest of 10:04 or
        // 10:05 is ignored and one of 10:06 is taken. A room without a last message takes any,
        // even undated; an undated last message gives way to a dated one.
        if (!last || (newest->date() && (!last->date() || *newest->date() > *last->date())))
            room->setLastMessage(newest);
    }
    reloadRooms();
}

// ---------------------------------------------------------------------------------------------
// Actions

void QVXChatRoomContainerViewController::onTrashButton() {
    // The flag changes before the reload, so that whatever reads it during the reload finds the
    // new state. The button is then set from the flag, which keeps the two in step whatever the
    // click did to its checked state.
    m_showTrash = !m_showTrash;
    m_trashButton->setChecked(m_showTrash);
    if (m_chatroomVC)
        m_chatroomVC->reloadMessages();
}

void QVXChatRoomContainerViewController::showTrashHelp() {
    const QPixmap image = trashImage(24);
    // The help text is built around the picture, so without it no popup is shown; the same goes
    // for a text that could not be put together.
    if (image.isNull())
        return;
    QTextCharFormat format;
    format.setFont(UIDefs::fontOfSize(17));
    format.setForeground(QVColors::textOnBackground());
    const std::optional<AttributedText> text =
        QVXHelper::attributedString(L(QStringLiteral("chatTrashHelp")), image, format);
    if (!text)
        return;
    QVXPopupManager::sharedManager().showInfoPopup(L(QStringLiteral("Information")), *text,
                                                   L(QStringLiteral("Ok")), nullptr);
}

// Records the two values without moving the panel; toggleSideBar() takes them as its starting
// point.
void QVXChatRoomContainerViewController::setSideBarConstants(int scrollViewLeading, int sideBarTrailing) {
    m_scrollViewLeading = scrollViewLeading;
    m_sideBarTrailing = sideBarTrailing;
}

void QVXChatRoomContainerViewController::toggleSideBar() {
    // A second slide during the first would fight over the panel's width; the flag is cleared when
    // the slide finishes.
    if (m_animating)
        return;
    loadViewIfNeeded();
    m_animating = true;
    const ChatRoomContainerRules::SideBar next =
        ChatRoomContainerRules::toggledSideBar(m_scrollViewLeading, m_sideBarTrailing, kSideBarWidth);
    // The new state is stored at once, before the slide, so these values tell where the panel is
    // heading rather than where it is.
    m_scrollViewLeading = next.scrollViewLeading;
    m_sideBarTrailing = next.sideBarTrailing;
    m_showSideBarBtn->setIcon(ChatArt::named(next.open ? QStringLiteral("mac_btn-arrow-forward")
                                                       : QStringLiteral("mac_btn-arrow-back"),
                                             QSizeF(24, 24)));
    if (next.open) {
        // The panel takes ownership of the effect, and setting a null one on closing deletes it.
        auto* shadow = new QGraphicsDropShadowEffect(m_sideBarView);
        shadow->setColor(Qt::black);
        shadow->setBlurRadius(10);
        shadow->setOffset(0, 0);
        m_sideBarView->setGraphicsEffect(shadow);
        // Set to zero before the panel is shown, so that it does not appear for a moment at an
        // earlier width.
        m_sideBarView->setFixedWidth(0);
        m_sideBarView->show();
    } else {
        m_sideBarView->setGraphicsEffect(nullptr);
    }
    // The panel slides to its new width; a press meanwhile is ignored.
    auto* slide = new QVariantAnimation(this);
    slide->setDuration(int(kSideBarDuration.count()));
    // A hidden panel may still have its last width, so it counts as 0.
    slide->setStartValue(m_sideBarView->isVisible() ? m_sideBarView->width() : 0);
    // With a panel 200 wide, for example, a trailing value of 200 ends the slide at 0 and one of 0
    // ends it at 200.
    slide->setEndValue(kSideBarWidth - m_sideBarTrailing);
    connect(slide, &QVariantAnimation::valueChanged, m_sideBarView,
            [panel = m_sideBarView](const QVariant& width) { panel->setFixedWidth(width.toInt()); });
    connect(slide, &QVariantAnimation::finished, this, [this, open = next.open] {
        // Closing hides the panel only here, at the end; hidden earlier, its slide would not be
        // seen.
        m_sideBarView->setVisible(open);
        m_animating = false;
    });
    // The animation deletes itself once it stops, so each press makes a new one and none piles up.
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace qv
