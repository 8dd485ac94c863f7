#include "chat/QVChatController.h"

#include "calls/MessageService.h"
#include "chat/ChatNotifications.h"
#include "events/EventNotifications.h"
#include "platform/Clock.h"
#include "platform/Localization.h"
#include "records/Navigator.h"
#include "session/QVCore.h"
#include "session/SessionNotifications.h"
#include "session/SessionShell.h"

#include <QLocale>
#include <QNetworkReply>
#include <QSet>

#include <algorithm>
#include <memory>

namespace qv {

namespace {

std::unique_ptr<QVChatController>& sharedInstance() {
    static auto* instance = new std::unique_ptr<QVChatController>();
    return *instance;
}

const QString kMessageKey = QStringLiteral("message");

// Dates that are absent count as the earliest of all.
bool isEarlier(const std::optional<QDateTime>& a, const std::optional<QDateTime>& b) {
    if (!b)
        return false;
    return !a || *a < *b;
}

} // namespace

QVChatController& QVChatController::shared() {
    auto& instance = sharedInstance();
    if (!instance)
        instance = std::make_unique<QVChatController>();
    return *instance;
}

void QVChatController::resetShared() {
    sharedInstance().reset();
}

QVChatController::QVChatController(QObject* parent)
    : QObject(parent) {
    NotificationCenter::defaultCenter().addObserver(kNotifChatroomMessageReceived, this,
                                                    [this](const Notification& n) { messageReceived(n); });
}

QVChatController::~QVChatController() {
    NotificationCenter::defaultCenter().removeObserver(this);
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
    ++m_generation;
    m_playerID = playerID;
}

void QVChatController::reset() {
    m_chatrooms.reset();
    m_messages.clear();
    m_chatroomsLoaded = false;
}

// ---- Reports ----

void QVChatController::notifyChatroomsDidChange(const ChatRoomPtr& focusedChatroom) {
    if (m_useMulticastDelegate) {
        m_delegate.invoke([&](QVChatControllerDelegate* d) { d->chatroomsDidChange(focusedChatroom); });
        return;
    }
    QVariantMap info;
    if (focusedChatroom)
        info.insert(QStringLiteral("focusedChatroom"), QVariant::fromValue(focusedChatroom));
    NotificationCenter::defaultCenter().post(kChatroomsDidChangeNotification, nullptr, info);
}

void QVChatController::notifyChatroomDidChange(const ChatRoomPtr& chatroom) {
    if (m_useMulticastDelegate) {
        m_delegate.invoke([&](QVChatControllerDelegate* d) { d->chatroomDidChange(chatroom); });
        return;
    }
    NotificationCenter::defaultCenter().post(kChatroomDidChangeNotification, nullptr,
                                             {{QStringLiteral("chatroom"), QVariant::fromValue(chatroom)}});
}

void QVChatController::notifyChatroomReceivedMessage(const QString& chatroomID,
                                                     const ChatMessagePtr& message) {
    if (m_useMulticastDelegate) {
        m_delegate.invoke(
            [&](QVChatControllerDelegate* d) { d->chatroomReceivedMessage(chatroomID, message); });
        return;
    }
    NotificationCenter::defaultCenter().post(
        kChatroomReceivedMessageNotification, nullptr,
        {{QStringLiteral("chatroomID"), chatroomID}, {kMessageKey, QVariant::fromValue(message)}});
}

void QVChatController::notifyChatroomUpdatedForPlayer(const ChatRoomPtr& chatroom, qint64 playerID) {
    if (m_useMulticastDelegate) {
        m_delegate.invoke(
            [&](QVChatControllerDelegate* d) { d->chatroomUpdatedForPlayer(chatroom, playerID); });
        return;
    }
    NotificationCenter::defaultCenter().post(kChatroomUpdatedForPlayerNotification, nullptr,
                                             {{QStringLiteral("chatroom"), QVariant::fromValue(chatroom)},
                                              {QStringLiteral("playerID"), playerID}});
}

QString QVChatController::dateText(const QDateTime& date, bool withTime) {
    const QLocale locale = QLocale::system();
    const QDateTime local = date.toLocalTime();
    const QDate today = Clock::now().toLocalTime().date();
    const QString time = locale.toString(local.time(), QLocale::ShortFormat);
    if (local.date() == today)
        return time;
    const QString day = local.date() == today.addDays(-1)
                            ? L(QStringLiteral("yesterday"))
                            : locale.toString(local.date(), QLocale::ShortFormat);
    return withTime ? LF(QStringLiteral("chatDateAndTime"), day, time) : day;
}

// ---- Loading ----

MessageService QVChatController::messageService() const {
    return MessageService(QVCore::sharedCore().coreServer());
}

ErrorPtr QVChatController::cancelledError() {
    return Error::make(kErrorDomainTransport, QNetworkReply::OperationCanceledError,
                       QStringLiteral("Operation canceled"));
}

ErrorPtr QVChatController::answerFailure(const QPointer<QVChatController>& self, quint64 generation,
                                         const ErrorPtr& error) {
    if (!self || !self->isCurrent(generation))
        return cancelledError();
    return error;
}

ChatRoomPtr QVChatController::chatroomWithID(const QString& chatroomID) const {
    return m_chatrooms ? m_chatrooms->value(chatroomID) : nullptr;
}

QVChatController::MessageList QVChatController::messagesForChatroom(const QString& chatroomID) {
    return m_messages[chatroomID];
}

void QVChatController::loadChatrooms(qint64 offset, const std::optional<QString>& search, bool store,
                                     RoomPageHandler completion) {
    QPointer<QVChatController> self(this);
    const quint64 generation = m_generation;
    messageService().getChatroomsForPlayerWithOffset(
        offset, m_loadChunkSize, search,
        [self, generation, store, completion = std::move(completion)](const std::optional<RoomList>& rooms,
                                                                      qint64 answerOffset, qint64 totalSize,
                                                                      const ErrorPtr& error) {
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
                self->mergeChatrooms(*rooms);
                self->notifyChatroomsDidChange(nullptr);
            }
            completion(rooms, answerOffset, totalSize, nullptr);
        });
}

void QVChatController::mergeChatrooms(const RoomList& rooms) {
    QHash<QString, ChatRoomPtr> merged = m_chatrooms.value_or(QHash<QString, ChatRoomPtr>());
    for (const ChatRoomPtr& room : rooms) {
        if (!room)
            continue;
        const ChatRoomPtr cached = merged.value(room->ID());
        // A late answer never rolls a room back, yet its other fields (members, name) are newer.
        if (cached && cached != room && isEarlier(room->updateDate(), cached->updateDate())) {
            room->setUpdateDate(cached->updateDate());
            room->setLastMessage(cached->lastMessage());
            room->setNbUnreadMessages(cached->nbUnreadMessages());
        }
        merged.insert(room->ID(), room);
    }
    m_chatrooms = std::move(merged);
}

std::optional<QVChatController::RoomList> QVChatController::sortedChatrooms() const {
    if (!m_chatrooms || !m_chatroomsLoaded)
        return std::nullopt;
    RoomList rooms = m_chatrooms->values();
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
    std::stable_sort(merged.begin(), merged.end(), [](const ChatMessagePtr& a, const ChatMessagePtr& b) {
        return isEarlier(a->date(), b->date());
    });
    m_messages.insert(chatroom->ID(), merged);
}

void QVChatController::getChatroomWithChatroomID(const QString& chatroomID, bool includeParticipants,
                                                 RoomHandler completion) {
    QPointer<QVChatController> self(this);
    const quint64 generation = m_generation;
    messageService().getChatroomWithChatroomID(chatroomID, includeParticipants,
                                               [self, generation, completion = std::move(completion)](
                                                   const ChatRoomPtr& room, const ErrorPtr& error) {
                                                   if (!self || !self->isCurrent(generation)) {
                                                       if (completion)
                                                           completion(nullptr,
                                                                      answerFailure(self, generation, error));
                                                       return;
                                                   }
                                                   if (room) {
                                                       self->mergeChatrooms({room});
                                                       self->notifyChatroomDidChange(room);
                                                   }
                                                   if (completion)
                                                       completion(room, room ? nullptr : error);
                                               });
}

void QVChatController::removeTemporaryChatrooms() {
    if (!m_chatrooms)
        return;
    m_chatrooms->removeIf([](const auto& entry) { return entry.value()->temporary(); });
}

// ---- Incoming messages and read marks ----

void QVChatController::messageReceived(const Notification& notification) {
    const QVariant value = notification.userInfo.value(kMessageKey);
    if (value.metaType() != QMetaType::fromType<ChatMessagePtr>())
        return;
    const ChatMessagePtr message = value.value<ChatMessagePtr>();
    if (!message)
        return;
    if (const ChatRoomPtr room = chatroomWithID(message->chatroomID()))
        return handleReceivedMessage(message, room);

    QPointer<QVChatController> self(this);
    const quint64 generation = m_generation;
    getChatroomWithChatroomID(message->chatroomID(), false,
                              [self, generation, message](const ChatRoomPtr& room, const ErrorPtr& error) {
                                  // A message of an earlier session has nobody left to tell.
                                  if (!self || !self->isCurrent(generation))
                                      return;
                                  if (room) {
                                      self->mergeMessages({message}, room);
                                      self->mergeChatrooms({room});
                                      self->notifyChatroomsDidChange(nullptr);
                                  } else if (SessionShell* shell = QVCore::sharedCore().shell();
                                             shell && error) {
                                      shell->handleError(error);
                                  }
                                  self->handleReceivedMessage(message, room);
                              });
}

void QVChatController::handleReceivedMessage(const ChatMessagePtr& message, const ChatRoomPtr& chatroom) {
    if (!message)
        return;
    if (const ContextInfoPtr context = QVCore::sharedCore().contextInfo()) {
        context->setNbNewMessage(context->nbNewMessage() + 1);
        NotificationCenter::defaultCenter().post(kNotifChatBadgeNeedUpdate);
    }
    if (chatroom) {
        const ChatMessagePtr last = chatroom->lastMessage();
        if (last && last->ID() != message->ID() && !isEarlier(message->date(), last->date())) {
            chatroom->setLastMessage(message);
            chatroom->setUpdateDate(message->date());
            chatroom->setNbUnreadMessages(chatroom->nbUnreadMessages() + 1);
            notifyChatroomDidChange(chatroom);
        }
        if (!chatroom->muted() && m_focusedChatroomID != message->chatroomID())
            showNotice(message, chatroom);
    }
    NotificationCenter::defaultCenter().post(kNotifMessageReceivedChat, nullptr,
                                             {{kMessageKey, QVariant::fromValue(message)}});
    notifyChatroomReceivedMessage(message->chatroomID(), message);
}

void QVChatController::showNotice(const ChatMessagePtr& message, const ChatRoomPtr& chatroom) {
    SessionShell* shell = QVCore::sharedCore().shell();
    if (!shell)
        return;
    const QVPlayerLightPtr& author = message->author();
    const QString pseudo = author ? author->pseudo().value_or(QString()) : QString();
    const QString authorPrefix = author ? pseudo + QStringLiteral(" : ") : QString();
    QString prefix;
    switch (chatroom->type()) {
    case ChatRoom::ChatRoomType::group:
    case ChatRoom::ChatRoomType::team:
        // Without a name to show, not even the author goes first.
        if (const auto name = chatroom->displayName(); name && !name->isEmpty())
            prefix = *name + QStringLiteral("   ") + authorPrefix;
        break;
    case ChatRoom::ChatRoomType::single:
        prefix = authorPrefix;
        break;
    default:
        break;
    }
    QString text;
    if (message->body() && !message->body()->isEmpty())
        text = *message->body();
    else if (message->mediaID())
        text = LF(QStringLiteral("imageMessageReceived"), pseudo);

    SessionNotices::PlayerNotice notice;
    notice.title = prefix + text;
    notice.boldText = prefix;
    notice.type = 2;
    notice.linedBackground = false;
    notice.hideAfter = 2.0;
    notice.category = 1;
    notice.playerID = author ? author->playerID() : -1;
    notice.hasAvatar = author && author->avatar();
    notice.showOnTable = true;
    notice.action = [] {
        if (Navigator* navigator = QVCore::sharedCore().navigator())
            navigator->showChat();
    };
    shell->showNotice(notice);
}

void QVChatController::playerKickedFromChatroomWithChatroomID(const QString& chatroomID) {
    if (!m_chatrooms)
        return;
    const ChatRoomPtr room = m_chatrooms->take(chatroomID);
    if (!room)
        return;
    notifyChatroomsDidChange(nullptr);
    if (!room->name() || room->name()->isEmpty())
        return;
    if (SessionShell* shell = QVCore::sharedCore().shell())
        shell->showInfoPopup(L(QStringLiteral("Information")),
                             LF(QStringLiteral("playerRemovedFromChatroom"), *room->name()),
                             L(QStringLiteral("Ok")), {});
}

void QVChatController::setMessageRead(const ChatRoomPtr& chatroom, const QString& messageID,
                                      const std::optional<QDateTime>& readDate, qint64 categoryID,
                                      BoolHandler completion) {
    if (!chatroom) {
        if (completion)
            QMetaObject::invokeMethod(
                this, [completion] { completion(false, cancelledError()); }, Qt::QueuedConnection);
        return;
    }
    // Whatever the server answers, the team's unread count may have moved.
    if (chatroom->type() == ChatRoom::ChatRoomType::team)
        QVCore::sharedCore().tournamentBadges().setDirty(true);
    QPointer<QVChatController> self(this);
    const quint64 generation = m_generation;
    messageService().setMessageReadWithCategoryID(
        categoryID, messageID,
        [self, generation, chatroom, readDate, completion = std::move(completion)](bool result,
                                                                                   const ErrorPtr& error) {
            const ErrorPtr failure = answerFailure(self, generation, error);
            if (failure || !result) {
                if (completion)
                    completion(false, failure);
                return;
            }
            qint64 unread = 0;
            for (const ChatMessagePtr& m : self->messagesForChatroom(chatroom->ID())) {
                if (!isEarlier(readDate, m->date()))
                    m->setRead(true);
                if (!m->read())
                    ++unread;
            }
            chatroom->setNbUnreadMessages(unread);
            self->notifyChatroomDidChange(chatroom);
            if (chatroom->type() == ChatRoom::ChatRoomType::single)
                if (const QVPlayerLightPtr other = chatroom->otherParticipant())
                    NotificationCenter::defaultCenter().post(
                        kNotifMessageReadForPlayer, nullptr,
                        {{QStringLiteral("playerID"), other->playerID()}});
            QVCore::sharedCore().updateContextInfo();
            if (completion)
                completion(true, nullptr);
        });
}

} // namespace qv
