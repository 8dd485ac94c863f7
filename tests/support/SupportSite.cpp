/*
 * Plays a web site and a support service on one scripted server, where answer picks a handler by
 * method and path. Public fields steer it: the account values and the salt decide whether a
 * sign-in or a lookup is accepted, and ticket, upload and lookupDelayMs choose what is sent after
 * that. The handlers fill the counters and the attachment list as they run, for a test to read
 * afterwards. Fields are read at each request, so they must be set before the request that depends
 * on them.
 */
#include "SupportSite.h"

#include "model/Crypto.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>

namespace qv::test {

namespace {

// Title and body go into the page unescaped, so callers pass finished HTML.
ScriptedAnswer page(const QString& title, const QString& body) {
    return ScriptedAnswer::raw(200,
                               ("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title +
                                "</title></head><body style=\"font-family: sans-serif; margin: 24px\">" +
                                body + "</body></html>")
                                   .toUtf8(),
                               "text/html; charset=utf-8");
}

QString decodedSegment(const QString& path, const QString& prefix) {
    return QUrl::fromPercentEncoding(path.mid(prefix.size()).toUtf8());
}

// The parts of a multipart body: headers and content of each.
struct Part {
    QByteArray headers;
    QByteArray content;
};

// Walks from one boundary line to the next, with at on the dashes whenever a round starts. A body
// that breaks off keeps the parts completed before the break.
QList<Part> parts(const QByteArray& body, const QByteArray& boundary) {
    QList<Part> result;
    const QByteArray dashes = "--" + boundary;
    qsizetype at = body.indexOf(dashes);
    // Reads at most 64 parts, which bounds the loop whatever the body holds.
    for (int guard = 0; at >= 0 && guard < 64; ++guard) {
        at += dashes.size();
        // Two more dashes after the boundary mark the end of the whole body, not another part.
        if (body.mid(at, 2) == "--")
            break;
        at += 2; // CR LF
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", at);
        // The CR LF before a boundary belongs to the boundary, so searching for both together
        // keeps those two bytes out of the content.
        const qsizetype next = body.indexOf(QByteArray("\r\n" + dashes), at);
        if (headersEnd < 0 || next < 0)
            break;
        // The 4 is the length of the blank line's CR LF CR LF between headers and content.
        result.append({body.mid(at, headersEnd - at), body.mid(headersEnd + 4, next - headersEnd - 4)});
        // Steps over the CR LF only, so that at is on the dashes again.
        at = next + 2;
    }
    return result;
}

// The key is searched as plain text and the first match wins. In name="attach"; filename="a.png" a
// search for name finds "attach" because name comes first; filename ends in the same letters.
QByteArray parameter(const QByteArray& headers, const QByteArray& name) {
    const QByteArray key = name + "=\"";
    const qsizetype from = headers.indexOf(key);
    if (from < 0)
        return {};
    const qsizetype start = from + key.size();
    return headers.mid(start, headers.indexOf('"', start) - start);
}

} // namespace

SupportSite::SupportSite(QObject* parent)
    : QObject(parent) {
    // Default messages, the higher id 500 seconds later; a test may replace the array.
    messages = QJsonArray{QJsonObject{{"id", 7}, {"date", 1700000000}},
                          QJsonObject{{"id", 9}, {"date", 1700000500}}};
    m_server.setFallbackHandler([this](const RecordedRequest& r) { return answer(r); });
}

ScriptedAnswer SupportSite::answer(const RecordedRequest& r) {
    const QString lookupPrefix = QStringLiteral("/rest/get_messages_for/");
    const QString attachPrefix = QStringLiteral("/rest/attach/");
    if (r.method == QLatin1String("GET") && r.path == QLatin1String("/login"))
        return login(r);
    if (r.method == QLatin1String("GET") && r.path == QLatin1String("/go_contact")) {
        ++contactVisits;
        return page(QStringLiteral("Contact"),
                    QStringLiteral("<h2>Contact support</h2><form><p><textarea name=\"message\" rows=\"4\" "
                                   "cols=\"50\"></textarea></p><p><input type=\"file\" id=\"attach\" "
                                   "name=\"attach\" style=\"width: 300px; height: 40px\"></p></form>"));
    }
    if (r.method == QLatin1String("GET") && r.path == QLatin1String("/")) {
        ++homeVisits;
        return page(QStringLiteral("Home"), QStringLiteral("<h2>Welcome</h2>"));
    }
    if (r.method == QLatin1String("POST") && r.path.startsWith(lookupPrefix))
        return lookup(r, decodedSegment(r.path, lookupPrefix));
    if (r.method == QLatin1String("POST") && r.path.startsWith(attachPrefix))
        return attach(r, decodedSegment(r.path, attachPrefix));
    // A known path with another method ends here too, for example a GET on a lookup address.
    return ScriptedAnswer::raw(404, "not found");
}

ScriptedAnswer SupportSite::login(const RecordedRequest& r) {
    const QUrlQuery query(r.query);
    // Values are compared with plain fields, so the percent escapes of the query have to be
    // decoded first.
    const auto field = [&](const char* name) {
        return query.queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded);
    };
    bool ok = false;
    // The presence of p1 picks the password form, even if fbID is sent as well. With neither, ok
    // stays false and the login is refused.
    if (query.hasQueryItem(QStringLiteral("p1"))) {
        // An unset passwordDigest refuses the login, otherwise an empty p2 would match it.
        ok = field("p1") == QString::number(playerID) && !passwordDigest.isEmpty() &&
             field("p2") == passwordDigest;
    } else if (query.hasQueryItem(QStringLiteral("fbID"))) {
        ok = field("fbID") == fbID && Crypto::decryptData(field("fbToken"), cipherKey) == fbToken;
    }
    // Both forms must also carry these two fields.
    ok = ok && field("from") == QLatin1String("contact") && field("app") == QLatin1String("mac");
    if (!ok) {
        ++refusedLogins;
        return ScriptedAnswer::raw(403, "refused");
    }
    // Counted when the redirect is sent; contactVisits rises only when the client follows it with
    // a request of its own.
    ++signedIn;
    ScriptedAnswer redirect = ScriptedAnswer::raw(302, QByteArray());
    redirect.headers.append(qMakePair(QByteArray("Location"), QByteArray("/go_contact")));
    redirect.headers.append(
        qMakePair(QByteArray("Set-Cookie"), QByteArray("site_session=1; Path=/; HttpOnly")));
    return redirect;
}

ScriptedAnswer SupportSite::lookup(const RecordedRequest& r, const QString& email) {
    // Recorded before the hash is checked, so a refused lookup also counts here and leaves its
    // address.
    ++ticketLookups;
    lookedUpEmail = email;
    const QString hash = r.json().value(QStringLiteral("hash")).toString();
    // The hash covers the decoded address followed directly by the salt. The ticket setting
    // matters only once it matches.
    if (hash != Crypto::md5HexHash((email + salt).toUtf8())) {
        ++refusedLookups;
        return ScriptedAnswer::raw(403, QByteArray());
    }
    switch (ticket) {
    case Ticket::noTicket:
        return ScriptedAnswer::json(QJsonObject{{"error", "no ticket"}});
    case Ticket::noMessages:
        return ScriptedAnswer::json(QJsonObject{{"ticket", QJsonObject{{"subject", "x"}}}});
    case Ticket::notJson:
        return ScriptedAnswer::raw(200, "<html>maintenance</html>", "text/html");
    case Ticket::serverError:
        return ScriptedAnswer::raw(500, "{}");
    case Ticket::messages:
        break;
    }
    return ScriptedAnswer::json(QJsonObject{{"ticket", QJsonObject{{"messages", messages}}}})
        .delayed(lookupDelayMs);
}

ScriptedAnswer SupportSite::attach(const RecordedRequest& r, const QString& messageID) {
    const QByteArray type = r.header("content-type");
    const QByteArray marker = "boundary=";
    // Takes everything after the marker, so the boundary has to be the last parameter of the
    // header and unquoted.
    const QByteArray boundary = type.mid(type.indexOf(marker) + marker.size());
    Attachment attachment;
    attachment.messageID = messageID;
    // Parts with other names are skipped, and a missing part leaves its field empty.
    for (const Part& part : parts(r.body, boundary)) {
        const QByteArray name = parameter(part.headers, "name");
        if (name == "email")
            attachment.email = QString::fromUtf8(part.content);
        else if (name == "attach") {
            attachment.fileName = QString::fromUtf8(parameter(part.headers, "filename"));
            attachment.bytes = part.content;
        }
    }
    // Stored before the answer is chosen, so an upload answered with a failure is still on the
    // list.
    attachments.append(attachment);
    switch (upload) {
    case Upload::notJson:
        return ScriptedAnswer::raw(200, "stored");
    case Upload::failsWithoutBody:
        return ScriptedAnswer::raw(500, QByteArray());
    case Upload::json:
        break;
    }
    return ScriptedAnswer::json(QJsonObject{{"result", "ok"}});
}

} // namespace qv::test
