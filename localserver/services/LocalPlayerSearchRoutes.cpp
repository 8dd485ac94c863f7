#include "services/LocalPlayerSearchRoutes.h"

#include "canned/PlayerRoutes.h"
#include "core/GameServer.h"
#include "services/LocalRankingRoutes.h"
#include "services/LocalSeriesRanking.h"
#include "state/LocalServerState.h"

#include <QJsonArray>

#include <algorithm>

namespace qv::local {

namespace {

const QString kPlayer = QStringLiteral("player");
constexpr qsizetype kMinPattern = 4;
// A pattern as wide as "Player" fits thousands of the rankings' players: a screen lists no more.
constexpr qsizetype kMaxResults = 100;

// These are the numbers a request sends as "type". The handler uses the first and last as its
// range limits, so a value added after the last also needs that check changed, and a case in
// matches().
enum SearchType : qint64 { all = 0, lastName = 1, pseudo = 2, mail = 3 };

// Someone the search and the suggestions may list: an account or a robot of the roster.
struct Candidate {
    qint64 playerID = 0;
    QString pseudo;
    QString mail;
    QString firstName;
    QString lastName;
    QString country;
    QString serie;
    bool avatar = false;
    bool connected = false;
    // An account still on the password the server made for a guest: nobody anyone may know.
    bool guest = false;
    // A robot of the roster: found by the search, but a friend request to it is refused.
    bool robot = false;
    // A player the rankings list with nobody behind him; never suggested.
    bool generated = false;
};

// A player the server stands for, as its rosters and rankings describe him.
Candidate rosterCandidate(const QJsonObject& p, bool robot, bool generated) {
    return {p.value(QLatin1String("playerID")).toInteger(),
            p.value(QLatin1String("pseudo")).toString(),
            {},
            {},
            {},
            p.value(QLatin1String("countryCode")).toString(),
            p.value(QLatin1String("serie")).toString(),
            p.value(QLatin1String("avatar")).toBool(),
            p.value(QLatin1String("connected")).toBool(),
            false,
            robot,
            generated};
}

// The players the rankings make up are the same on every search: made once, not at each request.
const QList<Candidate>& madeUpCandidates() {
    static const QList<Candidate> all = [] {
        QList<Candidate> out;
        for (qint64 seed = 1; seed <= kLocalRankedPlayers; ++seed)
            out.append(rosterCandidate(*localGeneratedPlayer(kLocalGeneratedBase + seed), false, true));
        for (const auto& [serie, row] : LocalSeriesRanking::generatedPlayers())
            out.append({row.playerID,
                        row.pseudo,
                        {},
                        {},
                        {},
                        row.countryCode,
                        serie,
                        row.avatar,
                        row.connected,
                        false,
                        false,
                        true});
        return out;
    }();
    return all;
}

QList<Candidate> candidates(LocalServerState& state) {
    QList<Candidate> out;
    for (const auto& account : state.accounts().all()) {
        const QJsonObject& profile = account->profile;
        out.append({account->playerID, account->pseudo, account->mail,
                    profile.value(QLatin1String("firstName")).toString(),
                    profile.value(QLatin1String("lastName")).toString(), account->countryCode(),
                    LocalAccount::kSerie, !account->avatar.isEmpty(), state.isOnline(account->playerID),
                    !account->ownPassword});
    }
    for (const QJsonValue& v : localRoster())
        out.append(rosterCandidate(v.toObject(), true, false));
    out.append(madeUpCandidates());
    return out;
}

bool matches(const Candidate& c, const QString& pattern, qint64 type) {
    // Finds the pattern anywhere in the text, whatever the case: "nna" finds "Anna". An empty
    // pattern would match every text, which the handler's minimum length rules out.
    const auto has = [&pattern](const QString& text) { return text.contains(pattern, Qt::CaseInsensitive); };
    // An address is found only whole: a part of one tells nothing about whose it is.
    const bool sameMail = !c.mail.isEmpty() && c.mail.compare(pattern, Qt::CaseInsensitive) == 0;
    switch (type) {
    case all:
        return has(c.pseudo) || has(c.firstName) || has(c.lastName) || sameMail;
    case lastName:
        return has(c.lastName);
    case pseudo:
        return has(c.pseudo);
    case mail:
        return sameMail;
    default:
        return false;
    }
}

// Builds one player's entry as the caller sees it. The optional fields are left out when there is
// nothing to tell, rather than sent empty, and a country of "00" counts as none.
QJsonObject record(const LocalServerState& state, qint64 caller, const Candidate& c) {
    const LocalRelationStore& relations = state.relations();
    QJsonObject out{{"playerID", c.playerID},   {"pseudo", c.pseudo},
                    {"connected", c.connected}, {"avatar", c.avatar},
                    {"serie", c.serie},         {"relationMask", relations.mask(caller, c.playerID)}};
    if (!c.country.isEmpty() && c.country != QLatin1String("00")) {
        out.insert(QStringLiteral("country"), c.country);
        out.insert(QStringLiteral("countryCode"), c.country);
    }
    if (!c.firstName.isEmpty())
        out.insert(QStringLiteral("firstName"), c.firstName);
    if (!c.lastName.isEmpty())
        out.insert(QStringLiteral("lastName"), c.lastName);
    // The request this player sent the caller, while it waits.
    const QString message = relations.requestMessage(c.playerID, caller);
    if (!message.isEmpty())
        out.insert(QStringLiteral("message"), message);
    return out;
}

} // namespace

LocalPlayerSearchRoutes::LocalPlayerSearchRoutes(GameServer& server, LocalServerState& state)
    : QObject(&server) {
    Router& router = server.router();
    using Type = Router::Param::Type;
    router.add({kPlayer,
                QStringLiteral("searchPlayer"),
                Router::Guard::session,
                {{QStringLiteral("pattern"), Type::string, true}, {QStringLiteral("type"), Type::integer}},
                [&state](const RecordedRequest& r) {
                    const QJsonObject in = r.json();
                    const QString pattern = in.value(QLatin1String("pattern")).toString().trimmed();
                    const qint64 type = in.value(QLatin1String("type")).toInteger();
                    // The chat screens search nicknames from the first letter typed.
                    const qsizetype minimum = type == pseudo ? 1 : kMinPattern;
                    if (pattern.size() < minimum || type < all || type > mail)
                        return ScriptedAnswer::exception(QStringLiteral("COMMON_PARAMETER_NOT_VALID"),
                                                         QStringLiteral("pattern"));
                    if (pattern.startsWith(QLatin1Char('@')) && (type == all || type == mail))
                        return ScriptedAnswer::exception(QStringLiteral("PRESENCE_BAD_FORMAT_LOGIN"),
                                                         QStringLiteral("pattern"));
                    const qint64 caller = state.playerFor(r).value_or(0);
                    QJsonArray results;
                    for (const Candidate& c : candidates(state)) {
                        if (results.size() == kMaxResults)
                            break;
                        if (c.playerID != caller && matches(c, pattern, type))
                            results.append(record(state, caller, c));
                    }
                    return ScriptedAnswer::data(QJsonObject{{"results", results}});
                }});
    router.add(
        {kPlayer,
         QStringLiteral("getSuggestedPlayers"),
         Router::Guard::session,
         {},
         [&state](const RecordedRequest& r) {
             const qint64 caller = state.playerFor(r).value_or(0);
             const LocalRelationStore& relations = state.relations();
             QList<Candidate> listed;
             for (const Candidate& c : candidates(state))
                 if (c.playerID != caller && !c.guest && !c.robot && !c.generated &&
                     relations.mask(caller, c.playerID) == 0 && relations.mask(c.playerID, caller) == 0)
                     listed.append(c);
             std::stable_sort(listed.begin(), listed.end(), [](const Candidate& a, const Candidate& b) {
                 return a.connected && !b.connected;
             });
             QJsonArray players;
             for (const Candidate& c : listed)
                 players.append(record(state, caller, c));
             return ScriptedAnswer::data(QJsonObject{{"listPlayer", players}});
         }});
}

} // namespace qv::local
