/*
 * Builds the card lists of the game-mode chooser and answers questions about them. cardsForPage
 * assembles a page from the context, and the federation table supplies the federations page, its
 * order and the counter lookup. A card carries counter names and new keys, not their values;
 * badgeValue and showsNew work those out later from the badges and user defaults passed in. So a
 * card can outlive a change of counts, but has to be rebuilt when the country, series or lesson
 * language changes.
 */
#include "modes/GameModeCatalog.h"

#include "federations/MasterPointsHelper.h"
#include "lessons/LinHelper.h"
#include "model/BridgeHelper.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <algorithm>

namespace qv {

namespace {

using Counter = TournamentBadges::Counter;
using Action = GameModeCard::Action;

// The category ties a row together: title, logo, new key and click argument are derived from it.
// descr is a localisation key, and a higher priority sorts nearer the top.
struct FederationRow {
    qint64 category;
    const char* descr;
    Counter counter;
    qint32 priority;
};

// In the order the page collects them.
const FederationRow kFederations[] = {
    {20, "textepresentation_pq", TournamentBadges::PQCounter, 6},
    {28, "textepresentation_acbl", TournamentBadges::ACBLCounter, 4},
    {11, "textepresentation_nationaux_ffb", TournamentBadges::FFBCounter, 3},
    {18, "textepresentation_ebu", TournamentBadges::EBUCounter, 0},
    {30, "textepresentation_nationaux_sbf", TournamentBadges::SBFCounter, 0},
    {31, "textepresentation_nationaux_dbf", TournamentBadges::DBFCounter, 0},
    {24, "textepresentation_nationaux_rbbf", TournamentBadges::RBBFCounter, 0},
    {27, "textepresentation_nationaux_pbu", TournamentBadges::PBUCounter, 0},
    {19, "textepresentation_tbf", TournamentBadges::TBFCounter, 0},
    {25, "textepresentation_nationaux_aeb", TournamentBadges::AEBCounter, 0},
    {14, "textepresentation_nationaux_nbf", TournamentBadges::NBFCounter, 0},
    {13, "textepresentation_nationaux_fsb", TournamentBadges::FSBCounter, 0},
    {23, "textepresentation_nationaux_fpb", TournamentBadges::FPBCounter, 0},
    {26, "textepresentation_nationaux_cbs", TournamentBadges::CBSCounter, 0},
    {17, "textepresentation_wbf", TournamentBadges::WBFCounter, 0},
    {21, "textepresentation_ebl", TournamentBadges::EBLCounter, 0},
};

// The federation's own card and the federal tournaments card both build their keys here, so one
// stored flag serves both.
QString newKey(qint64 category) {
    return QStringLiteral("NEW_") + BridgeHelper::federationString(category);
}

// Title and description go through L here, so the card holds display text instead of keys. Fields
// without a parameter keep their defaults, notably index 0 and no series icon; callers set them
// afterwards.
GameModeCard card(const char* title, const char* descr, const char* icon, std::optional<QStringList> keys,
                  QList<Counter> counters, Action action, qint64 argument = 0) {
    GameModeCard c;
    c.title = L(QLatin1String(title));
    c.descr = L(QLatin1String(descr));
    c.iconName = QLatin1String(icon);
    c.newKeys = std::move(keys);
    c.badgeCounters = std::move(counters);
    c.action = action;
    c.argument = argument;
    return c;
}

QList<GameModeCard> federationCards(const QString& countryCode) {
    const qint64 own = MasterPointsHelper::categoryForCountryCode(countryCode);
    QList<GameModeCard> cards;
    for (const FederationRow& row : kFederations) {
        GameModeCard c;
        c.title = MasterPointsHelper::titleForCategory(row.category);
        c.descr = L(QLatin1String(row.descr));
        c.iconName = MasterPointsHelper::imageNameForLogo(row.category);
        c.newKeys = QStringList{newKey(row.category)};
        c.badgeCounters = {row.counter};
        c.action = Action::MastersPoints;
        c.argument = row.category;
        // 5 puts the player's own federation just below priority 6 and above 4. With 18 as own
        // category the order starts 20, 18, 28, 11. If 20 is the own one, it drops from 6 to 5 and
        // still comes first.
        c.index = row.category == own ? 5 : row.priority;
        cards.append(c);
    }
    // The sort must be stable: many rows share priority 0 and rely on keeping their table order.
    std::stable_sort(cards.begin(), cards.end(),
                     [](const GameModeCard& a, const GameModeCard& b) { return a.index > b.index; });
    return cards;
}

} // namespace

QList<qint64> GameModeCatalog::federationOrder(const QString& countryCode) {
    QList<qint64> order;
    // Goes through the finished cards, so this order cannot drift from the one on the federations
    // page.
    for (const GameModeCard& c : federationCards(countryCode))
        order.append(c.argument);
    return order;
}

std::optional<TournamentBadges::Counter> GameModeCatalog::counterForCategory(qint64 categoryID) {
    for (const FederationRow& row : kFederations)
        if (row.category == categoryID)
            return row.counter;
    // A category outside the table, such as 10, has no federation counter.
    return std::nullopt;
}

QList<GameModeCard> GameModeCatalog::cardsForPage(int page, const Context& context) {
    QList<GameModeCard> cards;
    switch (page) {
    case Tournaments: {
        GameModeCard serie = card("RankingTournaments", "textepresentation_series", "", std::nullopt,
                                  {TournamentBadges::Series}, Action::Serie);
        // An empty icon name tells the screen to draw the series badge; without this step the card
        // would have no sign that the badge replaces the image.
        serie.iconName.clear();
        serie.serieIcon = context.serie;
        cards << serie;
        cards << card("DayTournament", "textepresentation_tdj", "tournois-jour", std::nullopt,
                      {TournamentBadges::Timezone}, Action::Timezone);
        cards << card("teamChampionship", "textepresentation_teams", "icon-par-equipe",
                      QStringList{QStringLiteral("NEW_TEAMS")}, {TournamentBadges::Teams},
                      Action::TeamChampionship);
        // Keys in the order the federations are known; counters of every federation.
        QStringList keys;
        // These are the same sixteen categories as in kFederations, written out a second time for
        // their order. A new federation has to be added in both places, or its new flag would not
        // reach this card.
        for (qint64 category : {11, 13, 14, 18, 19, 17, 20, 21, 23, 24, 25, 26, 27, 28, 30, 31})
            keys << newKey(category);
        QList<Counter> counters;
        // badgeValue adds these up, so 2 from one federation and 3 from another show as 5 on the
        // single card.
        for (const FederationRow& row : kFederations)
            counters << row.counter;
        cards << card("federalTournaments", "textepresentation_nationaux_federals", "tournois-nationaux3",
                      keys, counters, Action::Federations);
        break;
    }
    case Practice: {
        cards << card("donneslibres", "textepresentation_training", "entrainement-libre", std::nullopt,
                      {TournamentBadges::Training}, Action::Training);
        // Without a lesson language the page has no lessons card. The dereferences below depend on
        // this test.
        if (context.linLng) {
            GameModeCard lessons =
                card("learnBridge", "textepresentation_Initiation", "entrainement-initiation",
                     QStringList{QStringLiteral("NEW_LIN")}, {}, Action::LinHome);
            // The general title and description are set first and replaced when the language does
            // not count as new initiation; action and new key stay the same.
            if (!LinHelper::isNewInitiation(context.linLng)) {
                lessons.title = LinHelper::courseTitle(*context.linLng);
                lessons.descr = LinHelper::stringGameMode1(*context.linLng);
            }
            cards << lessons;
        }
        // The final argument is the challenge category, 29 here and 10 for the elites below. They
        // have to match kEasy and kElites in ChallengeSerieRules, whose modeFor treats other
        // values as elite.
        cards << card("easyTournaments", "easyTournamentsModeDescription", "icon-faciles",
                      QStringList{QStringLiteral("NEW_EASYTOURNAMENTS")}, {TournamentBadges::EasyTournaments},
                      Action::ChallengeSerie, 29);
        GameModeCard elites =
            card("defierleselites", "textepresentation_elites", "", QStringList{QStringLiteral("NEW-Elites")},
                 {TournamentBadges::Elites}, Action::ChallengeSerie, 10);
        elites.iconName.clear();
        elites.serieIcon = QStringLiteral("TOP");
        cards << elites;
        cards << card("CommentedTournaments", "textepresentation_commented", "entrainement-commente",
                      QStringList{QStringLiteral("NEW-CommentDeal")}, {TournamentBadges::Commented},
                      Action::CommentedDeals);
        cards << card("privateTournaments", "textepresentation_privates", "icon-tp",
                      QStringList{QStringLiteral("NEW_PRIVATE_TOURNAMENTS")},
                      {TournamentBadges::PrivateTournaments}, Action::PrivateTournaments);
        break;
    }
    case Federations:
        cards = federationCards(context.countryCode);
        break;
    // An unknown page number yields an empty list, not an error.
    default:
        break;
    }
    return cards;
}

qint64 GameModeCatalog::badgeValue(const GameModeCard& card, const TournamentBadges& badges) {
    qint64 sum = 0;
    // A card without counters, like the lessons card, sums to 0.
    for (Counter c : card.badgeCounters)
        sum += badges.counter(c);
    return sum;
}

bool GameModeCatalog::showsNew(const std::optional<QStringList>& keys, const UserDefaults& defaults) {
    if (!keys)
        return false;
    // One key whose flag reads false is enough: the federal card still shows as new with 15 of its
    // 16 keys set. An empty list gives false, just like no list.
    return std::any_of(keys->begin(), keys->end(), [&](const QString& k) { return !defaults.boolForKey(k); });
}

QString GameModeCatalog::newImageName(int page) {
    // Pages other than Practice share the green image, unknown numbers included.
    return page == Practice ? QStringLiteral("home-neworange") : QStringLiteral("home-newgreen");
}

QString GameModeCatalog::titleKey(int page, const std::optional<QString>& linLng) {
    switch (page) {
    case Practice:
        // Uses the same isNewInitiation test as the lessons card, so the page title and that card
        // follow the same language rule.
        return LinHelper::isNewInitiation(linLng) ? QStringLiteral("practiceOrLearn")
                                                  : QStringLiteral("Practice");
    case Federations:
        return QStringLiteral("federalTournaments");
    // Covers the Tournaments page and also unknown page numbers.
    default:
        return QStringLiteral("playTournament");
    }
}

} // namespace qv
