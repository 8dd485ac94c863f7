#include "services/LocalFederationRoutes.h"

#include "state/LocalServerState.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QUrl>

#include <array>

namespace qv::local {

namespace {

const QString kTournament = QStringLiteral("tournament");
const QString kService = QStringLiteral("federation");
const QString kLicence = QStringLiteral("licence");
const QString kRegistered = QStringLiteral("registered");
const QString kInstant = QStringLiteral("instantUnderWay");
const QString kTourID = QStringLiteral("tourID");

constexpr qint64 kMinute = 60 * 1000;
constexpr qint64 kHour = 60 * kMinute;

struct Code {
    const char* code;
    qint64 category;
};
constexpr std::array<Code, 16> kCodes{{{"FFB", 11},
                                       {"FSB", 13},
                                       {"NBF", 14},
                                       {"WBF", 17},
                                       {"EBU", 18},
                                       {"TBF", 19},
                                       {"PQ", 20},
                                       {"EBL", 21},
                                       {"FPB", 23},
                                       {"RBBF", 24},
                                       {"AEB", 25},
                                       {"CBS", 26},
                                       {"PBU", 27},
                                       {"ACBL", 28},
                                       {"SBF", 30},
                                       {"DBF", 31}}};

// One tournament of a code's book; times are relative to the moment of the answer.
struct Entry {
    const char* suffix;
    qint64 status;
    qint64 startIn;
    qint64 endIn;
    qint64 nbDeals;
    qint64 resultType;
    qint64 nbPlayers;
    qint64 nbFriends;
    bool registered;
    bool special = false;
    bool endowed = false;
};

// The deal result's next-tournament choice walks this list in order: the closed, cancelled and
// too-short ones come before the first one it may register to, "late".
const std::array<Entry, 9> kBook{{
    {"status0", 0, 2 * kHour, 26 * kHour, 20, 1, 0, 0, false},
    {"status3", 3, -26 * kHour, -2 * kHour, 10, 0, 57, 1, false},
    {"status4", 4, 24 * kHour, 48 * kHour, 20, 1, 0, 0, false},
    {"soon", 1, -2 * kHour, 20 * kMinute, 20, 1, 12, 0, false},
    {"late", 2, -kHour, 24 * kHour, 20, 1, 31, 0, false},
    {"running", 1, -kHour, 5 * kHour, 10, 0, 44, 3, true},
    {"coming", 1, 3 * kHour, 6 * kHour, 10, 1, 8, 1, false},
    {"special", 1, 4 * kHour, 7 * kHour, 20, 0, 15, 0, false, true},
    {"endowed", 1, 26 * kHour, 29 * kHour, 20, 1, 21, 0, false, false, true},
}};

ScriptedAnswer invalid(const QString& what) {
    return ScriptedAnswer::exception(QStringLiteral("COMMON_PARAMETER_NOT_VALID"), what);
}

ScriptedAnswer unknownSession() {
    return ScriptedAnswer::exception(QStringLiteral("SESSION_INVALID_SESSION_ID"),
                                     QStringLiteral("unknown session"));
}

QString codeOf(const RecordedRequest& request) {
    return request.json().value(kService).toString();
}

QJsonObject mineOf(const LocalAccount& account, const QString& code) {
    return account.services.value(kService).toObject().value(code).toObject();
}

void keep(LocalServerState& state, LocalAccount& account, const QString& code, const QJsonObject& mine) {
    QJsonObject all = account.services.value(kService).toObject();
    all.insert(code, mine);
    account.services.insert(kService, all);
    state.save();
}

bool validLicence(const QString& code, const QString& licence) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    static const QRegularExpression alphanumeric(QStringLiteral("^[0-9A-Za-z]+$"));
    return (code == QLatin1String("ACBL") ? alphanumeric : digits).match(licence).hasMatch();
}

} // namespace

qint64 LocalFederationRoutes::categoryOf(const QString& code) {
    for (const Code& c : kCodes)
        if (code == QLatin1String(c.code))
            return c.category;
    return 0;
}

LocalFederationRoutes::LocalFederationRoutes(GameServer& server, LocalServerState& state)
    : m_server(server)
    , m_state(state) {
    Router& router = server.router();
    using Type = Router::Param::Type;

    router.add({kTournament,
                QStringLiteral("getFederationSummary"),
                Router::Guard::session,
                {{kService}},
                [this](const RecordedRequest& r) {
                    const QString code = codeOf(r);
                    if (!categoryOf(code))
                        return invalid(kService);
                    if (!m_state.accountFor(r))
                        return unknownSession();
                    return ScriptedAnswer::data(summary(r, code));
                }});

    router.add({kTournament,
                QStringLiteral("getInstantTournament"),
                Router::Guard::session,
                {{kService}},
                [this](const RecordedRequest& r) {
                    const QString code = codeOf(r);
                    const auto account = m_state.accountFor(r);
                    if (!categoryOf(code))
                        return invalid(kService);
                    if (!account)
                        return unknownSession();
                    // The tournament handed out is the one the player is to play: it carries its id.
                    QJsonObject tournament = instant(code, mineOf(*account, code));
                    tournament.insert(kTourID, QString(code + QStringLiteral("-instant")));
                    return ScriptedAnswer::data(QJsonObject{{kTournament, tournament}});
                }});

    router.add(
        {kTournament,
         QStringLiteral("registerTournamentFederation"),
         Router::Guard::session,
         {{kService}, {kTourID}, {QStringLiteral("register"), Type::boolean}},
         [this](const RecordedRequest& r) {
             const QString code = codeOf(r);
             const QString tourID = r.json().value(kTourID).toString();
             const auto account = m_state.accountFor(r);
             if (!account)
                 return unknownSession();
             const auto tournament = find(r, code, tourID);
             if (!tournament)
                 return invalid(kTourID);
             const qint64 status = tournament->value(QLatin1String("status")).toInteger();
             if (status != 1 && status != 2)
                 return ScriptedAnswer::exception(QStringLiteral("TOURNAMENT_FEDERATION_REGISTRATION_CLOSED"),
                                                  tourID);
             const bool wanted = r.json().value(QLatin1String("register")).toBool();
             const bool was = tournament->value(QLatin1String("isPlayerRegistered")).toBool();
             QJsonObject mine = mineOf(*account, code);
             QJsonObject registered = mine.value(kRegistered).toObject();
             registered.insert(tourID, wanted);
             mine.insert(kRegistered, registered);
             keep(m_state, *account, code, mine);
             const qint64 count = tournament->value(QLatin1String("nbPlayersRegistered")).toInteger() +
                                  (wanted ? 1 : 0) - (was ? 1 : 0);
             return ScriptedAnswer::data(QJsonObject{{"result", true}, {"nbPlayersRegistered", count}});
         }});

    router.add({kTournament,
                QStringLiteral("setFederationSettings"),
                Router::Guard::session,
                {{kService}, {kLicence}},
                [this](const RecordedRequest& r) {
                    const QString code = codeOf(r);
                    const QString licence = r.json().value(kLicence).toString();
                    const auto account = m_state.accountFor(r);
                    if (!categoryOf(code))
                        return invalid(kService);
                    if (!account)
                        return unknownSession();
                    if (!licence.isEmpty() && !validLicence(code, licence))
                        return ScriptedAnswer::exception(
                            QStringLiteral("TOURNAMENT_FEDERATION_LICENCE_NOT_VALID"), kLicence);
                    if (!licence.isEmpty())
                        for (const auto& other : m_state.accounts().all())
                            if (other->playerID != account->playerID &&
                                mineOf(*other, code).value(kLicence).toString() == licence)
                                return ScriptedAnswer::exception(
                                    QStringLiteral("TOURNAMENT_FEDERATION_LICENCE_ALREADY_USED"), kLicence);
                    QJsonObject mine = mineOf(*account, code);
                    if (licence.isEmpty())
                        mine.remove(kLicence);
                    else
                        mine.insert(kLicence, licence);
                    keep(m_state, *account, code, mine);
                    return ScriptedAnswer::data(QJsonObject{{"result", true}});
                }});
}

QJsonArray LocalFederationRoutes::book(const QString& code, qint64 playerID, const QJsonObject& mine) const {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const QJsonObject registered = mine.value(kRegistered).toObject();
    QJsonArray list;
    for (const Entry& e : kBook) {
        const QString id = QString(code + QLatin1Char('-') + QLatin1String(e.suffix));
        const bool isRegistered = registered.value(id).toBool(e.registered);
        QJsonArray played;
        for (const auto& game : m_state.games().gamesOf(playerID))
            if (game->finished && game->tournamentID == id)
                played.append(game->record.value(QLatin1String("dealIDstr")));
        QJsonObject t{{kTourID, id},
                      {"dateStart", now + e.startIn},
                      {"dateEnd", now + e.endIn},
                      {"status", e.status},
                      {"nbDeals", e.nbDeals},
                      {"resultType", e.resultType},
                      {"isPlayerRegistered", isRegistered},
                      {"nbPlayersRegistered", e.nbPlayers - (e.registered ? 1 : 0) + (isRegistered ? 1 : 0)},
                      {"nbFriendsRegistered", e.nbFriends},
                      {"listPlayedDeals", played}};
        if (e.special) {
            t.insert(QStringLiteral("special"), true);
            t.insert(QStringLiteral("subName"), QStringLiteral("Spring cup"));
            t.insert(QStringLiteral("infoURL"), m_server.baseUrl()
                                                    .resolved(QUrl(QString(QStringLiteral("federation/") +
                                                                           code + QStringLiteral("/info"))))
                                                    .toString());
        }
        if (e.endowed)
            t.insert(QStringLiteral("endowed"), true);
        list.append(t);
    }
    return list;
}

QJsonObject LocalFederationRoutes::instant(const QString& code, const QJsonObject& mine) const {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QJsonObject t{{"dateStart", now - kHour}, {"dateEnd", now + 23 * kHour}, {"status", 2}, {"nbDeals", 4},
                  {"resultType", 1},          {"nbPlayersRegistered", 6}};
    // The instant tournament gets its id once the player has started it.
    if (mine.value(kInstant).toBool())
        t.insert(kTourID, QString(code + QStringLiteral("-instant")));
    return t;
}

QJsonObject LocalFederationRoutes::summary(const RecordedRequest& request, const QString& code) const {
    const auto account = m_state.accountFor(request);
    const QJsonObject mine = account ? mineOf(*account, code) : QJsonObject();
    QJsonObject out{
        {"tournaments", book(code, account ? account->playerID : 0, mine)},
        {"federationURL",
         m_server.baseUrl().resolved(QUrl(QString(QStringLiteral("federation/") + code))).toString()},
        {"instantTournament", instant(code, mine)},
        {"lastTournament", QJsonObject{{"tourIDstr", QString(code + QStringLiteral("-last"))},
                                       {"categoryID", categoryOf(code)},
                                       {"name", code},
                                       {"nbTotalPlayer", 128},
                                       {"resultType", 1}}}};
    if (mine.contains(kLicence))
        out.insert(kLicence, mine.value(kLicence));
    return out;
}

std::optional<QJsonObject> LocalFederationRoutes::find(const RecordedRequest& request, const QString& code,
                                                       const QString& tourID) const {
    if (!categoryOf(code))
        return std::nullopt;
    for (const QJsonValue& t : summary(request, code).value(QLatin1String("tournaments")).toArray())
        if (t.toObject().value(kTourID).toString() == tourID)
            return t.toObject();
    return std::nullopt;
}

qint64 LocalFederationRoutes::playCategory(const RecordedRequest& request) {
    return categoryOf(codeOf(request));
}

QString LocalFederationRoutes::playTournamentID(const RecordedRequest& request) {
    const QString id = request.json().value(QLatin1String("tournamentID")).toString();
    return id.isEmpty() ? QString(codeOf(request) + QStringLiteral("-instant")) : id;
}

std::optional<ScriptedAnswer> LocalFederationRoutes::playRefusal(const RecordedRequest& request) const {
    const QString code = codeOf(request);
    const QString id = playTournamentID(request);
    if (!categoryOf(code))
        return invalid(kService);
    if (!m_state.accountFor(request))
        return unknownSession();
    if (id == QString(code + QStringLiteral("-instant")))
        return std::nullopt;
    const auto tournament = find(request, code, id);
    if (!tournament)
        return invalid(QStringLiteral("tournamentID"));
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 status = tournament->value(QLatin1String("status")).toInteger();
    if (status == 3 || tournament->value(QLatin1String("dateEnd")).toInteger() <= now)
        return ScriptedAnswer::exception(QStringLiteral("TOURNAMENT_FINISHED"), id);
    if ((status != 1 && status != 2) || tournament->value(QLatin1String("dateStart")).toInteger() > now ||
        !tournament->value(QLatin1String("isPlayerRegistered")).toBool())
        return ScriptedAnswer::exception(QStringLiteral("TOURNAMENT_FEDERATION_NOT_REGISTER"), id);
    return std::nullopt;
}

void LocalFederationRoutes::notePlay(const RecordedRequest& request) {
    const QString code = codeOf(request);
    const auto account = m_state.accountFor(request);
    if (!account || playTournamentID(request) != QString(code + QStringLiteral("-instant")))
        return;
    QJsonObject mine = mineOf(*account, code);
    if (mine.value(kInstant).toBool())
        return;
    mine.insert(kInstant, true);
    keep(m_state, *account, code, mine);
}

} // namespace qv::local
