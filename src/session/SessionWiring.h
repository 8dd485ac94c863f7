#pragma once

#include <QPointer>

namespace qv {

class EventManager;
class QVMessageManager;
class WiredSession;

// Installs the session's hooks into the layers below it (the server client, the records' session
// hooks, the model's session info, the clock's server offset and the event dispatch) and takes
// them out again. It takes out only what it still owns: a session that was replaced leaves its
// successor's hooks in place.
class SessionWiring {
public:
    explicit SessionWiring(WiredSession& session);
    ~SessionWiring();
    SessionWiring(const SessionWiring&) = delete;
    SessionWiring& operator=(const SessionWiring&) = delete;

    // Only what the server client needs while it is being made (its event channel, the session).
    void installServerHooks();
    // Every hook; this wiring becomes their owner.
    void install();
    // The hooks this wiring still owns.
    void remove();
    // True while the process-wide hooks are this wiring's.
    bool ownsSharedHooks() const;

    // The message manager follows this session until another session takes it.
    void attachMessageManager(QVMessageManager* manager);
    QVMessageManager* messageManager() const { return m_messageManager; }

private:
    void installEventHooks(EventManager& channel);

    WiredSession& m_session;
    QPointer<EventManager> m_channel;
    QPointer<QVMessageManager> m_messageManager;
};

} // namespace qv
