#pragma once

#include "server/ChatMessage.h"
#include "server/ChatRoom.h"
#include "server/Error.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace qv {

class CoreServer;

// The calls of the service "message": chat messages and chat room administration.
//
// A light handle on a CoreServer; it holds no state, so it may be made where needed and dropped
// while calls are outstanding. Every call goes through CoreServer::send: its completion runs later,
// on the main thread, at most once, and never when the session guard refuses the call. An answer
// that lacks a key or holds it with another type gives the empty value for it and no error; only the
// server client's own failures arrive as errors, with empty results (none, 0, false).
// Absent optional texts are left out of the request body.
class MessageService {
public:
    using MessageList = QList<ChatMessagePtr>;
    using RoomList = QList<ChatRoomPtr>;

    using FlagCompletion = std::function<void(bool result, const ErrorPtr& error)>;
    using MessageCompletion = std::function<void(const ChatMessagePtr& message, const ErrorPtr& error)>;
    using RoomCompletion = std::function<void(const ChatRoomPtr& room, const ErrorPtr& error)>;
    // A list is none when its key is missing or does not hold only objects.
    using MessagePageCompletion = std::function<void(const std::optional<MessageList>& messages,
                                                     qint64 offset, qint64 totalSize, const ErrorPtr& error)>;
    using RoomPageCompletion = std::function<void(const std::optional<RoomList>& rooms, qint64 offset,
                                                  qint64 totalSize, const ErrorPtr& error)>;
    using SendCompletion =
        std::function<void(const ChatMessagePtr& message, const std::optional<MessageList>& unreadMessages,
                           const ErrorPtr& error)>;
    using TournamentRoomsCompletion =
        std::function<void(const std::optional<RoomList>& rooms, bool canModerate, const ErrorPtr& error)>;
    using LiveRoomCompletion = std::function<void(const std::optional<QString>& chatroomID,
                                                  const std::optional<QString>& lang, const ErrorPtr& error)>;

    explicit MessageService(CoreServer& server)
        : m_server(server) {}

    // A fresh "tempID": a UUID in its 36-character upper-case form.
    static QString makeTempID();
    // A picture size as "mediaSize" carries it: width "x" height, in whole points ("640x480").
    static QString mediaSizeText(qint64 width, qint64 height);

    // ---- Messages ----

    // Opens the commentary room of a live-broadcast table in a language.
    void qvtvCreateChatroomForLiveWithLang(const QString& lang, const QString& tableID,
                                           LiveRoomCompletion completion);
    // A page by position: offset is the number of messages already held (0 for the newest page).
    void getMessagesForChatroomWithChatroomID(const QString& chatroomID, qint64 categoryID, qint64 offset,
                                              qint64 nbMax, MessagePageCompletion completion);
    // A window of message ids of a live-broadcast room, sent as given.
    void getMessagesForQVTVChatroomWithChatroomID(const QString& chatroomID, qint64 IDMin, qint64 IDMax,
                                                  MessagePageCompletion completion);
    void sendMessageToChatroomWithCategoryID(qint64 categoryID, const QString& chatroomID,
                                             const std::optional<QString>& body,
                                             const std::optional<QString>& mediaID,
                                             const std::optional<QString>& mediaSize,
                                             const std::optional<QString>& quotedMessageID,
                                             const std::optional<QString>& tempID, SendCompletion completion);
    // Writes to a player with whom no room exists yet; answers the room.
    void sendMessageToPlayerWithPlayerID(qint64 playerID, const std::optional<QString>& body,
                                         const std::optional<QString>& mediaID,
                                         const std::optional<QString>& mediaSize,
                                         const std::optional<QString>& tempID, RoomCompletion completion);
    void setMessageReadWithCategoryID(qint64 categoryID, const QString& messageID, FlagCompletion completion);
    void resetChatroomHistoryWithChatroomID(const QString& chatroomID, FlagCompletion completion);
    // moderated: true hides the message, false restores it.
    void moderateMessageWithMessageID(const QString& messageID, qint64 categoryID,
                                      const QString& tournamentID, bool moderated,
                                      MessageCompletion completion);
    void deleteMessageWithMessageID(const QString& messageID, qint64 categoryID, FlagCompletion completion);
    // The rooms of a tournament, and whether the user may moderate them.
    void getChatroomsForTournamentWithTournamentID(const QString& tournamentID,
                                                   TournamentRoomsCompletion completion);

    // ---- Rooms ----

    // A page of the player's rooms; search is sent only when given.
    void getChatroomsForPlayerWithOffset(qint64 offset, qint64 number, const std::optional<QString>& search,
                                         RoomPageCompletion completion);
    void getChatroomWithChatroomID(const QString& chatroomID, bool includeParticipants,
                                   RoomCompletion completion);
    void getChatroomWithPlayerWithPlayerID(qint64 playerID, RoomCompletion completion);
    void createGroupChatroomWithName(const QString& name, const QList<qint64>& players,
                                     const std::optional<QString>& imageID, RoomCompletion completion);
    void setChatroomNameWithName(const QString& name, const QString& chatroomID, FlagCompletion completion);
    void setChatroomImageWithImageID(const std::optional<QString>& imageID, const QString& chatroomID,
                                     FlagCompletion completion);
    void addParticipantsToChatroomWithChatroomID(const QString& chatroomID, const QList<qint64>& players,
                                                 RoomCompletion completion);
    void removeParticipantFromChatroomWithChatroomID(const QString& chatroomID, qint64 playerID,
                                                     RoomCompletion completion);
    void addAdministratorsWithChatroomID(const QString& chatroomID, const QList<qint64>& players,
                                         RoomCompletion completion);
    void removeAdministratorWithChatroomID(const QString& chatroomID, qint64 playerID,
                                           RoomCompletion completion);
    // enabled: true switches the room's alerts on.
    void setAlertsForChatroomWithChatroomID(const QString& chatroomID, bool enabled,
                                            FlagCompletion completion);
    void leaveChatroomWithChatroomID(const QString& chatroomID, FlagCompletion completion);

private:
    CoreServer& m_server;
};

} // namespace qv
