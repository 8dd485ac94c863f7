#pragma once

#include "calls/MessageService.h"
#include "chat/QVChatControllerDelegate.h"
#include "platform/MulticastDelegate.h"
#include "platform/NotificationCenter.h"
#include "records/ChatMessage.h"
#include "records/ChatRoom.h"
#include "records/QVPlayerLight.h"
#include "records/SearchResult.h"
#include "server/Error.h"
#include "session/SessionChat.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class QImage;
class QNetworkAccessManager;
class QNetworkReply;

namespace qv {

// The chat's one state holder: the signed-in player's rooms by ID, the messages loaded for each
// room, and the reports that tell the screens what changed. Every chat screen reads from it and
// makes its chat requests through it. Main thread only; the records it holds are shared with the
// screens, so a change made here is seen by every holder.
class QVChatController : public QObject, public SessionChat {
    Q_OBJECT
public:
    static constexpr qint64 chatMessageMaxLength = 1024;
    static constexpr qint64 chatRoomImageWidth = 100;
    static constexpr qint64 chatImageMessageWidth = 600;
    static constexpr qint64 chatRoomNameMinLength = 1;
    static constexpr qint64 chatRoomNameMaxLength = 64;

    using RoomList = QList<ChatRoomPtr>;
    using MessageList = QList<ChatMessagePtr>;
    using RoomPageHandler = std::function<void(const std::optional<RoomList>& rooms, qint64 offset,
                                               qint64 totalSize, const ErrorPtr& error)>;
    using MessagePageHandler = std::function<void(const std::optional<MessageList>& messages, qint64 offset,
                                                  qint64 totalSize, const ErrorPtr& error)>;
    using RoomHandler = std::function<void(const ChatRoomPtr& room, const ErrorPtr& error)>;
    using BoolHandler = std::function<void(bool success, const ErrorPtr& error)>;
    // Units sent so far and in all, of the picture upload under way.
    using ProgressHandler = std::function<void(qint64 completed, qint64 total)>;

    // Made on first use.
    static QVChatController& shared();
    // Tests: the next use makes a fresh controller.
    static void resetShared();

    explicit QVChatController(QObject* parent = nullptr);
    ~QVChatController() override;

    // ---- Life cycle ----

    // After each sign-in: forgets everything of the previous player, then takes the new ID. Answers
    // to requests made before are dropped.
    void initializeWithPlayerID(qint64 playerID) override;
    // Forgets the rooms and messages; sends no report.
    void reset();

    // ---- Reports: to the listeners, or as notifications when useMulticastDelegate is false ----

    void notifyChatroomsDidChange(const ChatRoomPtr& focusedChatroom);
    void notifyChatroomDidChange(const ChatRoomPtr& chatroom);
    void notifyChatroomReceivedMessage(const QString& chatroomID, const ChatMessagePtr& message);
    void notifyChatroomUpdatedForPlayer(const ChatRoomPtr& chatroom, qint64 playerID);

    // The time alone for a date of today, else the date (with the time when asked), in the system
    // locale and time zone, with the word for yesterday.
    static QString dateText(const QDateTime& date, bool withTime);
    // Hours and minutes in the locale's short time style, which in some locales (C's among them)
    // carries seconds too.
    static QString timeText(const QTime& time, const QLocale& locale = QLocale());
    bool isSignedInPlayer(qint64 playerID) const { return playerID != -1 && playerID == m_playerID; }

    // ---- Loading ----

    ChatRoomPtr chatroomWithID(const QString& chatroomID) const;
    // The room's cached messages, oldest first; an empty list is stored for a room not seen yet.
    MessageList messagesForChatroom(const QString& chatroomID);
    // One page of loadChunkSize rooms. Any page sets the total and the loaded flag; `store` merges
    // the page into the cache and reports the rooms changed.
    void loadChatrooms(qint64 offset, const std::optional<QString>& search, bool store,
                       RoomPageHandler completion);
    // A room replaces the cached one of its ID; a cached room that changed later keeps its date,
    // last message and unread count in the stored record. A room read up to its last message since
    // counts nothing unread, whatever the answer counted before that read mark. A broadcast's
    // commentary room is never stored: its live table shows it, never the player's list.
    // With `askedAt` (m_changes as the call went out), a room the player left or was taken out of
    // since is kept out: the answer is older than that change.
    void mergeChatrooms(const RoomList& rooms, std::optional<quint64> askedAt = std::nullopt);
    // Every room but a broadcast's commentary.
    static bool isListable(const ChatRoom& room);
    // A broadcast's commentary room met, which stays in its live table.
    bool isShownElsewhere(const QString& chatroomID) const { return m_elsewhere.contains(chatroomID); }
    // Newest first (rooms without a date last); none before a page of rooms was received.
    std::optional<RoomList> sortedChatrooms() const;
    // One page of a room's messages, merged into its cached list; the completion gets the page.
    void loadMessages(const ChatRoomPtr& chatroom, qint64 offset, qint64 nbMax, qint64 categoryID,
                      MessagePageHandler completion);
    // The cached copy of a message wins over a new one; the list stays sorted by date (undated first).
    void mergeMessages(const MessageList& newMessages, const ChatRoomPtr& chatroom);
    // Loads one room, stores it and reports it changed (unless a commentary), then completes.
    void getChatroomWithChatroomID(const QString& chatroomID, bool includeParticipants,
                                   RoomHandler completion);
    // Drops the rooms made on this client that the server does not know.
    void removeTemporaryChatrooms();

    // ---- Incoming messages and read marks ----

    // The observer of the event channel's chat messages. A broadcast's commentary is left to the
    // live table that shows it: it is neither listed, nor counted, nor announced here.
    void messageReceived(const Notification& notification);
    // The common handling of an incoming message; room is null when it could not be loaded.
    void handleReceivedMessage(const ChatMessagePtr& message, const ChatRoomPtr& chatroom);
    void playerKickedFromChatroomWithChatroomID(const QString& chatroomID) override;
    // The player's own leaving of a room that goes with something else (a team he leaves or
    // dissolves): begun before the call, ended with its outcome. The server's word meanwhile that
    // he is out of the room is no news to tell him; once left, the room goes from the cache.
    void beginLeaving(const QString& chatroomID);
    void endLeaving(const QString& chatroomID, bool left);
    // The player blocked another: his private room is read again and the counts asked anew.
    void playerBlocked(qint64 playerID);
    // A message the player sent to a room through another road than this controller (a tournament
    // room's screen): the held room shows it as its last, dated by it, as the server sends the
    // author no event of it.
    void noteSentMessage(const ChatMessagePtr& message);
    // A read mark the server accepted for the room, also on another road than this controller: the
    // room's later merges heed it.
    void noteChatroomRead(const QString& chatroomID, const QDateTime& readDate);
    // Tells the server the player read the room up to that message, then marks the cached messages
    // up to readDate read.
    void setMessageRead(const ChatRoomPtr& chatroom, const QString& messageID,
                        const std::optional<QDateTime>& readDate, qint64 categoryID, BoolHandler completion);

    // ---- Sending ----

    // The accepted message becomes the cached room's last message when it is the newest; the room's
    // date becomes now (server clock).
    void sendMessageToChatroom(const std::optional<QString>& body, const std::optional<QString>& mediaID,
                               const std::optional<QString>& mediaSize, const ChatRoomPtr& chatroom,
                               const std::optional<QString>& quotedMessageID, qint64 categoryID,
                               const std::optional<QString>& tempID, BoolHandler completion);
    // The first message to a player: the server's private room replaces the temporary one.
    void sendMessageToPlayer(const std::optional<QString>& body, const std::optional<QString>& mediaID,
                             const std::optional<QString>& mediaSize, qint64 playerID,
                             const ChatRoomPtr& temporaryChatroom, const std::optional<QString>& tempID,
                             RoomHandler completion);
    // The cached copy keeps its ID, date, author and kind, and loses its text, picture and quote.
    void deleteMessage(const QString& chatroomID, const ChatMessagePtr& message, qint64 categoryID,
                       BoolHandler completion);

    // ---- Picture upload ----

    using UploadHandler = std::function<void(const std::optional<QString>& publicID, const ErrorPtr& error)>;
    // The whole picture as JPEG to the image service under the context's preset. Each upload reports
    // its progress to its own closure and completes once, also when a new sign-in came meanwhile.
    void uploadImage(const QImage& image, ProgressHandler progress, UploadHandler completion);

    // ---- Groups ----

    using PlayersHandler =
        std::function<void(const std::optional<QList<QVPlayerLightPtr>>& players, const ErrorPtr& error)>;

    void createGroupChatroom(const QString& name, const std::optional<QString>& imageID,
                             const QList<qint64>& playerIDs, RoomHandler completion);
    void addParticipants(const QList<QVPlayerLightPtr>& players, const ChatRoomPtr& chatroom,
                         RoomHandler completion);
    void removeParticipant(const QVPlayerLightPtr& player, const ChatRoomPtr& chatroom,
                           RoomHandler completion);
    void addAdministrators(const QList<QVPlayerLightPtr>& players, const ChatRoomPtr& chatroom,
                           RoomHandler completion);
    void removeAdministrator(const QVPlayerLightPtr& player, const ChatRoomPtr& chatroom,
                             RoomHandler completion);
    void renameChatroom(const ChatRoomPtr& chatroom, const QString& name, BoolHandler completion);
    // No image ID removes the picture.
    void setChatroomImage(const ChatRoomPtr& chatroom, const std::optional<QString>& imageID,
                          BoolHandler completion);
    // Switches the room's alerts to the opposite of what they are.
    void toggleAlerts(const ChatRoomPtr& chatroom, RoomHandler completion);
    void leaveChatroom(const ChatRoomPtr& chatroom, bool reportChange, BoolHandler completion);
    // A cached private room at once, without a request; else the server's.
    void chatroomWithPlayer(qint64 playerID, RoomHandler completion);
    void getSuggestedParticipants(PlayersHandler completion);
    static std::optional<QList<QVPlayerLightPtr>>
    playersFromSearchResults(const std::optional<QList<SearchResultPtr>>& results);

    // ---- State ----

    qint64 playerID() const { return m_playerID; }
    bool chatroomsLoaded() const { return m_chatroomsLoaded; }
    // Absent until rooms are first stored.
    const std::optional<QHash<QString, ChatRoomPtr>>& chatrooms() const { return m_chatrooms; }
    MulticastDelegate<QVChatControllerDelegate>& delegate() { return m_delegate; }
    const QHash<QString, MessageList>& messages() const { return m_messages; }
    // The room whose conversation is on screen: its messages show no notice.
    const std::optional<QString>& focusedChatroomID() const { return m_focusedChatroomID; }
    void setFocusedChatroomID(const std::optional<QString>& v) { m_focusedChatroomID = v; }
    qint64 loadChunkSize() const { return m_loadChunkSize; }
    void setLoadChunkSize(qint64 v) { m_loadChunkSize = v; }
    // A room handed from the new-chat screen to the rooms list.
    const ChatRoomPtr& tmpChatroom() const { return m_tmpChatroom; }
    void setTmpChatroom(ChatRoomPtr v) { m_tmpChatroom = std::move(v); }
    bool useMulticastDelegate() const { return m_useMulticastDelegate; }
    void setUseMulticastDelegate(bool v) { m_useMulticastDelegate = v; }
    // Total of the player's rooms from the last page; -1 before any.
    qint64 nbTotalChatroom() const { return m_nbTotalChatroom; }
    const ProgressHandler& progress() const { return m_progress; }
    void setProgress(ProgressHandler v) { m_progress = std::move(v); }

private:
    bool isGoneSince(const QString& chatroomID, quint64 askedAt) const {
        const auto gone = m_goneAt.constFind(chatroomID);
        return gone != m_goneAt.cend() && askedAt < *gone;
    }
    // The room left the player's list: answers asked for before now no longer bring it back.
    void noteGone(const QString& chatroomID) { m_goneAt.insert(chatroomID, ++m_changes); }
    // Dates that are absent count as the earliest of all.
    static bool isEarlier(const std::optional<QDateTime>& a, const std::optional<QDateTime>& b);
    MessageService messageService() const;
    // Whether an answer to a request made under that generation may still change the state.
    bool isCurrent(quint64 generation) const { return generation == m_generation; }
    static ErrorPtr cancelledError();
    // What an answer ends with before its content counts: the cancellation for a controller gone or
    // reset since the request, else the request's own error.
    static ErrorPtr answerFailure(const QPointer<QVChatController>& self, quint64 generation,
                                  const ErrorPtr& error);
    // A request that cannot be made (no room or message): false with the cancellation, later.
    void cancelLater(const BoolHandler& completion);
    void showNotice(const ChatMessagePtr& message, const ChatRoomPtr& chatroom);
    // A message deleted, moderated or restored by someone else comes back under its own ID: it
    // replaces the held copy and is reported, but is no new message (no count, no notice). False
    // for a new message.
    bool takeChange(const ChatMessagePtr& message);
    // The member family of group management: the server's room merged, reported, completed.
    using RoomCall = std::function<void(MessageService&, MessageService::RoomHandler)>;
    void changeMembers(const RoomCall& call, RoomHandler completion);
    // A boolean room call whose success changes the given room and its cached copy.
    using BoolCall = std::function<void(MessageService&, MessageService::BoolHandler)>;
    void changeRoom(const ChatRoomPtr& chatroom, const BoolCall& call,
                    const std::function<void(ChatRoom&)>& change, BoolHandler completion);
    // bodyOut: the whole body was sent.
    void finishUpload(QNetworkReply* reply, quint64 generation, bool bodyOut,
                      const UploadHandler& completion);
    // What the user is told of the image service's refusal: plain text, one line, bounded.
    static QString uploadRefusalText(int status, const QString& message);

    qint64 m_playerID = -1;
    bool m_chatroomsLoaded = false;
    std::optional<QHash<QString, ChatRoomPtr>> m_chatrooms;
    MulticastDelegate<QVChatControllerDelegate> m_delegate;
    QHash<QString, MessageList> m_messages;
    // Per room, the newest read mark the server accepted since the rooms were last cleared.
    QHash<QString, QDateTime> m_readUpTo;
    // Commentary rooms met, so as not to load them again at each of their lines.
    QSet<QString> m_elsewhere;
    std::optional<QString> m_focusedChatroomID;
    // Counts the rooms gone from the player's list; per room, the count when it went.
    quint64 m_changes = 0;
    QHash<QString, quint64> m_goneAt;
    // Rooms the player is leaving himself, with the number of calls under way.
    QHash<QString, int> m_leaving;
    qint64 m_loadChunkSize = 50;
    ChatRoomPtr m_tmpChatroom;
    bool m_useMulticastDelegate = true;
    qint64 m_nbTotalChatroom = -1;
    ProgressHandler m_progress;
    quint64 m_generation = 0;
    QNetworkAccessManager* m_uploads = nullptr;
};

} // namespace qv
