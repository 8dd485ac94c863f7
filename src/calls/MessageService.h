#pragma once

#include "records/ChatMessage.h"
#include "records/ChatRoom.h"
#include "server/CoreServer.h"
#include "server/Error.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace qv {

// The calls of the service "message": chat messages and chat room administration.
//
// A light handle on a CoreServer (the shared one by default); it holds no state, so it may be made where
// needed and dropped while calls are outstanding. Every call goes through CoreServer::send: its completion
// runs later, on the main thread, at most once, and never when the session guard refuses the call. An answer
// that lacks a key or holds it with another type gives the empty value for it and no error; only the
// server client's own failures arrive as errors, with empty results (none, 0, false).
// Absent optional texts are left out of the request body.
class MessageService {
public:
    using MessageList = QList<ChatMessagePtr>;
    using RoomList = QList<ChatRoomPtr>;

    using BoolHandler = std::function<void(bool result, const ErrorPtr& error)>;
    using MessageHandler = std::function<void(const ChatMessagePtr& message, const ErrorPtr& error)>;
    using RoomHandler = std::function<void(const ChatRoomPtr& room, const ErrorPtr& error)>;
    // A list is none when its key is missing or does not hold only objects.
    using MessagePageHandler = std::function<void(const std::optional<MessageList>& messages, qint64 offset,
                                                  qint64 totalSize, const ErrorPtr& error)>;
    using RoomPageHandler = std::function<void(const std::optional<RoomList>& rooms, qint64 offset,
                                               qint64 totalSize, const ErrorPtr& error)>;
    using SendHandler =
        std::function<void(const ChatMessagePtr& message, const std::optional<MessageList>& unreadMessages,
                           const ErrorPtr& error)>;
    using TournamentRoomsHandler =
        std::function<void(const std::optional<RoomList>& rooms, bool canModerate, const ErrorPtr& error)>;
    using LiveRoomHandler = std::function<void(const std::optional<QString>& chatroomID,
                                               const std::optional<QString>& lang, const ErrorPtr& error)>;

    explicit MessageService(CoreServer& server = CoreServer::shared())
        : m_server(server) {}

    // A fresh "tempID": a UUID in its 36-character upper-case form.
    static QString makeTempID();
    // A picture size as "mediaSize" carries it: width "x" height, in whole points ("640x480").
    static QString mediaSizeText(qint64 width, qint64 height);

    // ---- Messages ----

    // Opens the commentary room of a live-broadcast table in a language.
    void qvtvCreateChatroomForLiveWithLang(const QString& lang, const QString& tableID,
                                           LiveRoomHandler completion);
    // A page by position: offset is the number of messages already held (0 for the newest page).
    void getMessagesForChatroomWithChatroomID(const QString& chatroomID, qint64 categoryID, qint64 offset,
                                              qint64 nbMax, MessagePageHandler completion);
    // A window of message ids of a live-broadcast room, sent as given.
    void getMessagesForQVTVChatroomWithChatroomID(const QString& chatroomID, qint64 IDMin, qint64 IDMax,
                                                  MessagePageHandler completion);
    void sendMessageToChatroomWithCategoryID(qint64 categoryID, const QString& chatroomID,
                                             const std::optional<QString>& body,
                                             const std::optional<QString>& mediaID,
                                             const std::optional<QString>& mediaSize,
                                             const std::optional<QString>& quotedMessageID,
                                             const std::optional<QString>& tempID, SendHandler completion);
    // Writes to a player with whom no room exists yet; answers the room.
    void sendMessageToPlayerWithPlayerID(qint64 playerID, const std::optional<QString>& body,
                                         const std::optional<QString>& mediaID,
                                         const std::optional<QString>& mediaSize,
                                         const std::optional<QString>& tempID, RoomHandler completion);
    void setMessageReadWithCategoryID(qint64 categoryID, const QString& messageID, BoolHandler completion);
    void resetChatroomHistoryWithChatroomID(const QString& chatroomID, BoolHandler completion);
    // moderated: true hides the message, false restores it.
    void moderateMessageWithMessageID(const QString& messageID, qint64 categoryID,
                                      const QString& tournamentID, bool moderated, MessageHandler completion);
    void deleteMessageWithMessageID(const QString& messageID, qint64 categoryID, BoolHandler completion);
    // The rooms of a tournament, and whether the user may moderate them.
    void getChatroomsForTournamentWithTournamentID(const QString& tournamentID,
                                                   TournamentRoomsHandler completion);

    // ---- Rooms ----

    // A page of the player's rooms; search is sent only when given.
    void getChatroomsForPlayerWithOffset(qint64 offset, qint64 number, const std::optional<QString>& search,
                                         RoomPageHandler completion);
    void getChatroomWithChatroomID(const QString& chatroomID, bool includeParticipants,
                                   RoomHandler completion);
    void getChatroomWithPlayerWithPlayerID(qint64 playerID, RoomHandler completion);
    void createGroupChatroomWithName(const QString& name, const QList<qint64>& players,
                                     const std::optional<QString>& imageID, RoomHandler completion);
    void setChatroomNameWithName(const QString& name, const QString& chatroomID, BoolHandler completion);
    void setChatroomImageWithImageID(const std::optional<QString>& imageID, const QString& chatroomID,
                                     BoolHandler completion);
    void addParticipantsToChatroomWithChatroomID(const QString& chatroomID, const QList<qint64>& players,
                                                 RoomHandler completion);
    void removeParticipantFromChatroomWithChatroomID(const QString& chatroomID, qint64 playerID,
                                                     RoomHandler completion);
    void addAdministratorsWithChatroomID(const QString& chatroomID, const QList<qint64>& players,
                                         RoomHandler completion);
    void removeAdministratorWithChatroomID(const QString& chatroomID, qint64 playerID,
                                           RoomHandler completion);
    // enabled: true switches the room's alerts on.
    void setAlertsForChatroomWithChatroomID(const QString& chatroomID, bool enabled, BoolHandler completion);
    void leaveChatroomWithChatroomID(const QString& chatroomID, BoolHandler completion);

private:
    CoreServer& m_server;
};

} // namespace qv
