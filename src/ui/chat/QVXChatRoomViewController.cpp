/*
 * Shows one chat room: the message list with older pages on demand, the input field, the
 * new-messages button and the read marks. Messages from pages, sends and notifications are merged
 * by ID into m_messages; rebuild derives sections and rows from it, and reloadMessages remakes the
 * widgets. Requests capture m_roomGeneration, which clearMessages raises, so an answer for an
 * earlier room does not touch the list. appear and disappear pair the observers and timers with
 * visibility. The host supplies the category and options and may go away, so it is fetched through
 * host() at each use.
 */
#include "ui/chat/QVXChatRoomViewController.h"

#include "calls/MessageService.h"
#include "chat/ChatBubbleSizes.h"
#include "chat/ChatComposeRules.h"
#include "chat/ChatRoomReadRules.h"
#include "chat/QVChatController.h"
#include "events/EventNotifications.h"
#include "platform/Localization.h"
#include "records/TeamChampionshipData.h"
#include "session/QVCore.h"
#include "ui/chat/ChatRoomHost.h"
#include "ui/chat/MessageTextFieldCell.h"
#include "ui/chat/QVXChatRoomCellLeft.h"
#include "ui/chat/QVXChatRoomCellMessage.h"
#include "ui/chat/QVXChatRoomCellRight.h"
#include "ui/chat/QVXChatRoomGroupCell.h"
#include "ui/kit/ActivityOverlay.h"
#include "ui/kit/ListTable.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXActivityIndicator.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>
#include <iostream>

namespace qv {

namespace {

const QString kWindowDidResize = QStringLiteral("kWindowDidResize");

// The list of messages: its scroll range follows new row heights at once, so a scroll made right
// after a reload lands where asked.
class RoomTable : public QTableWidget {
public:
    explicit RoomTable(QWidget* parent)
        : QTableWidget(0, 1, parent) {}
    using QTableWidget::updateGeometries;
};

} // namespace

// The host is an interface, so the QObject behind it is kept as well; host() uses that to tell
// whether the host can still be called.
QVXChatRoomViewController::QVXChatRoomViewController(ChatRoomHost* host, QWidget* parent)
    : QVXViewController(parent)
    , m_host(host)
    , m_hostObject(host ? host->hostObject() : nullptr)
    , m_myPlayerID(QVChatController::shared().playerID()) {
    // The timers are children of this object and end with it. Being single-shot, they fire once
    // per start, and starting a running one begins its delay again.
    const auto oneShot = [this](auto slot) {
        auto* timer = new QTimer(this);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, slot);
        return timer;
    };
    // The two read timers run with the same delay: the first notes what is in view, the second
    // sends the noted mark if it is due.
    m_readTimer = oneShot(&QVXChatRoomViewController::checkMessageRead);
    m_readTimer2 = oneShot(&QVXChatRoomViewController::checkMessageReadAndSend);
    m_wheelEndTimer = oneShot(&QVXChatRoomViewController::scrollViewDidEndLiveScroll);
    m_newMessagesHideTimer = oneShot(&QVXChatRoomViewController::hideNewMessageBtn);
}

// The screen can be destroyed without having been told that it disappears, so that step is made up
// for here before the remaining observers are removed.
QVXChatRoomViewController::~QVXChatRoomViewController() {
    if (m_appeared)
        disappear();
    NotificationCenter::defaultCenter().removeObserver(this);
    std::cout << "ChatRoomVC deinit" << std::endl;
}

// Null once the host object is gone or when none was given. Callbacks ask again instead of keeping
// the pointer, because the host may have ended while the request was out.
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
    m_titleLabel->setFont(m_titleFont.value_or(UIDefs::lightFontOfSize(22)));
    ViewUtils::setPaletteColor(m_titleLabel, QPalette::WindowText, QVColors::textOnBackground());
    titleRow->addWidget(m_titleLabel, 1);
    m_clearBtn = new QPushButton(L(QStringLiteral("clearChatHistory")), m_titleRow);
    m_clearBtn->setObjectName(QStringLiteral("clearBtn"));
    m_clearBtn->setFlat(true);
    m_clearBtn->setCursor(Qt::PointingHandCursor);
    m_clearBtn->setFocusPolicy(Qt::NoFocus);
    m_clearBtn->setFont(UIDefs::fontOfSize(14));
    ViewUtils::setPaletteColor(m_clearBtn, QPalette::ButtonText, QVColors::textOnBackground());
    connect(m_clearBtn, &QPushButton::clicked, this, &QVXChatRoomViewController::clearWithSender);
    titleRow->addWidget(m_clearBtn, 0, Qt::AlignVCenter);
    root->addWidget(m_titleRow);
    // The gap is a widget rather than layout spacing so that updateTitle can hide it together with
    // the title.
    m_titleGap = new QWidget(this);
    m_titleGap->setFixedHeight(kTitleGap);
    root->addWidget(m_titleGap);

    // The list, with the empty-room text, the older-page spinner and the new-messages button over it.
    auto* listArea = new QGridLayout;
    // Everything in this grid goes into cell (0, 0) and therefore overlaps; a widget created later
    // lies above the earlier ones, so the list has to be created first.
    listArea->setContentsMargins(0, 0, 0, 0);
    m_tableView = new RoomTable(this);
    ListTable::setUp(m_tableView);
    m_tableView->setSelectionMode(QAbstractItemView::NoSelection);
    m_tableView->setFocusPolicy(Qt::NoFocus);
    m_tableView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_tableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Row heights come from the measured text. The header's default minimum would make short rows
    // taller than they were measured.
    m_tableView->verticalHeader()->setMinimumSectionSize(1);
    ViewUtils::setPaletteColor(m_tableView, QPalette::Base, Qt::white);
    ViewUtils::setPaletteColor(m_tableView->viewport(), QPalette::Base, Qt::white);
    // Wheel, mouse and resize events arrive at the viewport, not at the table itself, so
    // eventFilter has to watch the viewport.
    m_tableView->viewport()->installEventFilter(this);
    // Letting go of the scroll bar ends a scroll just as a mouse release in the list does.
    connect(m_tableView->verticalScrollBar(), &QScrollBar::sliderReleased, this,
            &QVXChatRoomViewController::scrollViewDidEndLiveScroll);
    listArea->addWidget(m_tableView, 0, 0);

    m_noResult = new QLabel(this);
    m_noResult->setTextFormat(Qt::PlainText);
    m_noResult->setWordWrap(true);
    m_noResult->setAlignment(Qt::AlignCenter);
    m_noResult->setFont(UIDefs::fontOfSize(16));
    // Lets wheel and drag events through to the list below, which this label covers in part.
    m_noResult->setAttribute(Qt::WA_TransparentForMouseEvents);
    ViewUtils::setPaletteColor(m_noResult, QPalette::WindowText, QVColors::textOnBackground());
    const ChatRoomHost* h = host();
    // The host's own text wins; the general one is used when the host gives none or is gone.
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
    // The opacity is animated through this effect. It starts at 0 with the button hidden, so the
    // first appearance can fade in.
    m_newMessagesOpacity = new QGraphicsOpacityEffect(m_newMessagesBtn);
    m_newMessagesOpacity->setOpacity(0);
    m_newMessagesBtn->setGraphicsEffect(m_newMessagesOpacity);
    m_newMessagesBtn->hide();
    connect(m_newMessagesBtn, &QPushButton::clicked, this, &QVXChatRoomViewController::onNewMessage);
    buttonLayout->addWidget(m_newMessagesBtn);
    buttonHolder->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    listArea->addWidget(buttonHolder, 0, 0, Qt::AlignBottom);
    // One animation serves both directions; fadeNewMessagesButton sets its start, end and
    // finishing action for each use.
    m_newMessagesFade = new QPropertyAnimation(m_newMessagesOpacity, "opacity", this);
    m_newMessagesFade->setDuration(int(kFadeDuration.count()));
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
    m_textView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ViewUtils::setPaletteColor(m_textView, QPalette::Text, QVColors::textOnBackground());
    connect(m_textView, &QPlainTextEdit::textChanged, this, [this] {
        resizeInput();
        updateSendButton();
    });
    input->addWidget(m_textView, 1);
    m_sendBtn = new QVXRoundedButton(m_inputZone);
    m_sendBtn->setColor(QVColors::red());
    m_sendBtn->setTitleColor(Qt::white);
    m_sendBtn->setTitle(L(QStringLiteral("Send")));
    m_sendBtn->setFont(UIDefs::buttonFontMedium());
    m_sendBtn->setCommon(true);
    m_sendBtn->setFixedSize(m_sendBtn->sizeHint().expandedTo(QSize(110, 40)));
    connect(m_sendBtn, &QVXRoundedButton::clicked, this, &QVXChatRoomViewController::sendMessage);
    input->addWidget(m_sendBtn, 0, Qt::AlignVCenter);
    root->addWidget(m_inputZone);

    // All views exist now, so whatever was loaded before is shown, or else the empty-room text.
    // The same goes for the height of the field and the state of Send.
    reloadMessages();
    resizeInput();
    updateSendButton();
}

// ---------------------------------------------------------------------------------------------
// Appearance

void QVXChatRoomViewController::showEvent(QShowEvent* event) {
    QVXViewController::showEvent(event);
    // A spontaneous event comes from the window system, for instance when the window is minimised
    // or restored. Those do not count as the screen appearing or disappearing, so they cause no
    // reload.
    if (!event->spontaneous())
        appear();
}

void QVXChatRoomViewController::hideEvent(QHideEvent* event) {
    QVXViewController::hideEvent(event);
    if (!event->spontaneous())
        disappear();
}

void QVXChatRoomViewController::viewWillAppear() {
    appear();
}

void QVXChatRoomViewController::viewDidAppear() {
    // The keyboard focus is taken only in a visible window.
    if (m_textView && window() && window()->isVisible())
        m_textView->setFocus();
}

void QVXChatRoomViewController::viewWillDisappear() {
    disappear();
}

// Reached both from showEvent and from viewWillAppear, in either order; m_appeared makes the
// second call do nothing, so observers are not registered twice and the page is not asked for
// twice.
void QVXChatRoomViewController::appear() {
    if (m_appeared)
        return;
    m_appeared = true;
    // The views have to exist before the observers are added, since both handlers use the table.
    loadViewIfNeeded();
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(kWindowDidResize, this, [this](const Notification&) { windowResized(); });
    center.addObserver(kNotifChatroomMessageReceived, this,
                       [this](const Notification& n) { handleReceivedMessage(n); });
    // The first page is asked for again at each appearance. Messages already held stay, so this
    // only adds what came in while the screen was away.
    if (m_chatroomID)
        loadPage(0, true, focusCompletion());
    updateTitle();
    updateSendButton();
    const ChatRoomHost* h = host();
    if (h && !h->inputEnabled())
        m_inputZone->hide();
}

// Undoes appear. Requests already out are not cancelled; their answers still update the list.
void QVXChatRoomViewController::disappear() {
    if (!m_appeared)
        return;
    m_appeared = false;
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.removeObserver(this, kWindowDidResize);
    center.removeObserver(this, kNotifChatroomMessageReceived);
    m_wheelEndTimer->stop();
    stopReadTimers();
}

// Without a host the title is shown. m_showTitle is updated even before the views exist, while the
// rest waits for the label.
void QVXChatRoomViewController::updateTitle() {
    const ChatRoomHost* h = host();
    m_showTitle = !(h && h->hideSubTitle());
    if (!m_titleLabel)
        return;
    if (m_showTitle) {
        m_titleRow->show();
        m_titleLabel->show();
        m_titleLabel->setText(m_chatroomName.value_or(QString()));
        m_titleGap->show();
        m_tableViewTop = kTitleGap;
    } else {
        m_titleRow->hide();
        m_titleLabel->hide();
        m_titleLabel->clear();
        m_titleGap->hide();
        m_tableViewTop = 0;
    }
}

// Uses the same trimming as sendMessage, so a field holding only spaces or line breaks leaves Send
// disabled.
void QVXChatRoomViewController::updateSendButton() {
    if (m_sendBtn)
        m_sendBtn->setEnabled(!m_textView->toPlainText().trimmed().isEmpty());
}

// Bubble widths and row heights depend on the list's width, so the rows are measured again. The
// new heights move everything, so the list goes to its newest message, and the input is measured
// anew because its text wraps differently.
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
    // With three lines and a line spacing of 20, text is 60 pixels. The rules turn it into the
    // field's height and say whether a scroll bar is needed, with m_inputHeightMax as the limit
    // they are given.
    const ChatComposeRules::InputHeight h =
        ChatComposeRules::inputHeight(m_textView->toPlainText().isEmpty(), text, m_inputHeightMax);
    m_textView->setVerticalScrollBarPolicy(h.scroller ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    m_textView->setFixedHeight(int(h.height));
}

// The text stays in the field until the server accepts it, so a failed send can be tried again
// without typing.
void QVXChatRoomViewController::sendMessage() {
    // One send at a time: a second click while one is out would send the same text again.
    if (m_sending || !m_chatroomID || !m_textView)
        return;
    const ChatRoomHost* h = host();
    const QString text = m_textView->toPlainText().trimmed();
    if (!h || text.isEmpty())
        return;
    m_sending = true;
    holdListOverlay();
    QPointer<QVXChatRoomViewController> self(this);
    MessageService(QVCore::sharedCore().coreServer())
        .sendMessageToChatroomWithCategoryID(
            h->categoryID(), *m_chatroomID, text, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
            [self, generation = m_roomGeneration](const ChatMessagePtr& message,
                                                  const std::optional<QList<ChatMessagePtr>>& unread,
                                                  const ErrorPtr& error) {
                if (!self)
                    return;
                // The flag and the overlay belong to the screen, not to the room, so they are
                // reset before the generation test. Otherwise changing rooms during a send would
                // leave Send blocked and the list covered.
                self->m_sending = false;
                self->releaseListOverlay();
                if (!message) {
                    QVXMainWindowController::wController().handleError(error);
                    return;
                }
                // The message went to a room no longer shown: it is not added to the present list,
                // and the field is left as it is.
                if (generation != self->m_roomGeneration)
                    return;
                // A send can succeed before any page has loaded, and merge needs an existing map.
                if (!self->m_messages)
                    self->m_messages.emplace();
                self->merge({message});
                if (unread)
                    self->merge(*unread);
                self->rebuild();
                self->scrollToLastRow();
                self->m_textView->clear();
                self->resizeInput();
                self->updateSendButton();
                // Taken after the merge, so this can be one of the unread messages from the answer
                // rather than the one just sent.
                const ChatMessagePtr newest = self->lastShownMessage();
                if (ChatRoomHost* host = self->host(); host && newest && self->m_chatroomID)
                    host->roomSentMessage(*self->m_chatroomID, newest);
            });
}

// ---------------------------------------------------------------------------------------------
// Rooms and pages

QVXChatRoomViewController::Completion QVXChatRoomViewController::focusCompletion() {
    // The interval is looked up when the page arrives, not when it is requested, so a focus moved
    // in between is respected. Without an interval nothing scrolls.
    QPointer<QVXChatRoomViewController> self(this);
    return [self] {
        if (self && self->m_interval)
            self->scrollToEvent(self->m_interval->focus);
    };
}

void QVXChatRoomViewController::loadChatroom(const QString& chatroomID, const QString& chatroomName,
                                             bool initial) {
    m_chatroomID = chatroomID;
    m_chatroomName = chatroomName;
    // Must come before loadPage: it raises the generation that the new request captures. If a page
    // for the previous room is still out, loadPage returns at once, and the handler of that older
    // answer starts the first page of this room.
    clearMessages();
    loadPage(0, initial, focusCompletion());
    updateTitle();
    if (m_textView && window() && window()->isVisible())
        m_textView->setFocus();
}

void QVXChatRoomViewController::clearMessages() {
    // An answer asked for the room shown until now no longer belongs to the list.
    ++m_roomGeneration;
    // Without a value means nothing loaded yet, which differs from an empty map. handleAnswer uses
    // this to recognise the first page, and loadPage's handler to see that the new room still
    // needs one.
    m_messages.reset();
    m_data.reset();
    m_bubbleData.reset();
    reloadMessages();
}

// Asks for one page at a time; a call made while another is out is dropped together with its
// completion. offset counts from the newest message, so 0 is the latest page.
void QVXChatRoomViewController::loadPage(qint64 offset, bool initial, Completion completion) {
    if (m_loading || !m_chatroomID)
        return;
    const ChatRoomHost* h = host();
    // An interval request needs no category and works without a host; the ordinary one takes its
    // category from the host.
    if (!m_interval && !h)
        return;
    loadViewIfNeeded();
    // A first page covers the whole list with the overlay. For an older page the small spinner was
    // already started by the pull.
    if (offset == 0)
        holdListOverlay();
    m_loading = true;
    QPointer<QVXChatRoomViewController> self(this);
    auto handler = [self, offset, initial, completion,
                    generation = m_roomGeneration](const std::optional<QList<ChatMessagePtr>>& page, qint64,
                                                   qint64 totalSize, const ErrorPtr& error) {
        if (!self)
            return;
        // This request's own spinner, whatever the answer says of its offset.
        if (offset != 0) {
            self->m_indicator->stopAnimating();
            self->m_indicator->hide();
        } else {
            self->releaseListOverlay();
        }
        // Cleared before the generation test, since the loadPage call below would otherwise return
        // immediately and the new room would stay empty. Clearing m_needUpdate allows the next
        // pull to ask for a page.
        self->m_loading = false;
        self->m_needUpdate = false;
        // Another room was loaded since: the room shown now gets its first page.
        if (generation != self->m_roomGeneration) {
            if (self->m_chatroomID && !self->m_messages)
                self->loadPage(0, true, self->focusCompletion());
            return;
        }
        self->handleAnswer(page, totalSize, error, initial, completion);
    };
    MessageService service(QVCore::sharedCore().coreServer());
    // With an interval the whole span is fetched in one request, without offset or page size.
    if (m_interval)
        service.getMessagesForQVTVChatroomWithChatroomID(*m_chatroomID, m_interval->start, m_interval->end,
                                                         handler);
    else
        service.getMessagesForChatroomWithChatroomID(*m_chatroomID, h->categoryID(), offset, kPageSize,
                                                     handler);
}

// m_messages must hold a map. If a and b are held and a page brings b and c, only c is added, so
// overlapping pages make no duplicates. Keeping the held objects also keeps changes made to them
// here, such as read flags or a deleted body.
void QVXChatRoomViewController::merge(const QList<ChatMessagePtr>& list) {
    // A message held already stays as it is.
    for (const ChatMessagePtr& m : list)
        if (m && !m_messages->contains(m->ID()))
            m_messages->insert(m->ID(), m);
}

// Sections and rows are always derived together from the same messages, so looking up a message's
// row gives a position that fits the table. Call it after any change to m_messages.
void QVXChatRoomViewController::rebuild() {
    if (!m_messages) {
        m_data.reset();
        m_bubbleData.reset();
    } else {
        m_data = ChatListBuilder::buildSections(m_messages->values(), ChatListBuilder::kRoomGapSeconds);
        m_bubbleData = ChatListBuilder::buildRows(*m_data);
    }
    reloadMessages();
}

void QVXChatRoomViewController::handleAnswer(const std::optional<QList<ChatMessagePtr>>& page,
                                             qint64 totalSize, const ErrorPtr& error, bool initial,
                                             const Completion& completion) {
    // A missing page means failure. The completion still runs, so the focus is applied to the
    // messages already held.
    if (!page) {
        QVXMainWindowController::wController().handleError(error);
        if (completion)
            completion();
        return;
    }
    m_nbTotalMessage = totalSize;
    if (m_messages) {
        // Taken before the merge, because older messages push this one further down. If it was in
        // row 1 and its row is 34 after the rebuild, the list scrolls to 34. When it is no longer
        // found, row 0 is used.
        const std::optional<QString> firstID = ChatListBuilder::firstMessageID(m_data);
        merge(*page);
        rebuild();
        restartReadTimers();
        // The message the player was looking at stays in view above the older ones.
        if (!m_interval && firstID && m_bubbleData)
            scrollToRow(int(ChatListBuilder::rowOfMessageWithID(m_bubbleData, *firstID).value_or(0)));
        if (completion)
            completion();
        return;
    }
    m_messages.emplace();
    merge(*page);
    rebuild();
    if (initial) {
        // An ordinary room opens at its newest message; with an interval the position is left to
        // the completion.
        if (!m_interval)
            scrollToLastRow();
        // Opening a room notes its last message as read, if it has a date. Nothing is sent at this
        // point; that is done by checkMessageReadAndSend when its timer fires.
        if (const ChatMessagePtr last = lastShownMessage(); last && last->date())
            noteMessageRead({last->ID(), *last->date()});
        checkMessageRead();
    }
    if (completion)
        completion();
}

// With 50 messages held out of 120 there is more to load; with 120 out of 120 there is not. A
// total of -1 allows no further page.
bool QVXChatRoomViewController::canLoadMore() const {
    return m_messages && m_nbTotalMessage != -1 && m_messages->size() < m_nbTotalMessage;
}

// When start and end are unchanged only the focus has moved, so the list scrolls without a
// request. Otherwise the new span is loaded and merged with what is held, and the scroll waits for
// the answer.
void QVXChatRoomViewController::updateInterval(const std::optional<ChatroomInterval>& interval) {
    const std::optional<ChatroomInterval> old = m_interval;
    m_interval = interval;
    QPointer<QVXChatRoomViewController> self(this);
    const auto scroll = [self, interval] {
        if (self && interval)
            self->scrollToEvent(interval->focus);
    };
    if (old && interval && old->start == interval->start && old->end == interval->end) {
        scrollToEvent(interval->focus);
        return;
    }
    loadPage(0, true, scroll);
}

void QVXChatRoomViewController::scrollToEvent(qint64 focus) {
    if (!m_data)
        return;
    // The loop runs to the end and keeps the last match, so the row just before the focus is
    // found. For events 3, 7 and 12 with focus 10, the target is the message of event 7. An ID of
    // -1 is left out, as it would otherwise pass for an early event. Without a match the list does
    // not move.
    std::optional<qsizetype> target;
    for (const ChatSectionPtr& section : *m_data)
        for (const ChatMessagePtr& m : section->messages())
            if (m->qvtvEventID() < focus && m->qvtvEventID() != -1)
                target = ChatListBuilder::rowOfMessageWithID(m_bubbleData, m->ID());
    if (target)
        scrollToRow(int(*target));
}

// Fetches the latest messages without an overlay and without reporting errors. Only unread
// messages move the list or bring up the button.
void QVXChatRoomViewController::reloadNewestMessages(qint64 count) {
    const ChatRoomHost* h = host();
    if (!m_chatroomID || !h)
        return;
    m_loading = true;
    QPointer<QVXChatRoomViewController> self(this);
    MessageService(QVCore::sharedCore().coreServer())
        .getMessagesForChatroomWithChatroomID(
            *m_chatroomID, h->categoryID(), 0, count,
            [self, generation = m_roomGeneration](const std::optional<QList<ChatMessagePtr>>& page, qint64,
                                                  qint64, const ErrorPtr&) {
                if (!self)
                    return;
                // Every answer ends the request, or a failure would stop all later pages.
                self->m_loading = false;
                if (!page || generation != self->m_roomGeneration)
                    return;
                // Position and scroll range are read before the rebuild, since the added rows
                // enlarge the range and a list at its end would no longer look so.
                const bool atBottom = self->isAtBottom();
                if (!self->m_messages)
                    self->m_messages.emplace();
                self->merge(*page);
                const bool taller = self->m_tableView->verticalScrollBar()->maximum() > 0;
                self->rebuild();
                const qint64 unread = self->unreadCount();
                self->restartReadTimers();
                if (unread < 1)
                    return;
                // Someone reading further up keeps their place and gets the button; a list that
                // was at its end, or too short to scroll, goes to the new end.
                if (taller && !atBottom)
                    self->showNewMessagesButton(unread);
                else
                    self->scrollToLastRow();
            });
}

// Every room's messages arrive through this notification; those for other rooms are dropped by
// comparing the room ID.
void QVXChatRoomViewController::handleReceivedMessage(const Notification& notification) {
    if (!m_chatroomID)
        return;
    const QVariant value = notification.userInfo.value(QStringLiteral("message"));
    // The payload is an untyped variant, so its exact type is tested before it is unpacked.
    if (value.metaType() != QMetaType::fromType<ChatMessagePtr>())
        return;
    const ChatMessagePtr message = value.value<ChatMessagePtr>();
    if (!message || message->chatroomID() != *m_chatroomID)
        return;
    // Both this and atBottom describe the list before the new message, so they are read before the
    // merge.
    const bool hadLast = lastShownMessage() != nullptr;
    if (!m_messages)
        m_messages.emplace();
    const bool atBottom = isAtBottom();
    merge({message});
    rebuild();
    restartReadTimers();
    const QScrollBar* bar = m_tableView->verticalScrollBar();
    const int rows = numberOfRows();
    // Within one message of the end, the list stays at its end.
    if (hadLast && rows > 0 && bar->value() >= bar->maximum() - m_tableView->rowHeight(rows - 1)) {
        scrollToLastRow();
        return;
    }
    if (bar->maximum() > 0 && !atBottom)
        showNewMessagesButton(unreadCount());
    else
        scrollToLastRow();
}

// Works on the held object found by ID, since the one passed in may be a different object for the
// same message. A message not held is ignored.
void QVXChatRoomViewController::markMessageDeleted(const ChatMessagePtr& message) {
    if (!message || !m_messages)
        return;
    const auto it = m_messages->constFind(message->ID());
    if (it == m_messages->constEnd())
        return;
    const ChatMessagePtr& held = *it;
    // Media and quote are removed along with the text, so the rebuilt row is measured and drawn
    // for the replacement text alone.
    held->setBody(L(QStringLiteral("deletedMessage")));
    held->setMediaID(std::nullopt);
    held->setQuotedMessage(nullptr);
    held->setMediaWidth(std::nullopt);
    held->setMediaHeight(std::nullopt);
    rebuild();
}

// ---------------------------------------------------------------------------------------------
// The list

qreal QVXChatRoomViewController::listWidth() const {
    return m_tableView ? m_tableView->viewport()->width() : 0;
}

// Made anew for each use, so measurements follow the list's current width.
ChatRoomRows QVXChatRoomViewController::rowRules() const {
    return ChatRoomRows(listWidth(),
                        {UIDefs::fontOfSize(16), UIDefs::boldFontOfSize(16), UIDefs::italicFontOfSize(16)});
}

int QVXChatRoomViewController::numberOfRows() const {
    return m_bubbleData ? int(m_bubbleData->size()) : 0;
}

// Not just a query: measuring a player's message also records the list width, which is how a
// change of width in the middle of a reload is noticed.
qreal QVXChatRoomViewController::heightOfRow(int row) {
    if (!m_bubbleData)
        return 0;
    if (const ChatMessagePtr m =
            row >= 0 && row < numberOfRows() ? ChatListBuilder::message(m_bubbleData->at(row)) : nullptr;
        m && !ChatRoomRows::isSystem(*m))
        trackContentWidth();
    return rowRules().rowHeight(*m_bubbleData, row, m_myPlayerID);
}

QWidget* QVXChatRoomViewController::rowView(int row) const {
    return m_tableView && row >= 0 && row < m_tableView->rowCount() ? m_tableView->cellWidget(row, 0)
                                                                    : nullptr;
}

void QVXChatRoomViewController::reloadMessages() {
    if (!m_tableView)
        return;
    m_noResult->setVisible(!m_data || m_data->isEmpty());
    // A reload keeps the list where it was; its moves are not the player's.
    m_reloading = true;
    // The position is read before the rows are removed, because an empty table has no scroll
    // range. When it is restored, the scroll bar limits it to the new range, so a shorter list
    // ends up at its end.
    const int position = m_tableView->verticalScrollBar()->value();
    m_tableView->clearContents();
    m_tableView->setRowCount(numberOfRows());
    for (int r = 0; r < numberOfRows(); ++r) {
        // Rounded up so that the last line is not cut: a height of 41.2 becomes 42.
        m_tableView->setRowHeight(r, int(std::ceil(heightOfRow(r))));
        m_tableView->setCellWidget(r, 0, makeRowView(r));
    }
    // The scroll range has to match the new row heights first; otherwise restoring the position
    // would be limited by the old range.
    static_cast<RoomTable*>(m_tableView)->updateGeometries();
    m_tableView->verticalScrollBar()->setValue(position);
    m_reloading = false;
}

// The time is shown alone when ChatListBuilder allows the short form, otherwise with the date in
// front. Both are in local time, while the comparison is given the current time in UTC. A section
// without a date has no text.
QString QVXChatRoomViewController::sectionText(const ChatSection& section) const {
    if (!section.date())
        return {};
    const QDateTime local = section.date()->toLocalTime();
    const QLocale locale;
    const QString time = locale.toString(local.time(), QLocale::ShortFormat);
    if (ChatListBuilder::usesShortDateForSection(m_data, section, QDateTime::currentDateTimeUtc()))
        return time;
    return locale.toString(local.date(), QStringLiteral("d MMM yyyy")) + QStringLiteral(", ") + time;
}

// Expects existing rows and a valid index. The widget is made without a parent and belongs to the
// table once reloadMessages has passed it to setCellWidget.
QWidget* QVXChatRoomViewController::makeRowView(int row) {
    const ChatRow& element = m_bubbleData->at(row);
    QWidget* view = nullptr;
    if (const ChatSectionPtr section = ChatListBuilder::section(element)) {
        auto* cell = new QVXChatRoomGroupCell;
        cell->label()->setText(sectionText(*section));
        view = cell;
    } else if (const ChatMessagePtr m = ChatListBuilder::message(element)) {
        // Messages already read also feed the read marker while their rows are made, so the marker
        // takes account of what was read earlier.
        if (m->read() && m->date())
            noteMessageRead({m->ID(), *m->date()});
        const ChatRoomRows rules = rowRules();
        switch (ChatRoomRows::kindOf(*m, m_myPlayerID)) {
        case ChatRoomRows::Kind::system: {
            auto* cell = new QVXChatRoomCellMessage;
            cell->setMessage(m);
            cell->setVc(this);
            cell->fillWithMessage(m);
            // Set on every fill, so a reused row never keeps another kind's inset.
            cell->setTrailing(int(ChatRoomRows::systemInset(*m)));
            cell->icon()->setVisible(ChatRoomRows::showsIcon(*m_bubbleData, row));
            view = cell;
            break;
        }
        case ChatRoomRows::Kind::own: {
            auto* cell = new QVXChatRoomCellRight;
            cell->setMessage(m);
            cell->setVc(this);
            cell->fillWithMessage(m);
            view = cell;
            break;
        }
        case ChatRoomRows::Kind::other: {
            auto* cell = new QVXChatRoomCellLeft;
            const bool continuation = ChatRoomRows::isContinuation(*m_bubbleData, row);
            cell->pseudo()->setText(m->author() ? m->author()->pseudo().value_or(QString()) : QString());
            cell->setMessage(m);
            cell->setVc(this);
            cell->fillWithMessage(m);
            // Recorded right where the text is measured, so that the width matches the measurement
            // below.
            trackContentWidth();
            // Five pixels are added to the text before rounding up: a text height of 32.4 gives
            // 37.4 and so 38.
            cell->setMessageHeight(int(std::ceil(rules.otherTextSize(*m).height() + 5)));
            const ChatRoomHost* h = host();
            // Both the message and the host have a say; without a host the rules are told that no
            // trash button is wanted.
            cell->modBtn()->setVisible(ChatRoomRows::showsTrash(*m, h && h->showTrash()));
            cell->loupeBtn()->setVisible(ChatRoomRows::showsLoupe(*m, continuation));
            cell->setHeaderHidden(continuation);
            view = cell;
            break;
        }
        }
    }
    if (!view)
        view = new QWidget;
    // Building the last row marks the end of a pass, the moment to act on a change of width seen
    // during it.
    if (row == numberOfRows() - 1)
        lastRowShown();
    return view;
}

// Notices when rows of one pass were measured at different widths. If the first rows were measured
// at 400 and a scroll bar then leaves 388, the flag is set and lastRowShown asks for another pass.
// Zero means nothing has been measured yet.
void QVXChatRoomViewController::trackContentWidth() {
    const qreal width = listWidth();
    if (m_tmpScrollViewWidth != 0 && m_tmpScrollViewWidth != width)
        m_needUpdateFame = true;
    m_tmpScrollViewWidth = width;
}

void QVXChatRoomViewController::lastRowShown() {
    if (!m_needUpdateFame)
        return;
    // Cleared before the reload is scheduled, so one change of width leads to one more pass, and a
    // pass at a steady width schedules none.
    m_needUpdateFame = false;
    // After the reload under way, never inside it.
    QTimer::singleShot(0, this, &QVXChatRoomViewController::reloadMessages);
}

void QVXChatRoomViewController::scrollToRow(int row) {
    if (row < 0 || row >= numberOfRows())
        return;
    // The range is refreshed first so that a row just added can be reached.
    static_cast<RoomTable*>(m_tableView)->updateGeometries();
    m_reloading = true;
    m_tableView->scrollTo(m_tableView->model()->index(row, 0), QAbstractItemView::PositionAtTop);
    m_reloading = false;
}

// Does nothing on an empty list. The maximum is read after the refresh, or it would still be that
// of the earlier rows.
void QVXChatRoomViewController::scrollToLastRow() {
    if (numberOfRows() == 0)
        return;
    static_cast<RoomTable*>(m_tableView)->updateGeometries();
    m_tableView->verticalScrollBar()->setValue(m_tableView->verticalScrollBar()->maximum());
}

// One pixel of tolerance: with a maximum of 500, 499 counts as the end. A list too short to scroll
// has a maximum of 0 and also counts.
bool QVXChatRoomViewController::isAtBottom() const {
    const QScrollBar* bar = m_tableView->verticalScrollBar();
    return bar->value() >= bar->maximum() - 1;
}

// Counts over all held messages, not only those in view.
qint64 QVXChatRoomViewController::unreadCount() const {
    if (!m_messages)
        return 0;
    return std::count_if(m_messages->cbegin(), m_messages->cend(),
                         [](const ChatMessagePtr& m) { return !m->read(); });
}

// ---------------------------------------------------------------------------------------------
// Pulls past the top: an upward wheel or drag while the list is at its top; the pull ends with
// the release or a pause of the wheel.

bool QVXChatRoomViewController::eventFilter(QObject* watched, QEvent* event) {
    // Only a new width changes how text wraps, so changes of height are ignored. m_reloading
    // filters out the resizes that a reload causes itself, for example when the scroll bar
    // appears; without it, reloads could trigger each other.
    if (m_tableView && watched == m_tableView->viewport() && event->type() == QEvent::Resize &&
        static_cast<QResizeEvent*>(event)->size().width() !=
            static_cast<QResizeEvent*>(event)->oldSize().width() &&
        !m_reloading)
        // Bubbles and heights follow the new width once the resize is over.
        QTimer::singleShot(0, this, &QVXChatRoomViewController::reloadMessages);
    if (m_tableView && watched == m_tableView->viewport()) {
        const bool atTop = m_tableView->verticalScrollBar()->value() == 0;
        switch (event->type()) {
        case QEvent::Wheel: {
            const auto* wheel = static_cast<QWheelEvent*>(event);
            // Touchpads report pixels directly. A plain wheel gives eighths of a degree, so a
            // usual notch of 120 becomes 20 pixels.
            const qreal up =
                !wheel->pixelDelta().isNull() ? wheel->pixelDelta().y() : wheel->angleDelta().y() / 6.0;
            // Wheel steps add up as long as the list is at its top and the movement is upward; any
            // other step starts the pull again from zero.
            if (atTop && up > 0)
                scrollViewDidLiveScroll(m_pulled + up);
            else
                m_pulled = 0;
            // A wheel has no release event, so the pull ends when no step has come for this delay;
            // each step restarts the timer.
            m_wheelEndTimer->start(kWheelEndDelay);
            break;
        }
        case QEvent::MouseButtonPress:
            // The start of a drag is remembered, and later moves are measured from it. The
            // distance is therefore the total since the press, not a sum of steps as with the
            // wheel.
            m_dragStart = static_cast<QMouseEvent*>(event)->position().toPoint().y();
            m_pulled = 0;
            break;
        case QEvent::MouseMove:
            if (m_dragStart && atTop)
                scrollViewDidLiveScroll(static_cast<QMouseEvent*>(event)->position().y() - *m_dragStart);
            break;
        case QEvent::MouseButtonRelease:
            if (m_dragStart) {
                m_dragStart.reset();
                scrollViewDidEndLiveScroll();
            }
            break;
        default:
            break;
        }
    }
    // The events are only observed: the base class decides whether they go on, so watching the
    // pull does not stop the list from scrolling.
    return QVXViewController::eventFilter(watched, event);
}

// Passing the distance only marks the wish for an older page and shows the spinner; the request
// itself waits for the end of the pull. m_needUpdate keeps further movement from starting the
// spinner again.
void QVXChatRoomViewController::scrollViewDidLiveScroll(qreal pulled) {
    m_pulled = pulled;
    if (m_pulled > kPullDistance && canLoadMore() && !m_needUpdate) {
        m_needUpdate = true;
        m_indicator->show();
        m_indicator->startAnimating();
    }
}

// The number of messages held is the offset of the next older page: with 50 loaded, the request
// starts at 50. The read timers start again whether or not a page is asked for, since the scroll
// may have brought other messages into view.
void QVXChatRoomViewController::scrollViewDidEndLiveScroll() {
    m_pulled = 0;
    if (m_messages && m_needUpdate && !m_loading && canLoadMore())
        loadPage(m_messages->size(), false);
    restartReadTimers();
}

// ---------------------------------------------------------------------------------------------
// New messages

void QVXChatRoomViewController::showNewMessagesButton(qint64 count) {
    const QString text = count < 2 ? L(QStringLiteral("oneNewMessage"))
                                   : Localization::format(L(QStringLiteral("nbNewMessages")), {count});
    const QString title = QStringLiteral("  ") + QString::fromUtf8("\U0001F4E9") + QStringLiteral(" ") +
                          text + QStringLiteral("  ");
    m_newMessagesBtn->setText(title);
    // The text is measured on the width left between the side margins and the cell padding, so a
    // long wording gives a taller button.
    const qreal width = this->width() - 2 * kNewMessagesMargin - MessageTextFieldCell().padding();
    const QSizeF measured = ChatBubbleSizes::measureText(title, m_newMessagesBtn->font(), width);
    m_newMessagesBtn->setFixedHeight(int(std::ceil(measured.height() + 5)));
    // Only a hidden button starts transparent. One already on screen goes on from its present
    // opacity, so a second message does not make it flicker.
    if (m_newMessagesBtn->isHidden()) {
        m_newMessagesOpacity->setOpacity(0);
        m_newMessagesBtn->show();
    }
    // A countdown from an earlier message would hide the new text too soon. It starts over once
    // the fade-in has finished.
    m_newMessagesHideTimer->stop();
    QPointer<QVXChatRoomViewController> self(this);
    fadeNewMessagesButton(1.0, [self] {
        if (self)
            self->m_newMessagesHideTimer->start(self->m_newMessagesHideDelay);
    });
}

// The previous finishing action has to be disconnected, or it would also run at the end of this
// fade: an interrupted fade-out would then hide a button that has just been shown again.
void QVXChatRoomViewController::fadeNewMessagesButton(qreal to, std::function<void()> done) {
    m_newMessagesFade->stop();
    disconnect(m_newMessagesFade, &QPropertyAnimation::finished, nullptr, nullptr);
    // Starting from the present value avoids a jump when a fade is interrupted, for instance at
    // 0.4.
    m_newMessagesFade->setStartValue(m_newMessagesOpacity->opacity());
    m_newMessagesFade->setEndValue(to);
    connect(m_newMessagesFade, &QPropertyAnimation::finished, this, std::move(done));
    m_newMessagesFade->start();
}

// The button is hidden only after it has faded out, and stays visible if a new message interrupts
// the fade.
void QVXChatRoomViewController::hideNewMessageBtn() {
    QPointer<QVXChatRoomViewController> self(this);
    fadeNewMessagesButton(0.0, [self] {
        if (self)
            self->m_newMessagesBtn->hide();
    });
}

void QVXChatRoomViewController::onNewMessage() {
    hideNewMessageBtn();
    scrollToLastRow();
}

qreal QVXChatRoomViewController::newMessagesBtnOpacity() const {
    return m_newMessagesOpacity ? m_newMessagesOpacity->opacity() : 0;
}

// ---------------------------------------------------------------------------------------------
// Read marks

void QVXChatRoomViewController::restartReadTimers() {
    // Starting again pushes both checks back, so while scrolls or messages keep coming, nothing is
    // checked until the list has been quiet for the delay.
    m_readTimer->start(m_readCheckDelay);
    m_readTimer2->start(m_readCheckDelay);
}

void QVXChatRoomViewController::stopReadTimers() {
    m_readTimer->stop();
    m_readTimer2->stop();
}

bool QVXChatRoomViewController::readTimersActive() const {
    return m_readTimer->isActive() || m_readTimer2->isActive();
}

ChatMessagePtr QVXChatRoomViewController::lastShownMessage() const {
    return ChatListBuilder::lastMessage(m_data);
}

// The rules weigh the marker held so far against the new one, so callers can propose markers in
// any order.
void QVXChatRoomViewController::noteMessageRead(const MessageIDAndDate& marker) {
    m_lastMessageRead = ChatRoomReadRules::noted(m_lastMessageRead, marker);
}

// Collects the rows in view, top to bottom, and lets ChatReadMarks choose the unread message to
// note. In a viewport 300 high with row tops at -20, 40, 160 and 310, the first three are taken
// and the fourth ends the loop. An empty list has no row at 0 and is left at once.
void QVXChatRoomViewController::checkMessageRead() {
    if (!m_tableView)
        return;
    const int height = m_tableView->viewport()->height();
    const int first = m_tableView->rowAt(0);
    if (first < 0)
        return;
    QList<ChatReadMarks::Row> rows;
    for (int r = first; r < m_tableView->rowCount(); ++r) {
        const int top = m_tableView->rowViewportPosition(r);
        if (top >= height)
            break;
        // Date headings are not message cells, so the cast gives null and they are listed without
        // a message.
        const auto* cell = qobject_cast<const QVXChatRoomCellBase*>(rowView(r));
        rows.append({qreal(top), qreal(m_tableView->rowHeight(r)), cell ? cell->message() : nullptr});
    }
    if (const std::optional<MessageIDAndDate> best = ChatReadMarks::bestUnread(rows, height))
        noteMessageRead(*best);
}

// The marker is optional and is dereferenced only when the rules say that it should be sent,
// compared with the last date the server accepted.
void QVXChatRoomViewController::checkMessageReadAndSend() {
    if (ChatRoomReadRules::shouldSend(m_lastMessageRead, m_lastMessageReadDate))
        sendReadMark(m_lastMessageRead->ID, m_lastMessageRead->date);
}

void QVXChatRoomViewController::sendReadMark(const QString& messageID, const QDateTime& date) {
    const ChatRoomHost* h = host();
    if (!h)
        return;
    QPointer<QVXChatRoomViewController> self(this);
    MessageService(QVCore::sharedCore().coreServer())
        .setMessageReadWithCategoryID(
            h->categoryID(), messageID,
            [self, date, generation = m_roomGeneration](bool accepted, const ErrorPtr&) {
                // A refused or failed mark changes nothing; the next check proposes it again.
                if (!self || !accepted)
                    return;
                ChatRoomHost* host = self->host();
                if (!host)
                    return;
                // Recorded only once the server has accepted it, so a failed mark remains due.
                // This and the team badge are updated even if another room is now shown, because
                // they are not part of the list.
                self->m_lastMessageReadDate =
                    ChatRoomReadRules::acceptedDate(self->m_lastMessageReadDate, date);
                if (host->categoryID() == ChatRoomReadRules::kTeamCategory) {
                    QVCore& core = QVCore::sharedCore();
                    if (const TeamChampionshipDataPtr team = core.teamData())
                        team->setNbMessages(0);
                    core.tournamentBadges().setDirty(true);
                }
                // The mark was for a room no longer shown.
                if (generation != self->m_roomGeneration)
                    return;
                qint64 unread = 0;
                // Marks the held messages up to the date and gives the number still unread, which
                // is what the host is told below.
                if (self->m_messages)
                    unread = ChatRoomReadRules::markReadUpTo(self->m_messages->values(), date);
                if (self->m_data)
                    for (const ChatSectionPtr& section : std::as_const(*self->m_data))
                        ChatRoomReadRules::markReadUpTo(section->messages(), date);
                if (self->m_chatroomID)
                    host->updateUnreadCount(*self->m_chatroomID, unread);
                // The rows are made again from the changed read flags; sections and rows keep
                // their order, so no rebuild is needed.
                self->reloadMessages();
            });
}

// ---------------------------------------------------------------------------------------------
// History

void QVXChatRoomViewController::clearWithSender() {
    if (!m_chatroomID)
        return;
    // One-pass formatting: a name holding a specifier stays as it is.
    const QString question =
        Localization::format(L(QStringLiteral("resetChatHistory")), {m_chatroomName.value_or(QString())});
    QPointer<QVXChatRoomViewController> self(this);
    QVXPopupManager::sharedManager().showChoicePopup(
        L(QStringLiteral("Warning")), question, L(QStringLiteral("Yes")), L(QStringLiteral("Cancel")),
        [self] {
            // Closed on confirming: left open, a second "Yes" would reset again.
            QVXPopupManager::sharedManager().closePopup();
            if (self)
                self->resetHistory();
        },
        nullptr);
}

void QVXChatRoomViewController::resetHistory() {
    if (!m_chatroomID || !m_tableView)
        return;
    // The list stays as it is under the overlay until the server confirms; a refused reset leaves
    // the messages in place.
    holdListOverlay();
    QPointer<QVXChatRoomViewController> self(this);
    MessageService(QVCore::sharedCore().coreServer())
        .resetChatroomHistoryWithChatroomID(
            *m_chatroomID, [self, generation = m_roomGeneration](bool result, const ErrorPtr& error) {
                if (!self)
                    return;
                self->releaseListOverlay();
                if (!result) {
                    QVXMainWindowController::wController().handleError(error);
                    return;
                }
                if (generation != self->m_roomGeneration)
                    return;
                // An empty set, so that later messages join it.
                self->m_messages.emplace();
                self->rebuild();
            });
}

// A page load, a send and a reset can overlap, so the holds are counted. If a send starts during a
// load, the count goes from 1 to 2, and the overlay stays until both have released it. Each hold
// needs exactly one release.
void QVXChatRoomViewController::holdListOverlay() {
    if (m_listBusy++ == 0)
        ActivityOverlay::showActivityIndicator(m_tableView, QVColors::red(), true, 1);
}

// The first test keeps the count from going below zero, which would stop the next hold from
// showing the overlay.
void QVXChatRoomViewController::releaseListOverlay() {
    if (m_listBusy > 0 && --m_listBusy == 0)
        ActivityOverlay::hideActivityIndicator(m_tableView);
}

} // namespace qv
