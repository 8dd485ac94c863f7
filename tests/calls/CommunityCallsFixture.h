#pragma once

#include "CallTestFixture.h"

#include "platform/UserDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace qv::test {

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
        CoreServer::installShared(makeTestClient(*m_server, QStringLiteral("SESSION-community")));
        return true;
    }

    void stop() {
        CoreServer::resetShared();
        m_server.reset();
    }

    TestGameServer& server() { return *m_server; }

    CoreServer& client() { return CoreServer::shared(); }

    // The body of the one request that reached the end point; nothing when there is none or more.
    std::optional<RecordedRequest> onlyRequest() const {
        const QList<RecordedRequest> all = m_server->requests();
        if (all.size() != 1)
            return std::nullopt;
        return all.first();
    }

    // Sends a call of a service answered by an empty object and checks the one request it made: its
    // end point, and its body, or none at all with noBody.
    template <typename Service>
    void checkRequest(const QString& service, const std::function<void(Service&)>& call,
                      const QString& endPoint, const QJsonObject& body, bool noBody) {
        m_server->setAnswer(service, endPoint, ScriptedAnswer::data(QJsonObject{}));
        Service sender(client());
        call(sender);
        QVERIFY(m_server->waitForRequests(1, qv::test::stretchedWait(5000)));
        const auto request = onlyRequest();
        QVERIFY(request);
        QCOMPARE(request->service, service);
        QCOMPARE(request->endPoint, endPoint);
        if (noBody)
            QVERIFY2(request->body.isEmpty(), request->body.constData());
        else
            QCOMPARE(canonical(request->json()), canonical(body));
        QTest::qWait(20);
    }

private:
    std::unique_ptr<TestGameServer> m_server;
};

} // namespace qv::test
