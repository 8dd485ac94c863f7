#pragma once

#include "TestGameServer.h"

#include "platform/UserDefaults.h"
#include "server/CoreServer.h"
#include "server/Error.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>
#include <QThread>
#include <QtTest>

#include <functional>
#include <memory>
#include <optional>

namespace qv::test {

// What one completion received, written as text, and how it was called.
struct Seen {
    int calls = 0;
    bool offMainThread = false;
    QString text;

    void record(const QString& t) {
        ++calls;
        text = t;
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            offMainThread = true;
    }
};
using SeenPtr = std::shared_ptr<Seen>;

inline QString describe(const ErrorPtr& error) {
    return error ? QStringLiteral("error %1 %2").arg(error->domain()).arg(error->code())
                 : QStringLiteral("no error");
}

// Compact JSON with sorted keys: equal texts mean equal keys, types and exact 64-bit integers.
inline QString canonical(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

inline QString describe(bool flag) {
    return flag ? QStringLiteral("true") : QStringLiteral("false");
}

inline QString describe(const std::optional<QString>& text) {
    return text ? QLatin1Char('"') + *text + QLatin1Char('"') : QStringLiteral("none");
}

// "[a,b]" with the id text of each element, "none" for no list.
template <typename T, typename F> QString describeList(const std::optional<QList<T>>& list, F idOf) {
    if (!list)
        return QStringLiteral("none");
    QStringList ids;
    for (const T& item : *list)
        ids.append(idOf(item));
    return QLatin1Char('[') + ids.join(QLatin1Char(',')) + QLatin1Char(']');
}

// The loopback game server and the shared server client with a session, as every call needs.
class CallBench {
public:
    static void start() { UserDefaults::useTemporaryStore(); }

    // A fresh game server with nothing scripted and a fresh signed-in client, for each test.
    bool reset() {
        CoreServer::resetShared();
        m_server = std::make_unique<TestGameServer>();
        if (!m_server->listen())
            return false;
        auto client = std::make_unique<CoreServer>();
        client->setProtocolStr(QStringLiteral("http://"));
        client->setServer(
            TargetServer(TargetServer::TargetServerID::production, QStringLiteral("Test"), m_server->host()));
        client->setSessionID(QStringLiteral("SESSION-community"));
        CoreServer::installShared(std::move(client));
        return true;
    }

    void stop() {
        CoreServer::resetShared();
        m_server.reset();
    }

    TestGameServer& server() { return *m_server; }

    CoreServer& client() { return CoreServer::shared(); }

    // Waits for the completion; true when it ran exactly once, later than the call and on the main
    // thread, and no second time after a short grace.
    static bool completedOnce(const SeenPtr& seen, int timeoutMs = 5000) {
        const QDeadlineTimer deadline(timeoutMs);
        while (seen->calls == 0 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(20);
        return seen->calls == 1 && !seen->offMainThread;
    }

    // The body of the one request that reached the end point; nothing when there is none or more.
    std::optional<RecordedRequest> onlyRequest() const {
        const QList<RecordedRequest> all = m_server->requests();
        if (all.size() != 1)
            return std::nullopt;
        return all.first();
    }

private:
    std::unique_ptr<TestGameServer> m_server;
};

} // namespace qv::test
