/*
 * Builds the chat requests and decodes their answers. Each call fills an input struct by position,
 * and its toJson turns the fields into the JSON body that goes to CoreServer::send with a
 * completion. Plain yes/no, single-message and single-room answers go through the shared
 * AnswerAdapters completions, and paged lists go through pageReader. Calls whose handlers take
 * some other mix of values decode the answer in a lambda of their own, which first drops out on an
 * empty handler and then reports a missing answer with empty values and the error.
 */
#include "calls/MessageService.h"

#include "platform/JsonReader.h"
#include "server/CoreServer.h"

#include <QUuid>

namespace qv {

namespace {

// Answer keys shared by several calls: the yes/no calls read "result", sending to a room and
// moderating read "message", and the calls that hand back a single room read "chatroom".
const QString kResult = QStringLiteral("result");
const QString kMessage = QStringLiteral("message");
const QString kChatroom = QStringLiteral("chatroom");

// Keeps order and duplicates, so {7, 7, 12} becomes [7,7,12]. An empty list gives an empty array.
QJsonArray playerArray(const QList<qint64>& players) {
    QJsonArray array;
    for (qint64 id : players)
        array.append(QJsonValue(id));
    return array;
}

// ---- Request records ----

struct CreateChatroomForLiveInput {
    // The fields stand in the reverse order of the method's lang and tableID arguments. Both are
    // strings, so the initializer at the call has to follow this order; a mix-up would compile.
    QString tableID;
    QString lang;
    QJsonObject toJson() const { return JsonRecord().set("tableID", tableID).set("lang", lang).toJson(); }
};

// The three numbers share one type and are filled by position, so a change of field order must be
// matched at the call.
struct GetMessagesForChatroomInput {
    QString chatroomID;
    qint64 categoryID;
    qint64 offset;
    qint64 nbMax;
    QJsonObject toJson() const {
        return JsonRecord()
            .set("chatroomID", chatroomID)
            .set("categoryID", categoryID)
            .set("offset", offset)
            .set("nbMax", nbMax)
            .toJson();
    }
};

// Selects messages by id bounds where GetMessagesForChatroomInput uses a position and a count.
// Neither bound is checked here, nor that IDMin lies below IDMax.
struct GetMessagesForChatroomLiveInput {
    QString chatroomID;
    qint64 IDMin;
    qint64 IDMax;
    QJsonObject toJson() const {
        return JsonRecord().set("chatroomID", chatroomID).set("IDMin", IDMin).set("IDMax", IDMax).toJson();
    }
};

// The five optional texts are neighbours of one type and are filled by position, so reordering
// them here without changing the call would send, say, a mediaID as the body with no compile
// error.
struct SendMessageToChatroomInput {
    qint64 categoryID;
    QString chatroomID;
    std::optional<QString> body;
    std::optional<QString> mediaID;
    std::optional<QString> mediaSize;
    std::optional<QString> quotedMessageID;
    std::optional<QString> tempID;
    QJsonObject toJson() const {
        return JsonRecord()
            .set("categoryID", categoryID)
            .set("chatroomID", chatroomID)
            .set("body", body)
            .set("mediaID", mediaID)
            .set("mediaSize", mediaSize)
            .set("quotedMessageID", quotedMessageID)
            .set("tempID", tempID)
            .toJson();
    }
};

// Addresses a player instead of a room, so it has no chatroomID, categoryID or quotedMessageID.
struct SendMessageToPlayerInput {
    qint64 playerID;
    std::optional<QString> body;
    std::optional<QString> mediaID;
    std::optional<QString> mediaSize;
    std::optional<QString> tempID;
    QJsonObject toJson() const {
        return JsonRecord()
            .set("playerID", playerID)
            .set("body", body)
            .set("mediaID", mediaID)
            .set("mediaSize", mediaSize)
            .set("tempID", tempID)
            .toJson();
    }
};

struct SetMessageReadInput {
    qint64 categoryID;
    QString messageID;
    QJsonObject toJson() const {
        return JsonRecord().set("categoryID", categoryID).set("messageID", messageID).toJson();
    }
};

// Shared by the calls that need nothing but the room: resetting its history and leaving it.
struct ChatroomInput {
    QString chatroomID;
    QJsonObject toJson() const { return JsonRecord().set("chatroomID", chatroomID).toJson(); }
};

// tournamentID comes before categoryID here, while the method takes them the other way round; the
// call reorders them.
struct ModerateMessageInput {
    QString messageID;
    QString tournamentID;
    qint64 categoryID;
    bool moderated;
    QJsonObject toJson() const {
        return JsonRecord()
            .set("messageID", messageID)
            .set("tournamentID", tournamentID)
            .set("categoryID", categoryID)
            .set("moderated", moderated)
            .toJson();
    }
};

struct DeleteMessageInput {
    QString messageID;
    qint64 categoryID;
    QJsonObject toJson() const {
        return JsonRecord().set("messageID", messageID).set("categoryID", categoryID).toJson();
    }
};

struct TournamentInput {
    QString tournamentID;
    QJsonObject toJson() const { return JsonRecord().set("tournamentID", tournamentID).toJson(); }
};

// An unset search leaves a body of just offset and number, for example {"number":20,"offset":0}.
struct GetChatroomsForPlayerInput {
    qint64 offset;
    qint64 number;
    std::optional<QString> search;
    QJsonObject toJson() const {
        return JsonRecord().set("offset", offset).set("number", number).set("search", search).toJson();
    }
};

struct GetChatroomInput {
    QString chatroomID;
    bool includeParticipants;
    QJsonObject toJson() const {
        return JsonRecord()
            .set("chatroomID", chatroomID)
            .set("includeParticipants", includeParticipants)
            .toJson();
    }
};

struct PlayerInput {
    qint64 playerID;
    QJsonObject toJson() const { return JsonRecord().set("playerID", playerID).toJson(); }
};

// players is converted by playerArray, so the ids travel as JSON numbers in the order given.
struct CreateGroupChatroomInput {
    QString name;
    QList<qint64> players;
    std::optional<QString> imageID;
    QJsonObject toJson() const {
        return JsonRecord()
            .set("name", name)
            .set("players", playerArray(players))
            .set("imageID", imageID)
            .toJson();
    }
};

struct SetChatroomNameInput {
    QString name;
    QString chatroomID;
    QJsonObject toJson() const {
        return JsonRecord().set("name", name).set("chatroomID", chatroomID).toJson();
    }
};

// With imageID unset the body names only the room.
struct SetChatroomImageInput {
    std::optional<QString> imageID;
    QString chatroomID;
    QJsonObject toJson() const {
        return JsonRecord().set("imageID", imageID).set("chatroomID", chatroomID).toJson();
    }
};

// Shared by adding participants and adding administrators; the call name alone tells the server
// which is meant.
struct ChatroomPlayersInput {
    QString chatroomID;
    QList<qint64> players;
    QJsonObject toJson() const {
        return JsonRecord().set("chatroomID", chatroomID).set("players", playerArray(players)).toJson();
    }
};

// The one-player counterpart of ChatroomPlayersInput, shared by removing a participant and
// removing an administrator.
struct ChatroomPlayerInput {
    QString chatroomID;
    qint64 playerID;
    QJsonObject toJson() const {
        return JsonRecord().set("chatroomID", chatroomID).set("playerID", playerID).toJson();
    }
};

struct SetAlertsForChatroomInput {
    QString chatroomID;
    bool enabled;
    QJsonObject toJson() const {
        return JsonRecord().set("chatroomID", chatroomID).set("enabled", enabled).toJson();
    }
};

// ---- Answer readers ----

qint64 integerOrZero(const QJsonObject& data, const QString& key) {
    // A value that cannot be read as an integer becomes 0, so the caller can't tell a missing
    // number from a real 0.
    return JsonReader(data).int64(key).value_or(0);
}

// Builds the completion for a paged list of R records. The handler F must accept the list, the
// offset, the total size and the error, which both MessagePageHandler and RoomPageHandler do.
// listKey is captured by value because the closure outlives this call.
template <typename R, typename F> Completion pageReader(const QString& listKey, F completion) {
    return [listKey, completion = std::move(completion)](const Answer& answer, const ErrorPtr& error) {
        if (!completion)
            return;
        // The answer is dereferenced below, so the failure case has to leave first.
        if (!answer) {
            completion(std::nullopt, 0, 0, error);
            return;
        }
        // The offset passed on is the one in the answer, not the one requested. An answer of
        // {"messages":[a,b],"offset":20,"totalSize":57} gives a list of two, 20 and 57. The
        // numbers are read independently of the list, so they can arrive even when the list is
        // none.
        completion(AnswerAdapters::decodableArray<R>(answer, listKey), integerOrZero(*answer, "offset"),
                   integerOrZero(*answer, "totalSize"), ErrorPtr());
    };
}

} // namespace

// QUuid writes its hexadecimal digits in lower case, hence toUpper; WithoutBraces drops the
// surrounding { }. Each call makes a new id, so a caller that wants to recognise its message later
// has to keep the value it passed to the send call.
QString MessageService::makeTempID() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// QString::number ignores the locale and adds no group separators, so 1920 and 1080 give
// "1920x1080". The values are not checked: 0 and 0 give "0x0".
QString MessageService::mediaSizeText(qint64 width, qint64 height) {
    return QString::number(width) + QLatin1Char('x') + QString::number(height);
}

// ---- Messages ----

void MessageService::qvtvCreateChatroomForLiveWithLang(const QString& lang, const QString& tableID,
                                                       LiveRoomHandler completion) {
    // The arguments are swapped into the field order of CreateChatroomForLiveInput.
    m_server.send(APIService::message, QStringLiteral("createChatroomForLive"),
                  CreateChatroomForLiveInput{tableID, lang},
                  [completion = std::move(completion)](const Answer& answer, const ErrorPtr& error) {
                      if (!completion)
                          return;
                      if (!answer) {
                          completion(std::nullopt, std::nullopt, error);
                          return;
                      }
                      // The two texts are looked up separately, so either can be none while the
                      // error is null. A handler has to test chatroomID itself and not rely on the
                      // error alone.
                      completion(AnswerAdapters::stringValue(answer, "chatroomID"),
                                 AnswerAdapters::stringValue(answer, "lang"), ErrorPtr());
                  });
}

void MessageService::getMessagesForChatroomWithChatroomID(const QString& chatroomID, qint64 categoryID,
                                                          qint64 offset, qint64 nbMax,
                                                          MessagePageHandler completion) {
    // nbMax goes out unchanged and the returned list is not cut to it, so the caller should take
    // the page's length from the list it receives.
    m_server.send(APIService::message, QStringLiteral("getMessagesForChatroom"),
                  GetMessagesForChatroomInput{chatroomID, categoryID, offset, nbMax},
                  pageReader<ChatMessage>("messages", std::move(completion)));
}

void MessageService::getMessagesForQVTVChatroomWithChatroomID(const QString& chatroomID, qint64 IDMin,
                                                              qint64 IDMax, MessagePageHandler completion) {
    // Though the request is by id, the answer is read like a page by position: offset and
    // totalSize are 0 when the answer doesn't carry them.
    m_server.send(APIService::message, QStringLiteral("getMessagesForChatroomLive"),
                  GetMessagesForChatroomLiveInput{chatroomID, IDMin, IDMax},
                  pageReader<ChatMessage>("messages", std::move(completion)));
}

void MessageService::sendMessageToChatroomWithCategoryID(qint64 categoryID, const QString& chatroomID,
                                                         const std::optional<QString>& body,
                                                         const std::optional<QString>& mediaID,
                                                         const std::optional<QString>& mediaSize,
                                                         const std::optional<QString>& quotedMessageID,
                                                         const std::optional<QString>& tempID,
                                                         SendHandler completion) {
    // The arguments are copied into the input record. The completion is written out here because
    // the handler takes both a single message and a list from the same answer.
    m_server.send(
        APIService::message, QStringLiteral("sendMessageToChatroom"),
        SendMessageToChatroomInput{categoryID, chatroomID, body, mediaID, mediaSize, quotedMessageID, tempID},
        [completion = std::move(completion)](const Answer& answer, const ErrorPtr& error) {
            if (!completion)
                return;
            if (!answer) {
                completion(nullptr, std::nullopt, error);
                return;
            }
            // The sent message and the unread ones come from separate keys; if one is unusable the
            // other still reaches the handler. The message can therefore be null with no error,
            // and must be tested before use.
            completion(AnswerAdapters::decodableValue<ChatMessage>(answer, kMessage),
                       AnswerAdapters::decodableArray<ChatMessage>(answer, "unreadMessages"), ErrorPtr());
        });
}

void MessageService::sendMessageToPlayerWithPlayerID(qint64 playerID, const std::optional<QString>& body,
                                                     const std::optional<QString>& mediaID,
                                                     const std::optional<QString>& mediaSize,
                                                     const std::optional<QString>& tempID,
                                                     RoomHandler completion) {
    // The handler receives the room, read under "chatroom", and not the message just written. That
    // gives the caller a room to use with the calls that need a chatroomID.
    m_server.send(APIService::message, QStringLiteral("sendMessageToPlayer"),
                  SendMessageToPlayerInput{playerID, body, mediaID, mediaSize, tempID},
                  AnswerAdapters::decodableCompletion<ChatRoom>(kChatroom, std::move(completion)));
}

void MessageService::setMessageReadWithCategoryID(qint64 categoryID, const QString& messageID,
                                                  BoolHandler completion) {
    // boolCompletion reads "result" from the answer, so the handler's bool is the server's verdict
    // and not merely a sign that it replied.
    m_server.send(APIService::message, QStringLiteral("setMessageRead"),
                  SetMessageReadInput{categoryID, messageID},
                  AnswerAdapters::boolCompletion(kResult, std::move(completion)));
}

void MessageService::resetChatroomHistoryWithChatroomID(const QString& chatroomID, BoolHandler completion) {
    m_server.send(APIService::message, QStringLiteral("resetChatroomHistory"), ChatroomInput{chatroomID},
                  AnswerAdapters::boolCompletion(kResult, std::move(completion)));
}

void MessageService::moderateMessageWithMessageID(const QString& messageID, qint64 categoryID,
                                                  const QString& tournamentID, bool moderated,
                                                  MessageHandler completion) {
    // One call serves both hiding and restoring, and the handler gets the message decoded from the
    // answer. The initializer puts tournamentID ahead of categoryID to match ModerateMessageInput.
    m_server.send(APIService::message, QStringLiteral("moderateMessage"),
                  ModerateMessageInput{messageID, tournamentID, categoryID, moderated},
                  AnswerAdapters::decodableCompletion<ChatMessage>(kMessage, std::move(completion)));
}

void MessageService::deleteMessageWithMessageID(const QString& messageID, qint64 categoryID,
                                                BoolHandler completion) {
    // Answers only a bool, unlike moderation, so a caller that shows the message has to update its
    // own copy.
    m_server.send(APIService::message, QStringLiteral("deleteMessage"),
                  DeleteMessageInput{messageID, categoryID},
                  AnswerAdapters::boolCompletion(kResult, std::move(completion)));
}

void MessageService::getChatroomsForTournamentWithTournamentID(const QString& tournamentID,
                                                               TournamentRoomsHandler completion) {
    // Decoded here because the handler takes a list and a flag; pageReader would supply two
    // numbers instead.
    m_server.send(
        APIService::message, QStringLiteral("getChatroomsForTournament"), TournamentInput{tournamentID},
        [completion = std::move(completion)](const Answer& answer, const ErrorPtr& error) {
            if (!completion)
                return;
            if (!answer) {
                completion(std::nullopt, false, error);
                return;
            }
            // A missing or unreadable "canModerate" counts as false, so the right to moderate is
            // reported only when the answer states it.
            completion(AnswerAdapters::decodableArray<ChatRoom>(answer, "chatrooms"),
                       AnswerAdapters::boolValue(answer, "canModerate").value_or(false), ErrorPtr());
        });
}

// ---- Rooms ----

void MessageService::getChatroomsForPlayerWithOffset(qint64 offset, qint64 number,
                                                     const std::optional<QString>& search,
                                                     RoomPageHandler completion) {
    // Uses the same reader as the message pages, with ChatRoom records under "chatrooms". Neither
    // offset nor number is range-checked before sending.
    m_server.send(APIService::message, QStringLiteral("getChatroomsForPlayer"),
                  GetChatroomsForPlayerInput{offset, number, search},
                  pageReader<ChatRoom>("chatrooms", std::move(completion)));
}

void MessageService::getChatroomWithChatroomID(const QString& chatroomID, bool includeParticipants,
                                               RoomHandler completion) {
    m_server.send(APIService::message, QStringLiteral("getChatroom"),
                  GetChatroomInput{chatroomID, includeParticipants},
                  AnswerAdapters::decodableCompletion<ChatRoom>(kChatroom, std::move(completion)));
}

void MessageService::getChatroomWithPlayerWithPlayerID(qint64 playerID, RoomHandler completion) {
    // Looks the room up by player and sends no text, where sendMessageToPlayerWithPlayerID sends
    // one along with the player's id.
    m_server.send(APIService::message, QStringLiteral("getChatroomWithPlayer"), PlayerInput{playerID},
                  AnswerAdapters::decodableCompletion<ChatRoom>(kChatroom, std::move(completion)));
}

void MessageService::createGroupChatroomWithName(const QString& name, const QList<qint64>& players,
                                                 const std::optional<QString>& imageID,
                                                 RoomHandler completion) {
    // Nothing is checked first: an empty name or player list is sent as it is, and the server
    // decides. The handler gets the room from the answer, which is where a caller learns the new
    // room's id.
    m_server.send(APIService::message, QStringLiteral("createGroupChatroom"),
                  CreateGroupChatroomInput{name, players, imageID},
                  AnswerAdapters::decodableCompletion<ChatRoom>(kChatroom, std::move(completion)));
}

void MessageService::setChatroomNameWithName(const QString& name, const QString& chatroomID,
                                             BoolHandler completion) {
    // name comes before chatroomID in both the method and the input record. Both are strings, so a
    // swapped pair would compile and send the id as the name.
    m_server.send(APIService::message, QStringLiteral("setChatroomName"),
                  SetChatroomNameInput{name, chatroomID},
                  AnswerAdapters::boolCompletion(kResult, std::move(completion)));
}

void MessageService::setChatroomImageWithImageID(const std::optional<QString>& imageID,
                                                 const QString& chatroomID, BoolHandler completion) {
    m_server.send(APIService::message, QStringLiteral("setChatroomImage"),
                  SetChatroomImageInput{imageID, chatroomID},
                  AnswerAdapters::boolCompletion(kResult, std::move(completion)));
}

void MessageService::addParticipantsToChatroomWithChatroomID(const QString& chatroomID,
                                                             const QList<qint64>& players,
                                                             RoomHandler completion) {
    // The answer is decoded into a room record, which the caller can use in place of the one it
    // held. Duplicate ids in players are sent as given.
    m_server.send(APIService::message, QStringLiteral("addParticipantsToChatroom"),
                  ChatroomPlayersInput{chatroomID, players},
                  AnswerAdapters::decodableCompletion<ChatRoom>(kChatroom, std::move(completion)));
}

void MessageService::removeParticipantFromChatroomWithChatroomID(const QString& chatroomID, qint64 playerID,
                                                                 RoomHandler completion) {
    // Takes one player per call, unlike the adding call; removing three participants takes three
    // calls, each with its own completion and its own room record.
    m_server.send(APIService::message, QStringLiteral("removeParticipantFromChatroom"),
                  ChatroomPlayerInput{chatroomID, playerID},
                  AnswerAdapters::decodableCompletion<ChatRoom>(kChatroom, std::move(completion)));
}

void MessageService::addAdministratorsWithChatroomID(const QString& chatroomID, const QList<qint64>& players,
                                                     RoomHandler completion) {
    // Sends the same body as addParticipantsToChatroom, so the call name is all that separates
    // granting the role from adding members.
    m_server.send(APIService::message, QStringLiteral("addAdministrators"),
                  ChatroomPlayersInput{chatroomID, players},
                  AnswerAdapters::decodableCompletion<ChatRoom>(kChatroom, std::move(completion)));
}

void MessageService::removeAdministratorWithChatroomID(const QString& chatroomID, qint64 playerID,
                                                       RoomHandler completion) {
    m_server.send(APIService::message, QStringLiteral("removeAdministrator"),
                  ChatroomPlayerInput{chatroomID, playerID},
                  AnswerAdapters::decodableCompletion<ChatRoom>(kChatroom, std::move(completion)));
}

void MessageService::setAlertsForChatroomWithChatroomID(const QString& chatroomID, bool enabled,
                                                        BoolHandler completion) {
    // Sends the wanted state and not a toggle, so repeating the call with the same value sends the
    // same request.
    m_server.send(APIService::message, QStringLiteral("setAlertsForChatroom"),
                  SetAlertsForChatroomInput{chatroomID, enabled},
                  AnswerAdapters::boolCompletion(kResult, std::move(completion)));
}

void MessageService::leaveChatroomWithChatroomID(const QString& chatroomID, BoolHandler completion) {
    // Only the bool under "result" comes back, with no room record, so the caller has to drop the
    // room from its own lists.
    m_server.send(APIService::message, QStringLiteral("leaveChatroom"), ChatroomInput{chatroomID},
                  AnswerAdapters::boolCompletion(kResult, std::move(completion)));
}

} // namespace qv
