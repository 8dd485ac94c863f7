/*
 * Adapts QVCore to the WiredSession interface, so that code written against the interface need not
 * know the core. Calls are forwarded straight to the core, and the adapter keeps no state besides
 * its reference to it.
 */
#pragma once

#include "session/QVCache.h"
#include "session/QVCore.h"
#include "session/WiredSession.h"

namespace qv {

// The session object as its wiring reaches it.
class CoreWiredSession final : public WiredSession {
public:
    // Only a reference is stored, so the core must outlive this object.
    explicit CoreWiredSession(QVCore& core)
        : m_core(core) {}

    bool isReconnecting() const override { return m_core.isReconnecting(); }
    ContextInfoPtr contextInfo() const override { return m_core.contextInfo(); }
    PlayerInfoPtr player() const override { return m_core.player(); }
    TeamChampionshipDataPtr teamData() const override { return m_core.teamData(); }
    SessionShell* shell() const override { return m_core.shell(); }
    StoredAccounts* accounts() const override { return m_core.accounts(); }
    SessionChat* chat() const override { return m_core.chat(); }
    EventManager* eventManager() const override { return m_core.eventManager(); }
    AvatarCache* avatarCache() const override { return &m_core.cache(); }
    // The core itself implements the hooks, so this pointer is never null.
    SessionHooks* sessionHooks() override { return &m_core; }
    SessionAccess& access() override { return m_core.access(); }

    void getTeamSummary(std::function<void()> done) override {
        // The summary and the error are both dropped: done learns only that the request has ended,
        // not whether it succeeded.
        m_core.getTeamSummary([done = std::move(done)](const TeamChampionshipDataPtr&, const ErrorPtr&) {
            if (done)
                done();
        });
    }
    // This only sets the mark; the update is asked for separately through the next method.
    void markTournamentBadgesDirty() override { m_core.tournamentBadges().setDirty(true); }
    void updateTournamentBadgesIfNeeded() override { m_core.updateTournamentBadgesIfNeeded(); }
    void endSession() override { m_core.disconnect(); }

private:
    QVCore& m_core;
};

} // namespace qv
