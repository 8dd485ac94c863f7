/*
 * Takes reports about deals: a JSON report posted by the client is answered with an HTML form, and
 * sending the form stores the report with a comment in the tournament book. Between the two steps
 * a report waits in memory under a random token, with a second list holding the tokens in order of
 * arrival; the two must change together. The form also carries the report itself, so sending still
 * works once the waiting copy is gone. Waiting and kept reports are both limited in number, and
 * when there are too many the same rule chooses which one goes. A limit for each reporter covers
 * both kinds.
 */
#include "services/LocalDealReports.h"

#include "canned/WebRoutes.h"
#include "core/GameServer.h"
#include "state/DealIds.h"
#include "state/LocalServerState.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QUrlQuery>

#include <algorithm>

namespace qv::local {

namespace {

// The key in the tournament book under which the kept reports are stored, oldest first.
const QString kKeptKey = QStringLiteral("dealReports");

// The kinds of tournament as the client names them.
QString categoryName(qint64 category) {
    switch (category) {
    case 1:
        return QStringLiteral("Free training");
    case 5:
        return QStringLiteral("Duel");
    case 6:
        return QStringLiteral("Day tournament");
    case 8:
        return QStringLiteral("Series tournament");
    case 9:
        return QStringLiteral("Commented tournament");
    case 10:
        return QStringLiteral("Challenge the elite");
    case 12:
        return QStringLiteral("Team championship");
    case 29:
        return QStringLiteral("Easy tournament");
    default:
        return QStringLiteral("Tournament");
    }
}

QString dayBoundError() {
    return QStringLiteral("You have reported many deals today: report this one tomorrow.");
}

// Builds the form, also when a sent report is refused: error then says why and typed puts the
// player's text back. Each value is HTML-escaped, quotes included, so that the JSON of the report
// fits in an attribute.
QString reportForm(const QString& token, const QJsonObject& report, const QString& dealID,
                   const QString& title, const QString& tricks, const QString& error = {},
                   const QString& typed = {}) {
    QString body = QStringLiteral("<p><span id=\"deal\">%1</span>, result <span id=\"tricks\">%2</span></p>")
                       .arg(title.toHtmlEscaped(), tricks.toHtmlEscaped());
    if (!error.isEmpty())
        body += QStringLiteral("<p id=\"error\">%1</p>").arg(error.toHtmlEscaped());
    // The placeholders are filled by number, not by their place in the text: first 1 to 4, then 5,
    // then 6 and 7 in a single call. The typed comment and the report come last, so a percent
    // sequence in them, such as "%1", is left as written.
    body += QStringLiteral(
                "<form method=\"post\" action=\"%1\"><input type=\"hidden\" name=\"token\" value=\"%2\">"
                "<input type=\"hidden\" name=\"deal\" value=\"%3\">"
                "<input type=\"hidden\" name=\"tricks\" value=\"%4\">"
                // The report itself goes with the Send: the server may have forgotten it by then.
                "<input type=\"hidden\" name=\"report\" value=\"%7\">"
                "<p><label for=\"comment\">What went wrong?</label></p>"
                "<p><textarea id=\"comment\" name=\"comment\" maxlength=\"%5\">%6</textarea></p>"
                "<p><button type=\"submit\">Send</button></p></form>"
                "<p id=\"unsent\" style=\"color:#d8342c\" hidden>The server could not be reached: what you "
                "wrote is kept here, send it again in a moment.</p>"
                // Sent by the page itself: a server away leaves the form with what was typed, where
                // the browser's own sending would replace it with its error page.
                "<script>document.querySelector('form').addEventListener('submit',function(e){"
                "e.preventDefault();var f=e.target,u=document.getElementById('unsent');u.hidden=true;"
                "fetch(f.action,{method:'POST',body:new URLSearchParams(new FormData(f))})"
                ".then(function(r){return r.text().then(function(h){"
                "if(r.redirected){location.replace(r.url);}else{document.open();document.write(h);"
                "document.close();}});})"
                ".catch(function(){u.hidden=false;});});</script>")
                .arg(LocalDealReports::kSendPath, token.toHtmlEscaped(), dealID.toHtmlEscaped(),
                     tricks.toHtmlEscaped())
                .arg(LocalDealReports::kMaxComment)
                .arg(typed.toHtmlEscaped(),
                     QString::fromUtf8(QJsonDocument(report).toJson(QJsonDocument::Compact)).toHtmlEscaped());
    return body;
}

// The same two conditions that the first step sets for a report: a deal ID and a non-empty pbn. It
// is applied to the copy carried by the form.
bool namesADeal(const QJsonObject& report) {
    const QJsonObject deal = report.value(QLatin1String("deal")).toObject();
    return !deal.value(QLatin1String("dealIdstr")).toString().isEmpty() &&
           !report.value(QLatin1String("pbn")).toString().isEmpty();
}

// What the choice of a report to drop needs to know about each one. The lists of these run from
// oldest to newest, so a position also tells the age.
struct Source {
    qint64 reporter = 0;
    QString connection;
};

// The first of `among` whose key holds the most of them.
template <typename Key, typename KeyOf> qsizetype firstOfTheMost(const QList<qsizetype>& among, KeyOf keyOf) {
    // Counts the entries for each key and returns the first one whose key has the highest count:
    // for keys A, B, B, C, C that is the first B, at index 1. An empty list gives 0, so callers
    // must not remove by that index unless they have entries.
    QHash<Key, qsizetype> held;
    for (const qsizetype i : among)
        ++held[keyOf(i)];
    const qsizetype most = held.isEmpty() ? 0 : *std::max_element(held.cbegin(), held.cend());
    for (const qsizetype i : among)
        if (held.value(keyOf(i)) == most)
            return i;
    return among.value(0);
}

// Of the reporters holding the most, the one whose report is oldest; of its connections, the one
// holding the most, whose oldest report gives it up: its index.
qsizetype oldestOfTheMost(const QList<Source>& sources) {
    QList<qsizetype> all;
    for (qsizetype i = 0; i < sources.size(); ++i)
        all.append(i);
    // Example with reporter and connection: 7/a, 8/b, 7/c, 7/c. Reporter 7 holds three, and of his
    // connections c holds two, so the result is index 2, the older of those. One busy reporter
    // thus loses his own reports before those of others.
    const qint64 reporter =
        sources.value(firstOfTheMost<qint64>(all, [&](qsizetype i) { return sources.at(i).reporter; }))
            .reporter;
    QList<qsizetype> his;
    for (const qsizetype i : std::as_const(all))
        if (sources.at(i).reporter == reporter)
            his.append(i);
    return firstOfTheMost<QString>(his, [&](qsizetype i) { return sources.at(i).connection; });
}

} // namespace

const QString LocalDealReports::kSendPath = QStringLiteral("/dealsReporting/send");
const QString LocalDealReports::kSentPath = QStringLiteral("/dealsReporting/sent");

// The random m_run marks this run of the server and becomes part of each connection's name. The
// handlers call into this object, which is a child of the server and is destroyed with it.
LocalDealReports::LocalDealReports(GameServer& server, LocalServerState& state)
    : QObject(&server)
    , m_state(state)
    , m_run(QString::number(QRandomGenerator::system()->generate64(), 16)) {
    server.setPostPathHandler(QStringLiteral("/dealsReporting/"),
                              [this](const RecordedRequest& r) { return form(r); });
    server.setPostPathHandler(kSendPath, [this](const RecordedRequest& r) { return send(r); });
    // The page after sending is fixed and needs no token, so it can be reloaded freely.
    server.setGetHandler(kSentPath, [](const RecordedRequest&) {
        return htmlPage(
            QStringLiteral("Report sent"),
            QStringLiteral("<p id=\"notice\">Thank you: your report was sent. The team looks at every "
                           "deal reported.</p>"));
    });
}

// Names the deal for the form, for example "Day tournament, deal 3". The tournament ID comes from
// the report or, failing that, from the deal ID; if no name is found for it, or a blank one, the
// category's name is used.
QString LocalDealReports::dealTitle(const QJsonObject& report, const QString& dealID) const {
    const QJsonObject deal = report.value(QLatin1String("deal")).toObject();
    const std::optional<DealIds::Parts> parts = DealIds::split(dealID);
    QString tournamentID = deal.value(QLatin1String("tournamentIdstr")).toString();
    if (tournamentID.isEmpty() && parts)
        tournamentID = parts->tournamentID;
    std::optional<QString> name;
    if (m_tournamentName && !tournamentID.isEmpty())
        name = m_tournamentName(tournamentID);
    if (!name || name->trimmed().isEmpty())
        name = categoryName(deal.value(QLatin1String("tournamentCategory")).toInteger(0));
    // The server's own naming first: it numbers the deals as the player saw them.
    const qint64 number = parts ? parts->index : deal.value(QLatin1String("dealIndex")).toInteger(0);
    // A number below 1 means that none is known, and the title is then the name alone.
    return number < 1 ? *name : QStringLiteral("%1, deal %2").arg(*name).arg(number);
}

QList<QJsonObject> LocalDealReports::kept() const {
    QList<QJsonObject> out;
    for (const QJsonValue& v : m_state.tournamentBook().value(kKeptKey).toArray())
        out.append(v.toObject());
    return out;
}

// The author named in the report counts only while he has a session; all others share the reporter
// 0.
qint64 LocalDealReports::reporterOf(const QJsonObject& report) const {
    const qint64 author = report.value(QLatin1String("authorId")).toInteger(0);
    return author > 0 && !m_state.sessionsOf(author).isEmpty() ? author : 0;
}

// Adds up the reporter's waiting reports and those kept in the last 24 hours, and says whether one
// more fits. The window slides with the clock and does not start again at midnight. A report that
// is sent moves from one group to the other and so still counts once.
bool LocalDealReports::hasRoom(qint64 reporter) const {
    // Nobody's reports are one reporter's too: a client naming players who are not signed in would
    // otherwise have the data file written at each of them.
    qsizetype held = 0;
    for (const Waiting& w : m_waiting)
        held += w.reporter == reporter;
    const qint64 dayAgo = QDateTime::currentMSecsSinceEpoch() - 24 * 3600 * 1000;
    for (const QJsonValue& v : m_state.tournamentBook().value(kKeptKey).toArray()) {
        const QJsonObject k = v.toObject();
        held += k.value(QLatin1String("reporter")).toInteger() == reporter &&
                k.value(QLatin1String("date")).toInteger() > dayAgo;
    }
    return held < kPerPlayer;
}

// Kept reports outlast the process, so the connection number alone could mean another connection
// after a restart; the run in front tells them apart.
QString LocalDealReports::connectionOf(const RecordedRequest& request) const {
    return m_run + QLatin1Char('.') + QString::number(request.connection);
}

// The first step: checks the report, keeps it waiting and returns the form. The size is tested
// before the body is parsed, and the reporter's limit before anything is stored.
ScriptedAnswer LocalDealReports::form(const RecordedRequest& r) {
    if (!r.header("content-type").startsWith("application/json") || r.header("timestamp").isEmpty())
        return htmlPage(QStringLiteral("Unsupported"), QString(), 415);
    // A deal's report is a few kilobytes: one far larger is no report of one deal.
    if (r.body.size() > kMaxReport)
        return htmlPage(QStringLiteral("Report not saved"),
                        QStringLiteral("<p id=\"error\">The report is too large.</p>"), 413);
    // A body that is not valid JSON parses to an empty object and is therefore refused below as a
    // report without a deal.
    const QJsonObject report = QJsonDocument::fromJson(r.body).object();
    const QJsonObject deal = report.value(QLatin1String("deal")).toObject();
    const QString dealID = deal.value(QLatin1String("dealIdstr")).toString();
    if (dealID.isEmpty() || report.value(QLatin1String("pbn")).toString().isEmpty())
        return htmlPage(QStringLiteral("Report not saved"),
                        QStringLiteral("<p id=\"error\">The report has no deal.</p>"), 500);
    const qint64 reporter = reporterOf(report);
    if (!hasRoom(reporter))
        return htmlPage(QStringLiteral("Report not saved"),
                        QStringLiteral("<p id=\"error\">%1</p>").arg(dayBoundError().toHtmlEscaped()), 429);
    const QString token = QString::number(QRandomGenerator::system()->generate64(), 16);
    m_waiting.insert(token, {report, reporter, connectionOf(r)});
    m_order.append(token);
    // The sources are built again for each removal in the order of m_order, so the index chosen
    // fits that list. The token taken from it is removed from m_waiting in the same step.
    while (m_order.size() > kWaiting) {
        QList<Source> sources;
        for (const QString& t : std::as_const(m_order)) {
            const Waiting w = m_waiting.value(t);
            sources.append({w.reporter, w.connection});
        }
        m_waiting.remove(m_order.takeAt(oldestOfTheMost(sources)));
    }
    return htmlPage(QStringLiteral("Report a deal"),
                    reportForm(token, report, dealID, dealTitle(report, dealID),
                               deal.value(QLatin1String("nbTrick")).toString()));
}

// The second step: finds the report again, checks the comment, stores both and redirects. Each
// refusal comes before the waiting entry is removed, so the form it returns can be sent again with
// the same token.
ScriptedAnswer LocalDealReports::send(const RecordedRequest& r) {
    QByteArray encoded = r.body;
    // Form encoding writes a space as a plus sign, which QUrlQuery does not decode. This must
    // happen before the decoding: a plus that was typed arrives as %2B and becomes a plus only
    // afterwards.
    encoded.replace('+', ' ');
    const QUrlQuery fields(QString::fromUtf8(encoded));
    const auto field = [&fields](const char* name) {
        return fields.queryItemValue(QLatin1String(name), QUrl::FullyDecoded);
    };
    const QString token = field("token");
    const QString comment = field("comment");
    Waiting waiting = m_waiting.value(token);
    // No longer waiting (the server restarted, or many reports came since): the one the form
    // carries, when it is a deal's report.
    const QByteArray carried = field("report").toUtf8();
    // A carried report had no room made for it by its form.
    const bool counted = !waiting.report.isEmpty();
    // A carried copy that is too large or names no deal is ignored, and the report stays empty.
    // The deal and tricks fields of the form then stand in for it, so the comment can still be
    // kept.
    if (waiting.report.isEmpty() && carried.size() <= kMaxReport) {
        const QJsonObject copy = QJsonDocument::fromJson(carried).object();
        if (namesADeal(copy))
            waiting = {copy, reporterOf(copy), connectionOf(r)};
    }
    const QJsonObject& report = waiting.report;
    // What the page showed, from the report itself when it is still waiting.
    const QJsonObject deal = report.value(QLatin1String("deal")).toObject();
    const QString dealID =
        report.isEmpty() ? field("deal") : deal.value(QLatin1String("dealIdstr")).toString();
    const QString tricks =
        report.isEmpty() ? field("tricks") : deal.value(QLatin1String("nbTrick")).toString();
    if (dealID.isEmpty())
        return htmlPage(QStringLiteral("Report not saved"),
                        QStringLiteral("<p id=\"error\">The report has no deal.</p>"), 400);
    // A refusal shows the form again with what was typed, and says why.
    if (comment.size() > kMaxComment)
        return htmlPage(QStringLiteral("Report a deal"),
                        reportForm(token, report, dealID, dealTitle(report, dealID), tricks,
                                   QStringLiteral("Write at most %L1 characters.").arg(kMaxComment),
                                   comment.left(kMaxComment)),
                        413);
    if (!counted && !hasRoom(waiting.reporter))
        return htmlPage(
            QStringLiteral("Report a deal"),
            reportForm(token, report, dealID, dealTitle(report, dealID), tricks, dayBoundError(), comment),
            429);
    QJsonArray kept = m_state.tournamentBook().value(kKeptKey).toArray();
    // Keeps the list as it was, so that a failed save can be undone in memory.
    const QJsonArray before = kept;
    // The authorID is what the report claims, while reporter is the checked one. The date and
    // reporter serve the daily limit, and reporter with connection the choice of what to drop.
    kept.append(QJsonObject{{"date", QDateTime::currentMSecsSinceEpoch()},
                            {"dealID", dealID},
                            {"tricks", tricks},
                            {"authorID", report.value(QLatin1String("authorId")).toInteger(-1)},
                            {"reporter", waiting.reporter},
                            {"connection", waiting.connection},
                            {"comment", comment},
                            {"report", report}});
    // The new report is appended first and the list trimmed afterwards. An entry without a stored
    // reporter counts as -1, so such entries are treated as one reporter's.
    while (kept.size() > kKept) {
        QList<Source> sources;
        for (const QJsonValue& v : std::as_const(kept)) {
            const QJsonObject k = v.toObject();
            sources.append({k.value(QLatin1String("reporter")).toInteger(-1),
                            k.value(QLatin1String("connection")).toString()});
        }
        kept.removeAt(oldestOfTheMost(sources));
    }
    // The list must be in the book before the save. If the save fails, the old list goes back, so
    // that a second try does not store the report twice.
    m_state.tournamentBook().insert(kKeptKey, kept);
    if (!m_state.save()) {
        m_state.tournamentBook().insert(kKeptKey, before);
        return htmlPage(QStringLiteral("Report a deal"),
                        reportForm(token, report, dealID, dealTitle(report, dealID), tricks,
                                   QStringLiteral("The report could not be kept now: send it again later."),
                                   comment),
                        503);
    }
    // Reached only after a successful save; for a report that came from the form's copy there may
    // be nothing to remove.
    m_waiting.remove(token);
    m_order.removeOne(token);
    // On to the page, so that reloading it sends nothing again.
    ScriptedAnswer redirect = ScriptedAnswer::raw(303, QByteArray());
    // The 303 makes the browser fetch the thank-you page with a GET; the form's script sees the
    // redirect and moves to that address.
    redirect.headers.append({"Location", kSentPath.toLatin1()});
    return redirect;
}

} // namespace qv::local
