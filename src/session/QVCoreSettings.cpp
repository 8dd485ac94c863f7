/*
 * Gives the session object its entry points for saving settings, refreshing tournament badges,
 * reporting a deal and passing on deep-link data, each handed to a helper. Saves share one queue,
 * built by the first call that needs it, whose refusals come back to the shell as errors.
 */
#include "calls/TournamentService.h"
#include "server/CoreServer.h"
#include "session/DealReport.h"
#include "session/DeepLinkGate.h"
#include "session/QVCore.h"
#include "session/SessionShell.h"
#include "session/SettingsSaveQueue.h"

#include <QPointer>

namespace qv {

SettingsSaveQueue& QVCore::settingsQueue() {
    if (!m_settingsQueue) {
        m_settingsQueue = std::make_shared<SettingsSaveQueue>(access());
        // The switch the player turned shows turned: he reads that the server did not keep it.
        m_settingsQueue->setRefusalHandler([this](const ErrorPtr& error) {
            // The shell is looked up when a refusal arrives, not when the queue is built, so a
            // shell set later is the one used.
            if (m_parts.shell)
                m_parts.shell->handleError(error);
        });
    }
    return *m_settingsQueue;
}

void QVCore::saveSettings(const QString& settingsText) {
    saveSettings(settingsText, 0.0f);
}

void QVCore::saveSettings(const QString& settingsText, float delay) {
    settingsQueue().saveSettings(settingsText, delay);
}

int QVCore::settingsRetryCounter() const {
    // Reading the counter does not build the queue: before the first save it is simply 0.
    return m_settingsQueue ? m_settingsQueue->retryCounter() : 0;
}

void QVCore::updateTournamentBadgesIfNeeded() {
    if (!m_tournamentBadges.needsUpdate())
        return;
    // The answer may come after the session object is gone; the pointer is then null and the
    // badges are left alone. A failed call changes nothing either.
    QPointer<QVCore> self(this);
    TournamentService(*m_coreServer)
        .getTournamentBadges([self](const std::optional<TournamentBadges>& badges, const ErrorPtr&) {
            if (badges && self)
                self->m_tournamentBadges.updateWith(*badges);
        });
}

bool QVCore::reportDeal(const DealPtr& deal, const TournamentPtr& tournament, const TablePtr& table,
                        qint64 rankingType, quint64 conventionProfile,
                        const std::optional<QString>& conventionFreeProfile, quint64 conventionCardsProfile,
                        const std::optional<QString>& conventionCardsFreeProfile, qint64 nbTricks,
                        qint64 engineVersion) {
    DealReport report;
    report.deal = deal;
    report.tournament = tournament;
    report.table = table;
    report.rankingType = rankingType;
    report.conventionProfile = conventionProfile;
    report.conventionFreeProfile = conventionFreeProfile;
    report.conventionCardsProfile = conventionCardsProfile;
    report.conventionCardsFreeProfile = conventionCardsFreeProfile;
    report.nbTricks = nbTricks;
    report.engineVersion = engineVersion;
    // With no signed-in player the author is -1.
    report.authorID = m_playerInfo ? m_playerInfo->playerID() : -1;
    return report.open(m_coreServer->server().host(), m_parts.shell, m_coreServer->protocolStr());
}

void QVCore::setDeviceDeeplinkData(const std::optional<QJsonObject>& data) {
    DeepLinkGate::setDeviceDeeplinkData(*m_coreServer, data);
}

} // namespace qv
