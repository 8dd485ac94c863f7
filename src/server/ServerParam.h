#pragma once

#include <QJsonObject>
#include <QStringList>

#include <memory>

namespace qv {

// Server parameters of the server context. Built only from the answer object.
class ServerParam {
public:
    // Never fails: a missing or ill-typed value keeps its default.
    static std::shared_ptr<ServerParam> fromDictionary(const QJsonObject& dictionary);

    qint64 duelRequestDuration() const { return m_duelRequestDuration; }
    bool webSocketsEnabled() const { return m_webSocketsEnabled; }
    bool httpsWebSockets() const { return m_httpsWebSockets; }
    // "service:endPoint", "service:all" or "all"; empty when any element is not a text.
    QStringList rpcServices() const { return m_rpcServices; }

private:
    ServerParam() = default;

    qint64 m_duelRequestDuration = 0;
    bool m_webSocketsEnabled = false;
    bool m_httpsWebSockets = false;
    QStringList m_rpcServices;
};

using ServerParamPtr = std::shared_ptr<ServerParam>;

} // namespace qv
