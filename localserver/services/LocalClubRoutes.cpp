#include "services/LocalClubRoutes.h"

#include "core/GameServer.h"
#include "state/LocalServerState.h"

#include <QHash>
#include <QList>

#include <optional>

namespace qv::local {

namespace {

// Names both the group of routes and the entry in the account's services where the club state is
// kept. Changing it would cut accounts off from the state they already have.
const QString kClub = QStringLiteral("club");
const QString kFederationID = QStringLiteral("federationID");
const QString kClubID = QStringLiteral("clubID");
const QString kSuggested = QStringLiteral("suggested");
const QString kID = QStringLiteral("ID");

// One federation and the recipe for its clubs: seedClubs makes clubsPerCity clubs in each city. A
// federation without cities has no fixed clubs but can still be chosen. Without a country, its
// answer carries no countryCode.
struct FederationSeed {
    QString id;
    QString shortName;
    QString name;
    std::optional<QString> country;
    QList<std::pair<QString, QString>> cities; // with their zip codes
    int clubsPerCity = 0;
};

// The order here is the order of the answers, and it also fixes the club numbers. A city put in
// before others, or a new clubsPerCity, shifts the numbers after it, so a club ID kept in an
// account would then name another club. New cities belong at the end of their federation's list.
const QList<FederationSeed>& seeds() {
    static const QList<FederationSeed> list{
        {LocalClubRoutes::kFFB,
         "FFB",
         "Fédération Française de Bridge",
         "FR",
         {{"Paris", "75001"},    {"Lyon", "69001"},     {"Marseille", "13001"},  {"Toulouse", "31000"},
          {"Nice", "06000"},     {"Nantes", "44000"},   {"Strasbourg", "67000"}, {"Montpellier", "34000"},
          {"Bordeaux", "33000"}, {"Lille", "59000"},    {"Rennes", "35000"},     {"Reims", "51100"},
          {"Toulon", "83000"},   {"Grenoble", "38000"}, {"Dijon", "21000"},      {"Angers", "49000"},
          {"Nîmes", "30000"},    {"Brest", "29200"},    {"Tours", "37000"},      {"Limoges", "87000"},
          {"Amiens", "80000"},   {"Metz", "57000"},     {"Perpignan", "66000"}},
         10},
        {LocalClubRoutes::kACB,
         "ACB",
         "Associació Catalana de Bridge",
         "ES",
         {{"Barcelona", "08001"}, {"Girona", "17001"}},
         2},
        {LocalClubRoutes::kEBL, "EBL", "European Bridge League", "", {{"Lausanne", "1003"}}, 1},
        {LocalClubRoutes::kWBF, "WBF", "World Bridge Federation", std::nullopt, {}, 0},
        {LocalClubRoutes::kPABF,
         "PABF",
         "Pacific Asia Bridge Federation",
         std::nullopt,
         {{"Singapore", "018956"}},
         2},
        {"6",
         "ACBL",
         "American Contract Bridge League",
         "US",
         {{"Horn Lake", "38637"}, {"New York", "10001"}},
         2},
        {"7", "EBU", "English Bridge Union", "GB", {{"London", "W1A 1AA"}, {"Manchester", "M1 1AE"}}, 2},
        {"8", "FIGB", "Federazione Italiana Gioco Bridge", "IT", {{"Milano", "20121"}, {"Roma", "00184"}}, 2},
        {"9", "DBV", "Deutscher Bridge-Verband", "DE", {{"Berlin", "10115"}, {"München", "80331"}}, 2},
        {"10", "NBB", "Nederlandse Bridge Bond", "NL", {{"Amsterdam", "1011"}, {"Utrecht", "3511"}}, 2},
        {"11", "SBF", "Svenska Bridgeförbundet", "SE", {{"Stockholm", "111 20"}, {"Göteborg", "411 01"}}, 2},
        {"12", "NBF", "Norsk Bridgeforbund", "NO", {{"Oslo", "0150"}}, 2},
        {"13", "DBf", "Danmarks Bridgeforbund", "DK", {{"København", "1050"}}, 2},
        {"14", "FRBB", "Fédération Royale Belge de Bridge", "BE", {{"Bruxelles", "1000"}}, 2},
        {"15", "FSB", "Fédération Suisse de Bridge", "CH", {{"Genève", "1201"}}, 2},
        {"16", "FPB", "Federação Portuguesa de Bridge", "PT", {{"Lisboa", "1100"}}, 2},
        {"17", "TBF", "Türkiye Briç Federasyonu", "TR", {{"İstanbul", "34000"}}, 2},
        {"18", "ABF", "Australian Bridge Federation", "AU", {{"Sydney", "2000"}}, 2},
    };
    return list;
}

// The pointer is into the static list, so it stays valid for the life of the program. An ID that
// matches no federation gives null, which the routes use as their check.
const FederationSeed* federationSeed(const QString& id) {
    for (const FederationSeed& seed : seeds())
        if (seed.id == id)
            return &seed;
    return nullptr;
}

QJsonObject federationObject(const FederationSeed& seed) {
    QJsonObject o{{"ID", seed.id}, {"shortName", seed.shortName}, {"name", seed.name}};
    if (seed.country)
        o.insert(QStringLiteral("countryCode"), *seed.country);
    return o;
}

// A club as it is kept: the answer's keys with "federationID", and for a suggestion the region and
// the contact texts.
QJsonObject seedClub(const FederationSeed& seed, qint64 number, const QString& name, const QString& city,
                     const QString& zipCode) {
    // The ID joins the federation's ID and the club's number, as in 6-1. Unlike a federation, a
    // fixed club has a countryCode entry even when its federation names no country.
    QJsonObject club{{"ID", QStringLiteral("%1-%2").arg(seed.id).arg(number)},
                     {"federationID", seed.id},
                     {"name", name},
                     {"city", city},
                     {"zipCode", zipCode},
                     {"countryCode", seed.country.value_or(QString())},
                     {"validated", true}};
    // The first club of the ACB has no address.
    if (!(seed.id == LocalClubRoutes::kACB && number == 1))
        club.insert(QStringLiteral("address"), QStringLiteral("%1 Bridge Street").arg(number));
    return club;
}

// The fixed clubs of each federation, in the order they are listed.
const QHash<QString, QList<QJsonObject>>& seedClubs() {
    // Built once, on the first call, and only read after that; callers get a reference to it.
    static const QHash<QString, QList<QJsonObject>> clubs = [] {
        static const QStringList stems{
            "Bridge Club", "Cercle de Bridge",    "Bridge Académie", "Atout Cœur", "Grand Chelem",
            "Les As",      "Contre et Surcontre", "Bridge Loisirs",  "Le Mort",    "Sans Atout"};
        QHash<QString, QList<QJsonObject>> out;
        for (const FederationSeed& seed : seeds()) {
            // Indexing the hash creates the list, so a federation without cities gets an entry
            // too, an empty one.
            QList<QJsonObject>& list = out[seed.id];
            for (const auto& [city, zip] : seed.cities)
                for (int k = 0; k < seed.clubsPerCity; ++k) {
                    // The numbers run on through all the cities of a federation. For federation 6,
                    // Horn Lake has 1 and 2 and New York has 3 and 4, so the first New York club
                    // is 6-3, named ACBL Bridge Club 3. The tenth French club is the last one in
                    // Paris, and Lyon starts at 11.
                    const qint64 number = list.size() + 1;
                    // The French clubs carry their town in the name; the others only a number.
                    const QString name =
                        seed.id == LocalClubRoutes::kFFB
                            ? stems.at(k % stems.size()) + QLatin1Char(' ') + city
                            : QStringLiteral("%1 Bridge Club %2").arg(seed.shortName).arg(number);
                    list.append(seedClub(seed, number, name, city, zip));
                }
        }
        return out;
    }();
    return clubs;
}

// Turns a kept club into the one sent out by copying only the keys listed here. federationID, the
// region and the contact texts are held back, and a key the club lacks, such as a missing address,
// stays out of the answer.
QJsonObject clubObject(const QJsonObject& kept) {
    QJsonObject o;
    for (const char* key : {"ID", "name", "city", "countryCode", "address", "zipCode", "validated"})
        if (kept.contains(QLatin1String(key)))
            o.insert(QLatin1String(key), kept.value(QLatin1String(key)));
    return o;
}

// Gives a copy, which is empty when the account has no club state yet. Changes to it count only
// once they are put back into services, as the add helper does.
QJsonObject clubStateOf(const LocalAccount& account) {
    return account.services.value(kClub).toObject();
}

QList<QJsonObject> suggestedBy(const LocalAccount& account) {
    QList<QJsonObject> out;
    for (const QJsonValue& v : clubStateOf(account).value(kSuggested).toArray())
        out.append(v.toObject());
    return out;
}

// A club the player may see: a fixed one, or one the player suggested.
std::optional<QJsonObject> findClub(const LocalAccount& account, const QString& clubID) {
    // The hash has no set order, but that doesn't matter here: the federation's ID at the front
    // keeps the fixed club IDs apart. A club suggested by another player is not found, even with
    // the right ID.
    for (const QList<QJsonObject>& list : seedClubs())
        for (const QJsonObject& club : list)
            if (club.value(kID).toString() == clubID)
                return club;
    for (const QJsonObject& club : suggestedBy(account))
        if (club.value(kID).toString() == clubID)
            return club;
    return std::nullopt;
}

// Looks in either text without regard to case. An empty search is contained in any string, so it
// lets everything through.
bool matches(const QString& search, const QString& a, const QString& b) {
    return a.contains(search, Qt::CaseInsensitive) || b.contains(search, Qt::CaseInsensitive);
}

ScriptedAnswer invalid(const QString& what) {
    return ScriptedAnswer::exception(QStringLiteral("COMMON_PARAMETER_NOT_VALID"), what);
}

// A refusal the player meets on the form, which says why.
ScriptedAnswer refusedToPlayer(const QString& what, const QString& text) {
    return ScriptedAnswer::exception(QStringLiteral("COMMON_PARAMETER_NOT_VALID"), what,
                                     QJsonObject{{"localizedMessage", text}});
}

ScriptedAnswer unknownSession() {
    return ScriptedAnswer::exception(QStringLiteral("SESSION_INVALID_SESSION_ID"),
                                     QStringLiteral("unknown session"));
}

// Suggested clubs are numbered across every account, so that an ID names one club.
qint64 nextSuggestionNumber(LocalServerState& state) {
    // The letter in front is cut off before the number is read: with S3 and S12 kept, the highest
    // is 12 and the next ID is S13. With no suggestions at all the first is S1. The number comes
    // from what is kept now, so removing the highest suggestion would free its number for use
    // again.
    qint64 highest = 0;
    for (const auto& account : state.accounts().all())
        for (const QJsonObject& club : suggestedBy(*account))
            highest = std::max(highest, club.value(kID).toString().mid(1).toLongLong());
    return highest + 1;
}

using Param = Router::Param;
using Type = Router::Param::Type;

} // namespace

QJsonArray LocalClubRoutes::federations() {
    QJsonArray list;
    for (const FederationSeed& seed : seeds())
        list.append(federationObject(seed));
    return list;
}

// The account keeps only the IDs, and the full objects are looked up on each call. An ID that no
// longer leads to a federation or a club simply leaves its key out, so the result may hold both,
// one or neither.
QJsonObject LocalClubRoutes::membership(const LocalAccount& account) {
    const QJsonObject state = clubStateOf(account);
    QJsonObject out;
    if (const FederationSeed* seed = federationSeed(state.value(kFederationID).toString()))
        out.insert(QStringLiteral("federation"), federationObject(*seed));
    if (state.contains(kClubID))
        if (const auto club = findClub(account, state.value(kClubID).toString()))
            out.insert(QStringLiteral("club"), clubObject(*club));
    return out;
}

LocalClubRoutes::LocalClubRoutes(GameServer& server, LocalServerState& state)
    : QObject(&server) {
    Router& router = server.router();
    // The handler gets the account of the session, its club state to change, and tells whether it
    // changed that state.
    using Change = std::function<ScriptedAnswer(LocalAccount&, const QJsonObject& body, QJsonObject& mine)>;
    const auto add = [&router, &state](const char* endPoint, QList<Param> params, Change change) {
        router.add({kClub, QLatin1String(endPoint), Router::Guard::session, std::move(params),
                    [&state, change](const RecordedRequest& r) {
                        const auto account = state.accountFor(r);
                        if (!account)
                            return unknownSession();
                        QJsonObject mine = clubStateOf(*account);
                        const QJsonObject before = mine;
                        ScriptedAnswer answer = change(*account, r.json(), mine);
                        if (mine != before) {
                            account->services.insert(kClub, mine);
                            state.save();
                        }
                        return answer;
                    }});
    };

    add("getFederations", {{"search"}}, [](LocalAccount&, const QJsonObject& body, QJsonObject&) {
        const QString search = body.value(QLatin1String("search")).toString();
        QJsonArray list;
        for (const FederationSeed& seed : seeds())
            if (matches(search, seed.shortName, seed.name))
                list.append(federationObject(seed));
        return ScriptedAnswer::data(QJsonObject{{"federations", list}});
    });

    add("setFederationForPlayer", {{"federationID", Type::string, true}},
        [](LocalAccount& account, const QJsonObject& body, QJsonObject& mine) {
            if (!body.contains(kFederationID)) {
                mine.remove(kFederationID);
                mine.remove(kClubID);
                return ScriptedAnswer::data(QJsonObject{{"result", true}});
            }
            const QString id = body.value(kFederationID).toString();
            if (!federationSeed(id))
                return invalid(QStringLiteral("unknown federation"));
            mine.insert(kFederationID, id);
            // The club stays only when it belongs to the federation.
            const auto club = findClub(account, mine.value(kClubID).toString());
            if (!club || club->value(kFederationID).toString() != id)
                mine.remove(kClubID);
            return ScriptedAnswer::data(QJsonObject{{"result", true}});
        });

    add("getClubs", {{"federationID"}, {"search"}, {"offset", Type::integer}, {"nbMax", Type::integer}},
        [](LocalAccount& account, const QJsonObject& body, QJsonObject&) {
            const QString federationID = body.value(kFederationID).toString();
            const QString search = body.value(QLatin1String("search")).toString();
            const qint64 offset = body.value(QLatin1String("offset")).toInteger();
            const qint64 nbMax = std::min(body.value(QLatin1String("nbMax")).toInteger(), kMaxPage);
            if (!federationSeed(federationID))
                return invalid(QStringLiteral("unknown federation"));
            if (offset < 0 || nbMax < 1)
                return invalid(QStringLiteral("offset or nbMax"));
            QList<QJsonObject> all = seedClubs().value(federationID);
            for (const QJsonObject& club : suggestedBy(account))
                if (club.value(kFederationID).toString() == federationID)
                    all.append(club);
            QJsonArray page;
            qint64 total = 0;
            for (const QJsonObject& club : std::as_const(all)) {
                if (!matches(search, club.value(QLatin1String("name")).toString(),
                             club.value(QLatin1String("city")).toString()))
                    continue;
                if (total >= offset && total < offset + nbMax)
                    page.append(clubObject(club));
                ++total;
            }
            return ScriptedAnswer::data(
                QJsonObject{{"clubs", page}, {"offset", offset}, {"totalSize", total}});
        });

    // A suggestion waits for validation; it becomes the player's club in its federation.
    add("insertClub",
        {{"federationID"},
         {"name"},
         {"address"},
         {"city"},
         {"zipCode"},
         {"region"},
         {"country"},
         {"email", Type::string, true},
         {"phoneNumber", Type::string, true},
         {"contactName", Type::string, true}},
        [&state](LocalAccount&, const QJsonObject& body, QJsonObject& mine) {
            for (const char* key :
                 {"federationID", "name", "address", "city", "zipCode", "region", "country"})
                if (body.value(QLatin1String(key)).toString().trimmed().isEmpty())
                    return invalid(QStringLiteral("%1 is empty").arg(QLatin1String(key)));
            for (const char* key : {"federationID", "country"})
                if (body.value(QLatin1String(key)).toString().size() > kMaxClubText)
                    return invalid(QStringLiteral("%1 is too long").arg(QLatin1String(key)));
            // The form's fields take texts of any length.
            static const std::pair<const char*, const char*> typed[] = {{"name", "name"},
                                                                        {"address", "address"},
                                                                        {"city", "town"},
                                                                        {"zipCode", "zip code"},
                                                                        {"region", "state"},
                                                                        {"email", "e-mail address"},
                                                                        {"phoneNumber", "phone number"},
                                                                        {"contactName", "contact name"}};
            for (const auto& [key, field] : typed)
                if (body.value(QLatin1String(key)).toString().size() > kMaxClubText)
                    return refusedToPlayer(
                        QStringLiteral("%1 is too long").arg(QLatin1String(key)),
                        QStringLiteral("The club's %1 is too long: write at most %2 characters.")
                            .arg(QLatin1String(field))
                            .arg(kMaxClubText));
            const QString federationID = body.value(kFederationID).toString();
            if (!federationSeed(federationID))
                return invalid(QStringLiteral("unknown federation"));
            if (mine.value(kSuggested).toArray().size() >= kMaxSuggestedClubs)
                return refusedToPlayer(
                    QStringLiteral("too many suggested clubs"),
                    QStringLiteral("You have suggested %1 clubs, as many as one player may.")
                        .arg(kMaxSuggestedClubs));
            QJsonObject club{{"ID", QStringLiteral("S%1").arg(nextSuggestionNumber(state))},
                             {"federationID", federationID},
                             {"countryCode", body.value(QLatin1String("country")).toString()},
                             {"validated", false}};
            for (const char* key :
                 {"name", "address", "city", "zipCode", "region", "email", "phoneNumber", "contactName"})
                if (body.contains(QLatin1String(key)))
                    club.insert(QLatin1String(key), body.value(QLatin1String(key)).toString());
            QJsonArray suggested = mine.value(kSuggested).toArray();
            suggested.append(club);
            mine.insert(kSuggested, suggested);
            mine.insert(kFederationID, federationID);
            mine.insert(kClubID, club.value(kID));
            return ScriptedAnswer::data(QJsonObject{{"club", clubObject(club)}});
        });

    add("setClubForPlayer", {{"clubID", Type::string, true}},
        [](LocalAccount& account, const QJsonObject& body, QJsonObject& mine) {
            if (!body.contains(kClubID)) {
                mine.remove(kClubID);
                return ScriptedAnswer::data(QJsonObject{{"result", true}});
            }
            const QString id = body.value(kClubID).toString();
            const auto club = findClub(account, id);
            if (!club || !mine.contains(kFederationID) ||
                club->value(kFederationID).toString() != mine.value(kFederationID).toString())
                return invalid(QStringLiteral("not a club of the player's federation"));
            mine.insert(kClubID, id);
            return ScriptedAnswer::data(QJsonObject{{"result", true}});
        });

    add("getFederationAndClubForPlayer", {}, [](LocalAccount& account, const QJsonObject&, QJsonObject&) {
        return ScriptedAnswer::data(membership(account));
    });
}

} // namespace qv::local
