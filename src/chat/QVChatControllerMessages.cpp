/*
 * Moves messages through the chat: it takes incoming ones from the event channel, sends, deletes
 * and marks them read, uploads pictures, and reports the changes to the screens. An incoming
 * message is first checked as a change to a held one, then matched with its room, which is loaded
 * when unknown, and finally counted, announced and reported. Requests capture the controller
 * weakly with its generation, and their answers change the cache only while that generation is
 * current. Messages and rooms are shared objects, so an edit to a cached one reaches the screens
 * holding it. Reports go out after the records are updated.
 */
#include "chat/QVChatController.h"

#include "chat/ChatNotifications.h"
#include "events/EventNotifications.h"
#include "platform/Clock.h"
#include "platform/Config.h"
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
#include <QRegularExpression>

#include <memory>

namespace qv {

namespace {

// Used both to read the incoming event and to fill the notifications posted here, so the sender
// and the receivers must agree on it.
const QString kMessageKey = QStringLiteral("message");

} // namespace

// ---- Reports ----

void QVChatController::notifyChatroomsDidChange(const ChatRoomPtr& focusedChatroom) {
    // One channel or the other is used, not both, so a listener attached to both hears a change
    // once.
    if (m_useMulticastDelegate) {
        m_delegate.invoke([&](QVChatControllerDelegate* d) { d->chatroomsDidChange(focusedChatroom); });
        return;
    }
    // Without a room to select the key is left out altogether, so an observer must treat a missing
    // key as "none".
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

QString QVChatController::timeText(const QTime& time, const QLocale& locale) {
    QString format = locale.timeFormat(QLocale::ShortFormat);
    // Takes out the seconds with the separator before them: "HH:mm:ss" becomes "HH:mm" and
    // "HH.mm.ss" becomes "HH.mm". A marker such as AM/PM after them stays, and a format without
    // seconds is unchanged.
    static const QRegularExpression seconds(QStringLiteral("[:.]ss?"));
    format.remove(seconds);
    return locale.toString(time, format);
}

QString QVChatController::dateText(const QDateTime& date, bool withTime) {
    const QLocale locale = QLocale::system();
    // Both dates are brought to local time before their days are compared. A message of 23:30 UTC
    // read at UTC+2 is from 01:30 of the next day and must be filed under that day.
    const QDateTime local = date.toLocalTime();
    const QDate today = Clock::now().toLocalTime().date();
    const QString time = timeText(local.time(), locale);
    // Today's messages show the time even when `withTime` is false, since the day alone would say
    // nothing.
    if (local.date() == today)
        return time;
    // With today the 10th, a date of the 9th gives the word for yesterday, and one of the 8th
    // gives the short date. A date after today also takes the short form.
    const QString day = local.date() == today.addDays(-1)
                            ? L(QStringLiteral("yesterday"))
                            : locale.toString(local.date(), QLocale::ShortFormat);
    return withTime ? LF(QStringLiteral("chatDateAndTime"), day, time) : day;
}

// ---- Incoming messages and read marks ----

void QVChatController::messageReceived(const Notification& notification) {
    const QVariant value = notification.userInfo.value(kMessageKey);
    // A missing key gives an invalid variant, whose type differs too, so this one test covers both
    // an absent and a foreign value.
    if (value.metaType() != QMetaType::fromType<ChatMessagePtr>())
        return;
    const ChatMessagePtr message = value.value<ChatMessagePtr>();
    // The order matters: the null test guards the other two, and takeChange comes last because it
    // already updates and reports when it returns true.
    if (!message || m_elsewhere.contains(message->chatroomID()) || takeChange(message))
        return;
    // The room is cached, so the message is handled at once; otherwise the room has to be loaded
    // first, and the handling waits for that answer.
    if (const ChatRoomPtr room = chatroomWithID(message->chatroomID())) {
        handleReceivedMessage(message, room);
        // A line of the service tells of a change to the group (its name, its members) that no
        // other event brings: the room is read again, with its members for the options.
        if (message->type() == ChatMessage::kTypeSystem && room->type() == ChatRoom::ChatRoomType::group)
            getChatroomWithChatroomID(room->ID(), true, {});
        return;
    }

    QPointer<QVChatController> self(this);
    const quint64 generation = m_generation;
    getChatroomWithChatroomID(message->chatroomID(), false,
                              [self, generation, message](const ChatRoomPtr& room, const ErrorPtr& error) {
                                  // A message of an earlier session has nobody left to tell.
                                  if (!self || !self->isCurrent(generation))
                                      return;
                                  if (room && !isListable(*room))
                                      return;
                                  // The message goes into the room's list before the report, so
                                  // that a screen opening the room at that moment finds it.
                                  if (room) {
                                      self->mergeMessages({message}, room);
                                      self->mergeChatrooms({room});
                                      self->notifyChatroomsDidChange(nullptr);
                                  } else if (SessionShell* shell = QVCore::sharedCore().shell();
                                             shell && error) {
                                      shell->handleError(error);
                                  }
                                  // Also runs when the room could not be loaded: the message still
                                  // counts in the badge and is still reported, but no room record
                                  // changes and no notice shows.
                                  self->handleReceivedMessage(message, room);
                              });
}

// Compares the incoming message with the held copy of the same ID, if there is one. On true
// everything is done and reported here, and the caller must not handle the message again.
bool QVChatController::takeChange(const ChatMessagePtr& message) {
    const bool changedKind =
        message->type() == ChatMessage::kTypeDeleted || message->type() == ChatMessage::kTypeModerated;
    const auto list = m_messages.find(message->chatroomID());
    // Stays -1 when the room has no list or the list lacks the ID.
    qsizetype held = -1;
    if (list != m_messages.end())
        for (qsizetype i = 0; i < list->size() && held < 0; ++i)
            if (list->at(i)->ID() == message->ID())
                held = i;
    // A held message is changed when its kind differs: text now deleted, or deleted now text again
    // after a restoration. One that is not held counts as a change if it arrives deleted or
    // moderated, because its original was sent earlier. Everything else goes back to the caller.
    if (held >= 0 ? list->at(held)->type() == message->type() : !changedKind)
        return false;
    // A deletion without a text of its own gets the local wording, so that the conversation does
    // not show an empty line.
    if (message->type() == ChatMessage::kTypeDeleted && !message->body())
        message->setBody(L(QStringLiteral("deletedMessage")));
    if (held >= 0) {
        // The read flag is carried over from the held copy; otherwise a line already read would
        // turn unread just by being deleted. The new object then takes the same place in the list.
        message->setRead(list->at(held)->read());
        (*list)[held] = message;
    }
    if (const ChatRoomPtr room = chatroomWithID(message->chatroomID());
        room && room->lastMessage() && room->lastMessage()->ID() == message->ID()) {
        // The room's record points to its last message separately from the list, so it has to be
        // exchanged as well or the rooms list would keep the old text. The unread count and the
        // date stay as they are.
        room->setLastMessage(message);
        notifyChatroomDidChange(room);
    }
    notifyChatroomReceivedMessage(message->chatroomID(), message);
    return true;
}

void QVChatController::handleReceivedMessage(const ChatMessagePtr& message, const ChatRoomPtr& chatroom) {
    if (!message)
        return;
    // A line that comes read already (the service's account of the player's own change to a
    // group) is no news: it counts nowhere and is not announced.
    const bool news = !message->read();
    // The badge is raised for news even if the room is unknown, since the total does not depend on
    // having the room's record.
    if (const ContextInfoPtr context = QVCore::sharedCore().contextInfo(); context && news) {
        context->setNbNewMessage(context->nbNewMessage() + 1);
        NotificationCenter::defaultCenter().post(kNotifChatBadgeNeedUpdate);
    }
    if (chatroom) {
        const ChatMessagePtr last = chatroom->lastMessage();
        // The same ID means the record already accounts for this message, as with a room just
        // loaded because of it; counting again would double it. An equal date passes: with a last
        // message of 10:05, one of 10:05 replaces it and one of 10:04 does not.
        if (last && last->ID() != message->ID() && !isEarlier(message->date(), last->date())) {
            chatroom->setLastMessage(message);
            chatroom->setUpdateDate(message->date());
            if (news)
                chatroom->setNbUnreadMessages(chatroom->nbUnreadMessages() + 1);
            notifyChatroomDidChange(chatroom);
        }
        // Decided apart from the update above, so a late message can still show a notice. With no
        // room in focus the comparison holds for any room.
        if (news && !chatroom->muted() && m_focusedChatroomID != message->chatroomID())
            showNotice(message, chatroom);
    }
    // Sent whatever useMulticastDelegate says; the report after it is the one that follows that
    // switch.
    NotificationCenter::defaultCenter().post(kNotifMessageReceivedChat, nullptr,
                                             {{kMessageKey, QVariant::fromValue(message)}});
    notifyChatroomReceivedMessage(message->chatroomID(), message);
}

void QVChatController::noteSentMessage(const ChatMessagePtr& message) {
    if (!message)
        return;
    // Only a cached room is updated. An unknown one is not loaded for this, as it will bring its
    // last message when it is read.
    const ChatRoomPtr room = chatroomWithID(message->chatroomID());
    // A message older than the room's last one is ignored, so confirmations arriving out of order
    // cannot take the preview back in time.
    if (!room || (room->lastMessage() && isEarlier(message->date(), room->lastMessage()->date())))
        return;
    room->setLastMessage(message);
    // The room's date only moves forward. An undated message can become the last of a room that
    // had none, but leaves the date alone.
    if (message->date() && !isEarlier(message->date(), room->updateDate()))
        room->setUpdateDate(message->date());
    // The unread count is left as it is, because the player's own message is not news to him.
    notifyChatroomDidChange(room);
}

void QVChatController::showNotice(const ChatMessagePtr& message, const ChatRoomPtr& chatroom) {
    SessionShell* shell = QVCore::sharedCore().shell();
    if (!shell)
        return;
    const QVPlayerLightPtr& author = message->author();
    // The bare name is kept apart from the labelled prefix because the picture text below needs it
    // without the label.
    const QString pseudo = author ? author->pseudo().value_or(QString()) : QString();
    const QString authorPrefix = author ? Localization::shared().labelled(pseudo) : QString();
    QString prefix;
    // Group and team rooms put the room's name before the author, so the player sees where the
    // message was written; in a private room the author is enough. Other kinds get no prefix.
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
    // A text wins over the picture wording when a message has both. With neither, the title
    // consists of the prefix alone.
    QString text;
    if (message->body() && !message->body()->isEmpty())
        text = *message->body();
    else if (message->mediaID())
        text = LF(QStringLiteral("imageMessageReceived"), pseudo);

    SessionNotices::PlayerNotice notice;
    notice.title = prefix + text;
    // The bold part must be the exact beginning of the title, so both are built from the same
    // prefix.
    notice.boldText = prefix;
    notice.type = 2;
    notice.linedBackground = false;
    notice.hideAfter = 2.0;
    notice.category = 1;
    notice.playerID = author ? author->playerID() : -1;
    notice.hasAvatar = author && author->avatar();
    notice.showOnTable = true;
    notice.thread = message->chatroomID();
    // The navigator is looked up when the notice is used, not when it is made, as it may have
    // changed or gone by then.
    notice.action = [] {
        if (Navigator* navigator = QVCore::sharedCore().navigator())
            navigator->showChat();
    };
    shell->showNotice(notice);
}

void QVChatController::playerKickedFromChatroomWithChatroomID(const QString& chatroomID) {
    // Also before the list came: a page asked for earlier may still hold the room.
    noteGone(chatroomID);
    if (!m_chatrooms)
        return;
    // Removes the room and hands it over in one step. A repeated event gets null and ends here,
    // with no second report or popup.
    const ChatRoomPtr room = m_chatrooms->take(chatroomID);
    if (!room)
        return;
    notifyChatroomsDidChange(nullptr);
    // The list has been updated by now; only the popup is held back, when there is no name to put
    // in it or when the player is leaving the room himself.
    if (!room->name() || room->name()->isEmpty() || m_leaving.contains(chatroomID))
        return;
    if (SessionShell* shell = QVCore::sharedCore().shell())
        shell->showInfoPopup(L(QStringLiteral("Information")),
                             LF(QStringLiteral("playerRemovedFromChatroom"), *room->name()),
                             L(QStringLiteral("Ok")), {});
}

void QVChatController::beginLeaving(const QString& chatroomID) {
    // A count rather than a flag, because two calls that leave the same room may overlap.
    if (!chatroomID.isEmpty())
        ++m_leaving[chatroomID];
}

void QVChatController::endLeaving(const QString& chatroomID, bool left) {
    // After two begins the count is 2: the first end brings it to 1 and the room stays quiet, the
    // second brings it to 0 and the entry goes. An end without a begin finds nothing and changes
    // no count.
    if (const auto it = m_leaving.find(chatroomID); it != m_leaving.end() && --*it <= 0)
        m_leaving.erase(it);
    // Noted even when the room is not cached, so that a page requested before the departure does
    // not bring it back.
    if (left)
        noteGone(chatroomID);
    // The server's event may have removed the room already. The removal then returns false, and
    // the list is not reported a second time.
    if (!left || !m_chatrooms || !m_chatrooms->remove(chatroomID))
        return;
    notifyChatroomsDidChange(nullptr);
}

void QVChatController::noteChatroomRead(const QString& chatroomID, const QDateTime& readDate) {
    // An invalid date would tell later merges nothing, so it must not create an entry.
    if (!readDate.isValid())
        return;
    // A first mark makes an invalid entry that is filled right after. From then on the mark only
    // advances: with 10:05 held, 10:03 is ignored and 10:07 is taken.
    QDateTime& held = m_readUpTo[chatroomID];
    if (!held.isValid() || held < readDate)
        held = readDate;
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
            // Nothing is marked read before the server agrees, so on failure the local counts
            // still match what they were.
            if (failure || !result) {
                if (completion)
                    completion(false, failure);
                return;
            }
            // Recorded before the counts change, so that a room answer merged later, but counted
            // by the server before this mark, does not make the messages unread again.
            if (readDate)
                self->noteChatroomRead(chatroom->ID(), *readDate);
            qint64 unread = 0;
            // The list is a copy, but its messages are the cached objects, so setting the flag
            // here reaches the cache.
            for (const ChatMessagePtr& m : self->messagesForChatroom(chatroom->ID())) {
                // The mark includes its own instant: with a mark of 10:05, messages of 10:04 and
                // 10:05 become read and one of 10:06 stays as it was. Without a mark only undated
                // messages qualify, since an absent date counts as the earliest.
                if (!isEarlier(readDate, m->date()))
                    m->setRead(true);
                if (!m->read())
                    ++unread;
            }
            // Counted anew from the cached messages instead of set to zero, because messages later
            // than the mark may have arrived while the call was under way.
            chatroom->setNbUnreadMessages(unread);
            // The team's room read here, in a conversation over the teams home or in Messages: the
            // home's count of its unread lines follows at once.
            if (const TeamChampionshipDataPtr team = QVCore::sharedCore().teamData();
                team && team->chatroomID() == chatroom->ID() && team->nbMessages() != unread) {
                // Reached only when the number differs, so an unchanged count causes no redraw of
                // the team's summary.
                team->setNbMessages(unread);
                NotificationCenter::defaultCenter().post(kNotifTeamSummaryChanged);
            }
            self->notifyChatroomDidChange(chatroom);
            // Screens that know a private conversation by the player and not by the room are told
            // with the other participant's ID.
            if (chatroom->type() == ChatRoom::ChatRoomType::single)
                if (const QVPlayerLightPtr other = chatroom->otherParticipant())
                    NotificationCenter::defaultCenter().post(
                        kNotifMessageReadForPlayer, nullptr,
                        {{QStringLiteral("playerID"), other->playerID()}});
            // The badge takes the server's count after the mark, also when a context came just before.
            QVCore::sharedCore().refreshContextInfo();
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
            // On failure neither the list nor the room is touched; the caller gets the error and
            // decides what becomes of the text.
            if (failure || !message) {
                if (completion)
                    completion(false, failure);
                return;
            }
            // The cached copy of the accepted message wins, as in every merge.
            self->mergeMessages({message}, chatroom);
            // Read back after the merge because the list may hold another object for the accepted
            // message, and the room should point to the one the conversation shows.
            const MessageList cached = self->messagesForChatroom(chatroom->ID());
            ChatMessagePtr newest;
            // Of equal dates the later entry in the list wins, so two messages of the same instant
            // give the one shown lowest.
            for (const ChatMessagePtr& m : cached)
                if (!newest || !isEarlier(m->date(), newest->date()))
                    newest = m;
            if (const ChatRoomPtr room = self->chatroomWithID(chatroom->ID())) {
                // Compared with the room's date before it is moved below; the other way round, the
                // message would look old and the preview would not change. If the room's date is
                // 10:05 and the newest cached message is of 10:04, the last message is kept.
                if (newest && (!room->updateDate() || isEarlier(room->updateDate(), newest->date())))
                    room->setLastMessage(newest);
                // The offset is in seconds and is rounded to milliseconds: 1.25 adds 1250 ms, and
                // a negative offset takes time away. This keeps the room's date comparable with
                // dates set by the server.
                room->setUpdateDate(Clock::now().addMSecs(qRound64(Clock::serverTimeOffset() * 1000.0)));
                self->notifyChatroomDidChange(chatroom);
            }
            // Reported also when the room is not in the cache, since the conversation on screen
            // still has to show its message.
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
            // The temporary room has its own ID, so merging the server's room would not replace
            // it; it must be removed or the player would be listed twice.
            if (temporaryChatroom && self->m_chatrooms)
                self->m_chatrooms->remove(temporaryChatroom->ID());
            // Comes before the merge, so a listener should use the room it is handed and not count
            // on finding it in the cache yet.
            self->notifyChatroomUpdatedForPlayer(room, playerID);
            self->mergeChatrooms({room});
            self->notifyChatroomsDidChange(nullptr);
            // The answer is a room, not a message: the one just sent is reached as the room's last
            // message. Without it, only the rooms are reported.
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
    // Only the ID is kept, because the held object may be replaced by an incoming change before
    // the answer; the search below then finds the current one.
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
            // The list is copied but its messages are shared, so the edits show wherever this
            // message is held. A room without a list gives an empty one, and the call still
            // completes with success.
            for (const ChatMessagePtr& m : self->m_messages.value(chatroomID))
                if (m->ID() == messageID) {
                    // The text is replaced but the kind is not. If the server later sends the
                    // message as deleted, takeChange sees a different kind and exchanges it.
                    m->setBody(L(QStringLiteral("deletedMessage")));
                    m->setMediaID(std::nullopt);
                    m->setQuotedMessage(nullptr);
                    // The dimensions describe the picture just removed and would have a screen lay
                    // out space for nothing.
                    m->setMediaWidth(std::nullopt);
                    m->setMediaHeight(std::nullopt);
                    break;
                }
            // No report is sent for a deletion made here, so the completion is the caller's signal
            // to redraw.
            if (completion)
                completion(true, nullptr);
        });
}

// ---- Picture upload ----

void QVChatController::uploadImage(const QImage& image, ProgressHandler progress, UploadHandler completion) {
    // Failures found before the request complete inside this call. The closure refers to the
    // completion by reference, so it may be used only before the completion is moved into the
    // reply's handler.
    const auto fail = [&completion](const QString& key) {
        if (completion)
            completion(std::nullopt, Error::make(kErrorDomainQuavindel, 10167, L(key)));
    };
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        // The image is encoded in memory at the highest JPEG quality. A null image, a failed
        // encoding and an empty result all end as the same error.
        if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "JPEG", 100) ||
            jpeg.isEmpty())
            return fail(QStringLiteral("Parser error"));
    }
    // The service refuses a picture over its limit, one far over it before reading it: the
    // user hears why at once rather than after sending it all.
    if (const qint64 limit = Config::value(QStringLiteral("imageUploadMaxBytes")).toLongLong();
        limit > 0 && jpeg.size() > limit)
        return fail(QStringLiteral("pictureTooLarge"));
    const ContextInfoPtr context = QVCore::sharedCore().contextInfo();
    // The preset comes with the context, so no upload is possible before a context has been
    // received.
    const std::optional<QString> preset = context ? context->cloudinaryChatUploadPreset() : std::nullopt;
    if (!preset)
        return fail(QStringLiteral("Parser error"));

    const QJsonObject body{{QStringLiteral("file"), QString(QStringLiteral("data:image/jpg;base64,") +
                                                            QString::fromLatin1(jpeg.toBase64()))},
                           {QStringLiteral("upload_preset"), *preset}};
    QNetworkRequest request{QUrl(HostedImages::uploadURL())};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("Application/json"));
    // Milliseconds: Qt ends the request when it makes no progress for a minute. The reply then
    // finishes without a status, so the completion still runs.
    request.setTransferTimeout(60'000);
    // Made at the first upload and owned by the controller, which deletes it along with itself.
    if (!m_uploads)
        m_uploads = new QNetworkAccessManager(this);
    QNetworkReply* reply = m_uploads->post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    const quint64 generation = m_generation;
    // Shared by the two handlers below: the progress handler sets it and the finishing one reads
    // it, after this method has returned.
    const auto bodyOut = std::make_shared<bool>(false);
    connect(reply, &QNetworkReply::uploadProgress, this, [progress, bodyOut](qint64 sent, qint64 total) {
        // Qt reports a last (0, 0) once the body is out.
        if (total > 0 && sent >= total)
            *bodyOut = true;
        // Reports without a known total are held back, so the caller can divide by the total and
        // does not see the bar fall to zero at the end.
        if (progress && total > 0)
            progress(sent, total);
    });
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, generation, bodyOut, completion = std::move(completion)] {
                // The deletion waits for the event loop, so the reply can still be read in the
                // next call; deleting it outright within its own signal would not be allowed.
                reply->deleteLater();
                finishUpload(reply, generation, *bodyOut, completion);
            });
}

void QVChatController::finishUpload(QNetworkReply* reply, quint64 generation, bool bodyOut,
                                    const UploadHandler& completion) {
    if (!completion)
        return;
    // After a new sign-in the picture belongs to nobody's message, so its ID is not passed on, but
    // the caller still gets its one answer.
    if (!isCurrent(generation))
        return completion(std::nullopt, cancelledError());
    const auto failed = [] {
        return Error::make(kErrorDomainQuavindel, 10167, L(QStringLiteral("An error occured.")));
    };
    // Invalid when no HTTP answer arrived at all, which is different from an answer with an error
    // status; the tests below rely on that.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QByteArray data = reply->readAll();
    // A body over the server's own limit is refused before it is read, with an empty answer, or
    // with none at all when the server closes while the body is still going out.
    const bool closedWhileSending = !status.isValid() && !bodyOut &&
                                    (reply->error() == QNetworkReply::RemoteHostClosedError ||
                                     reply->error() == QNetworkReply::UnknownNetworkError);
    // Both cases are treated as status 413, so the user reads the same text whether the server
    // said so or just hung up.
    if ((status.isValid() && status.toInt() == 413) || closedWhileSending)
        return completion(std::nullopt,
                          Error::make(kErrorDomainQuavindel, 10167, uploadRefusalText(413, QString())));
    // No answer at all, or one broken off before its body.
    if (!status.isValid() || data.isEmpty())
        return completion(std::nullopt, failed());
    const QJsonDocument document = QJsonDocument::fromJson(data);
    // Text that is not JSON gives an empty document, which is no object either, so both end here
    // with their own error code.
    if (!document.isObject())
        return completion(std::nullopt,
                          Error::make(kErrorDomainQuavindel, 10178, QVErrors::stringForError(10178)));
    // The service's own refusals are objects too: only a 2xx with an ID is an upload.
    const QJsonValue id = document.object().value(QLatin1String("public_id"));
    const int code = status.toInt();
    // A success status is not enough: a 200 without an ID, or with an empty one, fails, as a
    // message could not refer to the picture.
    if (code < 200 || code > 299 || !id.isString() || id.toString().isEmpty()) {
        const QJsonValue refusal =
            document.object().value(QLatin1String("error")).toObject().value(QLatin1String("message"));
        // The service's words are shown for a status from 400 up, if there are any: 400 with a
        // message shows that message, while 200 without an ID gives the general text. A missing or
        // differently shaped error object reads as no message.
        return completion(std::nullopt, refusal.isString() && code >= 400
                                            ? Error::make(kErrorDomainQuavindel, 10167,
                                                          uploadRefusalText(code, refusal.toString()))
                                            : failed());
    }
    completion(id.toString(), nullptr);
}

QString QVChatController::uploadRefusalText(int status, const QString& message) {
    // The service names these in its own words ("File size too large", "Image dimensions too
    // large", "Invalid image file"); the user gets ours.
    if (status == 413 || message.contains(QLatin1String("too large"), Qt::CaseInsensitive))
        return L(QStringLiteral("pictureTooLarge"));
    // Matched at the start only, ignoring case, so that whatever the service adds after these
    // words does not matter.
    if (message.startsWith(QLatin1String("Invalid image file"), Qt::CaseInsensitive))
        return L(QStringLiteral("pictureNotAPicture"));
    constexpr qsizetype kMaxShown = 200;
    // Whitespace is collapsed first, which turns line breaks into single spaces, and the cut comes
    // after, so that blanks do not use up the 200 characters.
    const QString text = message.simplified().left(kMaxShown);
    // An empty or blank message leaves nothing to show, and the general text takes its place.
    return text.isEmpty() ? L(QStringLiteral("An error occured.")) : text;
}

} // namespace qv
