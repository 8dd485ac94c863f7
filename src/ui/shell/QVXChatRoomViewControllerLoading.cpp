/*
 * Loads a room's messages and keeps the list, the read marks, the draft and the history reset in
 * step with them. m_messages is the store, from which rebuild derives m_data and m_bubbleData
 * before it refills the list. loadChatroom empties the store and calls loadPage, whose answers go
 * to handleAnswer, while reloadNewestMessages and handleReceivedMessage merge newer messages.
 * Requests carry m_roomGeneration, which clearMessages raises, so messages fetched for a former
 * room stay out of the list. Read positions are first noted locally, then sent by
 * checkMessageReadAndSend when the rules ask for it.
 */
#include "ui/shell/QVXChatRoomViewController.h"

#include "calls/MessageService.h"
#include "chat/ChatDrafts.h"
#include "chat/ChatRoomReadRules.h"
#include "chat/QVChatController.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "records/TeamChampionshipData.h"
#include "session/QVCore.h"
#include "ui/kit/ActivityOverlay.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXActivityIndicator.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/shell/ChatMessageTable.h"
#include "ui/shell/ChatRoomHost.h"
#include "ui/shell/DeletedChatMessage.h"
#include "ui/shell/QVXChatRoomCellBase.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>

namespace qv {

// ---------------------------------------------------------------------------------------------
// Rooms and pages

QVXChatRoomViewController::Completion QVXChatRoomViewController::focusCompletion() {
    QPointer<QVXChatRoomViewController> self(this);
    return [self] {
        if (self && self->m_interval)
            self->scrollToEvent(self->m_interval->focus);
    };
}

// The order counts: the room is set before clearMessages raises the generation and loadPage reads
// the ID. If an earlier page load is still out, loadPage returns at once; the late answer then
// finds a new generation and asks for this room's first page itself.
void QVXChatRoomViewController::loadChatroom(const QString& chatroomID, const QString& chatroomName,
                                             bool initial) {
    m_chatroomID = chatroomID;
    m_chatroomName = chatroomName;
    if (m_appeared)
        QVChatController::shared().setFocusedChatroomID(chatroomID);
    clearMessages();
    loadPage(0, initial, focusCompletion());
    restoreDraft(ChatDrafts::roomKey(chatroomID));
    updateTitle();
    if (m_textView && window() && window()->isVisible())
        m_textView->setFocus();
}

// The input is refilled while m_draftKey is empty, so the text is tied to no room as it changes;
// the new key is set last. Drafts are looked up by player as well as by room.
void QVXChatRoomViewController::restoreDraft(const QString& key) {
    loadViewIfNeeded();
    if (!m_textView)
        return;
    m_draftKey.clear();
    m_textView->setPlainText(ChatDrafts(UserDefaults::standard(), m_myPlayerID).draft(key));
    m_textView->moveCursor(QTextCursor::End);
    m_draftKey = key;
}

void QVXChatRoomViewController::clearMessages() {
    // An answer asked for the room shown until now no longer belongs to the list.
    ++m_roomGeneration;
    if (m_indicator)
        stopPaging();
    // Unset is not the same as empty: without a store the next answer counts as a first page, and
    // canLoadMore is false though m_nbTotalMessage still holds the former total.
    m_messages.reset();
    m_data.reset();
    m_bubbleData.reset();
    reloadMessages();
}

// Does nothing, and does not run the completion, while a load is out, without a room, or when
// there is neither an interval nor a host. With an interval the server call takes its start and
// end, and the offset only decides about the overlay.
void QVXChatRoomViewController::loadPage(qint64 offset, bool initial, Completion completion) {
    if (m_loading || !m_chatroomID)
        return;
    const ChatRoomHost* h = host();
    if (!m_interval && !h)
        return;
    loadViewIfNeeded();
    if (offset == 0)
        holdListOverlay();
    m_loading = true;
    QPointer<QVXChatRoomViewController> self(this);
    auto handler = [self, offset, initial, completion,
                    generation = m_roomGeneration](const std::optional<QList<ChatMessagePtr>>& page, qint64,
                                                   qint64 totalSize, const ErrorPtr& error) {
        if (!self)
            return;
        // Every answer ends the load: a pull made while it was out started no page of its own.
        if (offset == 0)
            self->releaseListOverlay();
        self->m_loading = false;
        self->stopPaging();
        // Another room was loaded since: the room shown now gets its first page.
        if (generation != self->m_roomGeneration) {
            if (self->m_chatroomID && !self->m_messages)
                self->loadPage(0, true, self->focusCompletion());
            return;
        }
        self->handleAnswer(page, totalSize, error, initial, completion);
    };
    MessageService service(QVCore::sharedCore().coreServer());
    if (m_interval)
        service.getMessagesForQVTVChatroomWithChatroomID(*m_chatroomID, m_interval->start, m_interval->end,
                                                         handler);
    else
        service.getMessagesForChatroomWithChatroomID(*m_chatroomID, h->categoryID(), offset, kPageSize,
                                                     handler);
}

// Needs m_messages to be set. Null entries are skipped, and pages may overlap: 50 held and a page
// of 50 that shares 3 with them make 97.
void QVXChatRoomViewController::merge(const QList<ChatMessagePtr>& list) {
    // A message held already stays as it is.
    for (const ChatMessagePtr& m : list)
        if (m && !m_messages->contains(m->ID()))
            m_messages->insert(m->ID(), m);
}

// Has to follow a change of m_messages, as the list is drawn from the derived rows. QHash hands
// out its values in no set order, so the order on screen rests on the builder.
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
    // A failed page leaves the list and the known total as they were; the completion still runs,
    // so a waiting scroll is made on what is there.
    if (!page) {
        QVXMainWindowController::wController().handleError(error);
        if (completion)
            completion();
        return;
    }
    m_nbTotalMessage = totalSize;
    if (m_messages) {
        // Taken before the merge, because rebuild replaces m_data and the first message may then
        // be an older one.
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
    // A first page opens a paged room at its end; a live room is left to the completion, which can
    // scroll to the focus. The last message is noted as read on opening, whether or not it was
    // unread.
    if (initial) {
        if (!m_interval)
            scrollToLastRow();
        if (const ChatMessagePtr last = lastShownMessage(); last && last->date())
            noteMessageRead({last->ID(), *last->date()});
        checkMessageRead();
    }
    if (completion)
        completion();
}

// A total of -1 means that no answer has given one yet. With 50 held of 120 there is more; at 120
// of 120 the pulls stop asking.
bool QVXChatRoomViewController::canLoadMore() const {
    return m_messages && m_nbTotalMessage != -1 && m_messages->size() < m_nbTotalMessage;
}

void QVXChatRoomViewController::updateInterval(const std::optional<ChatroomInterval>& interval) {
    const std::optional<ChatroomInterval> old = m_interval;
    m_interval = interval;
    QPointer<QVXChatRoomViewController> self(this);
    const auto scroll = [self, interval] {
        if (self && interval)
            self->scrollToEvent(interval->focus);
    };
    // The same window with another focus needs no request, only the scroll. A different window is
    // asked for, and its messages join those already held, which are not cleared here.
    if (old && interval && old->start == interval->start && old->end == interval->end) {
        scrollToEvent(interval->focus);
        return;
    }
    loadPage(0, true, scroll);
}

// Takes the last message, in list order, whose event is below the focus: with events 3, 7 and 9
// and a focus of 9, the row of 7 goes to the top. Messages with event -1 are passed over, and when
// none fits the list does not move.
void QVXChatRoomViewController::scrollToEvent(qint64 focus) {
    if (!m_data)
        return;
    std::optional<qsizetype> target;
    for (const ChatSectionPtr& section : *m_data)
        for (const ChatMessagePtr& m : section->messages())
            if (m->qvtvEventID() < focus && m->qvtvEventID() != -1)
                target = ChatListBuilder::rowOfMessageWithID(m_bubbleData, m->ID());
    if (target)
        scrollToRow(int(*target));
}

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
                if (self->m_needUpdate)
                    self->stopPaging();
                if (!page || generation != self->m_roomGeneration)
                    return;
                // The player's place must be read before rebuild, as new rows raise the maximum
                // and a list at its end would no longer seem to be there.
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
                // Only a list that could already scroll and was away from its end gets the button;
                // otherwise the newest row is brought into view. With nothing unread, neither
                // happens.
                if (taller && !atBottom)
                    self->showNewMessagesButton(unread);
                else
                    self->scrollToLastRow();
            });
}

void QVXChatRoomViewController::handleReceivedMessage(const Notification& notification) {
    if (!m_chatroomID)
        return;
    // The payload must hold exactly a ChatMessagePtr; another type, a null pointer or another
    // room's message is dropped before anything changes.
    const QVariant value = notification.userInfo.value(QStringLiteral("message"));
    if (value.metaType() != QMetaType::fromType<ChatMessagePtr>())
        return;
    const ChatMessagePtr message = value.value<ChatMessagePtr>();
    if (!message || message->chatroomID() != *m_chatroomID)
        return;
    // A deletion or moderation of a message on screen: shown in place, the list stays where it is.
    if (takeChange(m_messages, message)) {
        rebuild();
        return;
    }
    const bool hadLast = lastShownMessage() != nullptr;
    if (!m_messages)
        m_messages.emplace();
    const bool atBottom = isAtBottom();
    merge({message});
    rebuild();
    restartReadTimers();
    // Read after rebuild, so the maximum includes the new row. With a last row of 60, a list at
    // its old end of 940 finds a maximum of 1000, and 940 >= 1000 - 60 keeps it at the end. If a
    // new section heading adds more height, atBottom, read earlier, still leads there.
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

void QVXChatRoomViewController::markMessageDeleted(const ChatMessagePtr& message) {
    if (showAsDeleted(m_messages, message))
        rebuild();
}

// ---------------------------------------------------------------------------------------------
// Read marks

void QVXChatRoomViewController::restartReadTimers() {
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

void QVXChatRoomViewController::noteMessageRead(const MessageIDAndDate& marker) {
    m_lastMessageRead = ChatRoomReadRules::noted(m_lastMessageRead, marker);
}

// The table picks the marker and asks the lambda for the messages of its rows; a row without a
// message cell gives null. The result is only noted here, and sending is left to
// checkMessageReadAndSend.
void QVXChatRoomViewController::checkMessageRead() {
    if (!m_tableView)
        return;
    const auto messageAt = [this](int row) {
        const auto* cell = qobject_cast<const QVXChatRoomCellBase*>(rowView(row));
        return cell ? cell->message() : nullptr;
    };
    if (const std::optional<MessageIDAndDate> best = m_tableView->shownUnread(messageAt))
        noteMessageRead(*best);
}

void QVXChatRoomViewController::checkMessageReadAndSend() {
    if (ChatRoomReadRules::shouldSend(m_lastMessageRead, m_lastMessageReadDate))
        sendReadMark(m_lastMessageRead->ID, m_lastMessageRead->date);
}

// Nothing local changes until the server accepts the mark. The answer then updates the shared chat
// controller, the last accepted date and, for the team category, its count and badges, whichever
// room is shown by then. The steps after the generation check touch the messages on screen, so
// they need the same room.
void QVXChatRoomViewController::sendReadMark(const QString& messageID, const QDateTime& date) {
    const ChatRoomHost* h = host();
    if (!h)
        return;
    QPointer<QVXChatRoomViewController> self(this);
    MessageService(QVCore::sharedCore().coreServer())
        .setMessageReadWithCategoryID(
            h->categoryID(), messageID,
            [self, date, roomID = m_chatroomID, generation = m_roomGeneration](bool accepted,
                                                                               const ErrorPtr&) {
                // A refused or failed mark changes nothing; the next check proposes it again.
                if (!self || !accepted)
                    return;
                // Whatever the screen shows now: a record of the room counted before this mark must
                // not bring back as unread what it covers.
                if (roomID)
                    QVChatController::shared().noteChatroomRead(*roomID, date);
                ChatRoomHost* host = self->host();
                if (!host)
                    return;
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
                if (self->m_messages)
                    unread = ChatRoomReadRules::markReadUpTo(self->m_messages->values(), date);
                if (self->m_data)
                    for (const ChatSectionPtr& section : std::as_const(*self->m_data))
                        ChatRoomReadRules::markReadUpTo(section->messages(), date);
                if (self->m_chatroomID) {
                    host->updateUnreadCount(*self->m_chatroomID, unread);
                    self->noteUnreadInMessages(unread);
                }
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

// Empties the list only when the server confirms; a failure shows the error and keeps the
// messages. The answer releases the overlay before it can return for a failure or a changed room,
// so m_listBusy stays balanced.
void QVXChatRoomViewController::resetHistory() {
    if (!m_chatroomID || !m_tableView)
        return;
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
                self->noteUnreadInMessages(0);
            });
}

void QVXChatRoomViewController::noteUnreadInMessages(qint64 unread) {
    // The room may be listed in Messages too (a message of it came in): its count follows.
    QVChatController& chat = QVChatController::shared();
    if (const ChatRoomPtr listed = m_chatroomID ? chat.chatroomWithID(*m_chatroomID) : nullptr;
        listed && listed->nbUnreadMessages() != unread) {
        listed->setNbUnreadMessages(unread);
        chat.notifyChatroomDidChange(listed);
    }
}

// Counts the calls that hold the overlay. A page load and a history reset together go from 0 to 1,
// which shows it, then to 2; the first release leaves 1, and the second, reaching 0, hides it.
void QVXChatRoomViewController::holdListOverlay() {
    if (m_listBusy++ == 0)
        ActivityOverlay::showActivityIndicator(m_tableView, QVColors::red(), true, 1);
}

void QVXChatRoomViewController::releaseListOverlay() {
    if (m_listBusy > 0 && --m_listBusy == 0)
        ActivityOverlay::hideActivityIndicator(m_tableView);
}

} // namespace qv
