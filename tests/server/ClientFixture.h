#pragma once

#include "CallTestFixture.h"

#include <memory>

namespace qv::test {

// The result of one call as its completion saw it.
struct Outcome {
    int calls = 0;
    Answer answer;
    ErrorPtr error;
    bool onMainThread = false;
};

inline Completion recorder(std::shared_ptr<Outcome> outcome) {
    return [outcome](const Answer& answer, const ErrorPtr& error) {
        ++outcome->calls;
        outcome->answer = answer;
        outcome->error = error;
        outcome->onMainThread = onMainThread();
    };
}

// A client of the test server over plain http on loopback.
inline std::unique_ptr<CoreServer> makeClient(const TestGameServer& server) {
    return makeTestClient(server);
}

} // namespace qv::test
