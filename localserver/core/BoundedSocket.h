#pragma once

#include <QTcpServer>
#include <QTcpSocket>

#include <functional>

namespace qv::local {

// A connection whose reader may be held back while too much of what was written to it waits
// unsent: bytesAvailable() then shows nothing, so that a reader that reads through it (the
// WebSocket's frame reader) stops, and a full read buffer leaves the peer held by TCP's own flow
// control. Once some of it went out, the reader is told to read again.
class BoundedSocket : public QTcpSocket {
public:
    // Whether a connection with this much unsent may be read no further.
    using Full = std::function<bool(qint64 unsent)>;

    explicit BoundedSocket(QObject* parent = nullptr);

    void setHoldBack(Full full) { m_full = std::move(full); }
    bool isHeldBack() const { return m_full && m_full(bytesToWrite()); }
    qint64 bytesAvailable() const override;

private:
    Full m_full;
    mutable bool m_stopped = false;
};

// Accepts its connections as BoundedSockets.
class BoundedTcpServer : public QTcpServer {
public:
    using QTcpServer::QTcpServer;

protected:
    void incomingConnection(qintptr descriptor) override;
};

} // namespace qv::local
