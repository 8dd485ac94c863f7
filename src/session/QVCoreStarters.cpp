/*
 * Gives the session's helpers a narrow view of it and makes the game starters that use that view.
 * The adapter forwards its calls to the core, so the helpers need not know QVCore itself. Both the
 * adapter and the starters are made on first use and then kept, and starters() depends on
 * access().
 */
#include "session/GameStarters.h"
#include "session/QVCore.h"
#include "session/QVMessageManager.h"
#include "session/SessionAccess.h"
#include "session/SessionCaches.h"
#include "session/SessionPlayers.h"
#include "session/SessionSummaries.h"
#include "session/SessionWiring.h"

namespace qv {

// The session object as its helpers (starters, settings queue, message manager) reach it.
class CoreSessionAccess final : public SessionAccess {
public:
    explicit CoreSessionAccess(QVCore& core)
        : m_core(core) {}

    CoreServer& coreServer() const override { return m_core.coreServer(); }
    PlayerInfoPtr playerInfo() const override { return m_core.player(); }
    ContextInfoPtr contextInfo() const override { return m_core.contextInfo(); }
    SessionShell* shell() const override { return m_core.shell(); }
    ConventionManager& conventions() const override { return m_core.conventions(); }
    Navigator* navigator() const override { return m_core.navigator(); }
    void loadPlayer(qint64 playerID, std::function<void(const ErrorPtr&)> done) override {
        // The loaded record is dropped here; helpers are told only of the error. An empty handler
        // is allowed, as when the message manager passes {}.
        m_core.players().loadPlayer(playerID, [done](const QVQuaPlayerPtr&, const ErrorPtr& error) {
            if (done)
                done(error);
        });
    }
    void updateDuelHistory(const DuelHistoryPtr& history) override {
        m_core.summaries().updateDuelHistory(history);
    }
    void resetMatchMaking() override { m_core.summaries().resetMatchMaking(); }
    void playDuelTournament(const QString& tournamentID, TableTournamentHandler completion) override {
        m_core.starters().playDuelTournament(tournamentID, std::move(completion));
    }
    void markTournamentBadgesDirty() override { m_core.tournamentBadges().setDirty(true); }

private:
    // A plain reference: the adapter must not be used after the core is gone.
    QVCore& m_core;
};

SessionAccess& QVCore::access() {
    // One adapter serves the whole session, so the reference handed out stays valid as long as the
    // core keeps m_access.
    if (!m_access)
        m_access = std::make_shared<CoreSessionAccess>(*this);
    return *m_access;
}

void QVCore::attachMessageManager(QVMessageManager* manager) {
    m_wiring->attachMessageManager(manager);
}

GameStarters& QVCore::starters() {
    // Made once: later calls get the same starters, bound to the same access.
    if (!m_starters)
        m_starters = std::make_shared<GameStarters>(access(), ArchivesCache(m_archives));
    return *m_starters;
}

void QVCore::getTimeZoneTournaments(
    std::function<void(const std::optional<QList<QList<TournamentPtr>>>&, const ErrorPtr&)> completion) {
    starters().getTimeZoneTournaments(TimezoneTournaments(m_timezone, m_timezoneSettings),
                                      std::move(completion));
}

} // namespace qv
