/*
 * Answers the federation tournament requests and supplies the rules for playing such a tournament.
 * A fixed table of entries, laid out from m_origin, is merged at each answer with what the
 * accounts keep under the "federation" service: registrations, licence, instant flag and past
 * ends. Handlers read that part with mineOf, change the copy and write it back with keep, which
 * also saves. Playing goes through playRefusal first and notePlay after. The archives are computed
 * from the stored games on demand, and the summary takes its last tournament from the same rows,
 * so the two agree.
 */
#include "services/LocalFederationRoutes.h"

#include "services/LocalArchivePage.h"
#include "services/LocalGameRoutes.h"
#include "services/LocalResultRoutes.h"
#include "state/DealIds.h"
#include "state/LocalServerState.h"

#include "platform/Clock.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <array>
#include <cmath>

namespace qv::local {

namespace {

// These texts serve both as request and answer field names and as keys in the stored account data,
// so changing one changes what saved accounts are read by.
const QString kTournament = QStringLiteral("tournament");
const QString kService = QStringLiteral("federation");
const QString kLicence = QStringLiteral("licence");
const QString kRegistered = QStringLiteral("registered");
const QString kInstant = QStringLiteral("instantUnderWay");
const QString kTourID = QStringLiteral("tourID");
const QString kPast = QStringLiteral("past");

constexpr qint64 kMinute = 60 * 1000;
constexpr qint64 kHour = 60 * kMinute;
constexpr qint64 kDay = 24 * kHour;
// Points of a tournament that ended less than this ago are still being computed.
constexpr qint64 kPointsDelay = kHour;
// The most points a tournament gives, to its winner.
constexpr double kTopPoints = 10.0;

// One tournament of a code's book; times are relative to the moment of the answer.
struct Entry {
    const char* suffix;
    // Statuses 1 and 2 accept registration and play. Status 3 is answered as finished, and 0 and 4
    // refuse both registering and playing.
    qint64 status;
    // Milliseconds added to m_origin, as is endIn. A negative value is a start before the origin:
    // "late" began one hour before it and ends 24 hours after it.
    qint64 startIn;
    qint64 endIn;
    qint64 nbDeals;
    qint64 resultType;
    // Generated players registered; accounts that register come on top.
    qint64 nbPlayers;
    // Adds a sub-name and an information address to the listed tournament; endowed adds a flag of
    // its own. Both fields are left out of the answer when false.
    bool special = false;
    bool endowed = false;
};

// The deal result's next-tournament choice walks this list in order: the closed, cancelled and
// too-short ones come before the first one it may register to, "late".
const std::array<Entry, 9> kBook{{
    {"status0", 0, 2 * kHour, 26 * kHour, 20, 1, 0},
    {"status3", 3, -26 * kHour, -2 * kHour, 10, 0, 57},
    {"status4", 4, 24 * kHour, 48 * kHour, 20, 1, 0},
    {"soon", 1, -2 * kHour, 20 * kMinute, 20, 1, 12},
    {"late", 2, -kHour, 24 * kHour, 20, 1, 31},
    {"running", 1, -kHour, 5 * kHour, 10, 0, 43},
    {"coming", 1, 3 * kHour, 6 * kHour, 10, 1, 8},
    {"special", 1, 4 * kHour, 7 * kHour, 20, 0, 15, true},
    {"endowed", 1, 26 * kHour, 29 * kHour, 20, 1, 21, false, true},
}};

// The text passed on is the name of the request field that was refused, not a sentence for the
// player.
ScriptedAnswer invalid(const QString& what) {
    return ScriptedAnswer::exception(QStringLiteral("COMMON_PARAMETER_NOT_VALID"), what);
}

ScriptedAnswer unknownSession() {
    return ScriptedAnswer::exception(QStringLiteral("SESSION_INVALID_SESSION_ID"),
                                     QStringLiteral("unknown session"));
}

// A missing or non-text field gives an empty code, which categoryOf answers with 0, so one test
// covers both an absent and an unknown federation.
QString codeOf(const RecordedRequest& request) {
    return request.json().value(kService).toString();
}

// Gives a copy of what the account keeps for one federation. A level that is not there yet reads
// as an empty object, so a first visit needs no set-up, but a change to the copy counts only once
// keep has written it.
QJsonObject mineOf(const LocalAccount& account, const QString& code) {
    return account.services.value(kService).toObject().value(code).toObject();
}

// JSON objects are values, so the nested object is taken out, changed and put back level by level.
// The entry of this code is replaced whole: pass a copy from mineOf with the change added, or its
// other fields are lost. The other federations' entries stay as they were.
void keep(LocalServerState& state, LocalAccount& account, const QString& code, const QJsonObject& mine) {
    QJsonObject all = account.services.value(kService).toObject();
    all.insert(code, mine);
    account.services.insert(kService, all);
    state.save();
}

// Letters are accepted for one code alone: "12A4" passes for ACBL and fails for FFB. An empty text
// fails for both, so the settings route, where empty means removal, must test for that before
// calling.
bool validLicence(const QString& code, const QString& licence) {
    // Licence numbers are a few characters long: a longer text is no licence.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,32}$"));
    // The classes are spelt out as ASCII ranges, so accented letters and the digits of other
    // scripts do not match.
    static const QRegularExpression alphanumeric(QStringLiteral("^[0-9A-Za-z]{1,32}$"));
    return (code == QLatin1String("ACBL") ? alphanumeric : digits).match(licence).hasMatch();
}

} // namespace

// The comparison is exact and case matters: "FFB" gives 11, "ffb" gives 0. Since 0 means unknown
// to the callers, no federation in kCodes may take 0 as its category.
qint64 LocalFederationRoutes::categoryOf(const QString& code) {
    for (const Code& c : kCodes)
        if (code == QLatin1String(c.code))
            return c.category;
    return 0;
}

bool LocalFederationRoutes::isFederationCategory(qint64 category) {
    return std::any_of(kCodes.begin(), kCodes.end(),
                       [category](const Code& c) { return c.category == category; });
}

namespace {

// The reverse of categoryOf. A category outside kCodes, such as 12, gives an empty text, by which
// archives knows that the request is not for a federation.
QString codeOfCategory(qint64 category) {
    for (const LocalFederationRoutes::Code& c : LocalFederationRoutes::kCodes)
        if (c.category == category)
            return QLatin1String(c.code);
    return {};
}

// Gives "FFB-past1" for the newest, with k rising into the past. The code must stay in front of
// the first dash, because endOf reads the federation from there.
QString pastID(const QString& code, qint64 k) {
    return code + QStringLiteral("-past%1").arg(k);
}

} // namespace

// The server becomes the QObject parent and so owns this object, while the handlers capture this
// and use the references held here. m_origin is cut down to the whole minute by integer division:
// a start at 12:34:56 counts as 12:34:00.
LocalFederationRoutes::LocalFederationRoutes(GameServer& server, LocalServerState& state,
                                             LocalGameRoutes& games)
    : QObject(&server)
    , m_server(server)
    , m_state(state)
    , m_games(games)
    , m_origin(Clock::now().toMSecsSinceEpoch() / 60000 * 60000) {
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
                    // instant leaves the id out until notePlay has recorded a first play, so it is
                    // put in here whatever that flag says.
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
             // find also gives nothing for an unknown federation code, so such a request is
             // answered as an invalid tourID and needs no check of its own. The object it returns
             // is a snapshot taken before the registration changes.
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
             // Withdrawing stores false instead of removing the key. The readers use toBool, so a
             // stored false and a missing id count the same.
             registered.insert(tourID, wanted);
             mine.insert(kRegistered, registered);
             keep(m_state, *account, code, mine);
             // The count was read before the change, so the player's old state is taken off and
             // the new one added. With 31 registered, a first registration gives 31 + 1 - 0 = 32,
             // and sending it again gives 32 + 1 - 1 = 32.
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
                    // An empty licence passes both checks, because it asks for the stored one to
                    // be removed.
                    if (!licence.isEmpty() && !validLicence(code, licence))
                        return ScriptedAnswer::exception(
                            QStringLiteral("TOURNAMENT_FEDERATION_LICENCE_NOT_VALID"), kLicence);
                    // The number must be unique within this federation, so every account's entry
                    // for the code is compared. The player's own account is skipped, which lets
                    // the same licence be sent again without a refusal.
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

// Builds the list anew at each call from the fixed entries and the stored accounts and games. The
// registered flag comes from mine, but the counts come from the accounts themselves, so mine has
// to be the player's current entry for the two to agree. A playerID of 0 serves a request without
// an account.
QJsonArray LocalFederationRoutes::book(const QString& code, qint64 playerID, const QJsonObject& mine,
                                       bool withEnded) const {
    const qint64 now = Clock::now().toMSecsSinceEpoch();
    const QJsonObject registered = mine.value(kRegistered).toObject();
    QJsonArray list;
    for (const Entry& e : kBook) {
        // Entries drop out once their end is reached: "soon" leaves the list 20 minutes after
        // m_origin. Status 3 is exempt, since its end lies before the origin and it would
        // otherwise not be listed at all.
        if (!withEnded && e.status != 3 && m_origin + e.endIn <= now)
            continue;
        const QString id = QString(code + QLatin1Char('-') + QLatin1String(e.suffix));
        const bool isRegistered = registered.value(id).toBool(false);
        // The accounts registered, and the player's friends among them.
        qint64 accounts = 0;
        // A friend is counted only if registered and joined to the player by the friends bit of
        // the relation mask. The player's own registration raises accounts but not friends.
        qint64 friends = 0;
        for (const auto& account : m_state.accounts().all())
            if (mineOf(*account, code).value(kRegistered).toObject().value(id).toBool()) {
                ++accounts;
                if (account->playerID != playerID &&
                    (m_state.relations().mask(playerID, account->playerID) & LocalRelationStore::friends))
                    ++friends;
            }
        // Only games marked finished count. LocalGameRoutes stores forfeited deals as finished
        // too, so they appear among the played deals.
        QJsonArray played;
        for (const auto& game : m_state.games().gamesOf(playerID))
            if (game->finished && game->tournamentID == id)
                played.append(game->record.value(QLatin1String("dealIDstr")));
        QJsonObject t{{kTourID, id},
                      {"dateStart", m_origin + e.startIn},
                      {"dateEnd", m_origin + e.endIn},
                      {"status", e.status},
                      {"nbDeals", e.nbDeals},
                      {"resultType", e.resultType},
                      {"isPlayerRegistered", isRegistered},
                      {"nbPlayersRegistered", e.nbPlayers + accounts},
                      {"nbFriendsRegistered", friends},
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

// Gives the tournament an end that moves on in steps of 24 hours. Thirty hours after its start,
// the division gives 1, plus 1 makes 2 days, so it ends 48 hours after the start. At exactly 24
// hours the result is 2 as well, which keeps the end later than now.
QJsonObject LocalFederationRoutes::instant(const QString& code, const QJsonObject& mine) const {
    // Open for a day at a time from an hour before the server's start; always open now.
    const qint64 start = m_origin - kHour;
    const qint64 days = (Clock::now().toMSecsSinceEpoch() - start) / (24 * kHour) + 1;
    QJsonObject t{{"dateStart", start}, {"dateEnd", start + days * 24 * kHour},
                  {"status", 2},        {"nbDeals", 4},
                  {"resultType", 1},    {"nbPlayersRegistered", 6}};
    // The instant tournament gets its id once the player has started it.
    if (mine.value(kInstant).toBool())
        t.insert(kTourID, QString(code + QStringLiteral("-instant")));
    return t;
}

// Without an account it still gives the general list, with player 0 and no stored choices. The
// route has already refused an unknown session by then.
QJsonObject LocalFederationRoutes::summary(const RecordedRequest& request, const QString& code) {
    const auto account = m_state.accountFor(request);
    const QJsonObject mine = account ? mineOf(*account, code) : QJsonObject();
    QJsonObject out{
        {"tournaments", book(code, account ? account->playerID : 0, mine)},
        {"federationURL",
         m_server.baseUrl().resolved(QUrl(QString(QStringLiteral("federation/") + code))).toString()},
        {"instantTournament", instant(code, mine)}};
    // The same tournament, and the same field, as the newest finished row of the archives.
    for (const QJsonValue& v : archiveRows(account ? account->playerID : 0, code, mine)) {
        const QJsonObject row = v.toObject();
        // Rows come newest first, so the first finished one is the last tournament and the loop
        // stops there. Those still being played are passed over.
        if (!row.value(QLatin1String("finished")).toBool())
            continue;
        out.insert(QStringLiteral("lastTournament"),
                   QJsonObject{{"tourIDstr", row.value(QLatin1String("tournamentID"))},
                               {"categoryID", categoryOf(code)},
                               {"name", code},
                               {"nbTotalPlayer", row.value(QLatin1String("nbPlayers"))},
                               {"resultType", row.value(QLatin1String("resultType"))},
                               {"countDeal", row.value(QLatin1String("countDeal"))}});
        break;
    }
    // The field is left out when no licence is stored, rather than sent empty.
    if (mine.contains(kLicence))
        out.insert(kLicence, mine.value(kLicence));
    return out;
}

// The category is looked at before the session, so that for other categories the answer is none,
// not a refusal, and the caller can deal with them itself.
std::optional<ScriptedAnswer> LocalFederationRoutes::archives(const RecordedRequest& request) {
    const QJsonObject in = request.json();
    const QString code = codeOfCategory(in.value(QLatin1String("categoryID")).toInteger());
    if (code.isEmpty())
        return std::nullopt;
    const auto account = m_state.accountFor(request);
    if (!account)
        return unknownSession();
    const std::optional<ArchivePage> page = ArchivePage::of(in);
    if (!page)
        return ArchivePage::refusal();
    const QJsonArray all = archiveRows(account->playerID, code, mineOf(*account, code));
    // The rows are computed in full to know their number, then picked by position. The lambda
    // refers to the local array and is good only while this call lasts.
    return page->answer(all.size(), [&all](qint64 i) { return all.at(i); });
}

// Does nothing for an unknown player or code, or when past ends are already stored; that stored
// object is what makes a second call harmless.
void LocalFederationRoutes::playPast(qint64 playerID, const QString& code) {
    const auto found = m_state.accounts().byPlayerID(playerID);
    if (!found || !categoryOf(code))
        return;
    LocalAccount& account = *found;
    QJsonObject mine = mineOf(account, code);
    if (mine.contains(kPast))
        return;
    // The newest ended a moment ago, its points not yet computed; the others a few days apart.
    const qint64 now = Clock::now().toMSecsSinceEpoch();
    // The ends, by number: 1 lies 30 minutes back, inside kPointsDelay, so its points read as
    // awaited; 2 lies 3 days back, and 12 lies (12 - 1) * 3 = 33 days back.
    QJsonObject past;
    for (qint64 k = 1; k <= kPastTournaments; ++k)
        past.insert(pastID(code, k), k == 1 ? now - 30 * kMinute : now - (k - 1) * 3 * kDay);
    mine.insert(kPast, past);
    // The ends are kept before the games are played out, so that endOf already knows these
    // tournaments while their games are being stored.
    keep(m_state, account, code, mine);
    const LocalGameRoutes::Start start{"tournament", "playTournamentFederation", categoryOf(code),
                                       "tournamentID"};
    // Goes from the oldest to the newest, so the games enter the store in the order of their
    // dates. Numbers 3, 6, 9 and 12 get result type 0, the others 1, and the first deal is dated
    // three hours before the end.
    for (qint64 k = kPastTournaments; k >= 1; --k) {
        const qint64 end = past.value(pastID(code, k)).toInteger();
        m_games.playOut(account.playerID, start, pastID(code, k), k % 3 == 0 ? 0 : 1,
                        LocalGameRoutes::kDealCount,
                        QDateTime::fromMSecsSinceEpoch(end - 3 * kHour, Qt::UTC));
    }
    m_state.save();
}

// Turns the player's stored games of the category into rows, in the newest-first order that
// playedTournaments gives. Nothing of a row is stored: rank and points are worked out again at
// each call, and so follow the field as it grows.
QJsonArray LocalFederationRoutes::archiveRows(qint64 playerID, const QString& code,
                                              const QJsonObject& mine) const {
    QList<LocalGameRoutes::Played> played =
        LocalGameRoutes::playedTournaments(m_state, playerID, categoryOf(code));

    const qint64 now = Clock::now().toMSecsSinceEpoch();
    QJsonArray rows;
    for (const LocalGameRoutes::Played& p : played) {
        const QJsonArray& deals = p.deals;
        // With a known end, a tournament is finished when that moment is reached, however few
        // deals were played. The instant tournament has no end and is finished only when its deals
        // are complete.
        const std::optional<qint64> end = endOf(code, p.id, mine, m_origin);
        const bool finished = (end && *end <= now) || p.deals.size() >= p.dealCount;
        const LocalResultRoutes::Standing place =
            LocalResultRoutes::standing(m_state, playerID, p.id, p.resultType);
        const bool ranked = finished && place.rank > 0;
        // A value of -1 means no points. Only the better half of the field scores: among 20
        // players, rank 3 gets 10 * 18 / 20 = 9 points and rank 10 gets 5.5, while for rank 11
        // twice the rank, 22, exceeds 21 and it stays at -1. The winner gets the full 10. The sum
        // is rounded to two decimals.
        double points = -1;
        // A value of -2 tells that points are still awaited. It needs a known end, so a completed
        // instant tournament shows its points at once.
        if (ranked && end && now - *end < kPointsDelay)
            points = -2;
        else if (ranked && place.rank * 2 <= place.players + 1)
            points = std::round(100.0 * kTopPoints * double(place.players - place.rank + 1) /
                                double(place.players)) /
                     100.0;
        QJsonObject row{{"tournamentID", p.id},       {"date", p.lastPlay},
                        {"finished", finished},       {"rank", ranked ? place.rank : -1},
                        {"nbPlayers", place.players}, {"result", place.result},
                        {"resultType", p.resultType}, {"countDeal", p.dealCount},
                        {"listPlayedDeals", deals},   {"masterPoints", points}};
        if (p.id == QString(code + QStringLiteral("-instant")))
            row.insert(QStringLiteral("type"), QStringLiteral("instant"));
        rows.append(row);
    }
    return rows;
}

// Past ends are absolute times from the account, while book ends are offsets that need the origin.
// A missing past entry is not a number and falls through to the book, where "FFB-coming" gives
// origin plus 6 hours. The instant id is in neither and gives none.
std::optional<qint64> LocalFederationRoutes::endOf(const QString& code, const QString& tourID,
                                                   const QJsonObject& mine, qint64 origin) {
    const QJsonValue past = mine.value(kPast).toObject().value(tourID);
    if (past.isDouble())
        return past.toInteger();
    for (const Entry& e : kBook)
        if (tourID == QString(code + QLatin1Char('-') + QLatin1String(e.suffix)))
            return origin + e.endIn;
    return std::nullopt;
}

std::optional<qint64> LocalFederationRoutes::endOf(qint64 playerID, const QString& tourID) const {
    // The federation is the part before the first dash: "FFB-past3" gives "FFB". An ordinary id
    // such as "T12" has no dash, is looked up whole, is no federation code and gives none.
    const QString code = tourID.section(QLatin1Char('-'), 0, 0);
    const auto account = m_state.accounts().byPlayerID(playerID);
    if (!categoryOf(code) || !account)
        return std::nullopt;
    return endOf(code, tourID, mineOf(*account, code), m_origin);
}

// Searches the list with ended tournaments included, so that a caller can tell one that is over
// from one that does not exist. The ids of past tournaments are not in the book and are not found
// here.
std::optional<QJsonObject> LocalFederationRoutes::find(const RecordedRequest& request, const QString& code,
                                                       const QString& tourID) const {
    const auto account = m_state.accountFor(request);
    if (!categoryOf(code) || !account)
        return std::nullopt;
    for (const QJsonValue& t : book(code, account->playerID, mineOf(*account, code), true))
        if (t.toObject().value(kTourID).toString() == tourID)
            return t.toObject();
    return std::nullopt;
}

qint64 LocalFederationRoutes::playCategory(const RecordedRequest& request) {
    return categoryOf(codeOf(request));
}

// Needs a known code to be of use: with an empty one the result is just "-instant". playRefusal
// therefore checks the code before it relies on this id.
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
    // The instant tournament needs neither a registration nor a look at the book, where it would
    // not be found.
    if (id == QString(code + QStringLiteral("-instant")))
        return std::nullopt;
    const auto tournament = find(request, code, id);
    if (!tournament)
        return invalid(QStringLiteral("tournamentID"));
    const qint64 now = Clock::now().toMSecsSinceEpoch();
    const qint64 status = tournament->value(QLatin1String("status")).toInteger();
    // Tested before the registration, so that a tournament that is over is reported as finished to
    // a player who had not registered too. An end equal to now counts as over.
    if (status == 3 || tournament->value(QLatin1String("dateEnd")).toInteger() <= now)
        return ScriptedAnswer::exception(QStringLiteral("TOURNAMENT_FINISHED"), id);
    // One error code covers three cases: a status that takes no players, a start still to come,
    // and a player who is not registered.
    if ((status != 1 && status != 2) || tournament->value(QLatin1String("dateStart")).toInteger() > now ||
        !tournament->value(QLatin1String("isPlayerRegistered")).toBool())
        return ScriptedAnswer::exception(QStringLiteral("TOURNAMENT_FEDERATION_NOT_REGISTER"), id);
    return std::nullopt;
}

// Does not check the federation code itself, so it is to be called once playRefusal has let the
// request through. From then on instant includes the tournament's id.
void LocalFederationRoutes::notePlay(const RecordedRequest& request) {
    const QString code = codeOf(request);
    const auto account = m_state.accountFor(request);
    if (!account || playTournamentID(request) != QString(code + QStringLiteral("-instant")))
        return;
    QJsonObject mine = mineOf(*account, code);
    // The flag is set once and stays; returning here spares a save at each later deal.
    if (mine.value(kInstant).toBool())
        return;
    mine.insert(kInstant, true);
    keep(m_state, *account, code, mine);
}

} // namespace qv::local
