#pragma once

#include "TestGameServer.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace qv::test {

// Facebook's web and Graph hosts on loopback, in one server: the OAuth dialog with its login form
// and redirect, the feed dialog with its close page, and the Graph paths the client reads ("me",
// "me" with the friends fields, "me/permissions", "me/picture" redirected to the picture,
// "me/friends"). Tokens are made here and checked on every Graph call.
class FakeFacebook : public QObject {
    Q_OBJECT
public:
    explicit FakeFacebook(QObject* parent = nullptr);

    bool listen() { return m_server.listen(); }
    TestGameServer& server() { return m_server; }
    QUrl baseUrl() const; // "http://127.0.0.1:<port>", no trailing slash

    // The Facebook user the dialog signs in.
    QString userID = QStringLiteral("fb-1001");
    QString userName = QStringLiteral("Ada Lovelace");
    QString userEmail = QStringLiteral("ada@facebook.localhost");
    QStringList grantedOnLogin{QStringLiteral("public_profile"), QStringLiteral("email")};
    // Seconds given with each token; 0 sends none.
    int expiresIn = 5183999;
    // Skip the form: the browser holds a Facebook session already.
    bool signedIn = false;
    // The dialog answers with an error instead of a token.
    bool refuse = false;
    // The bytes "me/picture" leads to; a small PNG unless a test sets others.
    QByteArray pictureBytes;

    // Makes a valid token holding these permissions.
    QString issueToken(const QStringList& permissions);
    bool isValid(const QString& token) const { return m_tokens.contains(token); }
    QStringList permissionsOf(const QString& token) const { return m_tokens.value(token); }
    QList<RecordedRequest> graphRequests(const QString& path) const;

private:
    ScriptedAnswer answer(const RecordedRequest& request);
    ScriptedAnswer redirectWithToken(const QStringList& scope);

    TestGameServer m_server;
    QHash<QString, QStringList> m_tokens;
    int m_next = 0;
};

} // namespace qv::test
