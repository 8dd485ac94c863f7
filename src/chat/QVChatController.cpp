/*
 * Keeps the signed-in player's chat rooms and messages in memory, merges server answers into them
 * and tells listeners what changed. Each load remembers the current generation, and the room loads
 * also the change counter, before asking. An answer from an earlier generation is turned into a
 * cancelled error, and the counter lets a merge skip rooms removed since the question was sent.
 * Listings are sorted afresh from the cache, which itself has no order.
 */
#include "chat/QVChatController.h"

#include "calls/MessageService.h"
#include "events/EventNotifications.h"
#include "session/QVCore.h"
#include "session/SessionPlayers.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>

#include <algorithm>
#include <memory>

namespace qv {

namespace {

// The holder is allocated once and never deleted, so no controller is destroyed during static
// destruction at exit. Only resetShared destroys the one it holds.
std::unique_ptr<QVChatController>& sharedInstance() {
    static auto* instance = new std::unique_ptr<QVChatController>();
    return *instance;
}

} // namespace

// A missing date sorts before any real one, and two missing dates count as equal. Nothing is
// earlier than a missing date, which keeps this a valid strict ordering for the sorts below.
bool QVChatController::isEarlier(const std::optional<QDateTime>& a, const std::optional<QDateTime>& b) {
    if (!b)
        return false;
    return !a || *a < *b;
}

QVChatController& QVChatController::shared() {
    auto& instance = sharedInstance();
    if (!instance)
        instance = std::make_unique<QVChatController>();
    return *instance;
}

// References obtained from shared() dangle after this; the next call to shared() builds a fresh
// controller.
void QVChatController::resetShared() {
    sharedInstance().reset();
}

QVChatController::QVChatController(QObject* parent)
    : QObject(parent) {
    NotificationCenter::defaultCenter().addObserver(kNotifChatroomMessageReceived, this,
                                                    [this](const Notification& n) { messageReceived(n); });
    NotificationCenter::defaultCenter().addObserver(
        kNotifRelationChanged, this, [this](const Notification& n) {
            // The mask is tested bit by bit, so other relation flags set alongside Blocked do not
            // matter.
            if (n.userInfo.value(QStringLiteral("mask")).toLongLong() & QVPlayerLight::Blocked)
                playerBlocked(n.userInfo.value(QStringLiteral("playerID")).toLongLong());
        });
}

// Temporary rooms are skipped because the server does not know them yet. The empty handler is
// enough: getChatroomWithChatroomID itself merges the answer and notifies.
void QVChatController::playerBlocked(qint64 playerID) {
    // What the server now hides of him leaves his room's preview and counts at once.
    if (m_chatrooms)
        for (const ChatRoomPtr& room : std::as_const(*m_chatrooms))
            if (room && room->type() == ChatRoom::ChatRoomType::single && !room->temporary())
                if (const QVPlayerLightPtr other = room->otherParticipant();
                    other && other->playerID() == playerID)
                    getChatroomWithChatroomID(room->ID(), true, [](const ChatRoomPtr&, const ErrorPtr&) {});
    QVCore::sharedCore().refreshContextInfo();
}

QVChatController::~QVChatController() {
    // The observers capture this, so they must be gone before the members are.
    NotificationCenter::defaultCenter().removeObserver(this);
    // An upload under way still completes, cancelled.
    if (m_uploads)
        for (QNetworkReply* reply : m_uploads->findChildren<QNetworkReply*>())
            reply->abort();
}

// ---- Life cycle ----

void QVChatController::initializeWithPlayerID(qint64 playerID) {
    reset();
    // What reset keeps belongs to the previous player too: the next one must not select their
    // temporary room or page by their total.
    m_tmpChatroom.reset();
    m_focusedChatroomID.reset();
    m_nbTotalChatroom = -1;
    m_progress = nullptr;
    // Requests still under way hold the old number, so answerFailure cancels them instead of
    // letting the previous player's data into the new cache.
    ++m_generation;
    m_playerID = playerID;
}

// Leaves m_generation alone, so answers under way are still merged afterwards. The room cache
// becomes absent rather than empty, and sortedChatrooms answers nothing until a page has loaded
// again.
void QVChatController::reset() {
    m_chatrooms.reset();
    m_messages.clear();
    m_readUpTo.clear();
    m_elsewhere.clear();
    m_goneAt.clear();
    m_chatroomsLoaded = false;
}

// ---- Loading ----

MessageService QVChatController::messageService() const {
    return MessageService(QVCore::sharedCore().coreServer());
}

ErrorPtr QVChatController::cancelledError() {
    return Error::make(kErrorDomainTransport, QNetworkReply::OperationCanceledError,
                       QStringLiteral("Operation canceled"));
}

// Null means success. It also proves that self is alive, so callers may dereference self only
// after this check has passed.
ErrorPtr QVChatController::answerFailure(const QPointer<QVChatController>& self, quint64 generation,
                                         const ErrorPtr& error) {
    if (!self || !self->isCurrent(generation))
        return cancelledError();
    return error;
}

// The queued call is tied to this object: if the controller is destroyed first, the completion
// never runs.
void QVChatController::cancelLater(const BoolHandler& completion) {
    // Never before the caller's own call returns.
    if (completion)
        QMetaObject::invokeMethod(
            this, [completion] { completion(false, cancelledError()); }, Qt::QueuedConnection);
}

// Null stands both for an unknown ID and for a cache that does not exist yet.
ChatRoomPtr QVChatController::chatroomWithID(const QString& chatroomID) const {
    return m_chatrooms ? m_chatrooms->value(chatroomID) : nullptr;
}

// Asking for an unknown room adds an empty list under its ID.
QVChatController::MessageList QVChatController::messagesForChatroom(const QString& chatroomID) {
    return m_messages[chatroomID];
}

void QVChatController::loadChatrooms(qint64 offset, const std::optional<QString>& search, bool store,
                                     RoomPageHandler completion) {
    QPointer<QVChatController> self(this);
    const quint64 generation = m_generation;
    // Taken before the request goes out, so a removal during the wait gets a higher number than
    // this one.
    const quint64 askedAt = m_changes;
    messageService().getChatroomsForPlayerWithOffset(
        offset, m_loadChunkSize, search,
        [self, generation, askedAt, store,
         completion = std::move(completion)](const std::optional<RoomList>& rooms, qint64 answerOffset,
                                             qint64 totalSize, const ErrorPtr& error) {
            // Without a completion the whole answer is dropped, so even with store set nothing
            // reaches the cache.
            if (!completion)
                return;
            if (const ErrorPtr failure = answerFailure(self, generation, error))
                return completion(std::nullopt, 0, 0, failure);
            // An answer without a list: nothing to store, nothing counted.
            if (!rooms)
                return completion(std::nullopt, 0, 0, nullptr);
            self->m_nbTotalChatroom = totalSize;
            self->m_chatroomsLoaded = true;
            if (store) {
                self->mergeChatrooms(*rooms, askedAt);
                self->notifyChatroomsDidChange(nullptr);
            }
            completion(rooms, answerOffset, totalSize, nullptr);
        });
}

bool QVChatController::isListable(const ChatRoom& room) {
    return room.type() != ChatRoom::ChatRoomType::live;
}

// Works on a copy and replaces the cache at the end, so the cache exists afterwards even when no
// room was taken. Without askedAt, rooms marked as gone are accepted again unconditionally.
void QVChatController::mergeChatrooms(const RoomList& rooms, std::optional<quint64> askedAt) {
    QHash<QString, ChatRoomPtr> merged = m_chatrooms.value_or(QHash<QString, ChatRoomPtr>());
    for (const ChatRoomPtr& room : rooms) {
        if (!room)
            continue;
        if (const auto gone = m_goneAt.constFind(room->ID()); gone != m_goneAt.cend()) {
            // With a removal at change 7, an answer asked for at 5 is skipped, while one asked for
            // at 7 brings the room back and clears the mark.
            if (askedAt && *askedAt < *gone)
                continue;
            m_goneAt.erase(gone);
        }
        if (!isListable(*room)) {
            m_elsewhere.insert(room->ID());
            continue;
        }
        const ChatRoomPtr cached = merged.value(room->ID());
        // A late answer never rolls a room back, yet its other fields (members, name) are newer.
        if (cached && cached != room && isEarlier(room->updateDate(), cached->updateDate())) {
            // Date, last message and unread count describe one moment and must be carried over
            // together.
            room->setUpdateDate(cached->updateDate());
            room->setLastMessage(cached->lastMessage());
            room->setNbUnreadMessages(cached->nbUnreadMessages());
        }
        // The answer may have been counted before a read mark that was accepted first.
        const auto read = m_readUpTo.constFind(room->ID());
        // Runs after the carry-over above, since it must judge the last message finally kept. With
        // a last message of 10:00, a mark at 10:00 or later zeroes the count; a mark at 9:55
        // leaves it.
        if (const ChatMessagePtr last = room->lastMessage();
            read != m_readUpTo.cend() && last && last->date() && !isEarlier(*read, last->date()))
            room->setNbUnreadMessages(0);
        merged.insert(room->ID(), room);
    }
    m_chatrooms = std::move(merged);
}

std::optional<QVChatController::RoomList> QVChatController::sortedChatrooms() const {
    // Both tests are needed: fetching a single room creates the cache before any page has loaded,
    // and a page loaded without store sets the flag without creating it.
    if (!m_chatrooms || !m_chatroomsLoaded)
        return std::nullopt;
    RoomList rooms = m_chatrooms->values();
    // Most recently updated first, undated rooms last. The ID settles ties because the hash yields
    // its values in no dependable order.
    std::stable_sort(rooms.begin(), rooms.end(), [](const ChatRoomPtr& a, const ChatRoomPtr& b) {
        if (isEarlier(b->updateDate(), a->updateDate()))
            return true;
        if (isEarlier(a->updateDate(), b->updateDate()))
            return false;
        return a->ID() < b->ID();
    });
    return rooms;
}

void QVChatController::loadMessages(const ChatRoomPtr& chatroom, qint64 offset, qint64 nbMax,
                                    qint64 categoryID, MessagePageHandler completion) {
    // The failure is queued so that the completion does not run inside the caller's own call.
    if (!chatroom) {
        if (completion)
            QMetaObject::invokeMethod(
                this, [completion] { completion(std::nullopt, 0, 0, cancelledError()); },
                Qt::QueuedConnection);
        return;
    }
    QPointer<QVChatController> self(this);
    const quint64 generation = m_generation;
    messageService().getMessagesForChatroomWithChatroomID(
        chatroom->ID(), categoryID, offset, nbMax,
        [self, generation, chatroom,
         completion = std::move(completion)](const std::optional<MessageList>& messages, qint64 answerOffset,
                                             qint64 totalSize, const ErrorPtr& error) {
            if (!completion)
                return;
            if (const ErrorPtr failure = answerFailure(self, generation, error))
                return completion(std::nullopt, 0, 0, failure);
            if (messages)
                self->mergeMessages(*messages, chatroom);
            completion(messages, answerOffset, totalSize, nullptr);
        });
}

// A message already held wins over a new copy with the same ID, so the object that screens share,
// with its read flag, stays in place. The ID set also drops duplicates within the new page.
void QVChatController::mergeMessages(const MessageList& newMessages, const ChatRoomPtr& chatroom) {
    if (!chatroom)
        return;
    MessageList merged = messagesForChatroom(chatroom->ID());
    QSet<QString> ids;
    for (const ChatMessagePtr& m : std::as_const(merged))
        ids.insert(m->ID());
    for (const ChatMessagePtr& m : newMessages) {
        if (!m || ids.contains(m->ID()))
            continue;
        ids.insert(m->ID());
        merged.append(m);
    }
    // Oldest first, undated messages at the front. Stability keeps messages of equal date in the
    // order they were held or received.
    std::stable_sort(merged.begin(), merged.end(), [](const ChatMessagePtr& a, const ChatMessagePtr& b) {
        return isEarlier(a->date(), b->date());
    });
    m_messages.insert(chatroom->ID(), merged);
}

void QVChatController::getChatroomWithChatroomID(const QString& chatroomID, bool includeParticipants,
                                                 RoomHandler completion) {
    QPointer<QVChatController> self(this);
    const quint64 generation = m_generation;
    const quint64 askedAt = m_changes;
    messageService().getChatroomWithChatroomID(
        chatroomID, includeParticipants,
        [self, generation, askedAt, completion = std::move(completion)](ChatRoomPtr room,
                                                                        const ErrorPtr& error) {
            // Unlike the page loads, this one works without a completion, so the controller is
            // checked first and a stale answer is reported only if someone listens.
            if (!self || !self->isCurrent(generation)) {
                if (completion)
                    completion(nullptr, answerFailure(self, generation, error));
                return;
            }
            if (room) {
                self->mergeChatrooms({room}, askedAt);
                // A room removed during the wait is withheld from the caller too. The completion
                // can then receive neither room nor error, and must cope with both being null. A
                // live room is handed over, but is neither cached nor announced.
                if (self->isGoneSince(room->ID(), askedAt))
                    room = nullptr;
                else if (isListable(*room))
                    self->notifyChatroomDidChange(room);
            }
            if (completion)
                completion(room, room ? nullptr : error);
        });
}

// Touches the room cache only: messages held under these IDs stay, and no notification is sent.
void QVChatController::removeTemporaryChatrooms() {
    if (!m_chatrooms)
        return;
    m_chatrooms->removeIf([](const auto& entry) { return entry.value()->temporary(); });
}

} // namespace qv
