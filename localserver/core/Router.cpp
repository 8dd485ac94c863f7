#include "Router.h"

#include "GameServer.h"

#include <QJsonObject>

namespace qv::local {

namespace {

bool hasType(const QJsonValue& value, Router::Param::Type type) {
    switch (type) {
    case Router::Param::Type::string:
        return value.isString();
    case Router::Param::Type::integer:
        return value.isDouble() && value.toDouble() == double(value.toInteger());
    case Router::Param::Type::number:
        return value.isDouble();
    case Router::Param::Type::boolean:
        return value.isBool();
    case Router::Param::Type::object:
        return value.isObject();
    case Router::Param::Type::array:
        return value.isArray();
    }
    return false;
}

} // namespace

QString Router::key(const QString& service, const QString& endPoint) {
    return service + QLatin1Char('/') + endPoint;
}

bool Router::add(Route route) {
    const QString k = key(route.service, route.endPoint);
    if (m_routes.contains(k)) {
        qWarning("local server: a second route for %s was refused", qPrintable(k));
        m_conflicts.append(k);
        return false;
    }
    m_routes.insert(k, std::move(route));
    return true;
}

bool Router::has(const QString& service, const QString& endPoint) const {
    return m_routes.contains(key(service, endPoint));
}

QStringList Router::endPoints() const {
    QStringList out = m_routes.keys();
    out.sort();
    return out;
}

void Router::replace(Route route) {
    const QString k = key(route.service, route.endPoint);
    m_scripted.remove(k);
    m_undeclared.remove(k);
    m_routes.insert(k, std::move(route));
}

void Router::script(const QString& service, const QString& endPoint, Handler handler) {
    const QString k = key(service, endPoint);
    if (!m_routes.contains(k)) {
        m_routes.insert(k, Route{service, endPoint, Guard::session, {}, {}});
        m_undeclared.insert(k);
    }
    m_scripted.insert(k, std::move(handler));
}

std::optional<ScriptedAnswer> Router::dispatch(const RecordedRequest& request) const {
    const QString k = key(request.service, request.endPoint);
    const auto route = m_routes.constFind(k);
    if (route == m_routes.constEnd())
        return std::nullopt;
    const Guard guard =
        m_undeclared.contains(k) ? m_serviceGuards.value(request.service, Guard::session) : route->guard;
    if (guard == Guard::session && m_sessionCheck &&
        !m_sessionCheck(QString::fromUtf8(request.header("sessionID"))))
        return ScriptedAnswer::exception(QStringLiteral("SESSION_INVALID_SESSION_ID"),
                                         QStringLiteral("unknown session"));
    if (!route->params.isEmpty()) {
        const QJsonObject body = request.json();
        for (const Param& param : route->params) {
            const QJsonValue value = body.value(param.name);
            if (value.isUndefined() && param.optional)
                continue;
            if (!hasType(value, param.type))
                return ScriptedAnswer::exception(
                    QStringLiteral("COMMON_PARAMETER_NOT_VALID"),
                    QStringLiteral("parameter %1 missing or not valid").arg(param.name));
        }
    }
    if (const auto scripted = m_scripted.constFind(k); scripted != m_scripted.constEnd())
        return (*scripted)(request);
    if (route->handler)
        return route->handler(request);
    return std::nullopt;
}

} // namespace qv::local
