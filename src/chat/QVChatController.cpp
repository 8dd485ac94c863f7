#include "chat/QVChatController.h"

#include "calls/MessageService.h"
#include "calls/MessageSessionService.h"
#include "chat/ChatNotifications.h"
#include "events/EventNotifications.h"
#include "platform/Clock.h"
#include "platform/Localization.h"
#include "records/Navigator.h"
#include "server/HostedImages.h"
#include "server/QVErrors.h"
#include "session/QVCore.h"
#include "session/SessionNotifications.h"
#include "session/SessionShell.h"

#include <QBuffer>
#include <QImage>
#include <QJsonDocument>
#include <QLocale>
#include <QNetworkAccessManager>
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

void QVChatController::cancelLater(const BoolHandler& completion) {
    // Never before the caller's own call returns.
    if (completion)
        QMetaObject::invokeMethod(
            this, [completion] { completion(false, cancelledError()); }, Qt::QueuedConnection);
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
    const QString authorPrefix = author ? Localization::shared().labelled(pseudo) : QString();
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
    if (!chatroom)
        return cancelLater(completion);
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

// ---- Sending ----

void QVChatController::sendMessageToChatroom(const std::optional<QString>& body,
                                             const std::optional<QString>& mediaID,
                                             const std::optional<QString>& mediaSize,
                                             const ChatRoomPtr& chatroom,
                                             const std::optional<QString>& quotedMessageID, qint64 categoryID,
                                             const std::optional<QString>& tempID, BoolHandler completion) {
    if (!chatroom)
        return cancelLater(completion);
    QPointer<QVChatController> self(this);
    const quint64 generation = m_generation;
    messageService().sendMessageToChatroomWithCategoryID(
        categoryID, chatroom->ID(), body, mediaID, mediaSize, quotedMessageID, tempID,
        [self, generation, chatroom, completion = std::move(completion)](
            const ChatMessagePtr& message, const std::optional<MessageList>&, const ErrorPtr& error) {
            const ErrorPtr failure = answerFailure(self, generation, error);
            if (failure || !message) {
                if (completion)
                    completion(false, failure);
                return;
            }
            // The cached copy of the accepted message wins, as in every merge.
            self->mergeMessages({message}, chatroom);
            const MessageList cached = self->messagesForChatroom(chatroom->ID());
            ChatMessagePtr newest;
            for (const ChatMessagePtr& m : cached)
                if (!newest || !isEarlier(m->date(), newest->date()))
                    newest = m;
            if (const ChatRoomPtr room = self->chatroomWithID(chatroom->ID())) {
                if (newest && (!room->updateDate() || isEarlier(room->updateDate(), newest->date())))
                    room->setLastMessage(newest);
                room->setUpdateDate(Clock::now().addMSecs(qRound64(Clock::serverTimeOffset() * 1000.0)));
                self->notifyChatroomDidChange(chatroom);
            }
            self->notifyChatroomReceivedMessage(chatroom->ID(), message);
            if (completion)
                completion(true, nullptr);
        });
}

void QVChatController::sendMessageToPlayer(const std::optional<QString>& body,
                                           const std::optional<QString>& mediaID,
                                           const std::optional<QString>& mediaSize, qint64 playerID,
                                           const ChatRoomPtr& temporaryChatroom,
                                           const std::optional<QString>& tempID, RoomHandler completion) {
    QPointer<QVChatController> self(this);
    const quint64 generation = m_generation;
    messageService().sendMessageToPlayerWithPlayerID(
        playerID, body, mediaID, mediaSize, tempID,
        [self, generation, playerID, temporaryChatroom,
         completion = std::move(completion)](const ChatRoomPtr& room, const ErrorPtr& error) {
            const ErrorPtr failure = answerFailure(self, generation, error);
            if (failure || !room) {
                if (completion)
                    completion(nullptr, failure);
                return;
            }
            if (temporaryChatroom && self->m_chatrooms)
                self->m_chatrooms->remove(temporaryChatroom->ID());
            self->notifyChatroomUpdatedForPlayer(room, playerID);
            self->mergeChatrooms({room});
            self->notifyChatroomsDidChange(nullptr);
            if (const ChatMessagePtr last = room->lastMessage()) {
                self->mergeMessages({last}, room);
                self->notifyChatroomReceivedMessage(room->ID(), last);
            }
            if (completion)
                completion(room, nullptr);
        });
}

void QVChatController::deleteMessage(const QString& chatroomID, const ChatMessagePtr& message,
                                     qint64 categoryID, BoolHandler completion) {
    if (!message)
        return cancelLater(completion);
    QPointer<QVChatController> self(this);
    const quint64 generation = m_generation;
    const QString messageID = message->ID();
    messageService().deleteMessageWithMessageID(
        messageID, categoryID,
        [self, generation, chatroomID, messageID, completion = std::move(completion)](bool result,
                                                                                      const ErrorPtr& error) {
            const ErrorPtr failure = answerFailure(self, generation, error);
            if (failure || !result) {
                if (completion)
                    completion(false, failure);
                return;
            }
            for (const ChatMessagePtr& m : self->m_messages.value(chatroomID))
                if (m->ID() == messageID) {
                    m->setBody(L(QStringLiteral("deletedMessage")));
                    m->setMediaID(std::nullopt);
                    m->setQuotedMessage(nullptr);
                    m->setMediaWidth(std::nullopt);
                    m->setMediaHeight(std::nullopt);
                    break;
                }
            if (completion)
                completion(true, nullptr);
        });
}

// ---- Picture upload ----

void QVChatController::uploadImage(const QImage& image, ProgressHandler progress, UploadHandler completion) {
    const auto fail = [&completion](const QString& key) {
        if (completion)
            completion(std::nullopt, Error::make(kErrorDomainQuavindel, 10167, L(key)));
    };
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "JPEG", 100) ||
            jpeg.isEmpty())
            return fail(QStringLiteral("Parser error"));
    }
    const ContextInfoPtr context = QVCore::sharedCore().contextInfo();
    const std::optional<QString> preset = context ? context->cloudinaryChatUploadPreset() : std::nullopt;
    if (!preset)
        return fail(QStringLiteral("Parser error"));

    const QJsonObject body{{QStringLiteral("file"), QString(QStringLiteral("data:image/jpg;base64,") +
                                                            QString::fromLatin1(jpeg.toBase64()))},
                           {QStringLiteral("upload_preset"), *preset}};
    QNetworkRequest request{QUrl(HostedImages::uploadURL())};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("Application/json"));
    request.setTransferTimeout(60'000);
    if (!m_uploads)
        m_uploads = new QNetworkAccessManager(this);
    QNetworkReply* reply = m_uploads->post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    const quint64 generation = m_generation;
    if (progress)
        connect(reply, &QNetworkReply::uploadProgress, this, [progress](qint64 sent, qint64 total) {
            // Qt reports a last (0, 0) once the body is out.
            if (total > 0)
                progress(sent, total);
        });
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, generation, completion = std::move(completion)] {
                reply->deleteLater();
                finishUpload(reply, generation, completion);
            });
}

void QVChatController::finishUpload(QNetworkReply* reply, quint64 generation,
                                    const UploadHandler& completion) {
    if (!completion)
        return;
    if (!isCurrent(generation))
        return completion(std::nullopt, cancelledError());
    const auto failed = [] {
        return Error::make(kErrorDomainQuavindel, 10167, L(QStringLiteral("An error occured.")));
    };
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QByteArray data = reply->readAll();
    // No answer at all, or one broken off before its body.
    if (!status.isValid() || data.isEmpty())
        return completion(std::nullopt, failed());
    const QJsonDocument document = QJsonDocument::fromJson(data);
    if (!document.isObject())
        return completion(std::nullopt,
                          Error::make(kErrorDomainQuavindel, 10178, QVErrors::stringForError(10178)));
    // The service's own refusals are objects too: only a 2xx with an ID is an upload.
    const QJsonValue id = document.object().value(QLatin1String("public_id"));
    const int code = status.toInt();
    if (code < 200 || code > 299 || !id.isString() || id.toString().isEmpty())
        return completion(std::nullopt, failed());
    completion(id.toString(), nullptr);
}

// ---- Groups ----

void QVChatController::changeMembers(const RoomCall& call, RoomHandler completion) {
    QPointer<QVChatController> self(this);
    const quint64 generation = m_generation;
    MessageService service = messageService();
    call(service, [self, generation, completion = std::move(completion)](const ChatRoomPtr& room,
                                                                         const ErrorPtr& error) {
        const ErrorPtr failure = answerFailure(self, generation, error);
        if (failure || !room) {
            if (completion)
                completion(nullptr, failure);
            return;
        }
        self->mergeChatrooms({room});
        self->notifyChatroomDidChange(room);
        if (completion)
            completion(room, nullptr);
    });
}

namespace {

QList<qint64> playerIDs(const QList<QVPlayerLightPtr>& players) {
    QList<qint64> ids;
    for (const QVPlayerLightPtr& p : players)
        if (p)
            ids << p->playerID();
    return ids;
}

} // namespace

void QVChatController::createGroupChatroom(const QString& name, const std::optional<QString>& imageID,
                                           const QList<qint64>& ids, RoomHandler completion) {
    QPointer<QVChatController> self(this);
    const quint64 generation = m_generation;
    messageService().createGroupChatroomWithName(name, ids, imageID,
                                                 [self, generation, completion = std::move(completion)](
                                                     const ChatRoomPtr& room, const ErrorPtr& error) {
                                                     const ErrorPtr failure =
                                                         answerFailure(self, generation, error);
                                                     if (failure || !room) {
                                                         if (completion)
                                                             completion(nullptr, failure);
                                                         return;
                                                     }
                                                     self->mergeChatrooms({room});
                                                     self->notifyChatroomsDidChange(room);
                                                     if (completion)
                                                         completion(room, nullptr);
                                                 });
}

void QVChatController::addParticipants(const QList<QVPlayerLightPtr>& players, const ChatRoomPtr& chatroom,
                                       RoomHandler completion) {
    const QString id = chatroom ? chatroom->ID() : QString();
    changeMembers(
        [id, ids = playerIDs(players)](MessageService& s, MessageService::RoomHandler h) {
            s.addParticipantsToChatroomWithChatroomID(id, ids, std::move(h));
        },
        std::move(completion));
}

void QVChatController::removeParticipant(const QVPlayerLightPtr& player, const ChatRoomPtr& chatroom,
                                         RoomHandler completion) {
    const QString id = chatroom ? chatroom->ID() : QString();
    changeMembers(
        [id, playerID = player ? player->playerID() : -1](MessageService& s, MessageService::RoomHandler h) {
            s.removeParticipantFromChatroomWithChatroomID(id, playerID, std::move(h));
        },
        std::move(completion));
}

void QVChatController::addAdministrators(const QList<QVPlayerLightPtr>& players, const ChatRoomPtr& chatroom,
                                         RoomHandler completion) {
    const QString id = chatroom ? chatroom->ID() : QString();
    changeMembers(
        [id, ids = playerIDs(players)](MessageService& s, MessageService::RoomHandler h) {
            s.addAdministratorsWithChatroomID(id, ids, std::move(h));
        },
        std::move(completion));
}

void QVChatController::removeAdministrator(const QVPlayerLightPtr& player, const ChatRoomPtr& chatroom,
                                           RoomHandler completion) {
    const QString id = chatroom ? chatroom->ID() : QString();
    changeMembers(
        [id, playerID = player ? player->playerID() : -1](MessageService& s, MessageService::RoomHandler h) {
            s.removeAdministratorWithChatroomID(id, playerID, std::move(h));
        },
        std::move(completion));
}

void QVChatController::changeRoom(const ChatRoomPtr& chatroom, const BoolCall& call,
                                  const std::function<void(ChatRoom&)>& change, BoolHandler completion) {
    if (!chatroom)
        return cancelLater(completion);
    QPointer<QVChatController> self(this);
    const quint64 generation = m_generation;
    MessageService service = messageService();
    call(service, [self, generation, chatroom, change,
                   completion = std::move(completion)](bool result, const ErrorPtr& error) {
        const ErrorPtr failure = answerFailure(self, generation, error);
        if (failure || !result) {
            if (completion)
                completion(false, failure);
            return;
        }
        change(*chatroom);
        if (const ChatRoomPtr cached = self->chatroomWithID(chatroom->ID()); cached && cached != chatroom)
            change(*cached);
        self->notifyChatroomDidChange(chatroom);
        if (completion)
            completion(true, nullptr);
    });
}

void QVChatController::renameChatroom(const ChatRoomPtr& chatroom, const QString& name,
                                      BoolHandler completion) {
    const QString id = chatroom ? chatroom->ID() : QString();
    changeRoom(
        chatroom,
        [id, name](MessageService& s, MessageService::BoolHandler h) {
            s.setChatroomNameWithName(name, id, std::move(h));
        },
        [name](ChatRoom& room) { room.setName(name); }, std::move(completion));
}

void QVChatController::setChatroomImage(const ChatRoomPtr& chatroom, const std::optional<QString>& imageID,
                                        BoolHandler completion) {
    const QString id = chatroom ? chatroom->ID() : QString();
    changeRoom(
        chatroom,
        [id, imageID](MessageService& s, MessageService::BoolHandler h) {
            s.setChatroomImageWithImageID(imageID, id, std::move(h));
        },
        [imageID](ChatRoom& room) { room.setImageID(imageID); }, std::move(completion));
}

void QVChatController::toggleAlerts(const ChatRoomPtr& chatroom, RoomHandler completion) {
    const QString id = chatroom ? chatroom->ID() : QString();
    const bool wasMuted = chatroom && chatroom->muted();
    changeRoom(
        chatroom,
        [id, wasMuted](MessageService& s, MessageService::BoolHandler h) {
            s.setAlertsForChatroomWithChatroomID(id, wasMuted, std::move(h));
        },
        [wasMuted](ChatRoom& room) { room.setMuted(!wasMuted); },
        [chatroom, completion = std::move(completion)](bool ok, const ErrorPtr& error) {
            if (completion)
                completion(ok ? chatroom : nullptr, error);
        });
}

void QVChatController::leaveChatroom(const ChatRoomPtr& chatroom, bool reportChange, BoolHandler completion) {
    if (!chatroom)
        return cancelLater(completion);
    QPointer<QVChatController> self(this);
    const quint64 generation = m_generation;
    const QString id = chatroom->ID();
    messageService().leaveChatroomWithChatroomID(
        id, [self, generation, id, reportChange, completion = std::move(completion)](bool result,
                                                                                     const ErrorPtr& error) {
            const ErrorPtr failure = answerFailure(self, generation, error);
            if (failure || !result) {
                if (completion)
                    completion(false, failure);
                return;
            }
            if (self->m_chatrooms) {
                self->m_chatrooms->remove(id);
                if (reportChange)
                    self->notifyChatroomsDidChange(nullptr);
            }
            if (completion)
                completion(true, nullptr);
        });
}

void QVChatController::chatroomWithPlayer(qint64 playerID, RoomHandler completion) {
    if (m_chatrooms)
        for (const ChatRoomPtr& room : std::as_const(*m_chatrooms))
            if (room->isChatWithPlayer(playerID)) {
                if (completion)
                    completion(room, nullptr);
                return;
            }
    QPointer<QVChatController> self(this);
    const quint64 generation = m_generation;
    messageService().getChatroomWithPlayerWithPlayerID(
        playerID, [self, generation, completion = std::move(completion)](const ChatRoomPtr& room,
                                                                         const ErrorPtr& error) {
            const ErrorPtr failure = answerFailure(self, generation, error);
            if (failure || !room) {
                if (completion)
                    completion(nullptr, failure);
                return;
            }
            self->mergeChatrooms({room});
            if (completion)
                completion(room, nullptr);
        });
}

void QVChatController::getSuggestedParticipants(PlayersHandler completion) {
    QPointer<QVChatController> self(this);
    const quint64 generation = m_generation;
    MessageSessionService(QVCore::sharedCore().coreServer())
        .getSuggestedParticipants(
            [self, generation, completion = std::move(completion)](
                const std::optional<QList<QVPlayerLightPtr>>& players, const ErrorPtr& error) {
                if (!completion)
                    return;
                const ErrorPtr failure = answerFailure(self, generation, error);
                if (failure || !players)
                    return completion(std::nullopt, failure);
                completion(players, nullptr);
            });
}

std::optional<QList<QVPlayerLightPtr>>
QVChatController::playersFromSearchResults(const std::optional<QList<SearchResultPtr>>& results) {
    if (!results)
        return std::nullopt;
    QList<QVPlayerLightPtr> players;
    for (const SearchResultPtr& result : *results)
        if (result)
            if (QVPlayerLightPtr p = QVPlayerLight::playerWithSearchResult(*result))
                players << p;
    return players;
}

} // namespace qv
