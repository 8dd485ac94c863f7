/*
 * Creates a server call with its identity and start times, and writes it as a socket message on
 * demand. The message carries the id fixed at construction, so writing it again repeats the same
 * id.
 */
#include "server/ApiRequest.h"

#include "platform/Clock.h"
#include "platform/QVLog.h"
#include "server/CoreServer.h"

#include <QJsonDocument>
#include <QUuid>

namespace qv {

ApiRequest::ApiRequest(APIService service, QString endPoint, std::optional<QJsonObject> parameters)
    : m_uuid(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper())
    , m_date(Clock::now())
    , m_watchdogDate(Clock::watchdogNow())
    , m_service(service)
    , m_endPoint(std::move(endPoint))
    , m_parameters(std::move(parameters)) {}

std::optional<QString> ApiRequest::rpcMessage() const {
    QString parameters;
    if (m_parameters) {
        // Encoding can fail, and then no message is built at all rather than one with empty
        // parameters.
        const std::optional<QByteArray> encoded = CoreServer::encodeParameters(*m_parameters);
        if (!encoded) {
            QVLog::warning(QStringLiteral("ERROR encoding parameters: a number JSON cannot carry"));
            return std::nullopt;
        }
        // The parameters travel as a JSON string, not as a nested object, so {"a":1} appears in
        // the message as "{\"a\":1}".
        parameters = QString::fromUtf8(*encoded);
    }
    const QJsonObject message{{QStringLiteral("service"), rawValue(m_service)},
                              {QStringLiteral("command"), m_endPoint},
                              {QStringLiteral("id"), m_uuid},
                              {QStringLiteral("parameters"), parameters}};
    return QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact));
}

} // namespace qv
