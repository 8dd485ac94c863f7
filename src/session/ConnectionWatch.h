#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>

namespace qv {

class EventManager;

// Posted with no object and no user info when ConnectionWatch::isLost changes.
inline const QString kNotifConnectionLostChanged = QStringLiteral("kNotifConnectionLostChanged");

// Whether the signed-in session has lost its server: the event channel, meant to run, has neither
// an open socket nor a poll that gets through, and that for longer than a short grace (a socket
// reopened at once is no loss). The channel's own back-off keeps trying meanwhile; the watch only
// tells, once when the server goes and once when it is back.
class ConnectionWatch : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kGrace{3000};

    // `channel` gives the session's channel, or none while there is no session. Once lost, only a
    // channel that reached the server again (or no session) ends the loss.
    explicit ConnectionWatch(std::function<EventManager*()> channel, QObject* parent = nullptr);
    ~ConnectionWatch() override;

    bool isLost() const { return m_lost; }
    std::chrono::milliseconds grace() const { return m_grace; }
    void setGrace(std::chrono::milliseconds grace) { m_grace = grace; }
    // Run at each change, after the notification: lost, or back.
    void setChangeHandler(std::function<void(bool lost)> handler) { m_changed = std::move(handler); }

    // The channel's state read again; called at each of its changes.
    void check();

    // The channel is being reopened or its polls fail.
    bool unreachable() const;
    // The channel has shown that it reaches the server.
    bool reached() const;

private:
    void setLost(bool lost);

    std::function<EventManager*()> m_channel;
    std::function<void(bool)> m_changed;
    QTimer m_graceTimer;
    std::chrono::milliseconds m_grace = kGrace;
    bool m_lost = false;
};

} // namespace qv
