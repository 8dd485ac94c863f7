/*
 * Decides which handler answers a request and what must hold before it runs. Routes, scripted
 * handlers and defaults lie in separate tables under the same "service/endPoint" key, so a script
 * can stand over a route without changing it. A request passes the session guard, then the text
 * check of its whole body, then the typed parameters, and the first failure becomes the answer. An
 * empty result means that nothing here answers the end point.
 */
#include "Router.h"

#include "GameServer.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace qv::local {

namespace {

bool hasType(const QJsonValue& value, Router::Param::Type type) {
    switch (type) {
    case Router::Param::Type::string:
        return value.isString();
    case Router::Param::Type::integer:
        // JSON numbers are doubles, so 3.0 passes as an integer; 3.5 does not, as toInteger gives
        // 0 for it.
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

// The first key of the object whose value holds a text that is not clean, at any depth.
std::optional<QString> uncleanKey(const QJsonObject& object);

bool isClean(const QJsonValue& value) {
    if (value.isString())
        return Router::isCleanText(value.toString());
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        return std::all_of(array.begin(), array.end(), [](const QJsonValue& v) { return isClean(v); });
    }
    return !value.isObject() || !uncleanKey(value.toObject());
}

// Recursion goes through isClean, but the key returned is the one at this level: for {"a": {"b":
// bad text}} the caller gets "a", the parameter that the refusal then names.
std::optional<QString> uncleanKey(const QJsonObject& object) {
    for (auto it = object.begin(); it != object.end(); ++it)
        if (!Router::isCleanText(it.key()) || !isClean(it.value()))
            return it.key();
    return std::nullopt;
}

} // namespace

bool Router::isCleanText(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isNull())
            return false;
        // A whole pair is stepped over together; otherwise its low half would be refused on the
        // next turn.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return false;
    }
    return true;
}

QString Router::key(const QString& service, const QString& endPoint) {
    return service + QLatin1Char('/') + endPoint;
}

bool Router::add(Route route) {
    const QString k = key(route.service, route.endPoint);
    // An entry made by script counts as taken too, so a route has to be added before its end point
    // is scripted.
    if (m_routes.contains(k)) {
        qWarning("local server: a second route for %s was refused", qPrintable(k));
        m_conflicts.append(k);
        return false;
    }
    m_routes.insert(k, std::move(route));
    return true;
}

void Router::addDefault(const QString& service, const QString& endPoint, Handler handler) {
    m_defaults.insert(key(service, endPoint), std::move(handler));
}

// True also for an end point known only through script, but not for one that has just a default.
bool Router::has(const QString& service, const QString& endPoint) const {
    return m_routes.contains(key(service, endPoint));
}

QStringList Router::endPoints() const {
    QStringList out = m_routes.keys();
    out.sort();
    return out;
}

void Router::script(const QString& service, const QString& endPoint, Handler handler) {
    const QString k = key(service, endPoint);
    if (!m_routes.contains(k)) {
        // The guard stored here is not read: the mark in m_undeclared makes route ask serviceGuard
        // at each request, so a service guard set later still counts.
        m_routes.insert(k, Route{service, endPoint, Guard::session, {}, {}});
        m_undeclared.insert(k);
    }
    m_scripted.insert(k, std::move(handler));
}

std::optional<ScriptedAnswer> Router::dispatch(const RecordedRequest& request) const {
    if (!m_around)
        return route(request);
    // The wrapper must return an answer even when there is none, so out remembers what route
    // really gave. If it stayed empty, the wrapper's placeholder is dropped and the caller still
    // sees no answer.
    std::optional<ScriptedAnswer> out;
    ScriptedAnswer around = m_around([&] {
        out = route(request);
        return out.value_or(ScriptedAnswer());
    });
    if (out)
        out = std::move(around);
    return out;
}

std::optional<ScriptedAnswer> Router::route(const RecordedRequest& request) const {
    const QString k = key(request.service, request.endPoint);
    const auto route = m_routes.constFind(k);
    const auto canned = m_defaults.constFind(k);
    if (route == m_routes.constEnd() && canned == m_defaults.constEnd())
        return std::nullopt;
    const bool declared = route != m_routes.constEnd() && !m_undeclared.contains(k);
    // Defaults and scripted-only end points take their service's guard, which is session unless
    // set otherwise.
    const Guard guard = declared ? route->guard : serviceGuard(request.service);
    if (guard == Guard::session && m_sessionCheck &&
        !m_sessionCheck(QString::fromUtf8(request.header("sessionID"))))
        return ScriptedAnswer::exception(QStringLiteral("SESSION_INVALID_SESSION_ID"),
                                         QStringLiteral("unknown session"));
    const QJsonObject body = request.json();
    if (const std::optional<QString> unclean = uncleanKey(body))
        return ScriptedAnswer::exception(QStringLiteral("COMMON_PARAMETER_NOT_VALID"),
                                         QStringLiteral("parameter %1 not valid").arg(*unclean));
    // Canned answers have passed the session and text checks, but declare no parameters to test.
    if (route == m_routes.constEnd())
        return (*canned)(request);
    if (!route->params.isEmpty()) {
        for (const Param& param : route->params) {
            const QJsonValue value = body.value(param.name);
            // Only an absent field may be skipped; an explicit null is a value of the wrong type
            // and is refused even for an optional parameter.
            if (value.isUndefined() && param.optional)
                continue;
            if (!hasType(value, param.type))
                return ScriptedAnswer::exception(
                    QStringLiteral("COMMON_PARAMETER_NOT_VALID"),
                    QStringLiteral("parameter %1 missing or not valid").arg(param.name));
        }
    }
    // Looked up after the checks, so a scripted handler sees only requests that the real one would
    // have seen.
    if (const auto scripted = m_scripted.constFind(k); scripted != m_scripted.constEnd())
        return (*scripted)(request);
    if (route->handler)
        return route->handler(request);
    // A route with neither script nor handler gives no answer, even where a default exists under
    // its key.
    return std::nullopt;
}

} // namespace qv::local
