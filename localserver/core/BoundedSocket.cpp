#include "core/BoundedSocket.h"

namespace qv::local {

BoundedSocket::BoundedSocket(QObject* parent)
    : QTcpSocket(parent) {
    connect(this, &QTcpSocket::bytesWritten, this, [this] {
        if (!m_stopped || isHeldBack())
            return;
        m_stopped = false;
        // What came meanwhile waits in the buffer, and no further notice of it will come.
        Q_EMIT readyRead();
    });
}

qint64 BoundedSocket::bytesAvailable() const {
    const qint64 available = QTcpSocket::bytesAvailable();
    if (available == 0 || !isHeldBack())
        return available;
    m_stopped = true;
    return 0;
}

void BoundedTcpServer::incomingConnection(qintptr descriptor) {
    auto* socket = new BoundedSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    addPendingConnection(socket);
}

} // namespace qv::local
