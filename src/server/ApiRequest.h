#pragma once

#include "records/JsonRecord.h"
#include "server/APIService.h"

#include <QDateTime>
#include <QJsonObject>
#include <QMap>
#include <QMetaType>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace qv {

class Error;
using ErrorPtr = std::shared_ptr<const Error>;

// An answer dictionary (the object under "data"), or nothing.
using Answer = std::optional<QJsonObject>;
// The completion of a server call: an answer or nothing, and an error or nothing.
using Completion = std::function<void(const Answer& answer, const ErrorPtr& error)>;

// One server call. Shared by the send road and the table of socket requests; the errors that carry
// it only point at it; nobody changes it once it has been sent.
class ApiRequest {
public:
    static constexpr std::nullopt_t nilParameters = std::nullopt;

    static std::shared_ptr<ApiRequest> make(APIService service, const QString& endPoint,
                                            std::optional<QJsonObject> parameters = nilParameters) {
        return std::shared_ptr<ApiRequest>(new ApiRequest(service, endPoint, std::move(parameters)));
    }
    template <RequestRecord R>
    static std::shared_ptr<ApiRequest> make(APIService service, const QString& endPoint, const R& record) {
        return make(service, endPoint, std::optional<QJsonObject>(record.toJson()));
    }

    // Upper-case UUID, the request's id on the socket.
    QString uuid() const { return m_uuid; }
    // Creation time; the response-time statistics measure from it.
    QDateTime date() const { return m_date; }
    // Creation time on the watchdog clock; the call's deadline counts from it.
    QDateTime watchdogDate() const { return m_watchdogDate; }
    APIService service() const { return m_service; }
    QString endPoint() const { return m_endPoint; }
    const std::optional<QJsonObject>& parameters() const { return m_parameters; }

    const Completion& handler() const { return m_handler; }
    void setHandler(Completion handler) { m_handler = std::move(handler); }
    // Leaves the request without a completion, so that what the completion captured dies with its
    // one run rather than with the last holder of the request.
    Completion takeHandler() { return std::exchange(m_handler, Completion()); }

    // Extra HTTP headers (the admin header of the sign-in call).
    const QMap<QString, QString>& additionalHeaderFields() const { return m_additionalHeaderFields; }
    void setAdditionalHeaderFields(QMap<QString, QString> fields) {
        m_additionalHeaderFields = std::move(fields);
    }

    // The call as one socket message: compact JSON {"service", "command", "id", "parameters"}, the
    // parameters as the JSON text of the HTTP body (empty without parameters). Nothing when the
    // parameters cannot be encoded.
    std::optional<QString> rpcMessage() const;

private:
    ApiRequest(APIService service, QString endPoint, std::optional<QJsonObject> parameters);

    QString m_uuid;
    QDateTime m_date;
    QDateTime m_watchdogDate;
    APIService m_service;
    QString m_endPoint;
    Completion m_handler;
    std::optional<QJsonObject> m_parameters;
    QMap<QString, QString> m_additionalHeaderFields;
};

using ApiRequestPtr = std::shared_ptr<ApiRequest>;
using ApiRequestWeakPtr = std::weak_ptr<ApiRequest>;

} // namespace qv

Q_DECLARE_METATYPE(qv::ApiRequestPtr)
Q_DECLARE_METATYPE(qv::ApiRequestWeakPtr)
