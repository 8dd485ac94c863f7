/*
 * Answers three requests about other players: a full record, a change of link, and the list of
 * linked players. Links live in one relation store, where each direction between two players has
 * its own mask, so a record can show both sides. A change of link passes through the store's
 * rules, is told to the other player if he is an account, and is then saved; made-up players have
 * their answer given for them within the same request. Players are looked up among the seeded ones
 * too, so these can be shown and followed without being accounts.
 */
#include "services/LocalRelationRoutes.h"

#include "canned/PlayerRoutes.h"
#include "core/GameServer.h"
#include "services/LocalDuelRoutes.h"
#include "services/LocalProfileFields.h"
#include "services/LocalRankingRoutes.h"
#include "services/LocalSeriesRanking.h"
#include "state/LocalServerState.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <optional>

namespace qv::local {

namespace {

const QString kPlayer = QStringLiteral("player");

// As the client's bound.
constexpr qsizetype kMaxRequestMessage = 500;

ScriptedAnswer refusal(const char* type, const char* message) {
    return ScriptedAnswer::exception(QLatin1String(type), QLatin1String(message));
}

// The light record of `other` as `caller` sees it.
QJsonObject lightRecord(const LocalServerState& state, qint64 caller, const LocalPlayer& other) {
    const LocalRelationStore& relations = state.relations();
    QJsonObject record = other.lightJson();
    // The caller's side of the link. The other's side can differ, and fullRecord adds it under a
    // name of its own.
    record.insert(QStringLiteral("relationMask"), relations.mask(caller, other.playerID));
    // A request the other sent to the caller.
    const QString message = relations.requestMessage(other.playerID, caller);
    // The field is absent, not empty, when there is no text to show.
    if (!message.isEmpty())
        record.insert(QStringLiteral("requestMessage"), message);
    return record;
}

// Starts from the light record, so a field added there shows up in the linked players' list and in
// the full record alike.
QJsonObject fullRecord(const LocalServerState& state, qint64 caller, const LocalPlayer& other) {
    const LocalRelationStore& relations = state.relations();
    QJsonObject record = lightRecord(state, caller, other);
    record.insert(QStringLiteral("relationMaskOther"), relations.mask(other.playerID, caller));
    record.insert(QStringLiteral("nbDealPlayed"), other.playedDeals);
    // Left out when false, so the field's presence carries the answer.
    if (other.messageOnlyFriend)
        record.insert(QStringLiteral("messageOnlyFriend"), true);
    record.insert(QStringLiteral("nbFriends"),
                  relations.countTowards(other.playerID, LocalRelationStore::friends));
    record.insert(QStringLiteral("nbFollowers"),
                  relations.countTowards(other.playerID, LocalRelationStore::follows));
    record.insert(QStringLiteral("profile"), other.profile);
    return record;
}

} // namespace

// The three functions are copied into the handlers and may be empty, so the handlers test each
// before calling it. The state is held by reference and must outlive the routes.
LocalRelationRoutes::LocalRelationRoutes(GameServer& server, LocalServerState& state, SeededPlayers seeded,
                                         TrainingStatusOf trainingStatus, TeamFieldsOf teamFields)
    : QObject(&server) {
    Router& router = server.router();
    using Type = Router::Param::Type;
    router.add({kPlayer,
                QStringLiteral("getPlayer"),
                Router::Guard::session,
                {{QStringLiteral("playerID"), Type::integer}},
                [&state, seeded, trainingStatus, teamFields](const RecordedRequest& r) {
                    // A request whose session leads to no player goes on with caller 0, and the
                    // record is then built as that id sees it.
                    const qint64 caller = state.playerFor(r).value_or(0);
                    const qint64 shown = r.json().value(QLatin1String("playerID")).toInteger();
                    const auto other = LocalPlayer::find(state, seeded, shown);
                    if (!other)
                        return refusal("PLAYER_NOT_EXISTING", "Player not found");
                    QJsonObject record = fullRecord(state, caller, *other);
                    // The helpers write into the record already filled by fullRecord, so they must
                    // come after it. The training status goes in last, and as insert replaces an
                    // existing key, it is the one that stands.
                    LocalDuelRoutes::addToPlayerRecord(state, caller, other->playerID, record);
                    LocalProfileFields::addToPlayerRecord(state, other->playerID, record,
                                                          teamFields ? teamFields(other->playerID)
                                                                     : QJsonObject());
                    if (trainingStatus)
                        record.insert(QStringLiteral("trainingPartnerStatus"),
                                      trainingStatus(caller, other->playerID));
                    return ScriptedAnswer::data(QJsonObject{{"player", record}});
                }});
    router.add(
        {kPlayer,
         QStringLiteral("setLink"),
         Router::Guard::session,
         {{QStringLiteral("playerID"), Type::integer},
          {QStringLiteral("mask"), Type::integer},
          {QStringLiteral("message"), Type::string, true}},
         [&state, seeded](const RecordedRequest& r) {
             const QJsonObject in = r.json();
             // The receiver's popup shows it whole.
             if (in.value(QLatin1String("message")).toString().size() > kMaxRequestMessage)
                 return refusal("COMMON_PARAMETER_NOT_VALID", "message too long");
             const qint64 caller = state.playerFor(r).value_or(0);
             const qint64 otherID = in.value(QLatin1String("playerID")).toInteger();
             const auto other = LocalPlayer::find(state, seeded, otherID);
             if (!other)
                 return refusal("PLAYER_NOT_EXISTING", "Player not found");
             if (!other->linkable)
                 return refusal("PLAYER_LINK_NOT_VALID", "Player invalid link");
             LocalRelationStore& relations = state.relations();
             // Three kinds of receiver are told apart from here on: an account, who gets an event
             // and answers himself; a made-up player, answered for below; and anybody else, from
             // whom no answer can come.
             const bool account = state.accounts().byPlayerID(otherID) != nullptr;
             // Nobody stands behind a ranked player the server makes up: the server answers for him.
             const bool generated = localGeneratedPlayer(otherID) ||
                                    LocalSeriesRanking::generatedPlayer(otherID) || state.teamRobot(otherID);
             // Nobody else answers a friend request: one to anybody else would wait for ever.
             constexpr qint64 tie =
                 LocalRelationStore::friends | LocalRelationStore::pending | LocalRelationStore::requested;
             // A plain follow has none of these bits and goes on. So does a change to somebody
             // with whom such a tie already stands, since otherwise it could not be ended: a
             // seeded friend can be dropped, but a seeded player without a tie cannot be asked.
             if (!account && !generated && (in.value(QLatin1String("mask")).toInteger() & tie) &&
                 !(relations.mask(caller, otherID) & tie))
                 return refusal("PLAYER_LINK_NOT_VALID", "Player invalid link");
             // The store decides whether the change is allowed. The refusals return from inside
             // the switch, so neither an event nor a save follows them.
             switch (relations.change(caller, otherID, in.value(QLatin1String("mask")).toInteger(),
                                      in.value(QLatin1String("message")).toString())) {
             case LocalRelationStore::Outcome::blockedByOther:
                 return refusal("PLAYER_LINK_BLOCKED", "playerBlocked");
             case LocalRelationStore::Outcome::notValid:
                 return refusal("PLAYER_LINK_NOT_VALID", "Player invalid link");
             case LocalRelationStore::Outcome::tooMany:
                 return refusal("PLAYER_LINK_TOO_MANY", "Friends number limit reached");
             case LocalRelationStore::Outcome::changed: {
                 // The mask sent is the receiver's own towards the sender, so whoever swaps the
                 // two ids must swap the mask's direction too. The data goes into the event as
                 // JSON text, not as a nested object.
                 const auto tell = [&state](qint64 to, qint64 from, qint64 linkMask) {
                     const QJsonObject data{{"playerID", from}, {"linkMask", linkMask}};
                     state.appendEventForPlayer(
                         to, LocalServerState::event(
                                 {{"CATEGORY", "PLAYER"},
                                  {"TYPE", "CHANGE_LINK",
                                   QString::fromUtf8(QJsonDocument(data).toJson(QJsonDocument::Compact))}}));
                 };
                 // Read after the change, because a request made by the caller shows up as pending
                 // on the other's side.
                 const qint64 theirs = relations.mask(otherID, caller);
                 // Accepting sets his whole mask, so his follow bit is carried over; without it he
                 // would stop following the caller. The caller is then told, with his own mask
                 // read again after the acceptance, as it has changed a second time.
                 if (!account) {
                     // He takes the request at once, as an account accepting it would.
                     if (generated && (theirs & LocalRelationStore::pending) &&
                         relations.change(otherID, caller,
                                          (theirs & LocalRelationStore::follows) |
                                              LocalRelationStore::friends,
                                          {}) == LocalRelationStore::Outcome::changed)
                         tell(caller, otherID, relations.mask(caller, otherID));
                 } else {
                     tell(otherID, caller, theirs);
                 }
                 // Comes after the acceptance, so the request and its answer are saved together.
                 state.save();
                 break;
             }
             // Asking for the link that already stands is not an error: nothing is told or saved,
             // and the answer gives the mask as it is.
             case LocalRelationStore::Outcome::unchanged:
                 break;
             }
             // Read from the store, not repeated from the request: when a made-up player has just
             // accepted, the mask already shows the friendship, although the caller sent a
             // request.
             return ScriptedAnswer::data(QJsonObject{{"mask", relations.mask(caller, otherID)}});
         }});
    router.add({kPlayer,
                QStringLiteral("getLinkedPlayersLight"),
                Router::Guard::session,
                {},
                [&state, seeded](const RecordedRequest& r) {
                    const qint64 caller = state.playerFor(r).value_or(0);
                    QJsonArray results;
                    // Holds the ids answered from the store. A linked id that cannot be found is
                    // not noted, so a seeded record with that id can still be added below.
                    QSet<qint64> listed;
                    for (const qint64 id : state.relations().linkedTo(caller))
                        if (const auto other = LocalPlayer::find(state, seeded, id)) {
                            results.append(lightRecord(state, caller, *other));
                            listed.insert(id);
                        }
                    // Seeded records go out as given, without the caller's mask worked in. This is
                    // why a player with a stored link is taken from the store first and his seeded
                    // record skipped; without the check he would be listed twice.
                    if (seeded)
                        for (const QJsonValue& v : seeded())
                            if (!listed.contains(v.toObject().value(QLatin1String("playerID")).toInteger()))
                                results.append(v);
                    return ScriptedAnswer::data(QJsonObject{{"results", results}});
                }});
}

} // namespace qv::local
