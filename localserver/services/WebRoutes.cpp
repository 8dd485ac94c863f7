/*
 * Serves a few small HTML pages and an echo of posted JSON. installWebRoutes registers them on the
 * server: fixed pages are built once, at that moment, while the help pages and the echo are built
 * anew for each request because they show part of it. All of them get their frame from htmlPage.
 */
#include "services/WebRoutes.h"

#include "core/GameServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace qv::local {

// Only the title is escaped; the body goes in as markup, so callers must escape any outside text
// they put there. The two-argument arg() fills both places in one pass, so a "%1" inside the title
// or body stays as it is.
ScriptedAnswer htmlPage(const QString& title, const QString& body, int status) {
    const QString page =
        QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                       "<body><h1>%1</h1>%2</body></html>")
            .arg(title.toHtmlEscaped(), body);
    return ScriptedAnswer::raw(status, page.toUtf8(), "text/html; charset=utf-8");
}

namespace {

ScriptedAnswer html(const QString& title, const QString& body, int status = 200) {
    return htmlPage(title, body, status);
}

ScriptedAnswer echo(const RecordedRequest& request) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(request.body, &error);
    // Valid JSON that is not an object, such as an array, gets the 400 page too.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return html(QStringLiteral("Bad request"), QStringLiteral("<p>A JSON object was expected.</p>"), 400);
    QString rows;
    const QJsonObject object = doc.object();
    // QJsonObject keeps its keys sorted, so the rows come in key order and not in the order they
    // were posted.
    for (auto it = object.begin(); it != object.end(); ++it) {
        // A JSON document holds an array or object at its top, so a bare value is wrapped in an
        // array to be written: 42 becomes "[42]", and mid and chopped leave "42". Strings skip
        // this and appear without quotes.
        const QJsonValue v = it.value();
        // Other values as their JSON text, without the array brackets around them.
        const QString text =
            v.isString() ? v.toString()
                         : QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact))
                               .mid(1)
                               .chopped(1);
        rows += QStringLiteral("<li id=\"%1\">%2</li>").arg(it.key().toHtmlEscaped(), text.toHtmlEscaped());
    }
    const QString contentType = QString::fromLatin1(request.header("content-type")).toHtmlEscaped();
    return html(QStringLiteral("Echo"),
                QStringLiteral("<p id=\"content-type\">%1</p><ul>%2</ul>").arg(contentType, rows));
}

} // namespace

void installWebRoutes(GameServer& server, const QStringList& helpLanguages) {
    for (const QString& language : helpLanguages) {
        // The language is joined to "faq" with no slash between them: "en" is served at
        // "/enfaq/tessel/content".
        server.setGetHandler(QLatin1Char('/') + language + QStringLiteral("faq/tessel/content"),
                             [](const RecordedRequest& request) {
                                 const QString query = request.query.toHtmlEscaped();
                                 return html(
                                     QStringLiteral("Help"),
                                     QStringLiteral("<p>Help topics</p><p id=\"query\">%1</p>").arg(query));
                             });
    }
    server.setGetAnswer(QStringLiteral("/go-privacy-only"),
                        html(QStringLiteral("Privacy policy"), QStringLiteral("<p>Local test site.</p>")));
    server.setGetAnswer(QStringLiteral("/go-terms-only"),
                        html(QStringLiteral("Terms of use"), QStringLiteral("<p>Local test site.</p>")));
    server.setGetAnswer(QStringLiteral("/"),
                        html(QStringLiteral("Home"), QStringLiteral("<p>Local test site.</p>")));
    server.setGetAnswer(QStringLiteral("/web/page.html"),
                        html(QStringLiteral("Test page"), QStringLiteral("<p id=\"top\">A small page.</p>")));
    server.setPostPathHandler(QStringLiteral("/web/echo"), &echo);
}

} // namespace qv::local
