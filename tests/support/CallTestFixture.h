#pragma once

// What every test of server calls shares: a client of the loopback test server, a record of what a
// completion got, and a bounded wait for it. Header-only; only tests that link qv_server include it.

#include "TestGameServer.h"
#include "TestWaits.h"

#include "platform/UserDefaults.h"
#include "server/CoreServer.h"
#include "server/Error.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QtTest>

#include <functional>
#include <memory>
#include <optional>

namespace qv::test {

// A client of the test server over plain http on loopback, signed in when a session id is given.
inline std::unique_ptr<CoreServer> makeTestClient(const TestGameServer& server,
                                                  const std::optional<QString>& sessionID = std::nullopt) {
    auto client = std::make_unique<CoreServer>();
    client->setProtocolStr(QStringLiteral("http://"));
    client->setServer(
        TargetServer(TargetServer::TargetServerID::production, QStringLiteral("Test"), server.host()));
    if (sessionID)
        client->setSessionID(*sessionID);
    return client;
}

inline bool onMainThread() {
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

inline QString describe(const ErrorPtr& error) {
    return error ? QStringLiteral("error %1 %2").arg(error->domain()).arg(error->code())
                 : QStringLiteral("no error");
}

// What one completion received, written as text, and how often and where it ran.
struct Seen {
    int calls = 0;
    bool offMainThread = false;
    QString text;
    ErrorPtr error;

    void record(const QString& t) {
        ++calls;
        text = t;
        if (!onMainThread())
            offMainThread = true;
    }
    // The text followed by ", " and the error as describe() writes it.
    void record(const QString& t, const ErrorPtr& e) {
        error = e;
        record(t + QStringLiteral(", ") + describe(e));
    }
};
using SeenPtr = std::shared_ptr<Seen>;

// Spins the event loop until the completion has run or the time is up.
inline void waitForCompletion(const SeenPtr& seen, int timeoutMs = 5000) {
    const QDeadlineTimer deadline(stretchedWait(timeoutMs));
    while (seen->calls == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// True when the completion ran exactly once, on the main thread, and not again after a short grace.
// That it ran later than the call is the caller's `calls == 0` check right after the call.
inline bool completedOnce(const SeenPtr& seen, int timeoutMs = 5000) {
    waitForCompletion(seen, timeoutMs);
    QTest::qWait(20);
    return seen->calls == 1 && !seen->offMainThread;
}

// Base of a test object for one service built over a CoreServer&: one loopback server for the whole
// run and a fresh client for each test.
template <typename Service> class ServiceCallTest : public QObject {
public:
    using Call = std::function<void(Service&, const SeenPtr&)>;

protected:
    TestGameServer m_server;
    std::unique_ptr<CoreServer> m_client;

    bool startServer() {
        UserDefaults::useTemporaryStore();
        return m_server.listen();
    }

    void newClient(const QString& sessionID) {
        m_server.clearRequests();
        m_client = makeTestClient(m_server, sessionID);
    }

    SeenPtr run(const Call& call) {
        auto seen = std::make_shared<Seen>();
        Service service(*m_client);
        call(service, seen);
        return seen;
    }
};

} // namespace qv::test
