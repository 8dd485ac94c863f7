#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <optional>

namespace qv {

// Addresses and bodies of the support page and the support service, free of any screen. Hosts come
// without a scheme ("www.example.org" or "127.0.0.1:47613"); plain http is used only for a loopback
// host while the game server is reached over http, as the server client allows.
class SupportRequests {
public:
    SupportRequests() = delete;

    enum class AccountKind { password, facebook, apple };
    struct LoginAccount {
        AccountKind kind = AccountKind::password;
        std::optional<QString> fbID;
        std::optional<QString> token;
        std::optional<QString> password;
    };

    struct Hosts {
        QString site;
        QString support;
    };
    // The production hosts when the selected game server is the production one, else the development
    // ones; read from the settings.
    static Hosts hosts(bool productionSelected);
    // A larger file is refused before it is read.
    static constexpr qint64 kMaxAttachmentBytes = 10 * 1024 * 1024;
    static QString supportSalt();

    // "http://" only for a loopback host under an http game server; "https://" otherwise.
    static QString schemeFor(const QString& serverProtocol, const QString& host);
    static QUrl homePage(const QString& serverProtocol, const QString& productionSiteHost);
    // The automatic-login address, or none when the account cannot sign in there (or the address
    // would travel in clear to a host that is not this machine). It carries credentials: never log it.
    static std::optional<QUrl> autoLogin(const QString& serverProtocol, const QString& siteHost,
                                         const LoginAccount& account, qint64 playerID,
                                         const QString& cipherKey);

    static QUrl ticketAddress(const QString& serverProtocol, const QString& supportHost,
                              const QString& email);
    static QByteArray ticketBody(const QString& email, const QString& salt);

    enum class TicketError { none, notJson, noTicket, noMessages };
    struct MessageChoice {
        TicketError error = TicketError::none;
        qint64 messageID = 0;
    };
    // The message with the latest date; among equal dates the later one in the array; 0 when none.
    static MessageChoice chooseMessage(const QByteArray& answer);

    static QUrl attachAddress(const QString& serverProtocol, const QString& supportHost, qint64 messageID);
    // The contact page shown to a signed-in player carries a token in this hidden field; the upload
    // presents it so that the service knows the file comes from the ticket's own player.
    static inline const QString kAttachTokenField = QStringLiteral("attachToken");
    // The upload's fields besides the file: the address, then the token when there is one.
    static QList<QPair<QString, QString>> attachFields(const QString& email, const QString& token);
    static QString newBoundary();
    static QByteArray multipartBody(const QList<QPair<QString, QString>>& parameters, const QString& boundary,
                                    const QByteArray& data, const QString& mimeType, const QString& fileName);
};

} // namespace qv
