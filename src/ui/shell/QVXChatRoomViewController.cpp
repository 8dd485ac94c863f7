/*
 * Runs the screen of one chat room: the message list with its overlays, the input below it, and
 * the sending of messages. appear() loads the view, subscribes to notifications, marks the room as
 * focused and asks for its first page; disappear() undoes the subscriptions and the focus, and
 * m_appeared keeps the two in strict alternation. A sent text goes to the server, and the reply is
 * merged into m_messages, rebuilt into rows and reported to the host. m_roomGeneration tells a
 * reply for the present room from one for a room already left, and drafts are stored per player
 * and room on text changes.
 */
#include "ui/shell/QVXChatRoomViewController.h"

#include "calls/MessageService.h"
#include "chat/ChatComposeRules.h"
#include "chat/ChatDrafts.h"
#include "chat/QVChatController.h"
#include "events/EventNotifications.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "session/QVCore.h"
#include "ui/kit/ActivityOverlay.h"
#include "ui/kit/ConsoleLog.h"
#include "ui/kit/ListTable.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXActivityIndicator.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/UINotifications.h"
#include "ui/kit/ViewUtils.h"
#include "ui/shell/ChatMessageTable.h"
#include "ui/shell/ChatRoomHost.h"
#include "ui/shell/QVXChatRoomCellLeft.h"
#include "ui/shell/QVXChatRoomCellMessage.h"
#include "ui/shell/QVXChatRoomCellRight.h"
#include "ui/shell/QVXChatRoomGroupCell.h"
#include "ui/shell/QVXMainWindowController.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

// The host may be null. It is kept as an interface pointer for calls and as a QObject for its
// lifetime; use host() rather than m_host, which alone cannot tell that the object is gone.
QVXChatRoomViewController::QVXChatRoomViewController(ChatRoomHost* host, QWidget* parent)
    : QVXViewController(parent)
    , m_host(host)
    , m_hostObject(host ? host->hostObject() : nullptr)
    , m_myPlayerID(QVChatController::shared().playerID()) {
    // Makes a timer that fires once per start. Being a child of this screen, it is deleted with
    // it, and the connection ends then too.
    const auto oneShot = [this](auto slot) {
        auto* timer = new QTimer(this);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, slot);
        return timer;
    };
    m_readTimer = oneShot(&QVXChatRoomViewController::checkMessageRead);
    m_readTimer2 = oneShot(&QVXChatRoomViewController::checkMessageReadAndSend);
    m_wheelEndTimer = oneShot(&QVXChatRoomViewController::scrollViewDidEndLiveScroll);
    m_newMessagesHideTimer = oneShot(&QVXChatRoomViewController::hideNewMessageBtn);
}

// disappear() has to be called here because the base destructors no longer reach this class's
// hideEvent. The removal after it names no notification, so it also drops registrations that
// disappear() does not list.
QVXChatRoomViewController::~QVXChatRoomViewController() {
    if (m_appeared)
        disappear();
    NotificationCenter::defaultCenter().removeObserver(this);
    ConsoleLog::line(QStringLiteral("ChatRoomVC deinit"));
}

// Gives null once the host object is gone, so callers fetch the host anew and test it each time
// instead of keeping it.
ChatRoomHost* QVXChatRoomViewController::host() const {
    return m_hostObject ? m_host : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Views

void QVXChatRoomViewController::initView() {
    setAutoFillBackground(true);
    ViewUtils::setPaletteColor(this, QPalette::Window, Qt::white);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    m_titleRow = new QWidget(this);
    auto* titleRow = new QHBoxLayout(m_titleRow);
    titleRow->setContentsMargins(15, 8, 10, 0);
    titleRow->setSpacing(10);
    m_titleLabel = new QLabel(m_titleRow);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setWordWrap(true);
    // A title font set before the view is built wins over the light 22 default.
    m_titleLabel->setFont(m_titleFont.value_or(UIDefs::lightFontOfSize(22)));
    ViewUtils::setPaletteColor(m_titleLabel, QPalette::WindowText, QVColors::textOnBackground());
    titleRow->addWidget(m_titleLabel, 1);
    m_clearBtn = new QPushButton(L(QStringLiteral("clearChatHistory")), m_titleRow);
    m_clearBtn->setObjectName(QStringLiteral("clearBtn"));
    m_clearBtn->setFlat(true);
    m_clearBtn->setCursor(Qt::PointingHandCursor);
    // Without focus of its own, a click on the button leaves the keyboard in the input.
    m_clearBtn->setFocusPolicy(Qt::NoFocus);
    m_clearBtn->setFont(UIDefs::fontOfSize(14));
    ViewUtils::setPaletteColor(m_clearBtn, QPalette::ButtonText, QVColors::textOnBackground());
    connect(m_clearBtn, &QPushButton::clicked, this, &QVXChatRoomViewController::clearWithSender);
    titleRow->addWidget(m_clearBtn, 0, Qt::AlignVCenter);
    root->addWidget(m_titleRow);
    // The gap is a widget rather than layout spacing so that updateTitle() can hide it along with
    // the title row.
    m_titleGap = new QWidget(this);
    m_titleGap->setFixedHeight(kTitleGap);
    root->addWidget(m_titleGap);

    // The list, with the empty-room text, the older-page spinner and the new-messages button over it.
    auto* listArea = new QGridLayout;
    // The table and its three overlays share cell (0, 0). As siblings they stack in order of
    // creation, so the table must be created first.
    listArea->setContentsMargins(0, 0, 0, 0);
    m_tableView = new ChatMessageTable(this);
    ListTable::setUp(m_tableView);
    m_tableView->setSelectionMode(QAbstractItemView::NoSelection);
    m_tableView->setFocusPolicy(Qt::NoFocus);
    // Scrolling by item would jump a whole message at a time, which is rough with tall rows.
    m_tableView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_tableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The style's default minimum would otherwise stretch rows meant to be lower than it.
    m_tableView->verticalHeader()->setMinimumSectionSize(1);
    ViewUtils::setPaletteColor(m_tableView, QPalette::Base, Qt::white);
    ViewUtils::setPaletteColor(m_tableView->viewport(), QPalette::Base, Qt::white);
    // Wheel events of a scroll area arrive at its viewport, so a filter on the table itself would
    // miss them.
    m_tableView->viewport()->installEventFilter(this);
    // sliderReleased covers a dragged scroll bar handle only; m_wheelEndTimer leads to the same
    // slot for scrolling that has no release.
    connect(m_tableView->verticalScrollBar(), &QScrollBar::sliderReleased, this,
            &QVXChatRoomViewController::scrollViewDidEndLiveScroll);
    listArea->addWidget(m_tableView, 0, 0);

    m_noResult = new QLabel(this);
    m_noResult->setTextFormat(Qt::PlainText);
    m_noResult->setWordWrap(true);
    m_noResult->setAlignment(Qt::AlignCenter);
    m_noResult->setFont(UIDefs::fontOfSize(16));
    // The label lies over the list, so it has to let clicks and the wheel through.
    m_noResult->setAttribute(Qt::WA_TransparentForMouseEvents);
    ViewUtils::setPaletteColor(m_noResult, QPalette::WindowText, QVColors::textOnBackground());
    const ChatRoomHost* h = host();
    m_noResult->setText(h && h->noResultStr() ? *h->noResultStr() : L(QStringLiteral("noChatMessages")));
    listArea->addWidget(m_noResult, 0, 0, Qt::AlignCenter);

    auto* spinnerHolder = new QWidget(this);
    spinnerHolder->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* spinnerLayout = new QVBoxLayout(spinnerHolder);
    spinnerLayout->setContentsMargins(0, 5, 0, 0);
    m_indicator = new QVXActivityIndicator(QRect(0, 0, kSpinnerSide, kSpinnerSide), spinnerHolder);
    m_indicator->setFixedSize(kSpinnerSide, kSpinnerSide);
    m_indicator->hide();
    spinnerLayout->addWidget(m_indicator);
    listArea->addWidget(spinnerHolder, 0, 0, Qt::AlignTop | Qt::AlignHCenter);

    auto* buttonHolder = new QWidget(this);
    auto* buttonLayout = new QVBoxLayout(buttonHolder);
    buttonLayout->setContentsMargins(kNewMessagesMargin, 0, kNewMessagesMargin, 10);
    m_newMessagesBtn = new QPushButton(buttonHolder);
    m_newMessagesBtn->setObjectName(QStringLiteral("newMessagesBtn"));
    m_newMessagesBtn->setCursor(Qt::PointingHandCursor);
    m_newMessagesBtn->setFont(UIDefs::fontOfSize(16));
    m_newMessagesBtn->setStyleSheet(
        QStringLiteral("QPushButton { background: rgba(0,0,0,0.75); color: white; "
                       "border: none; border-radius: 5px; }"));
    // A child widget has no opacity of its own to animate, so the fade drives this effect instead.
    // The button takes ownership of the effect.
    m_newMessagesOpacity = new QGraphicsOpacityEffect(m_newMessagesBtn);
    m_newMessagesOpacity->setOpacity(0);
    m_newMessagesBtn->setGraphicsEffect(m_newMessagesOpacity);
    // Opacity 0 alone would leave an unseen button that still takes clicks, hence the hide as
    // well.
    m_newMessagesBtn->hide();
    connect(m_newMessagesBtn, &QPushButton::clicked, this, &QVXChatRoomViewController::onNewMessage);
    buttonLayout->addWidget(m_newMessagesBtn);
    // Mouse transparency also covers a widget's children, so with it set here the button would get
    // no clicks.
    buttonHolder->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    listArea->addWidget(buttonHolder, 0, 0, Qt::AlignBottom);
    m_newMessagesFade = new QPropertyAnimation(m_newMessagesOpacity, "opacity", this);
    m_newMessagesFade->setDuration(int(kFadeDuration.count()));
    // The stretch of 1 gives the list the height left by the title and input, so it shrinks as the
    // input grows.
    root->addLayout(listArea, 1);

    m_inputZone = new QWidget(this);
    m_inputZone->setAutoFillBackground(true);
    ViewUtils::setPaletteColor(m_inputZone, QPalette::Window, QVColors::lightBackground());
    auto* input = new QHBoxLayout(m_inputZone);
    input->setContentsMargins(10, 8, 10, 8);
    input->setSpacing(10);
    m_textView = new QPlainTextEdit(m_inputZone);
    m_textView->setFont(UIDefs::fontOfSize(16));
    m_textView->setFrameShape(QFrame::NoFrame);
    // A line of the font fits the input's low empty height only without the document's own margin.
    m_textView->document()->setDocumentMargin(1);
    m_textView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ViewUtils::setPaletteColor(m_textView, QPalette::Text, QVColors::textOnBackground());
    // As in the player's other chats.
    m_textView->setPlaceholderText(L(QStringLiteral("chatWriteMessage")));
    // Runs for text set by code as well as for typing, so setPlainText() also resizes the input
    // and stores the draft. An empty m_draftKey means there is no room to file the draft under,
    // and nothing is stored.
    connect(m_textView, &QPlainTextEdit::textChanged, this, [this] {
        resizeInput();
        updateSendButton();
        if (!m_draftKey.isEmpty())
            ChatDrafts(UserDefaults::standard(), m_myPlayerID)
                .setDraft(m_draftKey, m_textView->toPlainText());
    });
    m_textView->installEventFilter(this);
    input->addWidget(m_textView, 1);
    m_sendBtn = new QVXRoundedButton(m_inputZone);
    m_sendBtn->setColor(QVColors::red());
    m_sendBtn->setTitleColor(Qt::white);
    m_sendBtn->setTitle(L(QStringLiteral("Send")));
    m_sendBtn->setFont(UIDefs::buttonFontMedium());
    m_sendBtn->setCommon(true);
    // Takes the larger value in each direction: a hint of 140 by 32 gives 140 by 40, and one of 80
    // by 50 gives 110 by 50. Long translations of the title thus widen the button.
    m_sendBtn->setFixedSize(m_sendBtn->sizeHint().expandedTo(QSize(110, 40)));
    connect(m_sendBtn, &QVXRoundedButton::clicked, this, &QVXChatRoomViewController::sendMessage);
    input->addWidget(m_sendBtn, 0, Qt::AlignVCenter);
    root->addWidget(m_inputZone);

    // These come last because they work on the table, input and button created above.
    reloadMessages();
    resizeInput();
    updateSendButton();
}

// ---------------------------------------------------------------------------------------------
// Appearance

void QVXChatRoomViewController::showEvent(QShowEvent* event) {
    // Spontaneous events come from the window system, as when a minimised window is restored. They
    // are left out, so the room does not reload its page for them.
    QVXViewController::showEvent(event);
    if (!event->spontaneous())
        appear();
}

// Mirrors showEvent: minimising the window keeps the room appeared, with its observers and focus
// in place.
void QVXChatRoomViewController::hideEvent(QHideEvent* event) {
    QVXViewController::hideEvent(event);
    if (!event->spontaneous())
        disappear();
}

// A second way into appear() beside showEvent; whichever comes first does the work and the other
// returns at once.
void QVXChatRoomViewController::viewWillAppear() {
    appear();
}

// Before the view is built there is no input, and in a window not yet visible the focus is not
// requested.
void QVXChatRoomViewController::viewDidAppear() {
    if (m_textView && window() && window()->isVisible())
        m_textView->setFocus();
}

void QVXChatRoomViewController::viewWillDisappear() {
    disappear();
}

void QVXChatRoomViewController::appear() {
    if (m_appeared)
        return;
    // Set before the work below, so that a show event raised during it cannot start a second
    // round.
    m_appeared = true;
    // Must precede the rest: m_inputZone is used further down without a null check.
    loadViewIfNeeded();
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(kWindowDidResize, this, [this](const Notification&) { windowResized(); });
    // Observed before the page is requested, so a message that arrives while the request is out
    // still reaches handleReceivedMessage().
    center.addObserver(kNotifChatroomMessageReceived, this,
                       [this](const Notification& n) { handleReceivedMessage(n); });
    if (m_chatroomID) {
        // The room on screen raises no banners of its own messages.
        QVChatController::shared().setFocusedChatroomID(m_chatroomID);
        loadPage(0, true, focusCompletion());
    }
    updateTitle();
    updateSendButton();
    // With no host the input stays visible.
    const ChatRoomHost* h = host();
    if (h && !h->inputEnabled())
        m_inputZone->hide();
}

void QVXChatRoomViewController::disappear() {
    if (!m_appeared)
        return;
    m_appeared = false;
    // Clears the focus only if it is still this room's. When another room's screen has appeared
    // first, the focus is already its own, and clearing it would bring back banners for the room
    // being read.
    if (QVChatController& chat = QVChatController::shared(); chat.focusedChatroomID() == m_chatroomID)
        chat.setFocusedChatroomID(std::nullopt);
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.removeObserver(this, kWindowDidResize);
    center.removeObserver(this, kNotifChatroomMessageReceived);
    // A pending timer would otherwise run its scroll or read check after the room has left the
    // screen.
    m_wheelEndTimer->stop();
    stopReadTimers();
}

void QVXChatRoomViewController::updateTitle() {
    const ChatRoomHost* h = host();
    // Without a host the title is shown. The flag is set before the label check, so it is right
    // even when the view is not built yet.
    m_showTitle = !(h && h->hideSubTitle());
    if (!m_titleLabel)
        return;
    if (m_showTitle) {
        m_titleRow->show();
        m_titleLabel->show();
        m_titleLabel->setText(m_chatroomName.value_or(QString()));
        m_titleGap->show();
        // Keeps the recorded top of the table in step with the gap widget: kTitleGap when shown, 0
        // when hidden.
        m_tableViewTop = kTitleGap;
    } else {
        m_titleRow->hide();
        m_titleLabel->hide();
        m_titleLabel->clear();
        m_titleGap->hide();
        m_tableViewTop = 0;
    }
}

// Uses the same trimmed test as sendMessage(), so text of spaces and line breaks alone leaves the
// button disabled. The button is created after the input, so checking it covers both.
void QVXChatRoomViewController::updateSendButton() {
    if (m_sendBtn)
        m_sendBtn->setEnabled(!m_textView->toPlainText().trimmed().isEmpty());
}

// The list is reloaded for the new window size and then goes to its last row, whichever row was in
// view. With no rows there is nothing to scroll to.
void QVXChatRoomViewController::windowResized() {
    reloadMessages();
    if (numberOfRows() > 0)
        scrollToLastRow();
    resizeInput();
}

// ---------------------------------------------------------------------------------------------
// Composing

void QVXChatRoomViewController::resizeInput() {
    if (!m_textView)
        return;
    // A plain text document measures its height in lines.
    const qreal text =
        m_textView->document()->size().height() * QFontMetricsF(m_textView->font()).lineSpacing();
    // For example, 3 lines at a spacing of 19 give a text height of 57. The rule turns that, the
    // emptiness of the input and the maximum height into the height to use and whether scrolling
    // is needed.
    const ChatComposeRules::InputHeight h =
        ChatComposeRules::inputHeight(m_textView->toPlainText().isEmpty(), text, m_inputHeightMax);
    m_textView->setVerticalScrollBarPolicy(h.scroller ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // The conversion drops the fraction: 57.6 becomes 57.
    m_textView->setFixedHeight(int(h.height));
}

namespace {

// The input once the server took `sent` from it.
QString withoutSent(QString input, const QString& sent) {
    // Removes the first occurrence of the sent text; if it is not found, the input keeps its text.
    // With "hello" sent, "hello and more" becomes "and more".
    if (const qsizetype at = input.indexOf(sent); at >= 0) {
        input.remove(at, sent.size());
        // When the sent text stood at the very start, the blanks that separated it from the rest
        // go too. If only blanks follow, the slice begins at the end and is empty.
        if (at == 0)
            input = input.sliced(
                std::find_if_not(input.cbegin(), input.cend(), [](QChar c) { return c.isSpace(); }) -
                input.cbegin());
    }
    // The sent text was trimmed, so "  hi " still has its three spaces after "hi" is removed; a
    // remainder of blanks counts as empty.
    return input.trimmed().isEmpty() ? QString() : input;
}

} // namespace

// Sends the trimmed input to the current room. The input is left alone until the server replies,
// so a failed send keeps the text for another try.
void QVXChatRoomViewController::sendMessage() {
    // One send at a time: a second click while one is out would send the same text again.
    if (m_sending || !m_chatroomID || !m_textView)
        return;
    // The host supplies the category of the message, so nothing can be sent without one.
    const ChatRoomHost* h = host();
    const QString text = m_textView->toPlainText().trimmed();
    if (!h || text.isEmpty())
        return;
    // Set before the request goes out. The reply resets it and releases the overlay held on the
    // next line, so the two pairs must stay matched.
    m_sending = true;
    holdListOverlay();
    // The reply may come after this screen is deleted; the guarded pointer then reads null. What
    // the draft needs is captured by value instead.
    QPointer<QVXChatRoomViewController> self(this);
    MessageService(QVCore::sharedCore().coreServer())
        .sendMessageToChatroomWithCategoryID(
            h->categoryID(), *m_chatroomID, text, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
            [self, generation = m_roomGeneration, key = ChatDrafts::roomKey(*m_chatroomID), text,
             playerID = m_myPlayerID](const ChatMessagePtr& message,
                                      const std::optional<QList<ChatMessagePtr>>& unread,
                                      const ErrorPtr& error) {
                // Sent, it is no longer the room's draft, whichever room is on screen by now; what was
                // typed during the send stays.
                if (message) {
                    // Runs before self is tested, from the captured key and player ID alone, so
                    // the draft is updated even when the screen is gone. A stored "hello wor" with
                    // "hello" sent becomes "wor".
                    ChatDrafts kept(UserDefaults::standard(), playerID);
                    kept.setDraft(key, withoutSent(kept.draft(key), text));
                }
                if (!self)
                    return;
                // Both are undone before the checks for failure and for a changed room, since
                // either may return early and would leave the next send blocked.
                self->m_sending = false;
                self->releaseListOverlay();
                if (!message) {
                    QVXMainWindowController::wController().handleError(error);
                    return;
                }
                // The room was changed while the send was out: a message sent at generation 3 must
                // not be merged into the list of generation 4.
                if (generation != self->m_roomGeneration)
                    return;
                // The reply can arrive before a page has filled the list, and merging needs a list
                // to work on.
                if (!self->m_messages)
                    self->m_messages.emplace();
                self->merge({message});
                if (unread)
                    self->merge(*unread);
                // Rebuilt once, after both merges, and before the scroll, so that the last row is
                // one of the updated list.
                self->rebuild();
                self->scrollToLastRow();
                // Set only when something changes, because setPlainText() moves the cursor to the
                // start and clears the undo history. Text typed during the send remains.
                if (const QString rest = withoutSent(self->m_textView->toPlainText(), text);
                    rest != self->m_textView->toPlainText())
                    self->m_textView->setPlainText(rest);
                self->resizeInput();
                self->updateSendButton();
                // This need not be the message just sent: the reply may have brought others that
                // are shown after it.
                const ChatMessagePtr newest = self->lastShownMessage();
                // The host is fetched again because it may have gone while the request was out.
                if (ChatRoomHost* host = self->host(); host && newest && self->m_chatroomID)
                    host->roomSentMessage(*self->m_chatroomID, newest);
                // The room's entry in Messages follows too.
                QVChatController::shared().noteSentMessage(newest);
            });
}

} // namespace qv
