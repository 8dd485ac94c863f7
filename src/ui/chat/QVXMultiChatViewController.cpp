/*
 * Runs one conversation's screen: it builds the views, switches between rooms, and connects to or
 * lets go of the chat controller as the screen shows and hides. showChatroom() and
 * showTemporaryChatroom() both load the view, save unkept input, clear everything with
 * resetScreen(), then take the new conversation and restore its draft. m_listGeneration grows with
 * each reset, so an answer asked for under an older count is dropped. appear() and disappear() are
 * paired through m_appeared, because several show and hide paths lead to them. With a game
 * partner, the room is looked up first and a temporary conversation stands in when none comes
 * back.
 */
#include "ui/chat/QVXMultiChatViewController.h"

#include "chat/ChatComposeRules.h"
#include "chat/QVChatController.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "server/CoreServer.h"
#include "session/ConnectionWatch.h"
#include "session/QVCore.h"
#include "ui/chat/ChatOptionsPanel.h"
#include "ui/chat/ChatPictureFile.h"
#include "ui/chat/QVImageAttachmentCell.h"
#include "ui/chat/QVXMultiChatRoomGroupCell.h"
#include "ui/kit/ActivityOverlay.h"
#include "ui/kit/ConsoleLog.h"
#include "ui/kit/ListTable.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXActivityIndicator.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/UINotifications.h"
#include "ui/kit/ViewUtils.h"
#include "ui/shell/ChatArt.h"
#include "ui/shell/ChatConversationSetup.h"
#include "ui/shell/ChatMessageTable.h"
#include "ui/shell/PlaceholderScreen.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace qv {

// Only data is taken over here. The widgets come later in initView(), so methods that can run
// before it check their view pointers for null.
QVXMultiChatViewController::QVXMultiChatViewController(const ChatConversationSetup& setup, QWidget* parent)
    : QVXViewController(parent)
    , m_chatroom(setup.chatroom)
    , m_player(setup.player)
    , m_isPopup(setup.isPopup)
    , m_gamePlayer(setup.gamePlayer)
    , m_myPlayerID(QVChatController::shared().playerID()) {
    m_readTimer = new QTimer(this);
    // Single shot: each check of what was read needs its own start, and disappear() can stop a
    // pending one.
    m_readTimer->setSingleShot(true);
    connect(m_readTimer, &QTimer::timeout, this, &QVXMultiChatViewController::checkMessageRead);
}

QVXMultiChatViewController::~QVXMultiChatViewController() {
    // A screen closed while shown leaves no focused room and no listener behind.
    if (m_appeared)
        disappear();
    // disappear() drops the resize observer by its id and runs only for a shown screen. This call
    // goes by the screen itself and runs in either case.
    NotificationCenter::defaultCenter().removeObserver(this);
    ConsoleLog::line(QStringLiteral("ChatRoomVC deinit"));
}

// ---------------------------------------------------------------------------------------------
// Views

void QVXMultiChatViewController::initView() {
    setAutoFillBackground(true);
    ViewUtils::setPaletteColor(this, QPalette::Window, QVColors::lightBackground2());
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(15, 8, 0, 8);
    header->setSpacing(8);
    m_titleLabel = new QLabel(this);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setFont(UIDefs::fontOfSize(16));
    m_titleLabel->setMinimumWidth(50);
    ViewUtils::setPaletteColor(m_titleLabel, QPalette::WindowText, QVColors::textOnBackground());
    header->addWidget(m_titleLabel, 1);
    m_optionsButton = new QPushButton(L(QStringLiteral("Options")), this);
    m_optionsButton->setFont(UIDefs::fontOfSize(16));
    m_optionsButton->setFlat(true);
    m_optionsButton->setCursor(Qt::PointingHandCursor);
    m_optionsButton->hide();
    connect(m_optionsButton, &QPushButton::clicked, this, &QVXMultiChatViewController::openChatOptions);
    header->addWidget(m_optionsButton);
    m_closeBtn = new QPushButton(this);
    m_closeBtn->setFlat(true);
    m_closeBtn->setCursor(Qt::PointingHandCursor);
    m_closeBtn->hide();
    connect(m_closeBtn, &QPushButton::clicked, this, [] { QVXPopupManager::sharedManager().closePopup(); });
    header->addWidget(m_closeBtn);
    root->addLayout(header);

    m_topSeparator = new QWidget(this);
    m_topSeparator->setFixedHeight(1);
    m_topSeparator->setAutoFillBackground(true);
    ViewUtils::setPaletteColor(m_topSeparator, QPalette::Window, QVColors::outlineGrey());
    root->addWidget(m_topSeparator);

    // The list, with the no-messages text and the older-page spinner over it.
    auto* listArea = new QGridLayout;
    // The table, the empty text, the retry button and the spinner all share cell 0,0 of the grid.
    // Widgets added later lie above earlier ones, so the table has to be added first.
    listArea->setContentsMargins(0, 0, 0, 0);
    m_tableView = new ChatMessageTable(this);
    ListTable::setUp(m_tableView);
    m_tableView->setSelectionMode(QAbstractItemView::NoSelection);
    m_tableView->setFocusPolicy(Qt::NoFocus);
    m_tableView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_tableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_tableView->verticalHeader()->setMinimumSectionSize(1);
    ViewUtils::setPaletteColor(m_tableView, QPalette::Base, QVColors::lightBackground2());
    ViewUtils::setPaletteColor(m_tableView->viewport(), QPalette::Base, QVColors::lightBackground2());
    // The viewport is watched rather than the table, since its width is what the rows really get:
    // it also changes when a vertical scroll bar takes room while the table keeps its size.
    m_tableView->viewport()->installEventFilter(this);
    listArea->addWidget(m_tableView, 0, 0);
    m_noResult = new QLabel(L(QStringLiteral("noChatMessages")), this);
    m_noResult->setTextFormat(Qt::PlainText);
    m_noResult->setWordWrap(true);
    m_noResult->setAlignment(Qt::AlignCenter);
    m_noResult->setFont(UIDefs::fontOfSize(16));
    // The label covers the whole list, so without this it would take the wheel and clicks meant
    // for the table below.
    m_noResult->setAttribute(Qt::WA_TransparentForMouseEvents);
    ViewUtils::setPaletteColor(m_noResult, QPalette::WindowText, QVColors::textOnBackground());
    // Across the list, centred inside: aligned in the cell, a wrapping label takes a guessed narrow
    // width and breaks even a short text.
    m_noResult->setContentsMargins(20, 0, 20, 0);
    listArea->addWidget(m_noResult, 0, 0);
    auto* failedHolder = new QWidget(this);
    auto* failedLayout = new QVBoxLayout(failedHolder);
    failedLayout->setContentsMargins(0, 60, 0, 0);
    m_retryLoad = new QPushButton(L(QStringLiteral("retry")), failedHolder);
    m_retryLoad->setCursor(Qt::PointingHandCursor);
    m_retryLoad->setFont(UIDefs::fontOfSize(14));
    m_retryLoad->hide();
    // m_messages is unset until a page was read, so a late click after a successful load does not
    // ask for the first page again.
    connect(m_retryLoad, &QPushButton::clicked, this, [this] {
        if (m_chatroom && !m_messages)
            loadMessages(0, true);
    });
    failedLayout->addWidget(m_retryLoad);
    // The attribute would also cut off the children, so it must stay off here for the retry button
    // to receive clicks, unlike on the spinner's holder below.
    failedHolder->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    listArea->addWidget(failedHolder, 0, 0, Qt::AlignCenter);
    auto* spinnerHolder = new QWidget(this);
    spinnerHolder->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* spinnerLayout = new QVBoxLayout(spinnerHolder);
    spinnerLayout->setContentsMargins(0, 5, 0, 0);
    m_indicator = new QVXActivityIndicator(QRect(0, 0, kSpinnerSide, kSpinnerSide), spinnerHolder);
    m_indicator->setFixedSize(kSpinnerSide, kSpinnerSide);
    m_indicator->hide();
    spinnerLayout->addWidget(m_indicator);
    listArea->addWidget(spinnerHolder, 0, 0, Qt::AlignTop | Qt::AlignHCenter);
    root->addLayout(listArea, 1);

    // The input widgets are made here, after the list, so the refreshing calls at the end of this
    // method find both.
    buildInputZone(root);

    if (m_isPopup) {
        setFixedSize(kPopupSize);
        m_closeBtn->setText(L(QStringLiteral("Close")));
        m_closeBtn->setIcon(ChatArt::named(QStringLiteral("cross-grey"), QSizeF(16, 16)));
        m_closeBtn->show();
        m_closeBtnTrailing = 10;
    }
    // The right margin was 0 when the header was made; a popup moves it to 10 to keep its Close
    // button off the edge, and an embedded screen keeps 0.
    header->setContentsMargins(15, 8, m_closeBtnTrailing, 8);
    // Back from an outage, a list that could not be read is read again; also after one too short
    // to have been told, which changes nothing of the loss.
    connect(&QVCore::sharedCore().connectionWatch(), &ConnectionWatch::reachedAgain, this, [this] {
        // All four conditions count: a load that failed, a room to read, no list obtained since,
        // and a session to ask with. An empty but successfully read list is not asked for again.
        if (m_loadFailed && m_chatroom && !m_messages && QVCore::sharedCore().coreServer().hasSession())
            loadMessages(0, true);
    });
    reloadMessages();
    updateTitle();
    updateSendButton();
    updateInputAcceptance();
}

// ---------------------------------------------------------------------------------------------
// Opening

void QVXMultiChatViewController::showChatroom(const ChatRoomPtr& shown) {
    // The reset clears the held room, which may be the one given.
    const ChatRoomPtr room = shown;
    // The view must exist before the draft is restored, because restoreDraft() leaves the text out
    // when there is no input widget.
    loadViewIfNeeded();
    // Read before the reset, which empties both the input and the key that tells whether its text
    // belongs to a draft.
    const QString unkept = unkeptText();
    resetScreen();
    if (room) {
        m_chatroom = room;
        QVChatController::shared().setFocusedChatroomID(room->ID());
        // What was kept while the chat with this player had no room yet is now the room's.
        if (room->type() == ChatRoom::ChatRoomType::single)
            if (const QVPlayerLightPtr other = room->otherParticipant())
                drafts().moveTo(ChatDrafts::playerKey(other->playerID()), ChatDrafts::roomKey(room->ID()));
        restoreDraft(ChatDrafts::roomKey(room->ID()), unkept);
        loadMessages(0, true);
    } else {
        // Without a room the draft key stays empty, so the text is put back but still belongs to
        // no conversation.
        restoreDraft(QString(), unkept);
    }
    // These run last because they depend on the room just set; during the reset m_chatroom was
    // still empty.
    updateInputAcceptance();
    updateSendButton();
    updateTitle();
}

// The arguments need no copy as in showChatroom(): appear() may pass m_player and
// m_temporaryChatroom themselves, and the reset clears neither. m_chatroom stays empty, so no page
// is asked from the server and the list gets only the messages kept as unsent.
void QVXMultiChatViewController::showTemporaryChatroom(const QVPlayerLightPtr& player,
                                                       const ChatRoomPtr& room) {
    loadViewIfNeeded();
    const QString unkept = unkeptText();
    resetScreen();
    m_temporaryChatroom = room;
    if (player) {
        m_player = player;
        if (room)
            QVChatController::shared().setFocusedChatroomID(room->ID());
    }
    // The draft is kept under the player, even when a temporary room is given. showChatroom()
    // moves it to the room's key once a real single room with that player is shown.
    restoreDraft(player ? ChatDrafts::playerKey(player->playerID()) : QString(), unkept);
    showKeptUnsent();
    updateInputAcceptance();
    updateSendButton();
    updateTitle();
}

ChatDrafts QVXMultiChatViewController::drafts() {
    return ChatDrafts(UserDefaults::standard(), QVChatController::shared().playerID());
}

// Text typed under a draft key counts as kept already and gives an empty result here; returning it
// too would carry it into the next conversation.
QString QVXMultiChatViewController::unkeptText() const {
    return m_textView && m_draftKey.isEmpty() ? m_textView->toPlainText() : QString();
}

void QVXMultiChatViewController::updateInputAcceptance() {
    if (!m_textView)
        return;
    const bool accepting = hasConversation();
    m_textView->setReadOnly(!accepting);
    for (QPushButton* button : {m_newLineBtn, m_emojiBtn, m_photoButton})
        button->setEnabled(accepting);
    // After a failed load the label tells of the failure, and that text must not be replaced by
    // the one for an empty list.
    if (m_noResult && !m_loadFailed)
        m_noResult->setText(emptyListText());
}

// Expects an input just cleared by resetScreen(), since an empty result returns without touching
// it. The key is set first, even when there is no text, so that what is typed next is kept under
// it.
void QVXMultiChatViewController::restoreDraft(const QString& key, const QString& unkept) {
    m_draftKey = key;
    if (!m_textView)
        return;
    const QString text = ChatDrafts::joined(key.isEmpty() ? QString() : drafts().draft(key), unkept);
    if (text.isEmpty())
        return;
    // With a key, the input's change keeps the text as that conversation's draft.
    m_textView->setPlainText(text);
    m_textView->moveCursor(QTextCursor::End);
    adjustInputHeight();
    updateSendButton();
}

// Clears what belongs to the shown conversation, but leaves m_player, m_gamePlayer and
// m_temporaryChatroom for the caller to keep or replace.
void QVXMultiChatViewController::resetScreen() {
    // A page asked for the list shown until now no longer belongs to it.
    ++m_listGeneration;
    // What the input held stays kept for its own conversation.
    m_draftKey.clear();
    showLoadFailed(false);
    m_chatroom.reset();
    m_messages.reset();
    m_data.reset();
    m_bubbleData.reset();
    m_lastMessageRead.reset();
    m_lastMessageReadDate.reset();
    closeOptions();
    // An options request still under way will find another generation and return before it clears
    // this flag. Left set, it would block openChatOptions() for the next room.
    m_optionsLoading = false;
    m_uploading = false;
    m_quotedMessage.reset();
    m_attachedImage = QImage();
    m_ignoreNewLine = false;
    if (m_textView) {
        showTopArea(nullptr);
        m_photoButton->show();
        m_progressIndicator->hide();
        // The draft key is already empty at this point. With the old key still set, this change
        // would overwrite that conversation's draft with an empty text.
        m_textView->clear();
    }
    updateSendButton();
    // The rows are derived from the messages, so they are rebuilt from the emptied state before
    // the table is reloaded.
    buildLists();
    reloadMessages();
}

// The title falls back from the room's own name to the other participant's nickname, then to
// m_player's. Only the first two offer options, as these need a room: a chat with a player who has
// no room yet shows the nickname without the button.
void QVXMultiChatViewController::updateTitle() {
    if (!m_titleLabel)
        return;
    QString title;
    bool options = false;
    if (m_chatroom && m_chatroom->displayName()) {
        title = *m_chatroom->displayName();
        options = true;
    } else if (const QVPlayerLightPtr other = m_chatroom ? m_chatroom->otherParticipant() : nullptr) {
        title = other->pseudo().value_or(QString());
        options = true;
    } else if (m_player) {
        title = m_player->pseudo().value_or(QString());
    }
    // Beside a game the conversation has no options.
    if (m_gamePlayer)
        options = false;
    m_titleLabel->setText(title);
    m_optionsButton->setVisible(options);
}

// ---------------------------------------------------------------------------------------------
// Appearance

void QVXMultiChatViewController::showEvent(QShowEvent* event) {
    QVXViewController::showEvent(event);
    // Spontaneous events come from the window system, not from the program showing or hiding this
    // widget, and leave the appeared state as it is.
    if (!event->spontaneous())
        appear();
}

void QVXMultiChatViewController::hideEvent(QHideEvent* event) {
    QVXViewController::hideEvent(event);
    if (!event->spontaneous())
        disappear();
}

// Showing the widget may have run appear() already; its guard makes the second call do nothing.
void QVXMultiChatViewController::viewWillAppear() {
    appear();
    // The options laid over the conversation come back with it, after a screen they opened.
    if (m_optionsVC)
        m_optionsVC->viewWillAppear();
}

void QVXMultiChatViewController::viewDidAppear() {
    // Focus is taken only in a window that is on screen, and only once the input has been built.
    if (m_textView && window() && window()->isVisible())
        m_textView->setFocus();
}

void QVXMultiChatViewController::viewWillDisappear() {
    disappear();
}

void QVXMultiChatViewController::appear() {
    if (m_appeared)
        return;
    // Set before the view is loaded and rooms are shown, so a show event arriving in between does
    // not run the set-up twice.
    m_appeared = true;
    loadViewIfNeeded();
    QVChatController::shared().delegate().add(this);
    // The id and the scroll connection below are kept because disappear() needs them to undo
    // exactly these two. Without that, each return to the screen would add another handler.
    m_resizeObserver = NotificationCenter::defaultCenter().addObserver(
        kWindowDidResize, this, [this](const Notification&) { windowResized(); });
    m_scrollObserver = connect(m_tableView->verticalScrollBar(), &QScrollBar::valueChanged, this,
                               &QVXMultiChatViewController::loadOlderMessagesIfAtTop);
    updateInputAcceptance();
    updateSendButton();
    // The reports of the room went by while hidden: the cache holds its newer members and name.
    if (m_chatroom)
        if (const ChatRoomPtr held = QVChatController::shared().chatroomWithID(m_chatroom->ID()))
            chatroomDidChange(held);
    // Shown again: the list stays as it was, and its room is the focused one again.
    if (m_data) {
        // The focus was given up in disappear(), so it has to be claimed again before messages
        // missed meanwhile are added.
        if (m_chatroom) {
            QVChatController::shared().setFocusedChatroomID(m_chatroom->ID());
            catchUpMessages();
        }
        return;
    }
    // A conversation without a room yet keeps what was typed and attached when shown again (after
    // an error's popup, a minimised window).
    const bool again = std::exchange(m_appearedOnce, true);
    // With only a player set, the first show opens the temporary conversation and the second
    // matches no branch, so the input stays untouched. A room whose list was never built is opened
    // afresh, and a game partner still without a room is looked up again.
    if (m_chatroom)
        showChatroom(m_chatroom);
    else if (m_player && !again)
        showTemporaryChatroom(m_player, m_temporaryChatroom);
    else if (!m_gamePlayer && !again)
        showChatroom(nullptr);
    else if (m_gamePlayer)
        lookUpPartnerRoom();
}

// Undoes appear() and can be called repeatedly: a hide event, viewWillDisappear() and the
// destructor may follow one another, and only the first finds m_appeared set. The list and the
// input are left alone, so the screen can come back as it was.
void QVXMultiChatViewController::disappear() {
    if (!m_appeared)
        return;
    m_appeared = false;
    QVChatController::shared().setFocusedChatroomID(std::nullopt);
    NotificationCenter::defaultCenter().removeObserver(m_resizeObserver);
    disconnect(m_scrollObserver);
    QVChatController::shared().delegate().remove(this);
    stopReadTimer();
}

void QVXMultiChatViewController::lookUpPartnerRoom() {
    updateTitle();
    // One lookup at a time, also when the tab is shown again before it answers.
    if (m_lookingUpPartner)
        return;
    m_lookingUpPartner = true;
    // The token goes into the answer's callback, which keeps the activity display up until the
    // lookup ends.
    ActivityToken token = QVXMainWindowController::wController().holdActivity();
    const GamePlayerPtr partner = m_gamePlayer;
    QPointer<QVXMultiChatViewController> self(this);
    // The partner is captured, so setGamePlayer() called meanwhile does not mix another player's
    // id or name into this answer.
    QVChatController::shared().chatroomWithPlayer(
        partner->playerID(), [self, partner, token](const ChatRoomPtr& room, const ErrorPtr&) mutable {
            // Released before the check for the screen; otherwise a screen closed during the
            // lookup would skip this explicit release.
            token.release();
            if (!self)
                return;
            self->m_lookingUpPartner = false;
            if (room) {
                self->showChatroom(room);
                return;
            }
            // Without a room, the partner's id and nickname are enough to make a player to write
            // to. The id also gives the key under which the draft is kept.
            const QVPlayerLightPtr player = QVPlayerLight::create();
            player->setPlayerID(partner->playerID());
            player->setPseudo(partner->pseudo());
            self->showTemporaryChatroom(player, nullptr);
        });
}

bool QVXMultiChatViewController::eventFilter(QObject* watched, QEvent* event) {
    if (m_tableView && watched == m_tableView->viewport() && event->type() == QEvent::Resize) {
        const int width = static_cast<QResizeEvent*>(event)->size().width();
        // A change of height alone needs no new layout, as bubbles wrap by width. m_laidOutWidth
        // starts at -1, so the first real width always lays out. It is stored before
        // relayoutRows(), so a resize caused by the new row heights is compared with the current
        // width.
        if (width != m_laidOutWidth) {
            m_laidOutWidth = width;
            relayoutRows();
        }
    }
    // The text wraps anew at another width.
    if (m_textView && watched == m_textView->viewport() && event->type() == QEvent::Resize &&
        static_cast<QResizeEvent*>(event)->oldSize().width() !=
            static_cast<QResizeEvent*>(event)->size().width())
        adjustInputHeight();
    // The event is passed on in each case: the filter only watches, and the views still have to
    // handle their own resize.
    return QVXViewController::eventFilter(watched, event);
}

void QVXMultiChatViewController::windowResized() {
    reloadMessages();
    if (numberOfRows() > 0)
        scrollToBottom();
}

// ---------------------------------------------------------------------------------------------
// Options

void QVXMultiChatViewController::openChatOptions() {
    // A second click does nothing while the options are open or their room is still being fetched.
    // A single chat opens at once with the held room, whereas other rooms are asked from the
    // controller first.
    if (m_optionsVC || m_optionsLoading || !m_chatroom)
        return;
    if (m_chatroom->type() == ChatRoom::ChatRoomType::single) {
        presentChatOptions(m_chatroom);
        return;
    }
    m_optionsLoading = true;
    QPointer<QVXMultiChatViewController> self(this);
    const quint64 generation = m_listGeneration;
    QVChatController::shared().getChatroomWithChatroomID(
        m_chatroom->ID(), true, [self, generation](const ChatRoomPtr& room, const ErrorPtr& error) {
            // An answer for an earlier conversation must leave the flag alone: resetScreen() has
            // cleared it, and it may by now belong to a new room's request.
            if (!self || generation != self->m_listGeneration)
                return;
            self->m_optionsLoading = false;
            if (room)
                self->presentChatOptions(room);
            else
                QVXMainWindowController::wController().handleError(error);
        });
}

void QVXMultiChatViewController::presentChatOptions(const ChatRoomPtr& room) {
    QVXViewController* options = ScreenFactory::create(ChatOptionsPanel::kScreenClass);
    if (!options)
        return;
    QPointer<QVXMultiChatViewController> self(this);
    // The handler lives in the options screen, so it holds this screen weakly and does nothing
    // once it is gone.
    const auto close = [self] {
        if (self)
            self->closeOptions();
    };
    // The factory may return either the real panel, which gets the room and the handler, or a
    // placeholder, whose view must be loaded before its back button can be used.
    if (auto* panel = dynamic_cast<ChatOptionsPanel*>(options)) {
        panel->setChatroom(room);
        panel->setIsChatCreation(false);
        panel->setCloseHandler(close);
    } else if (auto* placeholder = qobject_cast<PlaceholderScreen*>(options)) {
        placeholder->loadViewIfNeeded();
        placeholder->backButton()->setClickHandler([close](QVXRoundedButton*) { close(); });
    }
    m_optionsVC = options;
    // Changing the parent hides a widget in Qt, so show() has to follow. raise() puts it above the
    // conversation's own views, and the two appearance calls are made by hand for this overlay.
    options->setParent(this);
    options->setGeometry(rect());
    options->show();
    options->raise();
    options->viewWillAppear();
    options->viewDidAppear();
}

void QVXMultiChatViewController::closeOptions() {
    if (!m_optionsVC)
        return;
    QVXViewController* options = m_optionsVC;
    // Cleared before the overlay is told to disappear, so a nested call to closeOptions() returns
    // at once.
    m_optionsVC = nullptr;
    options->viewWillDisappear();
    options->hide();
    // Closing usually starts from a button inside the overlay. Deleting it directly would destroy
    // that button while its click is still being handled, so deletion waits for the event loop.
    options->deleteLater();
}

void QVXMultiChatViewController::resizeEvent(QResizeEvent* event) {
    QVXViewController::resizeEvent(event);
    // The overlay is in no layout, so it keeps the size it was opened with unless it is fitted
    // here.
    if (m_optionsVC)
        m_optionsVC->setGeometry(rect());
}

} // namespace qv
