#pragma once

#include <QString>

#include <memory>

namespace qv {

class ConventionManager;
class PlayerInfo;

// What the records of this folder need from the session object, which installs its implementation
// when it starts: who is signed in and the conventions catalogue the records read. Without one,
// nobody is signed in and the process-wide conventions are used.
class SessionHooks {
public:
    virtual ~SessionHooks() = default;

    // The signed-in player's record, or null.
    virtual std::shared_ptr<const PlayerInfo> playerInfo() const = 0;
    // The conventions the session was built with.
    virtual ConventionManager& conventions() const;

    // Not owned; the installer removes it (nullptr) before it dies.
    static void install(SessionHooks* hooks);
    static SessionHooks* current();

    // Conveniences over the installed hooks.
    static std::shared_ptr<const PlayerInfo> signedInPlayer();
    static ConventionManager& sessionConventions();
};

} // namespace qv
