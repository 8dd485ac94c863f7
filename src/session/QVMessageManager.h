#pragma once

#include "records/DuelHistory.h"
#include "records/QVMessage.h"
#include "server/Error.h"

#include <QJsonObject>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace qv {

class CoreServer;
class SessionAccess;
class SessionShell;

// The keeper of the service's messages to the player: the notifications list, its read marks on
// the server, the popup message to show, and the notices and popups that message, duel and
// partner-training events call for. Everything runs on the main thread.
class QVMessageManager : public QObject {
    Q_OBJECT
public:
    using BoolCompletion = std::function<void(bool result, const ErrorPtr& error)>;

    static constexpr qint64 kMessagesMask = 2;
    static constexpr qint64 kServiceSenderID = -1;
    static constexpr qint64 kMessagesPageSize = 100;

    // Made on first use; observes the events from then on.
    static QVMessageManager& sharedManager();
    // Tests: replace the shared manager, or drop it.
    static void installShared(std::unique_ptr<QVMessageManager> manager);
    static void resetShared();

    explicit QVMessageManager(QObject* parent = nullptr);
    ~QVMessageManager() override;

    // The session object sets itself once it exists; not owned. Without one, calls go through the
    // shared server client and nothing is asked of the session.
    void setSession(SessionAccess* session) { m_session = session; }
    SessionAccess* session() const { return m_session; }

    // None until the first successful fetch.
    const std::optional<QList<QVMessagePtr>>& notifications() const { return m_notifications; }

    void updateNotifications();
    void clearCache() { m_notifications.reset(); }
    // Marks every unread message with an id read; sends nothing and never completes when there is
    // none.
    void setNotificationsRead(BoolCompletion completion);
    // A message without an id has nothing to send: completes later with false and no error.
    void setNotificationRead(const QVMessagePtr& message, BoolCompletion completion);
    qint64 numUnreadNotifications() const;
    bool hasPopupMessage() const { return bool(getPopupMessage()); }
    // The oldest unread popup message that has not expired by the server's clock. A message without
    // an expiration date never pops up.
    QVMessagePtr getPopupMessage() const;

    // Handlers of the observed events.
    void messageReceived(const QVMessagePtr& message);
    void duelHistoryChanged(const QJsonObject& dictionary);
    void perPairTrainingRequestReceived(const QJsonObject& dictionary);
    void perPairTrainingResponseReceived(const QJsonObject& dictionary);

private:
    CoreServer& server() const;
    SessionShell* shell() const;
    void showMessageNotice(const QVMessage& message);
    void markRead(const std::optional<QString>& onlyID);
    void playDuel(const DuelHistoryPtr& history);

    SessionAccess* m_session = nullptr;
    std::optional<QList<QVMessagePtr>> m_notifications;
};

} // namespace qv
