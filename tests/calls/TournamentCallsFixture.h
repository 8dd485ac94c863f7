#pragma once

#include "CallTestFixture.h"

#include "calls/TournamentService.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <functional>
#include <memory>

namespace qv::test {

// What one call's completion saw, reduced to what the tests compare.
struct Outcome {
    int calls = 0;
    bool onMainThread = true;
    bool has = false; // a record, a list, a date, or the flag's value
    QString detail;   // one telling field of the result
    ErrorPtr error;

    void note(bool result, const QString& text, const ErrorPtr& e) {
        ++calls;
        onMainThread = onMainThread && test::onMainThread();
        has = result;
        detail = text;
        error = e;
    }
    // A handler of any signature that only counts.
    static auto counter(const std::shared_ptr<Outcome>& o) {
        return [o](auto&&...) { o->note(false, {}, nullptr); };
    }
};
using OutcomePtr = std::shared_ptr<Outcome>;
using Invoke = std::function<void(TournamentService&, const OutcomePtr&)>;

inline const QString kTestSession = QStringLiteral("SESSION-tournament-tests");

// The shared server client pointed at the loopback test server, signed in.
inline void installTestClient(const TestGameServer& server, bool signedIn = true) {
    CoreServer::installShared(makeTestClient(server, signedIn ? std::optional(kTestSession) : std::nullopt));
}

inline void prepareTestEnvironment() {
    UserDefaults::useTemporaryStore();
    Localization::shared().setLanguage(QStringLiteral("en"));
    CoreServer::setHooks({});
}

} // namespace qv::test

Q_DECLARE_METATYPE(qv::test::Invoke)
