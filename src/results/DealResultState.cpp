/*
 * Loads a deal's summary asynchronously and keeps the last good answer for the screen to read. A
 * load passes through DealResultRules::needsLoad, takes a new generation number and calls the
 * replaceable loader; the answer handler then fills the fields and signals the outcome. A failed
 * request is remembered and repeated when the connection watch reports the server reachable again.
 */
#include "results/DealResultState.h"

#include "calls/ResultService.h"
#include "results/DealResultRules.h"
#include "server/CoreServer.h"
#include "session/ConnectionWatch.h"
#include "session/QVCore.h"
#include "session/SessionSummaries.h"

#include <QPointer>

namespace qv {

DealResultState::DealResultState(QObject* parent)
    : QObject(parent) {
    m_loader = [](const QString& dealID, qint64 category, qint64 nbMax, SummaryHandler handler) {
        ResultService(QVCore::sharedCore().coreServer())
            .getDealResultSummaryWithDealID(dealID, category, nbMax, std::move(handler));
    };
    // A result that could not be read while the server was away would stay empty, also after an
    // outage too short to have been told.
    connect(&QVCore::sharedCore().connectionWatch(), &ConnectionWatch::reachedAgain, this, [this] {
        if (m_failedLoad && QVCore::sharedCore().coreServer().hasSession()) {
            // Copies, not references: load() resets m_failedLoad, which would destroy the text
            // while it is still in use.
            const auto [dealID, category] = *m_failedLoad;
            load(dealID, category);
        }
    });
}

TournamentPtr DealResultState::tournament() const {
    return DealResultRules::tournamentOf(m_data);
}

void DealResultState::load(const QString& dealID, qint64 category) {
    // No signal is emitted on this path, so a caller must not wait for loaded().
    if (!DealResultRules::needsLoad(m_data, m_dealID, dealID))
        return;
    const quint64 generation = ++m_loadGeneration;
    m_failedLoad.reset();
    // Emitted before the loader runs, so that a loader answering at once still gives start before
    // end.
    Q_EMIT loadStarted();
    // The answer may arrive after this object is gone; the guarded pointer is null by then.
    const QPointer<DealResultState> self(this);
    m_loader(dealID, category, DealResultRules::kMostPlayedContracts,
             [self, generation, dealID, category](const std::optional<DealResultSummary>& answer,
                                                  const ErrorPtr& error) {
                 // With two quick loads the current generation is 2, so the answer carrying 1
                 // stops here.
                 if (!self || generation != self->m_loadGeneration)
                     return; // a later load supersedes this one and ends the wait itself
                 Q_EMIT self->loadEnded();
                 // An absent answer without an error also counts as failed, so loadFailed can
                 // carry a null error.
                 if (error || !answer) {
                     self->m_failedLoad = std::make_pair(dealID, category);
                     Q_EMIT self->loadFailed(error);
                     return;
                 }
                 // Stored first because tournament() below reads m_data; loaded() comes after all
                 // fields are set, so its receivers see one consistent deal.
                 self->m_data = answer;
                 self->m_dealID = dealID;
                 self->m_categoryID = category;
                 const TournamentPtr t = self->tournament();
                 const DealResultRules::Located located = DealResultRules::locate(*answer, dealID);
                 self->m_dealIndex = located.dealIndex;
                 self->m_dealResult = located.dealResult;
                 self->m_isClosedOrPlayed = t && t->isClosedOrPlayed();
                 if (category == 1 && !self->m_dontUpdateTraining)
                     QVCore::sharedCore().summaries().getTrainingSummary({});
                 Q_EMIT self->loaded();
             });
}

std::optional<QString> DealResultState::takeCongratulations() {
    const TournamentPtr t = tournament();
    if (!t || !DealResultRules::congratulate(*t, m_fromGame, m_isClosedOrPlayed))
        return std::nullopt;
    // Cleared only when a message is handed out; a call made before it is due leaves the flag for
    // a later one.
    m_fromGame = false;
    const TournamentResultForPlayerPtr& result = t->result();
    return DealResultRules::congratulationsMessage(m_categoryID, result ? result->quavindelPoints() : 0,
                                                   result ? result->masterPoints() : 0);
}

} // namespace qv
