/*
 * Builds the federation summary from its JSON dictionary and filters the scheduled tournaments by
 * the time left to play them. Each row is turned into a record first, because the filter works on
 * the parsed status, registration, end date and number of deals.
 */
#include "records/PEData.h"

#include "platform/Clock.h"
#include "platform/JsonReader.h"
#include "platform/QVLog.h"

namespace qv {

namespace {

constexpr double kSecondsPerDeal = 120.0;

// An open tournament is still offered while it leaves 120 s a deal before its end.
bool playableInTime(const FederalTournament& t, const QDateTime& serverNow) {
    // Only status 1 without a registration is put to the time test; a missing end date leaves
    // nothing to measure against.
    if (t.status() != 1 || t.isPlayerRegistered() || !t.dateEnd().isValid())
        return true;
    // Negative once the end has passed, so such a tournament fails the test. With 10 deals the
    // limit is 1200 s: 1200 s left is kept, 1199 s is skipped.
    const double remaining = double(serverNow.msecsTo(t.dateEnd())) / 1000.0;
    return remaining >= double(t.nbDeals()) * kSecondsPerDeal;
}

} // namespace

PEDataPtr PEData::fromDictionary(const QJsonObject& dictionary) {
    const JsonReader r(dictionary);
    auto data = std::make_shared<PEData>();
    data->m_licence = r.text(QStringLiteral("licence"));
    data->m_federationURL = r.text(QStringLiteral("federationURL"));
    const QDateTime serverNow = Clock::serverNow();
    if (const auto rows = r.objectArray(QStringLiteral("tournaments"))) {
        for (const QJsonObject& row : *rows) {
            auto t = std::make_shared<FederalTournament>(FederalTournament::fromDictionary(row));
            if (playableInTime(*t, serverNow))
                data->m_tournaments.append(t);
            else
                QVLog::verbose(
                    QStringLiteral("Federal tournament %1 skipped").arg(t->tourID().value_or(QString())));
        }
    }
    // Without this object the pointer stays null, and likewise for the instant tournament below.
    if (const auto o = r.object(QStringLiteral("lastTournament")))
        data->m_lastTournament = std::make_shared<Tournament>(Tournament::fromDictionary(*o));
    if (const auto o = r.object(QStringLiteral("instantTournament")))
        data->m_instantTournament =
            std::make_shared<FederalTournament>(FederalTournament::fromDictionary(*o));
    return data;
}

} // namespace qv
