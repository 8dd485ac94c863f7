#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

namespace qv::local {

struct RecordedRequest;
struct ScriptedAnswer;

// One answer source per end point of POST .../rest/<service>/<endPoint>. A route declares what a
// request needs before its handler runs, a live session and typed body fields, so that the
// handler sees only checked requests. A second route for an end point is refused: which handler
// answers never depends on the order in which services were installed.
class Router {
public:
    using Handler = std::function<ScriptedAnswer(const RecordedRequest&)>;
    using SessionCheck = std::function<bool(const QString& sessionID)>;

    enum class Guard {
        session, // the "sessionID" header names a live session
        none,    // sign-in and account creation
    };

    struct Param {
        enum class Type { string, integer, number, boolean, object, array };
        QString name;
        Type type = Type::string;
        bool optional = false;
    };

    struct Route {
        QString service;
        QString endPoint;
        Guard guard = Guard::session;
        QList<Param> params;
        Handler handler;
    };

    // False (with a warning) when the end point has a route already.
    bool add(Route route);
    // A canned answer for an end point that no service answers, for the parts of the protocol the
    // local server only stands in for; a route always goes first. A default given again replaces
    // the earlier one.
    void addDefault(const QString& service, const QString& endPoint, Handler handler);
    bool has(const QString& service, const QString& endPoint) const;
    // End points refused by add, as "service/endPoint".
    QStringList conflicts() const { return m_conflicts; }
    QStringList endPoints() const;

    // A test's scripted handler in place of an end point's own; the route's guard and parameters
    // stay. An end point without a route gets one with the default guard.
    void script(const QString& service, const QString& endPoint, Handler handler);

    // The guard of the service's end points that come without a declared route.
    void setServiceGuard(const QString& service, Guard guard) { m_serviceGuards.insert(service, guard); }
    Guard serviceGuard(const QString& service) const {
        return m_serviceGuards.value(service, Guard::session);
    }
    // Which sessions are live; without a check every request passes the session guard.
    void setSessionCheck(SessionCheck check) { m_sessionCheck = std::move(check); }
    // Runs each handler, so that what the handler changed is kept before its answer goes out.
    using Around = std::function<ScriptedAnswer(const std::function<ScriptedAnswer()>& handler)>;
    void setAround(Around around) { m_around = std::move(around); }

    // The answer of the end point's route, its guard's or its parameters' refusal, or nothing for
    // an end point without a route.
    std::optional<ScriptedAnswer> dispatch(const RecordedRequest& request) const;

    static QString key(const QString& service, const QString& endPoint);
    // Text that can be kept and shown as it came: no NUL, and no half of a surrogate pair alone.
    // Every text of a routed request's body is refused otherwise, with the parameter error.
    static bool isCleanText(QStringView text);

private:
    std::optional<ScriptedAnswer> route(const RecordedRequest& request) const;

    QHash<QString, Route> m_routes;
    QHash<QString, Handler> m_scripted;
    QHash<QString, Handler> m_defaults;
    QSet<QString> m_undeclared; // made by script: their service's guard
    QStringList m_conflicts;
    QHash<QString, Guard> m_serviceGuards;
    SessionCheck m_sessionCheck;
    Around m_around;
};

} // namespace qv::local
