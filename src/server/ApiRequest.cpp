#include "server/ApiRequest.h"

#include "platform/Clock.h"

#include <QUuid>

namespace qv {

ApiRequest::ApiRequest(APIService service, QString endPoint, std::optional<QJsonObject> parameters)
    : m_uuid(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper())
    , m_date(Clock::now())
    , m_service(service)
    , m_endPoint(std::move(endPoint))
    , m_parameters(std::move(parameters)) {}

} // namespace qv
