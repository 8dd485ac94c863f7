/*
 * Serves the small web pages a client opens beside its service calls: help, legal texts, a home
 * page, a test page and an echo of posted JSON. They all go through htmlPage, which gives them one
 * frame and style. The fixed pages are built once at installation, while help and echo are
 * handlers because they depend on the request. No state is kept between requests.
 */
#include "canned/WebRoutes.h"

#include "core/GameServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace qv::local {

// The title is escaped here but the body goes in as it stands, since it carries markup. Callers
// must therefore escape any text in it that came from a request.
ScriptedAnswer htmlPage(const QString& title, const QString& body, int status) {
    // Drawn in the client's own colours and face: the pages sit inside its window.
    static const QString kStyle = QStringLiteral(
        "<style>html,body{background:#f3f5f6;color:#21262c;font-family:Inter,sans-serif;font-size:15px}"
        "body{margin:24px 32px}h1{font-weight:300;font-size:26px}h2{font-weight:400;font-size:19px;"
        "margin-top:32px}p{max-width:640px;line-height:1.45}"
        "textarea{box-sizing:border-box;width:100%;max-width:640px;min-height:120px;padding:10px;"
        "border:1px solid #c9d0d4;border-radius:8px;font:inherit;background:#fff;color:inherit}"
        "input,::file-selector-button{font:inherit}"
        "button{background:#1f8fb8;color:#fff;border:0;border-radius:16px;padding:8px 22px;font:inherit}"
        "#notice{color:#2e9b5f}#error{color:#d8342c}</style>");
    // The three values are filled in by one arg() call, which goes over the template once. Chained
    // calls would also replace a "%2" that happened to stand in a title or a body. The title is
    // used twice, in the head and as the heading.
    const QString page =
        QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title>%3</head>"
                       "<body><h1>%1</h1>%2</body></html>")
            .arg(title.toHtmlEscaped(), body, kStyle);
    return ScriptedAnswer::raw(status, page.toUtf8(), "text/html; charset=utf-8");
}

namespace {

// Adds a default status of 200 for the pages below.
ScriptedAnswer html(const QString& title, const QString& body, int status = 200) {
    return htmlPage(title, body, status);
}

// Shows a posted JSON object as a list, one row for each key with the key as the row's id, so that
// a page test can look up what arrived. The content type is shown above the list.
ScriptedAnswer echo(const RecordedRequest& request) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(request.body, &error);
    // Valid JSON is not enough: an array is refused with a 400 just like broken text or an empty
    // body.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return html(QStringLiteral("Bad request"), QStringLiteral("<p>A JSON object was expected.</p>"), 400);
    QString rows;
    const QJsonObject object = doc.object();
    // QJsonObject goes through its keys in sorted order, so the rows need not follow the order in
    // which they were sent.
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QJsonValue v = it.value();
        // Other values as their JSON text, without the array brackets around them.
        const QString text =
            v.isString() ? v.toString()
                         : QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact))
                               .mid(1)
                               .chopped(1);
        // Both the key and the text come from the request and are escaped before they enter the
        // page; the key stands inside an attribute, where a bare quote would end it.
        rows += QStringLiteral("<li id=\"%1\">%2</li>").arg(it.key().toHtmlEscaped(), text.toHtmlEscaped());
    }
    const QString contentType = QString::fromLatin1(request.header("content-type")).toHtmlEscaped();
    return html(QStringLiteral("Echo"),
                QStringLiteral("<p id=\"content-type\">%1</p><ul>%2</ul>").arg(contentType, rows));
}

// One entry of the help page. The strings are put into the page unescaped and read as Latin-1, so
// they must be ready for HTML and kept to plain ASCII: an ampersand would have to be written as an
// entity.
struct HelpTopic {
    const char* key;
    const char* title;
    const char* text;
};

// What each screen's "?" asks for ("&q=<key>"), said as the client's own screens say it.
constexpr HelpTopic kHelpTopics[] = {
    {"tournament_day", "Day tournaments",
     "A new tournament every day in each time zone: play its deals whenever you like. It closes at the "
     "zone's midnight, and you are ranked with the players of the same tournament."},
    {"training_tournament", "Free training",
     "Play deals one after another, scored in IMPs or in match points."},
    {"series", "Series", "Play tournaments of your own level and move up a series each month."},
    {"easy_tournaments", "Easy tournaments",
     "Short tournaments of easy deals against the robots, to play at your own pace."},
    {"tournament_elite", "Elite tournaments",
     "Take on the best players of the top series on the same deals."},
    {"commented_tournaments", "Commented tournaments",
     "Deals chosen by experts, with their comments once you have played them."},
    {"challenge", "Challenges", "Challenge another player or the robot to a duel."},
    {"team_tournament", "Teams",
     "Join a team and play the championship against the other teams of your division."},
    {"tournament_privates", "Private tournaments",
     "Create your own tournaments and invite the players you choose."},
    {"tournament_private", "A private tournament",
     "Its deals are played and ranked as its creator set them: scoring, number of deals and dates."},
    {"federation_tournaments", "Federation tournaments",
     "Tournaments of the bridge federations, with master points to win."},
    {"tournament_acbl", "ACBL tournaments",
     "Tournaments of the American Contract Bridge League, awarding ACBL master points."},
    {"rankings", "Rankings", "The players ranked by points, series, average performance, duels and country."},
    {"federation_rankings", "Federation rankings", "The players of a federation ranked by their points."},
    {"avgperf", "Average performance",
     "A player's average result, in match points and in IMPs, and the rank it gives among all players."},
    {"friends", "Friends", "Find your friends and see who is online."},
    {"live", "Live", "Watch the best players live: the auction and the play of each table, and its results."},
    {"card_games", "Card play conventions", "Your conventions for the play of the cards."},
    {"setting", "Settings",
     "How the card table looks and plays, sounds, e-mails, notifications and privacy."},
};

// The key becomes the heading's id, so keys have to be unique within the page.
QString helpTopic(const HelpTopic& topic) {
    return QStringLiteral("<h2 id=\"%1\">%2</h2><p>%3</p>")
        .arg(QLatin1String(topic.key), QLatin1String(topic.title), QLatin1String(topic.text));
}

// The topic asked for first, then all the others; an unknown or missing one leaves the plain list.
ScriptedAnswer helpPage(const RecordedRequest& request) {
    // A request without "q" gives an empty string, which equals none of the keys.
    const QString asked = QUrlQuery(request.query).queryItemValue(QStringLiteral("q"));
    QString first;
    QString rest;
    // Each topic is added to one of the two strings, so none is lost or repeated. With "friends"
    // asked for, that note lands in first and the others keep their table order in rest.
    for (const HelpTopic& topic : kHelpTopics)
        (asked == QLatin1String(topic.key) ? first : rest) += helpTopic(topic);
    return html(QStringLiteral("Help"),
                QStringLiteral("<p>This is the help of the local test server that stands in for the "
                               "service's site: one short note for each screen.</p>") +
                    first + rest);
}

} // namespace

void installWebRoutes(GameServer& server, const QStringList& helpLanguages) {
    for (const QString& language : helpLanguages) {
        // Nothing is put between the language and "faq", so an entry has to bring its own
        // separator: "en/" gives "/en/faq/tessel/content", and an empty entry gives
        // "/faq/tessel/content". An empty list installs no help page at all.
        server.setGetHandler(QLatin1Char('/') + language + QStringLiteral("faq/tessel/content"), &helpPage);
    }
    server.setGetAnswer(QStringLiteral("/go-privacy-only"),
                        html(QStringLiteral("Privacy policy"), QStringLiteral("<p>Local test site.</p>")));
    server.setGetAnswer(QStringLiteral("/go-terms-only"),
                        html(QStringLiteral("Terms of use"), QStringLiteral("<p>Local test site.</p>")));
    server.setGetAnswer(QStringLiteral("/"),
                        html(QStringLiteral("Home"), QStringLiteral("<p>Local test site.</p>")));
    server.setGetAnswer(QStringLiteral("/web/page.html"),
                        html(QStringLiteral("Test page"), QStringLiteral("<p id=\"top\">A small page.</p>")));
    // Reached by POST only, as it needs a body to show.
    server.setPostPathHandler(QStringLiteral("/web/echo"), &echo);
}

} // namespace qv::local
