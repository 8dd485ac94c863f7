/*
 * Finds the signed-in player's own row among rows held as QVariants, by testing which record type
 * each one wraps. An item alone decides which search runs: a group row carries its own index,
 * while team and country rankings are scanned through the window for the first match. Other items
 * give -1 there, and the player id they carry can be compared with the player's own instead.
 * Identity comes from the override set on the locator, else from the session at each call.
 */
#include "shell/RecordRowLocator.h"

#include "records/MainRankingPlayer.h"
#include "records/PlayerInfo.h"
#include "records/PlayerProfile.h"
#include "records/PlayerSerieStatus.h"
#include "records/QVPlayerLight.h"
#include "records/QVQuaPlayer.h"
#include "records/ResultsForDeal.h"
#include "records/SeriesRankingItem.h"
#include "records/TeamResult.h"
#include "records/TournamentResult.h"
#include "records/TournamentResultForPlayer.h"
#include "session/QVCore.h"

namespace qv {

namespace {

// The stored type must be exactly the shared pointer to T: a pointer to a derived record held
// under its own type does not match. A stored null pointer also gives null, so callers treat it as
// not being a T.
template <typename T> std::shared_ptr<T> as(const QVariant& item) {
    return item.metaType() == QMetaType::fromType<std::shared_ptr<T>>() ? item.value<std::shared_ptr<T>>()
                                                                        : nullptr;
}

} // namespace

// Without a session player this is -1, the value playerIDForItem also gives for an item without a
// player, so two equal ids prove a match only when they are not -1.
qint64 RecordRowLocator::myPlayerID() const {
    if (m_playerID)
        return *m_playerID;
    const auto info = QVCore::sharedCore().playerInfo();
    return info ? info->playerID() : -1;
}

QString RecordRowLocator::myCountryCode() const {
    if (m_countryCode)
        return *m_countryCode;
    const auto info = QVCore::sharedCore().playerInfo();
    return info && info->profile() ? info->profile()->countryCode() : QString();
}

qint64 RecordRowLocator::positionToScrollTo(const QVariant& item, const QVariantList& window,
                                            const QString& key) const {
    // A player id of -1 marks a group row; a result with a real id falls through to the final -1.
    if (const auto group = as<TournamentResult>(item); group && group->playerID() == -1) {
        const auto global = group->global();
        if (global && global->IndexResultPlayer() != -1)
            return global->IndexResultPlayer();
        return -1;
    }
    if (as<TeamResult>(item)) {
        // The test for an empty team id sits in the loop condition, so with no team set a row
        // whose id is also empty is not taken for the player's.
        for (qsizetype i = 0; i < window.size() && !m_teamID.isEmpty(); ++i) {
            const auto row = as<TeamResult>(window.at(i));
            if (row && row->teamID() == m_teamID)
                return i;
        }
        return -1;
    }
    if (as<MainRankingPlayer>(item) && key == kCountryKey) {
        const QString mine = myCountryCode();
        for (qsizetype i = 0; i < window.size(); ++i) {
            const auto row = as<MainRankingPlayer>(window.at(i));
            if (row && row->countryCode() == mine)
                return i;
        }
    }
    return -1;
}

qint64 RecordRowLocator::playerIDForItem(const QVariant& item, const QString&) const {
    if (const auto r = as<TournamentResultForPlayer>(item))
        return r->playerID();
    if (const auto r = as<SeriesRankingItem>(item))
        return r->playerID();
    if (const auto r = as<TournamentResult>(item))
        return r->playerID();
    if (const auto r = as<QVQuaPlayer>(item))
        return r->playerID();
    if (const auto r = as<QVPlayerLight>(item))
        return r->playerID();
    if (const auto r = as<MainRankingPlayer>(item))
        return r->playerID();
    // This record has no id of its own; it is read through its player, which may be null.
    if (const auto r = as<PlayerSerieStatus>(item))
        return r->player() ? r->player()->playerID() : -1;
    return -1;
}

} // namespace qv
