#pragma once

#include "../session/SessionFixture.h"
#include "CallTestFixture.h"
#include "ManualClock.h"

#include "chat/ChatNotifications.h"
#include "chat/QVChatController.h"
#include "platform/NotificationCenter.h"
#include "records/PlayerInfo.h"
#include "server/ContextInfo.h"
#include "session/QVMessageManager.h"
#include "session/SessionNotifications.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QObject>
#include <QtTest>

#include <memory>

namespace qv::test {

// Keeps the error objects for inspection and also writes "error" into the inherited events list,
// so its place among other shell events can be checked.
class ChatShell : public FakeShell {
public:
    QList<ErrorPtr> errors;
    void handleError(const ErrorPtr& error) override {
        events << QStringLiteral("error");
        errors << error;
    }
};

class ChatNavigator : public FakeNavigator {
public:
    int chats = 0;
    void showChat() override { ++chats; }
};

// A listener that writes every report it gets as a line of text.
class ChatListener : public QObject, public QVChatControllerDelegate {
public:
    QStringList reports;
    // A null focused room is allowed and gives "rooms:none"; with a room r1 the line is
    // "rooms:r1". The other reports dereference their pointers unchecked.
    void chatroomsDidChange(const ChatRoomPtr& focused) override {
        reports << QStringLiteral("rooms:") + (focused ? focused->ID() : QStringLiteral("none"));
    }
    void chatroomDidChange(const ChatRoomPtr& room) override {
        reports << QStringLiteral("room:") + room->ID();
    }
    // The two-argument arg() fills both places in one pass, so a percent sign in a room ID is not
    // taken for a placeholder.
    void chatroomReceivedMessage(const QString& roomID, const ChatMessagePtr& message) override {
        reports << QStringLiteral("received:%1:%2").arg(roomID, message->ID());
    }
    void chatroomUpdatedForPlayer(const ChatRoomPtr& room, qint64 playerID) override {
        reports << QStringLiteral("updated:%1:%2").arg(room->ID()).arg(playerID);
    }
};

// Names of the notifications posted while it lives, in order, with their user info.
class PostRecorder {
public:
    // The callbacks capture this, so the recorder must stay at one address and unregister before
    // it goes; hence the deleted copying and the removal in the destructor.
    explicit PostRecorder(const QStringList& names) {
        for (const QString& name : names)
            m_ids << NotificationCenter::defaultCenter().addObserver(
                name, nullptr, [this](const Notification& n) { posts << n; });
    }
    ~PostRecorder() {
        for (auto id : m_ids)
            NotificationCenter::defaultCenter().removeObserver(id);
    }
    PostRecorder(const PostRecorder&) = delete;
    PostRecorder& operator=(const PostRecorder&) = delete;

    QStringList names() const {
        QStringList out;
        for (const Notification& n : posts)
            out << n.name;
        return out;
    }
    QList<Notification> posts;

private:
    QList<NotificationCenter::ObserverId> m_ids;
};

// Text that is not a valid JSON object yields an empty object without any error.
inline QJsonObject parseJson(const char* text) {
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Milliseconds since 1970 of minute m past 10:00 on 14 Nov 2023, UTC.
inline qint64 at(int minute) {
    // For example, at(5) is 1699956300000, and a negative minute lies before 10:00. Widening
    // before the multiplication avoids int overflow, which would start at 35792 minutes.
    return 1'699'956'000'000LL + qint64(minute) * 60'000;
}

// The fixed fields are inserted after extra is copied, so they win over equal keys in it. Without
// a date the key stays absent, unless extra brings one.
inline QJsonObject messageJson(const QString& id, const QString& room, std::optional<qint64> date,
                               const QJsonObject& extra = {}) {
    QJsonObject m = extra;
    m.insert("ID", id);
    m.insert("chatroomID", room);
    if (date)
        m.insert("date", *date);
    return m;
}

inline ChatMessagePtr message(const QString& id, const QString& room, std::optional<qint64> date,
                              const QJsonObject& extra = {}) {
    return ChatMessage::fromDictionary(messageJson(id, room, date, extra));
}

// Unlike a message, a room without a date still gets the key, with the value 0.
inline ChatRoomPtr room(const QString& id, std::optional<qint64> updateDate, const QJsonObject& extra = {}) {
    QJsonObject r = extra;
    r.insert("ID", id);
    r.insert("updateDate", updateDate ? QJsonValue(*updateDate) : QJsonValue(0));
    return ChatRoom::fromDictionary(r);
}

// Keeps the order of the list, so a test can compare sorting as well as content.
inline QStringList ids(const QList<ChatRoomPtr>& rooms) {
    QStringList out;
    for (const ChatRoomPtr& r : rooms)
        out << r->ID();
    return out;
}

inline QStringList ids(const QList<ChatMessagePtr>& messages) {
    QStringList out;
    for (const ChatMessagePtr& m : messages)
        out << m->ID();
    return out;
}

// A loopback server for the chat calls, a session on it signed in as player 10 ("alice") with a
// server context, and the shared chat controller given to that session.
class ChatFixture {
public:
    static constexpr qint64 kMe = 10;

    // Declared first and so destroyed last, after everything that may still talk to it.
    TestGameServer server;
    std::unique_ptr<CoreServer> client;
    ChatShell shell;
    ChatNavigator navigator;
    ChatListener listener;

    // Returns false if the server cannot listen, before a client or core exists; the destructor
    // runs its resets in that case too.
    bool start() {
        // Comes first so that what follows reads and writes temporary settings. The language is
        // fixed next, since tests may compare displayed text.
        UserDefaults::useTemporaryStore();
        Localization::shared().setLanguage(QStringLiteral("en"));
        if (!server.listen())
            return false;
        client = makeTestClient(server, QStringLiteral("S1"));
        QVCore::Parts parts;
        // The core receives plain pointers to members of this fixture, so it must be gone before
        // they are.
        parts.coreServer = client.get();
        parts.shell = &shell;
        parts.navigator = &navigator;
        parts.chat = &chat();
        QVCore::installShared(std::make_unique<QVCore>(parts));
        auto me = PlayerInfo::create();
        me->setPlayerID(kMe);
        me->setPseudo(QStringLiteral("alice"));
        core().setPlayerInfo(me);
        {
            // Old enough to be refreshed when asked.
            ManualClock past(QDateTime::currentDateTimeUtc().addSecs(-60));
            // Setting the context inside this block dates it 60 seconds back; the clock object
            // ends with the block, before the chat is initialized.
            core().setContextInfo(ContextInfo::fromDictionary({}));
        }
        chat().initializeWithPlayerID(kMe);
        // Added after initialization, so reports made during it are not recorded.
        chat().delegate().add(&listener);
        return true;
    }

    // The core goes first because it points to the controller and the client; the client is
    // released last, once its users are gone.
    ~ChatFixture() {
        QVCore::resetShared();
        QVMessageManager::resetShared();
        QVChatController::resetShared();
        client.reset();
    }

    static QVChatController& chat() { return QVChatController::shared(); }
    static QVCore& core() { return QVCore::sharedCore(); }

    // Sets the answer for one end point of the message service, to which the chat calls belong.
    void answer(const char* endPoint, const QJsonObject& data) {
        server.setAnswer(QStringLiteral("message"), QString::fromLatin1(endPoint),
                         ScriptedAnswer::data(data));
    }
    // Makes the end point answer with a server exception carrying code 10220, for testing a
    // refused call as opposed to a lost connection.
    void fail(const char* endPoint) {
        server.setAnswer(QStringLiteral("message"), QString::fromLatin1(endPoint),
                         ScriptedAnswer::exception(QStringLiteral("MESSAGE_UNKNOWN_CHATROOM"),
                                                   QStringLiteral("unknown room"), {{"code", 10220}}));
    }
    QList<RecordedRequest> requestsTo(const char* endPoint) const {
        return server.requestsTo(QStringLiteral("message"), QString::fromLatin1(endPoint));
    }
};

} // namespace qv::test
