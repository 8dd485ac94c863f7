/*
 * Builds the addresses, bodies and form fields of the support requests and reads the answer that
 * lists messages; sending is left to the caller. ticketAddress and ticketBody ask for the messages
 * of an e-mail address, chooseMessage picks an ID from the answer, and attachAddress, attachFields
 * and multipartBody use that ID and the file to prepare an upload. autoLogin stands apart and
 * makes a login link for the site. The addresses share one builder, which takes the scheme from
 * schemeFor.
 */
#include "community/SupportRequests.h"

#include "model/Crypto.h"
#include "platform/Config.h"
#include "records/JsonRead.h"
#include "server/CoreServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>
#include <QUuid>

namespace qv {

namespace {
const QString kHttp = QStringLiteral("http://");

// StrictMode refuses a malformed address instead of repairing it, so the result can be an invalid
// QUrl; autoLogin tests for that.
QUrl address(const QString& serverProtocol, const QString& host, const QString& path) {
    return QUrl(SupportRequests::schemeFor(serverProtocol, host) + host + path, QUrl::StrictMode);
}

// An empty result means the text was not enciphered. toLatin1 cannot represent characters above
// 0xFF, so a text with one is refused before it would be altered. The key is measured in UTF-8
// bytes, 16 for AES-128: 16 characters with one "é" among them make 17 bytes and are refused.
QString enciphered(const QString& text, const QString& key) {
    for (const QChar c : text)
        if (c.unicode() > 0xFF)
            return {};
    if (key.toUtf8().size() != 16)
        return {};
    const std::optional<QByteArray> bytes = Crypto::aes128EncryptWithKey(text.toLatin1(), key);
    return bytes ? Crypto::hexadecimalString(*bytes) : QString();
}
} // namespace

SupportRequests::Hosts SupportRequests::hosts(bool productionSelected) {
    if (productionSelected)
        return {Config::string(QStringLiteral("productSiteHost")),
                Config::string(QStringLiteral("supportHost"))};
    return {Config::string(QStringLiteral("developmentSiteHost")),
            Config::string(QStringLiteral("developmentSupportHost"))};
}

QString SupportRequests::supportSalt() {
    return Config::string(QStringLiteral("supportSalt"));
}

// Plain http needs both an http server protocol and a loopback host; other combinations give
// https, even when the server itself is reached over http.
QString SupportRequests::schemeFor(const QString& serverProtocol, const QString& host) {
    return serverProtocol == kHttp && CoreServer::isLoopbackHost(host) ? kHttp : QStringLiteral("https://");
}

QUrl SupportRequests::homePage(const QString& serverProtocol, const QString& productionSiteHost) {
    return address(serverProtocol, productionSiteHost, QStringLiteral("/"));
}

std::optional<QUrl> SupportRequests::autoLogin(const QString& serverProtocol, const QString& siteHost,
                                               const LoginAccount& account, qint64 playerID,
                                               const QString& cipherKey) {
    // Beside an http server only a loopback site gets a link. schemeFor would give https for
    // another host, but here the login is withheld altogether.
    if (siteHost.isEmpty() || (serverProtocol == kHttp && !CoreServer::isLoopbackHost(siteHost)))
        return std::nullopt;
    QUrlQuery query;
    if (account.kind == AccountKind::facebook) {
        if (!account.fbID || account.fbID->isEmpty() || !account.token || account.token->isEmpty())
            return std::nullopt;
        // A refused enciphering gives no link at all, rather than one with an empty token.
        const QString token = enciphered(*account.token, cipherKey);
        if (token.isEmpty())
            return std::nullopt;
        // QUrlQuery expects values that are already percent-encoded and would leave a "+" as it
        // is, so the ID is encoded beforehand.
        query.addQueryItem(QStringLiteral("fbID"),
                           QString::fromLatin1(QUrl::toPercentEncoding(*account.fbID)));
        query.addQueryItem(QStringLiteral("fbToken"), token);
    } else if (account.kind == AccountKind::password) {
        if (!account.password || account.password->isEmpty())
            return std::nullopt;
        // The cast writes a negative ID as its unsigned 64-bit value: -2 becomes
        // 18446744073709551614.
        query.addQueryItem(QStringLiteral("p1"), QString::number(static_cast<quint64>(playerID)));
        query.addQueryItem(QStringLiteral("p2"), Crypto::sha256HexHash(account.password->toUtf8()));
    } else {
        return std::nullopt;
    }
    query.addQueryItem(QStringLiteral("from"), QStringLiteral("contact"));
    query.addQueryItem(QStringLiteral("app"), QStringLiteral("mac"));
    QUrl url = address(serverProtocol, siteHost, QStringLiteral("/login"));
    if (!url.isValid())
        return std::nullopt;
    url.setQuery(query);
    return url;
}

QUrl SupportRequests::ticketAddress(const QString& serverProtocol, const QString& supportHost,
                                    const QString& email) {
    // One path segment: "/", "?" or "#" in the address must not change the request.
    return address(serverProtocol, supportHost,
                   QStringLiteral("/rest/get_messages_for/") +
                       QString::fromLatin1(QUrl::toPercentEncoding(email)));
}

QByteArray SupportRequests::ticketBody(const QString& email, const QString& salt) {
    // The salt follows the e-mail with no separator; another order or a character between them
    // would change the hash.
    const QJsonObject body{{QStringLiteral("hash"), Crypto::md5HexHash((email + salt).toUtf8())}};
    return QJsonDocument(body).toJson(QJsonDocument::Indented);
}

// The answer is checked from the outside in, with a separate error for each level. A valid JSON
// array at the top counts as noTicket, because object() then returns an empty object.
SupportRequests::MessageChoice SupportRequests::chooseMessage(const QByteArray& answer) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(answer, &error);
    if (error.error != QJsonParseError::NoError)
        return {TicketError::notJson, 0};
    const QJsonValue ticket = doc.object().value(QStringLiteral("ticket"));
    if (!ticket.isObject())
        return {TicketError::noTicket, 0};
    const QJsonValue messages = ticket.toObject().value(QStringLiteral("messages"));
    if (!messages.isArray())
        return {TicketError::noMessages, 0};
    // Empty until a usable message is found, so the first one is taken whatever its date, even 0
    // or a negative one.
    std::optional<qint64> latest;
    qint64 chosen = 0;
    for (const QJsonValue& message : messages.toArray()) {
        const std::optional<qint64> id = json::integer(message.toObject().value(QStringLiteral("id")));
        const std::optional<qint64> date = json::integer(message.toObject().value(QStringLiteral("date")));
        if (!id || !date)
            continue;
        // With equal dates the later entry wins: IDs 1, 2 and 3 dated 5, 9 and 9 choose 3.
        if (!latest || *date >= *latest) {
            latest = date;
            chosen = *id;
        }
    }
    // An empty list is not an error here: the result is TicketError::none with ID 0.
    return {TicketError::none, chosen};
}

QUrl SupportRequests::attachAddress(const QString& serverProtocol, const QString& supportHost,
                                    qint64 messageID) {
    return address(serverProtocol, supportHost, QStringLiteral("/rest/attach/") + QString::number(messageID));
}

QList<QPair<QString, QString>> SupportRequests::attachFields(const QString& email, const QString& token) {
    QList<QPair<QString, QString>> fields{{QStringLiteral("email"), email}};
    // An empty token leaves the field out instead of sending it empty.
    if (!token.isEmpty())
        fields.append({QStringLiteral("token"), token});
    return fields;
}

// A fresh UUID makes a clash with the file's content practically impossible. The same string has
// to go into multipartBody and the request's Content-Type header, or the parts cannot be
// separated.
QString SupportRequests::newBoundary() {
    return QStringLiteral("Boundary-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QByteArray SupportRequests::multipartBody(const QList<QPair<QString, QString>>& parameters,
                                          const QString& boundary, const QByteArray& data,
                                          const QString& mimeType, const QString& fileName) {
    const QByteArray crlf("\r\n");
    const QByteArray dashes = "--" + boundary.toUtf8();
    QByteArray body;
    for (const auto& [name, value] : parameters) {
        body += dashes + crlf;
        // The second CRLF makes the blank line that ends the part's headers; without it the value
        // would be read as a header.
        body += "Content-Disposition: form-data; name=\"" + name.toUtf8() + "\"" + crlf + crlf;
        body += value.toUtf8() + crlf;
    }
    // As browsers do, so that the name cannot close its quotes or start a header of its own.
    QByteArray name = fileName.toUtf8();
    name.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    body += dashes + crlf;
    body += "Content-Disposition: form-data; name=\"attach\"; filename=\"" + name + "\"" + crlf;
    body += "Content-Type: " + mimeType.toUtf8() + crlf + crlf;
    // The file goes in as raw bytes, so binary data stays unchanged. The CRLF after it belongs to
    // the next delimiter, not to the file, and the two extra dashes mark that delimiter as the
    // last.
    body += data;
    body += crlf;
    body += dashes + "--";
    return body;
}

} // namespace qv
