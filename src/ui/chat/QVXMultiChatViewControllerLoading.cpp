/*
 * Fetches message pages, merges them with what is held locally, resends refused messages and moves
 * the read marks. A page lands in m_messages, then buildLists and reloadMessages redraw, and only
 * then is the scroll position set. m_loading lets one page request run at a time, and
 * m_listGeneration, captured with each request, tells whether its answer still belongs to the list
 * shown. Answers arrive later, so the callbacks hold a QPointer and test it before touching the
 * controller. Refused messages are kept in the drafts under m_draftKey and rejoin the list from
 * there.
 */
#include "ui/chat/QVXMultiChatViewController.h"

#include "chat/ChatComposeRules.h"
#include "chat/QVChatController.h"
#include "platform/Localization.h"
#include "ui/chat/QVXMultiChatRoomCellBase.h"
#include "ui/kit/ActivityOverlay.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXActivityIndicator.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"

#include <QPointer>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

namespace qv {

// ---------------------------------------------------------------------------------------------
// Loading

void QVXMultiChatViewController::loadMessages(qint64 offset, bool firstPage) {
    // A call made while a request is running is dropped, not queued.
    if (m_loading || !m_chatroom)
        return;
    m_loading = true;
    // The first page covers the table with an overlay; for older pages loadOlderMessagesIfAtTop
    // has already started m_indicator. The answer uses the captured offset to stop the same one.
    if (offset == 0)
        ActivityOverlay::showActivityIndicator(m_tableView, QVColors::textOnBackground(), true, 1);
    QPointer<QVXMultiChatViewController> self(this);
    // The generation is copied at the time of asking, so the answer can compare it with the one
    // then current.
    QVChatController::shared().loadMessages(m_chatroom, offset, kPageSize, m_categoryID,
                                            [self, offset, firstPage, generation = m_listGeneration](
                                                const std::optional<QList<ChatMessagePtr>>& page, qint64,
                                                qint64 totalSize, const ErrorPtr& error) {
                                                if (!self)
                                                    return;
                                                // The spinner of this request, whatever the answer says of
                                                // its offset.
                                                if (offset != 0) {
                                                    self->m_indicator->stopAnimating();
                                                    self->m_indicator->hide();
                                                } else {
                                                    ActivityOverlay::hideActivityIndicator(self->m_tableView);
                                                }
                                                // An answer for a list no longer shown (another room, or the
                                                // same room shown afresh) is dropped; the room shown gets its
                                                // first page.
                                                if (generation != self->m_listGeneration) {
                                                    // Cleared before asking again, since loadMessages
                                                    // returns at once while it is set. A list that
                                                    // already has its map needs no first page.
                                                    self->m_loading = false;
                                                    if (self->m_chatroom && !self->m_messages)
                                                        self->loadMessages(0, true);
                                                    return;
                                                }
                                                // m_loading stays set while the page is applied, so
                                                // a scroll to the top caused by the new rows cannot
                                                // start another request.
                                                self->messagesPageLoaded(page, totalSize, error, firstPage);
                                                self->m_loading = false;
                                            });
}

// Handles three cases: no page, a page for a list not yet filled, and a page added to a list
// already shown. firstPage matters only in the second, where it decides whether to go to the
// bottom and mark messages read.
void QVXMultiChatViewController::messagesPageLoaded(const std::optional<QList<ChatMessagePtr>>& page,
                                                    qint64 totalSize, const ErrorPtr& error, bool firstPage) {
    if (!page) {
        // A first page that failed says so in the list, with a way to ask again; the handler
        // still tells what the server refused.
        if (!m_messages) {
            // This sets the text and the retry button; the reload after it is what makes the label
            // itself visible.
            showLoadFailed(true);
            reloadMessages();
        }
        // A transport error is not passed to the handler, while any other error, and a missing
        // one, is.
        if (!error || error->domain() != kErrorDomainTransport)
            QVXMainWindowController::wController().handleError(error);
        return;
    }
    showLoadFailed(false);
    m_nbTotalMessage = totalSize;
    // Needs m_messages to be set. An ID already held is left as it is, so overlapping pages add
    // nothing twice. The inner test asks whether a local copy had a status at all, so a status of
    // false is carried over as well as true.
    const auto insert = [this](const QList<ChatMessagePtr>& list) {
        for (const ChatMessagePtr& m : list)
            if (m && !m_messages->contains(m->ID())) {
                // A page may bring the server copy of a message still shown as its local copy.
                if (const std::optional<bool> status = takeCopiesWithTempID(m->tempID()))
                    m->setDistributionStatus(status);
                m_messages->insert(m->ID(), m);
            }
    };
    if (!m_messages) {
        m_messages.emplace();
        insert(*page);
        // Comes after the insert, so that messages brought by the page are found and not added
        // again, and before buildLists, so that the unsent ones get rows.
        mergeUnsent(*page);
        buildLists();
        reloadMessages();
        if (firstPage) {
            // The scroll comes before checkMessageRead, which looks at the rows in view: they have
            // to be the newest ones.
            scrollToBottom();
            if (const ChatMessagePtr last = ChatListBuilder::lastMessage(m_data); last && last->date())
                noteMessageRead({last->ID(), *last->date()});
            checkMessageRead();
        }
        return;
    }
    // The top message is remembered by ID because the older rows are put above it: what was row 1
    // may be row 31 after the rebuild.
    const std::optional<QString> firstID = ChatListBuilder::firstMessageID(m_data);
    insert(*page);
    buildLists();
    reloadMessages();
    scheduleReadCheck();
    if (firstID) {
        const int row = int(ChatListBuilder::rowOfMessageWithID(m_bubbleData, *firstID).value_or(0));
        // Keeps this scroll from being taken as the player reaching the top, which would fetch
        // page after page.
        m_reloading = true;
        m_tableView->scrollTo(m_tableView->model()->index(row, 0), QAbstractItemView::PositionAtTop);
        m_reloading = false;
    }
}

// Fetches the newest page only when the controller's copy of the room has a last message that is
// missing from this list.
void QVXMultiChatViewController::catchUpMessages() {
    if (m_loading || !m_chatroom || !m_messages)
        return;
    const ChatRoomPtr held = QVChatController::shared().chatroomWithID(m_chatroom->ID());
    const ChatMessagePtr last = held ? held->lastMessage() : nullptr;
    if (!last || m_messages->contains(last->ID()))
        return;
    m_loading = true;
    QPointer<QVXMultiChatViewController> self(this);
    QVChatController::shared().loadMessages(
        m_chatroom, 0, kPageSize, m_categoryID,
        [self, generation = m_listGeneration](const std::optional<QList<ChatMessagePtr>>& page, qint64,
                                              qint64 totalSize, const ErrorPtr&) {
            if (!self)
                return;
            // Cleared before the checks below, so that a dropped or failed answer also lets the
            // next request through.
            self->m_loading = false;
            // A failure leaves the list as it was; the next message or showing brings the rest.
            if (generation != self->m_listGeneration || !page || !self->m_messages || !self->m_tableView)
                return;
            // Both are read before the map changes, as in chatroomReceivedMessage.
            const bool hadLastShown = ChatListBuilder::lastMessage(self->m_data) != nullptr;
            const bool wasAtBottom = self->isScrolledToBottom();
            bool added = false;
            for (const ChatMessagePtr& m : *page)
                if (m && !self->m_messages->contains(m->ID())) {
                    m->setDistributionStatus(self->takeCopiesWithTempID(m->tempID()));
                    self->m_messages->insert(m->ID(), m);
                    added = true;
                }
            // A page with nothing new leaves the rows, the total and the scroll position alone.
            if (!added)
                return;
            self->m_nbTotalMessage = totalSize;
            self->buildLists();
            self->reloadMessages();
            self->scheduleReadCheck();
            // The messages caught up on count as other people's, so an own message sent elsewhere
            // does not by itself pull the list down.
            self->followNewMessage(hadLastShown, wasAtBottom, false);
        });
}

// Settles the kept unsent messages against a first page. One whose tempID is in the page has
// reached the server and leaves the drafts; the others are shown again unless the list already
// holds them. Each kept message needs a tempID, which serves for both the match and the removal.
// m_messages must be set.
void QVXMultiChatViewController::mergeUnsent(const QList<ChatMessagePtr>& page) {
    if (m_draftKey.isEmpty())
        return;
    ChatDrafts kept = drafts();
    for (const ChatMessagePtr& unsent : kept.unsent(m_draftKey)) {
        const bool arrived = std::any_of(page.begin(), page.end(), [&unsent](const ChatMessagePtr& m) {
            return m && m->tempID() == unsent->tempID();
        });
        if (arrived)
            kept.removeUnsent(m_draftKey, *unsent->tempID());
        else if (!messageWithTempID(unsent->tempID()))
            m_messages->insert(unsent->ID(), unsent);
    }
}

void QVXMultiChatViewController::showKeptUnsent() {
    // Without a room nothing is loaded: what the server refused in this chat comes from the settings.
    if (m_chatroom || m_draftKey.isEmpty())
        return;
    const QList<ChatMessagePtr> kept = drafts().unsent(m_draftKey);
    if (kept.isEmpty())
        return;
    // Created only once there is something to show, so a chat with nothing kept still counts as
    // not loaded.
    if (!m_messages)
        m_messages.emplace();
    for (const ChatMessagePtr& unsent : kept)
        if (!messageWithTempID(unsent->tempID()))
            m_messages->insert(unsent->ID(), unsent);
    buildLists();
    reloadMessages();
    scrollToBottom();
}

void QVXMultiChatViewController::showLoadFailed(bool failed) {
    // Recorded even before the view exists, so the state is not lost; only the widgets are
    // skipped.
    m_loadFailed = failed;
    if (!m_noResult)
        return;
    m_noResult->setText(failed ? L(QStringLiteral("chatMessagesLoadFailed")) : emptyListText());
    m_retryLoad->setVisible(failed);
}

QString QVXMultiChatViewController::emptyListText() const {
    return L(hasConversation() ? QStringLiteral("noChatMessages") : QStringLiteral("noChatChosen"));
}

// Also the offset of the next older page, so messages under local IDs must not count. With 30
// server messages and 2 unsent ones the offset is 30; asking from 32 would skip two messages.
qint64 QVXMultiChatViewController::serverMessageCount() const {
    if (!m_messages)
        return 0;
    return std::count_if(m_messages->keyBegin(), m_messages->keyEnd(),
                         [](const QString& ID) { return !ChatComposeRules::isLocalID(ID); });
}

bool QVXMultiChatViewController::hasMoreMessages() const {
    // With 50 of 120 held there is more; at 120 there is not. A total of -1 counts as nothing more
    // to fetch.
    return m_messages && m_nbTotalMessage != -1 && serverMessageCount() < m_nbTotalMessage;
}

void QVXMultiChatViewController::loadOlderMessagesIfAtTop() {
    if (m_reloading || m_tableView->verticalScrollBar()->value() != 0)
        return;
    // Tested before the spinner starts: only an answer stops it, and a request refused by
    // loadMessages brings none.
    if (!hasMoreMessages() || m_loading)
        return;
    m_indicator->show();
    m_indicator->startAnimating();
    loadMessages(serverMessageCount(), false);
}

void QVXMultiChatViewController::askResendMessage(const ChatMessagePtr& message) {
    QPointer<QVXMultiChatViewController> self(this);
    // One popup at a time: a conversation shown as a popup is held under the prompt and comes
    // back in its place, whatever the answer.
    QVXMainWindowController& window = QVXMainWindowController::wController();
    // Stays empty when the chat isn't the current popup. resendMessage relies on that to choose
    // between bringing the chat back and closing the prompt.
    std::function<void()> back;
    if (window.currentPopup() == this) {
        window.holdPopup(this);
        back = [self] {
            if (!self)
                return;
            QVXMainWindowController& w = QVXMainWindowController::wController();
            w.showPopup(self);
            w.releasePopup(self);
        };
    }
    QVXPopupManager::sharedManager().showChoicePopup(
        L(QStringLiteral("Information")), L(QStringLiteral("messageNotSent")), L(QStringLiteral("retry")),
        L(QStringLiteral("Cancel")),
        [self, message, back] {
            if (self)
                self->resendMessage(message, back);
        },
        back);
}

void QVXMultiChatViewController::resendMessage(const ChatMessagePtr& message, std::function<void()> back) {
    if ((!m_chatroom && !m_player) || !message)
        return;
    QPointer<QVXMultiChatViewController> self(this);
    // Shared by both routes below. The outcome is kept under the captured key even if the
    // controller has gone by then; only the error report and the redraw need it.
    auto done = [self, message, key = m_draftKey, back = std::move(back)](bool success,
                                                                          const ErrorPtr& error) {
        keepOutcome(key, message, success);
        if (back) {
            back();
            if (self && !success && error)
                self->reportError(error);
        } else {
            // The prompt goes first, so that the refusal's popup is not closed in its place.
            QVXPopupManager::sharedManager().closePopup();
            if (self && !success && error)
                QVXMainWindowController::wController().handleError(error);
        }
        if (self) {
            const ChatMessagePtr held =
                message->tempID() ? self->messageWithTempID(message->tempID()) : nullptr;
            // Looked up again by tempID, because a reload since the request may have put another
            // object in the list. Without a match there is nothing to redraw.
            if (held) {
                held->setDistributionStatus(success);
                self->buildLists();
                self->reloadMessages();
            }
        }
    };
    // Both routes send the original tempID again, the value by which a server copy is matched to
    // the one in the list.
    if (m_chatroom) {
        QVChatController::shared().sendMessageToChatroom(message->body(), message->mediaID(),
                                                         message->mediaSize(), m_chatroom,
                                                         ChatComposeRules::serverID(message->quotedMessage()),
                                                         m_categoryID, message->tempID(), std::move(done));
        return;
    }
    // A chat whose first message was refused still has no room: the player route makes it.
    QVChatController::shared().sendMessageToPlayer(
        message->body(), message->mediaID(), message->mediaSize(), m_player->playerID(), m_temporaryChatroom,
        message->tempID(),
        [self, message, key = m_draftKey, generation = m_listGeneration,
         done = std::move(done)](const ChatRoomPtr& made, const ErrorPtr& error) {
            // The outcome is kept first and without the controller; only taking over the new room
            // needs it. done then keeps the same outcome once more, which must stay harmless.
            if (made) {
                keepOutcome(key, message, true);
                if (self)
                    self->adoptMadeRoom(made, key, generation);
            }
            done(made != nullptr, error);
        });
}

// ---------------------------------------------------------------------------------------------
// Read marks

void QVXMultiChatViewController::scheduleReadCheck() {
    // Each call starts the wait over, so a burst of messages leads to one check: with a delay of 2
    // s, calls at 0 s and 1 s give the first check at 3 s.
    stopReadTimer();
    m_readTimer->start(m_readCheckDelay);
}

void QVXMultiChatViewController::stopReadTimer() {
    m_readTimer->stop();
}

bool QVXMultiChatViewController::readCheckPending() const {
    return m_readTimer->isActive();
}

void QVXMultiChatViewController::checkMessageRead() {
    if (!m_tableView)
        return;
    // Gives null for a row whose widget is not a message cell, so the function passed to
    // shownUnread has to allow for rows without a message.
    const auto messageAt = [this](int row) {
        const auto* cell = qobject_cast<const QVXMultiChatRoomCellBase*>(rowView(row));
        return cell ? cell->message() : nullptr;
    };
    if (const std::optional<MessageIDAndDate> best = m_tableView->shownUnread(messageAt))
        sendMessageRead(best->ID, best->date);
}

void QVXMultiChatViewController::sendMessageRead(const QString& messageID, const QDateTime& date) {
    if (!m_chatroom)
        return;
    QPointer<QVXMultiChatViewController> self(this);
    // Copied as text, because m_chatroom may be replaced by another object for the same room
    // before the answer comes.
    const QString roomID = m_chatroom->ID();
    QVChatController::shared().setMessageRead(
        m_chatroom, messageID, date, m_categoryID, [self, roomID, date](bool success, const ErrorPtr&) {
            // A mark for a room no longer shown changes nothing here.
            if (!self || !success || !self->m_chatroom || self->m_chatroom->ID() != roomID)
                return;
            // The date only moves forward: with 10:05 held, a late answer for 10:03 changes
            // nothing.
            if (!self->m_lastMessageReadDate || *self->m_lastMessageReadDate < date)
                self->m_lastMessageReadDate = date;
            // The mark covers everything up to and including the date, not just the one message
            // sent. Messages without a date keep their state.
            const auto mark = [&date](const ChatMessagePtr& m) {
                if (m && m->date() && *m->date() <= date)
                    m->setRead(true);
            };
            if (self->m_messages)
                for (const ChatMessagePtr& m : *self->m_messages)
                    mark(m);
            if (self->m_data)
                for (const ChatSectionPtr& s : *self->m_data)
                    for (const ChatMessagePtr& m : s->messages())
                        mark(m);
        });
}

void QVXMultiChatViewController::noteMessageRead(const MessageIDAndDate& marker) {
    // Written as "not earlier", so a marker with the same date replaces the one held, and rows may
    // be noted in any order.
    if (!m_lastMessageRead || !(marker.date < m_lastMessageRead->date))
        m_lastMessageRead = marker;
}

} // namespace qv
