#pragma once

#include "server/Error.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>

namespace qv {

class EventManager;

// Posted with no object and no user info when ConnectionWatch::isLost changes.
inline const QString kNotifConnectionLostChanged = QStringLiteral("kNotifConnectionLostChanged");

// Whether the client has lost its server. Signed in: the event channel, meant to run, has neither
// an open socket nor a poll that gets through, a socket for longer than a short grace (one
// reopened at once is no loss), a poll from its first failure on; the channel's own back-off
// keeps trying meanwhile. Signed out: a sign-in could not reach the server, which the watch then
// asks again now and then. It tells once when the server goes and once when it is back.
class ConnectionWatch : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kGrace{3000};
    static constexpr std::chrono::milliseconds kProbeInterval{3000};

    // Asks the server for something any client may read; answers whether it got an answer.
    using Probe = std::function<void(std::function<void(bool answered)>)>;

    // `channel` gives the session's channel, or none while there is no session. Once lost, only a
    // channel that reached the server again (or no session) ends the loss.
    explicit ConnectionWatch(std::function<EventManager*()> channel, QObject* parent = nullptr);
    ~ConnectionWatch() override;

    bool isLost() const { return m_lost; }
    std::chrono::milliseconds grace() const { return m_grace; }
    void setGrace(std::chrono::milliseconds grace) { m_grace = grace; }
    // Run at each change, after the notification: lost, or back.
    void setChangeHandler(std::function<void(bool lost)> handler) { m_changed = std::move(handler); }

    void setProbe(Probe probe) { m_probe = std::move(probe); }
    std::chrono::milliseconds probeInterval() const { return m_probeInterval; }
    void setProbeInterval(std::chrono::milliseconds interval) { m_probeInterval = interval; }
    bool isProbing() const { return m_probeTimer.isActive() || m_probeRunning; }

    // The channel's state read again; called at each of its changes.
    void check();

    // The channel is being reopened or its polls fail.
    bool unreachable() const;
    // The channel has shown that it reaches the server.
    bool reached() const;
    // What is asked of the server now gets no answer: lost, or the channel, which had reached the
    // server, cannot any more. A channel still making its first socket is not away.
    bool serverAway() const;

    // No answer at all came from the server (refused, unreachable host, time-out); a cancelled
    // call is none of these.
    static bool isUnreachableError(const ErrorPtr& error);
    // Signed out, a sign-in got no answer: lost until the server answers the probe or a session
    // reaches it.
    void signInUnreachable();
    // Whether a failure for the server away is still to be told: the first of an outage is, the
    // others are not, the line over the window saying it meanwhile.
    bool tellUnreachable();

Q_SIGNALS:
    // The server answered again after the channel, or a sign-in, could not reach it.
    void reachedAgain();

private:
    void setLost(bool lost);
    void serverReached();
    void probe();

    std::function<EventManager*()> m_channel;
    std::function<void(bool)> m_changed;
    Probe m_probe;
    QTimer m_graceTimer;
    QTimer m_probeTimer;
    std::chrono::milliseconds m_grace = kGrace;
    std::chrono::milliseconds m_probeInterval = kProbeInterval;
    bool m_lost = false;
    // Lost while signed out: only the probe or a session ends it.
    bool m_signedOutLoss = false;
    bool m_probeRunning = false;
    bool m_wasUnreachable = false;
    // The session's channel has reached the server once.
    bool m_everReached = false;
    bool m_told = false;
};

} // namespace qv
