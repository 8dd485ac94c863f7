/*
 * Serves a few fixed HTML pages and a list of messages, and turns changes of presence into events
 * for a player's friends. The constructor does all the wiring: it registers the pages, adds the
 * two message routes and connects the presence signal. Both routes work from the same m_messages:
 * one sends copies of it with a read flag and full addresses filled in, the other uses its ids to
 * decide which marks to keep. The marks themselves live in the server state, per player, so
 * replacing the list leaves them alone.
 */
#include "services/NoticeRoutes.h"

#include "canned/WebRoutes.h"
#include "core/GameServer.h"
#include "state/LocalServerState.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QUrl>

namespace qv::local {

namespace {
const QString kEvent = QStringLiteral("event");
// These paths are used twice, as the addresses the pages are served under and as the links in the
// news message, so both follow a change made here. The leading slash matters: withServerAddress
// completes only values that start with one.
const QString kNewsShort = QStringLiteral("/news/rankings.html");
const QString kNewsFull = QStringLiteral("/news/rankings-full.html");
// The list's text: Inter, a bold 18-point title over 14-point text, on the row's own white.
const QString kNewsStyle =
    QStringLiteral("<style>html,body{margin:0;background:transparent;color:#21262c;"
                   "font-family:Inter,sans-serif;font-size:14px}h1{font-size:18px;font-weight:700;"
                   "margin:4px 0 8px}p{margin:0 0 6px}</style>");
// The full article is a page of its own and paints a white background, where the list's style
// above stays transparent to let the row show through.
const QString kArticleStyle =
    QStringLiteral("<style>html,body{background:#fff;color:#21262c;font-family:Inter,sans-serif;"
                   "font-size:15px}body{margin:24px 32px}h1{font-weight:300;font-size:26px}</style>");
// A day in milliseconds, 86,400,000. The 64-bit type is needed by the sums made with it: 30 days
// are 2,592,000,000, more than a 32-bit int holds.
constexpr qint64 kDay = 24 * 3600 * 1000;

// What the robots of this server do (engine/LocalBiddingSystem.h, engine/LocalCardPlayer.h); the
// settings open it at "#conf" for the bidding and at "#cards" for the card play.
QString robotsPage() {
    // This is fixed text, with nothing in it read from the engine, so a change in how the robots
    // bid or play has to be written here by hand. The ids "conf" and "cards" are the anchors the
    // settings jump to and must survive any rewording. The string is HTML, which is why suits are
    // written as entities such as &clubs;.
    return QStringLiteral(
        "<p id=\"top\">The robots at your table bid one natural system and play their cards seeing only "
        "what a player at the table sees: their own hand, dummy once the lead is made, the auction and "
        "the cards played. The conventions you choose in the settings are kept with your games; the "
        "robots themselves always play as described here.</p>"
        "<h2 id=\"conf\">Bidding</h2>"
        "<p><b>Openings.</b> Five-card majors. 1NT shows 15 to 17 and 2NT 20 to 21, both balanced. "
        "2&clubs; is strong and artificial; 2&diams; is the waiting answer. Over the opener's suit "
        "responder raises a level with four trumps and 8 or more, a major to game with less; without a "
        "fit 2NT over a major is weak and 3NT shows 8 or more. 2&diams;, 2&hearts; and 2&spades; are "
        "weak: a raise is to play, 2NT asks.</p>"
        "<p><b>Responses.</b> A new suit is forcing. Raises are counted in support points; a double jump "
        "in a new suit over a major is a splinter (four trumps, a singleton or void there). A jump shift "
        "shows five cards and 17 or more, forcing to game. Over 1NT and 2NT: Stayman and transfers, over "
        "1NT accepted a level higher on 17 with four trumps; over 1NT three of a minor shows five or more "
        "and 14 or 15 (13 with six), forcing; four of a red suit transfers a six-card major to game, so "
        "that game bid after a transfer at two shows slam interest.</p>"
        "<p><b>Opener's rebids</b> follow his strength. After 1m-1M-1NT the new minor is forcing; over a "
        "single raise of a major a new suit is a help-suit game try; over a limit raise, an opener with "
        "shortness and slam values bids the side suit where he lacks a control, or 3NT with all of them "
        "controlled.</p>"
        "<p><b>Competition.</b> Overcalls with a five-card suit, 1NT and 2NT overcalls, takeout doubles, "
        "negative doubles, a redouble with 10 or more, penalty doubles of contracts the opponents cannot "
        "make. Over their one of a suit, bidding that suit at once shows five-five on 8 to 13: both "
        "majors over a minor, the other major and a minor over a major. In the pass-out seat 1NT shows 11 "
        "to 14, and their major raised and passed round is doubled for takeout on 10 to 15.</p>"
        "<p><b>No trump</b> only with their suits stopped; before 3NT the cheapest new suit asks partner "
        "for a stopper there.</p>"
        "<p><b>Slams.</b> Key-card Blackwood (1430) once a fit and slam values are known; when the "
        "answer passes five of the suit with two key cards missing, 5NT is to play.</p>"
        "<h2 id=\"cards\">Card play</h2>"
        "<p><b>Opening leads.</b> Partner's suit, then a sequence, a safe suit or fourth best; never an "
        "unsupported ace against no trump.</p>"
        "<p><b>Declarer</b> ruffs losers in the short trump hand, draws trumps, cashes winners when they "
        "are enough, finesses toward tenaces, holds up its only stopper at no trump and otherwise "
        "develops its longest suit. Over the last tricks it works its card out on the deals the play so "
        "far allows.</p>"
        "<p><b>Defenders</b> return partner's suit, play second hand low and third hand high, cover "
        "honours, encourage with an honour and discard from their weakest suit.</p>");
}
// The client marks at most the page it fetched; a longer list is refused.
constexpr qsizetype kMaxMarked = 100;
} // namespace

// The messages are made once, here, so their dates count from the start of the server and don't
// move with later requests. The game server becomes the QObject parent and deletes this object
// with its other children.
NoticeRoutes::NoticeRoutes(GameServer& server, LocalServerState& state)
    : QObject(&server)
    , m_server(server)
    , m_state(state)
    , m_messages(defaultMessages()) {
    // Passing this as the context ends the connection when the object is destroyed, so the lambda
    // can't run on a dead one.
    connect(&state, &LocalServerState::presenceChanged, this,
            [this](qint64 playerID, bool online) { tellFriends(playerID, online); });
    // The page's pattern has no slash after its placeholder, so the language brings its own: "en/"
    // gives "/quavindel-server/conventions/en/ulvaneSpecs.html". Both languages get the same text.
    for (const char* language : {"en/", "fr/"})
        server.setGetAnswer(kConventionsPage.arg(QLatin1String(language)),
                            htmlPage(QStringLiteral("How the robots play"), robotsPage()));
    // The notice's row shows the short page in the list's own face and sizes; its arrow opens the
    // whole article.
    server.setGetAnswer(
        kNewsShort,
        htmlPage(QStringLiteral("Rankings every hour"),
                 kNewsStyle + QStringLiteral("<p id=\"top\">The rankings are now worked out every hour, so a "
                                             "played deal counts at once.</p>")));
    server.setGetAnswer(
        kNewsFull,
        htmlPage(QStringLiteral("Rankings every hour"),
                 kArticleStyle +
                     QStringLiteral("<p id=\"top\">The rankings are now worked out every hour, so a played "
                                    "deal counts at once.</p><p>A deal you play in a day tournament, a "
                                    "series or a duel shows in the rankings within the hour, with the "
                                    "points and the average it brings. The series standings follow "
                                    "the same rhythm.</p>")));

    server.addRoute(kEvent, QStringLiteral("getMessages"), [this](const RecordedRequest& r) {
        const std::optional<qint64> player = m_state.playerFor(r);
        // A request that belongs to no player still gets the list, with every message unread.
        const QSet<QString> read = player ? m_state.readNotices(*player) : QSet<QString>();
        QJsonArray list;
        for (const QJsonValue& value : std::as_const(m_messages)) {
            QJsonObject message = value.toObject();
            // The flag goes into a copy made for this answer. It replaces a "read" value the
            // message may already carry, so the player's own marks decide.
            message.insert(QStringLiteral("read"),
                           read.contains(message.value(QLatin1String("ID")).toString()));
            list.append(withServerAddress(message));
        }
        // The whole list goes out as a single page, hence the offset of 0 and a total equal to the
        // entries sent.
        return ScriptedAnswer::data(
            QJsonObject{{"listMessages", list}, {"offset", 0}, {"totalSize", list.size()}});
    });

    server.addRoute(kEvent, QStringLiteral("setMessageRead"), [this](const RecordedRequest& r) {
        const std::optional<qint64> player = m_state.playerFor(r);
        const QJsonValue ids = r.json().value(QLatin1String("listID"));
        // Unlike reading the list, marking needs a known player, since the marks are stored under
        // his id.
        if (!player || !ids.isArray())
            return ScriptedAnswer::exception(QStringLiteral("COMMON_PARAMETER_NOT_VALID"),
                                             QStringLiteral("listID expected"));
        // A list of exactly 100 ids passes, and one of 101 is refused whole: nothing is cut off,
        // recorded or stored.
        if (ids.toArray().size() > kMaxMarked)
            return ScriptedAnswer::exception(QStringLiteral("COMMON_PARAMETER_NOT_VALID"),
                                             QStringLiteral("too many ids"));
        QStringList marked;
        for (const QJsonValue& id : ids.toArray())
            marked.append(id.toString());
        // This comes before the filter below, so readMarks gives the ids as the client sent them,
        // unknown ones and repeats included. Nothing is collected unless the server is recording,
        // or the list would grow with each request.
        if (m_server.isRecording())
            m_readMarks.append(marked);
        // Only marks of the notices this server sends are kept: no player stores more than the list.
        QSet<QString> known;
        for (const QJsonValue& message : std::as_const(m_messages))
            known.insert(message.toObject().value(QLatin1String("ID")).toString());
        // The filter has to run before the marks are stored. Of "popup-news" and "other", only the
        // first is kept while the default messages are in place; the answer is still true, even if
        // no id is left.
        marked.removeIf([&known](const QString& id) { return !known.contains(id); });
        m_state.markNoticesRead(*player, marked);
        return ScriptedAnswer::data(QJsonObject{{"result", true}});
    });
}

QStringList NoticeRoutes::readIDs(qint64 playerID) const {
    // The ids come out of a set, so their order means nothing and a caller should not compare it.
    return m_state.readNotices(playerID).values();
}

QJsonArray NoticeRoutes::defaultMessages() {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Holds the fields the three messages share. The age is taken off the present time to give the
    // date of receipt, while the expiry is 30 days from now whatever the age: the weekend popup
    // counts as received two days ago and still has 30 days to run.
    const auto message = [now](const char* id, int category, qint64 age) {
        return QJsonObject{{"ID", QLatin1String(id)},  {"category", category},
                           {"senderID", -1},           {"displayMask", 2},
                           {"dateReceive", now - age}, {"dateExpiration", now + 30 * kDay}};
    };
    QJsonObject weekend = message("popup-weekend", 4, 2 * kDay);
    weekend.insert("title", QStringLiteral("Weekend festival"));
    weekend.insert("titleBackgroundColor", QStringLiteral("#7F3FFF"));
    weekend.insert("titleColor", QStringLiteral("FFFFFF"));
    weekend.insert("body", QStringLiteral("Double points all weekend"));
    weekend.insert("richBody", QStringLiteral("Play the <b>day tournaments</b> this weekend for "
                                              "<i>double points</i>!\nGood luck at the table!"));
    weekend.insert("actionButtonText", QStringLiteral("Play now"));
    // Extra fields are a list of name and value pairs, and the values are strings even for
    // numbers, as with "4" here.
    weekend.insert("extraFields", QJsonArray{QJsonObject{{"name", "ACTION"}, {"value", "OPEN_CATEGORY"}},
                                             QJsonObject{{"name", "CATEGORY_ID"}, {"value", "4"}}});
    // At one day old this is the newest, ahead of the weekend popup at two days and the page at
    // three. Nothing sorts the list, so a message added later must be put in its place in the
    // returned array by hand.
    QJsonObject news = message("popup-news", 1, kDay);
    news.insert("title", QStringLiteral("News"));
    news.insert("body", QStringLiteral("The rankings are updated every hour."));
    news.insert("richBody", QStringLiteral("The rankings are now updated <b>every hour</b>."));
    // Shown in the list only, as the page it names.
    QJsonObject page = message("news-rankings", 1, 3 * kDay);
    // Replaces the 2 set by the helper above, which keeps this message out of the popups.
    page.insert("displayMask", 0);
    page.insert("body", QStringLiteral("Rankings every hour"));
    // The links stay bare paths here and are completed each time the list is sent, so the stored
    // messages never hold this server's address.
    page.insert("extraFields", QJsonArray{QJsonObject{{"name", "URL_SHORT"}, {"value", kNewsShort}},
                                          QJsonObject{{"name", "ACTION"}, {"value", "OPEN_URL"}},
                                          QJsonObject{{"name", "URL_FULL"}, {"value", kNewsFull}}});
    // Newest first, as the service sends its list.
    return {news, weekend, page};
}

// The message is taken by value, so the completed addresses reach the answer only and the stored
// list keeps its paths.
QJsonObject NoticeRoutes::withServerAddress(QJsonObject message) const {
    QJsonArray fields = message.value(QLatin1String("extraFields")).toArray();
    for (qsizetype i = 0; i < fields.size(); ++i) {
        QJsonObject field = fields.at(i).toObject();
        const QString value = field.value(QLatin1String("value")).toString();
        const QString name = field.value(QLatin1String("name")).toString();
        // Both conditions are needed. The name keeps other fields out, such as an ACTION, and the
        // slash leaves a link that is already a full address as it is.
        if ((name == QLatin1String("URL_SHORT") || name == QLatin1String("URL_FULL")) &&
            value.startsWith(QLatin1Char('/'))) {
            // Resolving a path that starts with a slash replaces any path of the base address, so
            // "/news/rankings.html" lands directly under the server's host and port.
            field.insert(QStringLiteral("value"), m_server.baseUrl().resolved(QUrl(value)).toString());
            // The field is a copy taken out of the array, so without this its change would be
            // lost. The array is a copy as well and is put back into the message after the loop.
            fields.replace(i, field);
        }
    }
    // A message without extra fields, like the plain news popup, doesn't gain an empty list.
    if (!fields.isEmpty())
        message.insert(QStringLiteral("extraFields"), fields);
    return message;
}

int NoticeRoutes::pushFriendConnected(qint64 playerID, qint64 friendID, const QString& pseudo,
                                      bool connected) {
    // The "playerID" in the data is the friend the news is about, not the player who receives it.
    const QJsonObject data{{"playerID", friendID},
                           {"connected", connected},
                           {"msg", connected ? QStringLiteral("%1 is online").arg(pseudo)
                                             : QStringLiteral("%1 has left").arg(pseudo)}};
    // The data travels as JSON text inside the event's field, not as a nested object, so it is
    // serialised here first.
    const QString text = QString::fromUtf8(QJsonDocument(data).toJson(QJsonDocument::Compact));
    return m_state.appendEventForPlayer(
        playerID, LocalServerState::event({{"CATEGORY", "PLAYER"}, {"TYPE", "FRIEND_CONNECTED", text}}));
}

// Runs on every presence change. A player without an account has no name to show, so nobody is
// told.
void NoticeRoutes::tellFriends(qint64 playerID, bool online) {
    const auto account = m_state.accounts().byPlayerID(playerID);
    if (!account)
        return;
    const LocalRelationStore& relations = m_state.relations();
    // A link between two players need not be a friendship, so the friends bit is tested for each.
    // In the call below the other player receives the event and the one whose presence changed is
    // its subject.
    for (qint64 other : relations.linkedTo(playerID))
        if (relations.mask(other, playerID) & LocalRelationStore::friends)
            pushFriendConnected(other, playerID, account->pseudo, online);
}

} // namespace qv::local
