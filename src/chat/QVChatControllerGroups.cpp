/*
 * Carries out the chat's group and room management: making a group, changing its members, name,
 * picture or alerts, leaving it, and finding a private room or players to invite. Requests go
 * through the message services with a weak pointer to the controller and the generation of that
 * moment, and answers pass through answerFailure before they may touch the cache. Calls answered
 * with a room share changeMembers, which merges the server's record; calls answered with a yes or
 * no share changeRoom, which applies the change locally. On success the cache is updated first,
 * then listeners are told where a report is due, and the completion runs last.
 */
#include "chat/QVChatController.h"

#include "calls/MessageService.h"
#include "calls/MessageSessionService.h"
#include "session/QVCore.h"

namespace qv {

// ---- Groups ----

void QVChatController::changeMembers(const RoomCall& call, RoomHandler completion) {
    // Pointer and generation are taken before the call goes out. When the answer comes, the
    // controller may be gone or belong to another sign-in, and both cases must end before `self`
    // is used.
    QPointer<QVChatController> self(this);
    const quint64 generation = m_generation;
    MessageService service = messageService();
    call(service, [self, generation, completion = std::move(completion)](const ChatRoomPtr& room,
                                                                         const ErrorPtr& error) {
        const ErrorPtr failure = answerFailure(self, generation, error);
        // An answer with neither error nor room changes nothing and completes with two nulls, so
        // callers must test the room and not just the error.
        if (failure || !room) {
            if (completion)
                completion(nullptr, failure);
            return;
        }
        // Merged before it is reported, so that a listener reading the cache during the report
        // finds the new participants there.
        self->mergeChatrooms({room});
        self->notifyChatroomDidChange(room);
        if (completion)
            completion(room, nullptr);
    });
}

namespace {

// Null entries are skipped, so the result can be shorter than the input: three players with one
// null give two IDs, in the same order.
QList<qint64> playerIDs(const QList<QVPlayerLightPtr>& players) {
    QList<qint64> ids;
    for (const QVPlayerLightPtr& p : players)
        if (p)
            ids << p->playerID();
    return ids;
}

} // namespace

// The picture must be uploaded beforehand, as just its ID goes with the request. The new room
// enters the cache once the server has answered with it.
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
                                                     // A room was added, so the list report is used
                                                     // instead of the single-room one. Passing the room
                                                     // asks the list to select it.
                                                     self->notifyChatroomsDidChange(room);
                                                     if (completion)
                                                         completion(room, nullptr);
                                                 });
}

void QVChatController::addParticipants(const QList<QVPlayerLightPtr>& players, const ChatRoomPtr& chatroom,
                                       RoomHandler completion) {
    // The ID is copied out now because the call object outlives this method's reference to the
    // room. A null room gives an empty ID, and the outcome is then left to the answer.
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
    // A null player is sent as -1, the value this class uses for no player.
    changeMembers(
        [id, playerID = player ? player->playerID() : -1](MessageService& s, MessageService::RoomHandler h) {
            s.removeParticipantFromChatroomWithChatroomID(id, playerID, std::move(h));
        },
        std::move(completion));
}

void QVChatController::addAdministrators(const QList<QVPlayerLightPtr>& players, const ChatRoomPtr& chatroom,
                                         RoomHandler completion) {
    const QString id = chatroom ? chatroom->ID() : QString();
    // The IDs are computed while the closure is built, so later changes to the caller's list do
    // not affect the request.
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

// For calls that answer with a bare yes or no: there is no server record to merge, so `change`
// repeats on the local records what the server accepted. It runs after success alone, hence a
// refused call leaves nothing to undo.
void QVChatController::changeRoom(const ChatRoomPtr& chatroom, const BoolCall& call,
                                  const std::function<void(ChatRoom&)>& change, BoolHandler completion) {
    // The refusal is delivered later, like a real answer, so the completion does not run inside
    // the caller's own call.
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
        // A merge may have replaced the cached record while the call was under way, leaving the
        // caller with an older object of the same ID. Both get the change; the pointer comparison
        // keeps it from being applied twice to one object.
        if (const ChatRoomPtr cached = self->chatroomWithID(chatroom->ID()); cached && cached != chatroom)
            change(*cached);
        self->notifyChatroomDidChange(chatroom);
        if (completion)
            completion(true, nullptr);
    });
}

void QVChatController::renameChatroom(const ChatRoomPtr& chatroom, const QString& name,
                                      BoolHandler completion) {
    // With a null room this ID is empty but unused, since changeRoom turns back before making the
    // call.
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
    // The same optional serves the request and the local change, so an absent ID clears the
    // picture in both places.
    changeRoom(
        chatroom,
        [id, imageID](MessageService& s, MessageService::BoolHandler h) {
            s.setChatroomImageWithImageID(imageID, id, std::move(h));
        },
        [imageID](ChatRoom& room) { room.setImageID(imageID); }, std::move(completion));
}

void QVChatController::toggleAlerts(const ChatRoomPtr& chatroom, RoomHandler completion) {
    const QString id = chatroom ? chatroom->ID() : QString();
    // The state is fixed when the call is made, and both the request and the local change derive
    // from it. Two toggles made before the first answer therefore ask for the same state instead
    // of cancelling each other.
    const bool wasMuted = chatroom && chatroom->muted();
    changeRoom(
        chatroom,
        [id, wasMuted](MessageService& s, MessageService::BoolHandler h) {
            // The service takes "alerts on", the opposite of muted, so the old muted value is
            // already the wanted one: a muted room sends true and ends with muted false.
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
    // The answer needs just the ID, since the room is taken out of the cache by key whatever
    // record is held there by then.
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
            // Noted even when no rooms are cached yet: a page asked for before the departure may
            // still list this room, and the note lets the merge keep it out.
            self->noteGone(id);
            if (self->m_chatrooms) {
                self->m_chatrooms->remove(id);
                // Callers that report the change themselves pass false. The null room means that
                // none is to be selected.
                if (reportChange)
                    self->notifyChatroomsDidChange(nullptr);
            }
            if (completion)
                completion(true, nullptr);
        });
}

// Completes in two ways: for a cached room inside this call, before it returns, otherwise later
// with the answer. Callers must have their own state ready before calling.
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
            // Stored without a report, so a caller that wants the lists to show the room has to
            // report it.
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
                // The answer changes no state here, so without a completion there is nothing left
                // to do.
                if (!completion)
                    return;
                const ErrorPtr failure = answerFailure(self, generation, error);
                if (failure || !players)
                    return completion(std::nullopt, failure);
                completion(players, nullptr);
            });
}

// Absent results stay absent, while an empty list stays an empty list, so "no answer" and "nothing
// found" remain distinct. Results that yield no player are skipped and the order is kept.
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
