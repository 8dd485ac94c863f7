#pragma once

#include "accounts/FacebookManager.h"
#include "accounts/FacebookSignIn.h"
#include "platform/ActivityToken.h"
#include "session/SessionRef.h"

#include <QJsonObject>
#include <QObject>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace qv {

// Signing in with Facebook and linking a Facebook account to the player: a token from the client,
// the Facebook user from "me", then the service's sign-in or link. Starting one road forgets the
// other's pending request, so that a link never signs in another player. Also the user's Facebook
// friends, the Facebook picture as the avatar of a player without one, and sharing on the feed.
class Facebook : public QObject, public FacebookSignIn {
    Q_OBJECT
public:
    static inline const QStringList kPermissions{QStringLiteral("email"), QStringLiteral("user_birthday")};
    static inline const QString kFriendsPermission = QStringLiteral("user_friends");
    static inline const QString kFriendsQuery =
        QStringLiteral("me?fields=friends{id,first_name,last_name,installed,name,picture.type(large)},"
                       "invitable_friends{id,first_name,last_name,name,picture.type(large)}");
    static inline const QString kPicturePath = QStringLiteral("me/picture?type=large");
    static inline const QString kShareSetting = QStringLiteral("FACEBOOK_SHARE");
    static constexpr int kAvatarSide = 256;
    static constexpr int kAvatarQuality = 70;
    using UrlOpener = std::function<bool(const QUrl&)>;
    using Handler = std::function<void(const QJsonObject&)>;

    static Facebook& sharedInstance();
    // Replaces the shared one and installs it as the Facebook sign-in; null drops it.
    static void installShared(std::unique_ptr<Facebook> facebook);
    // Opens the service's web site in the user's browser; tests record it instead.
    static void setUrlOpener(UrlOpener opener);
    // Letters, digits, "-", "_", space, "#" and ".".
    static bool isPseudoText(const QString& text);

    // A null manager makes one with the configured application id.
    explicit Facebook(std::unique_ptr<FacebookManager> manager = nullptr, QObject* parent = nullptr);

    FacebookManager& manager() const { return *m_manager; }
    bool connectingToFacebook() const { return m_connectingToFacebook; }
    bool linkingToFacebook() const { return m_linkingToFacebook; }
    bool createPlayer() const { return m_createPlayer; }
    bool gettingFacebookContact() const { return m_gettingFacebookContact; }
    bool sharingFacebook() const { return m_sharingFacebook; }

    // FacebookSignIn: set up only with an application id and a window for the dialog.
    bool isAvailable() const override;
    void connectToFacebook(bool createPlayer) override;
    void clearToken() override;
    std::optional<QString> authenticationToken() const override;
    void linkToFacebook(std::function<void()> completion) override;
    void signInAgainWithPseudo(const QString& pseudo, Completion completion) override;

    void openDialogToConnect() override;
    // The nickname prompt for a Facebook user whose pseudo was refused or is not valid.
    void showChoosePseudo(const QJsonObject& facebookDatas, bool invalid, bool signInRoad);

    // The user's Facebook friends, handed to the handler once read.
    void getFacebookContactsWithHandler(Handler handler);
    // The feed dialog; the handler is kept, the share road never calls it.
    void shareWithHandler(Handler handler);
    // The feed dialog's parameters.
    static QMap<QString, QString> feedParams();

    void tokenResult(const QVariantMap& result);
    void requestResult(const QVariantMap& result);
    void didDismissUI();

private:
    std::optional<QJsonObject> readObject(const QVariantMap& result) const;
    void signIn(const QJsonObject& me);
    void link(const QJsonObject& me);
    void signedIn();
    void signInFailed(const ErrorPtr& error, const QJsonObject& me);
    void takePicture(const QByteArray& raw);
    void saveShare();

    std::unique_ptr<FacebookManager> m_manager;
    bool m_connectingToFacebook = false;
    bool m_linkingToFacebook = false;
    bool m_gettingFacebookContact = false;
    bool m_sharingFacebook = false;
    Handler m_block;
    bool m_createPlayer = false;
    std::function<void()> m_linkCompletion;
    // The Facebook user of the sign-in road, for a second try with another pseudo.
    QString m_signInID;
    // The session of the player the asked-for picture is for.
    std::optional<SessionRef> m_pictureFor;
    // The overlay while the sign-in browser is up.
    ActivityToken m_browserShown;
};

} // namespace qv
