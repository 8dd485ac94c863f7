/*
 * Answers the web pages and Graph calls of a Facebook login from one loopback server. Requests
 * reach answer() through the server's fallback handler, which tries the pages first and asks for a
 * token only on the Graph paths left after them. A login ends in redirectWithToken(), which stores
 * the new token with its permissions in m_tokens; later Graph calls are checked against that table
 * and partly shaped by it. The public fields are read at each request, so a test can change them
 * between calls.
 */
#include "FakeFacebook.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QUrlQuery>

namespace qv::test {

namespace {

ScriptedAnswer html(const QString& body) {
    return ScriptedAnswer::raw(
        200,
        ("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Facebook</title></head>"
         "<body style=\"font-family: sans-serif\">" +
         body + "</body></html>")
            .toUtf8(),
        "text/html; charset=utf-8");
}

ScriptedAnswer found(const QString& location) {
    ScriptedAnswer a = ScriptedAnswer::raw(302, QByteArray());
    a.headers.append({"Location", location.toUtf8()});
    return a;
}

// Serves both for a token that was not issued here and for a Graph path that no branch of answer()
// knows.
ScriptedAnswer graphError() {
    return ScriptedAnswer::raw(
        400, R"({"error":{"message":"Invalid OAuth access token.","type":"OAuthException","code":190}})",
        "application/json");
}

// A landscape PNG, as Facebook's "large" pictures often are: two halves of different colours.
QByteArray picture() {
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(QColor(0x3b, 0x59, 0x98));
    // Only the right half is repainted, from x = 160 to 319; the left keeps the fill colour.
    for (int y = 0; y < image.height(); ++y)
        for (int x = image.width() / 2; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(0xf0, 0xc0, 0x40));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace

FakeFacebook::FakeFacebook(QObject* parent)
    : QObject(parent)
    , pictureBytes(picture()) {
    m_server.setFallbackHandler([this](const RecordedRequest& r) { return answer(r); });
}

QUrl FakeFacebook::baseUrl() const {
    return QUrl(QStringLiteral("http://") + m_server.host());
}

QString FakeFacebook::issueToken(const QStringList& permissions) {
    // The counter is shared with the ids of Graph posts, so numbers never repeat but may skip:
    // token EAAFake1x, then a post ending in _2, then token EAAFake3x.
    const QString token = QStringLiteral("EAAFake%1x").arg(++m_next);
    m_tokens.insert(token, permissions);
    return token;
}

QList<RecordedRequest> FakeFacebook::graphRequests(const QString& path) const {
    QList<RecordedRequest> out;
    // The query is not compared, so "me" returns the profile calls and the friends calls together.
    for (const RecordedRequest& r : m_server.requests())
        if (r.path == QStringLiteral("/v5.0/") + path)
            out.append(r);
    return out;
}

ScriptedAnswer FakeFacebook::redirectWithToken(const QStringList& scope) {
    const QString page = baseUrl().toString() + QStringLiteral("/connect/login_success.html");
    // A refusal travels in the query, whereas a token travels in the fragment. Browsers do not
    // send fragments, so the request for the success page never shows the token; the client has to
    // read it from the redirect address.
    if (refuse)
        return found(page + QStringLiteral("?error=access_denied&error_description=Permissions+error#_=_"));
    // The permissions given at every login come first, then the requested ones not yet present.
    // With the defaults, a scope of "email,user_friends" gives public_profile, email,
    // user_friends. Without the check, "me/permissions" would list email twice.
    QStringList granted = grantedOnLogin;
    for (const QString& p : scope)
        if (!granted.contains(p))
            granted.append(p);
    QString fragment = QStringLiteral("#access_token=") + issueToken(granted);
    if (expiresIn)
        fragment += QStringLiteral("&expires_in=") + QString::number(expiresIn);
    return found(page + fragment);
}

ScriptedAnswer FakeFacebook::answer(const RecordedRequest& r) {
    const QUrlQuery query(r.query);
    const QString token = query.queryItemValue(QStringLiteral("access_token"), QUrl::FullyDecoded);
    // This path also starts with "/v5.0/", so it must be matched before the Graph token check; a
    // browser opening the dialog has no token yet and would get the error instead.
    if (r.method == QLatin1String("GET") && r.path == QLatin1String("/v5.0/dialog/oauth")) {
        const QStringList scope = query.queryItemValue(QStringLiteral("scope"), QUrl::FullyDecoded)
                                      .split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (signedIn)
            return redirectWithToken(scope);
        // The requested scope rides along in a hidden field, because the form's POST is a separate
        // request and nothing is remembered here between the two. It is escaped since it comes
        // from the query and ends up inside an attribute.
        return html(
            QStringLiteral(
                "<h2>Log in to Facebook</h2><form id=\"login\" method=\"post\" action=\"/login.php\">"
                "<input type=\"hidden\" name=\"scope\" value=\"%1\">"
                "<p><input name=\"email\" placeholder=\"Email\"></p>"
                "<p><input name=\"pass\" type=\"password\" placeholder=\"Password\"></p>"
                "<p><button id=\"submit\" type=\"submit\">Log In</button></p></form>"
                "<p><a id=\"recover\" href=\"/recover/initiate\" target=\"_blank\">Forgotten account?</a>"
                " <a id=\"register\" href=\"/reg/\" target=\"_blank\">Create new account</a></p>")
                .arg(scope.join(QLatin1Char(',')).toHtmlEscaped()));
    }
    if (r.method == QLatin1String("POST") && r.path == QLatin1String("/login.php")) {
        // Whatever address and password are typed, the login is accepted. The flag stays set, even
        // when refuse turns the redirect into an error, so later dialogs skip the form until a
        // test clears it.
        signedIn = true;
        const QUrlQuery form(QString::fromUtf8(r.body));
        return redirectWithToken(form.queryItemValue(QStringLiteral("scope"), QUrl::FullyDecoded)
                                     .split(QLatin1Char(','), Qt::SkipEmptyParts));
    }
    if (r.path == QLatin1String("/connect/login_success.html"))
        return html(QStringLiteral("<p>Success</p>"));
    // Must stand before the general feed branch, which would otherwise show the dialog without an
    // app_id.
    if (r.path == QLatin1String("/dialog/feed") && query.queryItemValue(QStringLiteral("app_id")).isEmpty())
        return ScriptedAnswer::raw(400, "app_id missing");
    // Posting and cancelling lead to the same close page; only the post_id in the address tells
    // them apart. For the default user it is fb-1001_77.
    if (r.path == QLatin1String("/dialog/feed"))
        return html(
            QStringLiteral(
                "<h2>Share</h2><a id=\"post\" href=\"/dialog/return/close?post_id=%1_77#_=_\">Post</a> "
                "<a id=\"cancel\" href=\"/dialog/return/close?#_=_\">Cancel</a>")
                .arg(userID));
    if (r.path == QLatin1String("/dialog/return/close"))
        return html(QStringLiteral("<p>Closed</p>"));
    if (r.path == QLatin1String("/picture.png"))
        return ScriptedAnswer::raw(200, pictureBytes, "image/png");
    if (!r.path.startsWith(QLatin1String("/v5.0/")))
        return ScriptedAnswer::raw(404, "not found");
    // Graph: every call needs a token this server gave.
    const QString bodyToken = QUrlQuery(QString::fromUtf8(r.body))
                                  .queryItemValue(QStringLiteral("access_token"), QUrl::FullyDecoded);
    // A token in the query wins over one in the form body: a wrong one there fails the call even
    // if the body holds a valid one.
    const QString used = token.isEmpty() ? bodyToken : token;
    if (!isValid(used))
        return graphError();
    // Drops the six characters of "/v5.0/", so "/v5.0/me/picture" becomes "me/picture".
    const QString path = r.path.mid(6);
    const QString fields = query.queryItemValue(QStringLiteral("fields"), QUrl::FullyDecoded);
    // Has to come before the plain "me" branch, which matches the same path and would answer with
    // the profile.
    if (path == QLatin1String("me") && fields.startsWith(QLatin1String("friends{"))) {
        const auto person = [](const char* id, const char* first, const char* last, bool installed) {
            const QString name = QString::fromLatin1(first) + QLatin1Char(' ') + QString::fromLatin1(last);
            QJsonObject p{{"id", id}, {"first_name", first}, {"last_name", last}, {"name", name}};
            p.insert("picture", QJsonObject{{"data", QJsonObject{{"url", "https://127.0.0.1/p.jpg"}}}});
            // The key is left out rather than sent as false, so a reader must treat its absence as
            // not installed.
            if (installed)
                p.insert("installed", true);
            return p;
        };
        QJsonObject answer{{"id", userID}};
        // Facebook leaves out what the token may not read.
        if (permissionsOf(used).contains(QLatin1String("user_friends")))
            answer.insert("friends",
                          QJsonObject{{"data", QJsonArray{person("fb-2002", "Charles", "Babbage", true)}}});
        // Unlike "friends", this list does not depend on the token's permissions.
        answer.insert("invitable_friends",
                      QJsonObject{{"data", QJsonArray{person("fb-3003", "Mary", "Somerville", false)}}});
        return ScriptedAnswer::json(answer);
    }
    if (path == QLatin1String("me"))
        return ScriptedAnswer::json(QJsonObject{{"id", userID}, {"name", userName}, {"email", userEmail}});
    if (path == QLatin1String("me/permissions")) {
        QJsonArray data;
        for (const QString& p : permissionsOf(used))
            data.append(QJsonObject{{"permission", p}, {"status", "granted"}});
        // One refused permission is added to the granted ones, so a reader that ignores "status"
        // would wrongly count user_birthday as given.
        data.append(QJsonObject{{"permission", "user_birthday"}, {"status", "declined"}});
        return ScriptedAnswer::json(QJsonObject{{"data", data}});
    }
    // The target lies outside "/v5.0/", so following the redirect needs no token.
    if (path == QLatin1String("me/picture"))
        return found(baseUrl().toString() + QStringLiteral("/picture.png"));
    if (path == QLatin1String("me/friends"))
        return ScriptedAnswer::json(
            QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "fb-2002"}, {"name", "Charles Babbage"}}}}});
    // Reached only by a POST to a path not matched above; the method is not looked at for the "me"
    // paths. The answer is a fresh id such as fb-1001_2.
    if (r.method == QLatin1String("POST"))
        return ScriptedAnswer::json(QJsonObject{{"id", QStringLiteral("%1_%2").arg(userID).arg(++m_next)}});
    return graphError();
}

} // namespace qv::test
