/*
 * Runs sign-in, account linking, the friends query and sharing on top of FacebookManager. Each
 * public call sets a flag and asks for a token; tokenResult() reads the flags to send the matching
 * request, and requestResult() reads them again to route the answer. Linking and signing in both
 * ask for "me", so setting one of their flags clears the other. Answers from the server come back
 * later, so callbacks check that this object or the session still exists before using it.
 */
#include "ui/shell/Facebook.h"

#include "accounts/AccountsManager.h"
#include "calls/PlayerService.h"
#include "platform/Config.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/QVLog.h"
#include "server/CoreServer.h"
#include "session/QVCache.h"
#include "session/QVCore.h"
#include "session/SessionPlayers.h"
#include "ui/kit/AvatarJpeg.h"
#include "ui/kit/UINotifications.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/QVXChoosePseudoViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"

#include <QApplication>
#include <QDesktopServices>
#include <QJsonDocument>
#include <QLabel>
#include <QMainWindow>

namespace qv {

namespace {

// The shared object sits in a unique_ptr, not in a plain static, so that installShared() can
// replace it or take it away.
std::unique_ptr<Facebook>& instance() {
    static std::unique_ptr<Facebook> shared;
    return shared;
}

Facebook::UrlOpener& urlOpener() {
    static Facebook::UrlOpener opener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return opener;
}

QVXMainWindowController& windowController() {
    return QVXMainWindowController::wController();
}

QString host() {
    return QVCore::sharedCore().coreServer().server().host();
}

std::optional<QByteArray> avatarJpeg(const QByteArray& raw) {
    return AvatarJpeg::fromData(raw, Facebook::kAvatarSide, Facebook::kAvatarQuality);
}

} // namespace

Facebook& Facebook::sharedInstance() {
    auto& shared = instance();
    if (!shared) {
        // The first call makes the object and registers it with FacebookSignIn; later calls return
        // the same one until installShared() changes it.
        shared = std::make_unique<Facebook>();
        FacebookSignIn::install(shared.get());
    }
    return *shared;
}

void Facebook::installShared(std::unique_ptr<Facebook> facebook) {
    // FacebookSignIn holds a bare pointer, so it must let go of the old object before the
    // assignment below destroys it. Another implementation installed there is left in place at
    // this step. Passing null leaves no shared object, and the next sharedInstance() makes a new
    // one.
    if (instance() && FacebookSignIn::installed() == instance().get())
        FacebookSignIn::install(nullptr);
    instance() = std::move(facebook);
    if (instance())
        FacebookSignIn::install(instance().get());
}

void Facebook::setUrlOpener(UrlOpener opener) {
    urlOpener() = std::move(opener);
}

// Accepts letters and digits of any script plus - _ space # and full stop. "Jean-Luc 7" passes,
// "O'Neil" fails on the apostrophe. Empty text passes, since no character refuses it. A letter
// stored as two UTF-16 surrogates fails, as each half is tested by itself.
bool Facebook::isPseudoText(const QString& text) {
    for (const QChar c : text)
        if (!c.isLetterOrNumber() && c != QLatin1Char('-') && c != QLatin1Char('_') &&
            c != QLatin1Char(' ') && c != QLatin1Char('#') && c != QLatin1Char('.'))
            return false;
    return true;
}

Facebook::Facebook(std::unique_ptr<FacebookManager> manager, QObject* parent)
    : QObject(parent)
    , m_manager(manager
                    ? std::move(manager)
                    : std::make_unique<FacebookManager>(Config::string(QStringLiteral("facebookAppID")))) {
    // Without a manager passed in, one is made from the configured app ID. The connections come
    // after, so they work on whichever manager was kept.
    connect(m_manager.get(), &FacebookManager::tokenResult, this, &Facebook::tokenResult);
    connect(m_manager.get(), &FacebookManager::requestResult, this, &Facebook::requestResult);
    connect(m_manager.get(), &FacebookManager::willShowUINotification, this, [this] {
        // The manager may announce its window more than once; the activity is taken once and kept
        // until tokenResult() or didDismissUI() releases it.
        if (!m_browserShown.isHeld())
            m_browserShown = windowController().holdActivity();
        if (QMainWindow* window = windowController().window())
            QApplication::alert(window);
    });
    connect(m_manager.get(), &FacebookManager::didDismissUI, this, &Facebook::didDismissUI);
}

bool Facebook::isAvailable() const {
    return !m_manager->appID().isEmpty() && m_manager->browser();
}

void Facebook::connectToFacebook(bool createPlayer) {
    // The flags are set before the token is asked for, so an answer given during the call already
    // finds them. The createPlayer choice is kept because the login request that needs it is sent
    // two answers later.
    m_createPlayer = createPlayer;
    m_connectingToFacebook = true;
    m_linkingToFacebook = false;
    m_manager->getAccessTokenForPermissions(kPermissions, true);
}

void Facebook::openDialogToConnect() {
    // Forgets the token and the browser's Facebook cookies, so the player is asked who he is
    // instead of being signed in again as before. The cookies are saved before they are deleted.
    // The createPlayer choice stays as it was last set.
    m_manager->setAccessToken(std::nullopt, 0);
    if (FacebookManager::Browser* browser = m_manager->browser()) {
        browser->saveFacebookCookies();
        browser->deleteFacebookCookies();
    }
    m_connectingToFacebook = true;
    m_linkingToFacebook = false;
    m_manager->getAccessTokenForPermissions(kPermissions, false);
}

void Facebook::linkToFacebook(std::function<void()> completion) {
    // Kept until the link succeeds, either at once or after the pseudo prompt that link() may
    // open.
    m_linkCompletion = std::move(completion);
    m_linkingToFacebook = true;
    m_connectingToFacebook = false;
    m_manager->getAccessTokenForPermissions(kPermissions, true);
}

void Facebook::clearToken() {
    m_manager->invalidateCachedToken();
}

std::optional<QString> Facebook::authenticationToken() const {
    const FBAuthenticationTokenPtr token = m_manager->accessToken();
    return token ? token->authenticationToken() : std::nullopt;
}

void Facebook::getFacebookContactsWithHandler(Handler handler) {
    // One slot serves this method and shareWithHandler(), so the handler of the later call
    // replaces the earlier one.
    m_block = std::move(handler);
    m_gettingFacebookContact = true;
    m_manager->getAccessTokenForPermissions({kFriendsPermission}, true);
}

void Facebook::shareWithHandler(Handler handler) {
    m_block = std::move(handler);
    m_sharingFacebook = true;
    m_manager->getAccessTokenForPermissions({FacebookManager::kPublishActions}, true);
}

QMap<QString, QString> Facebook::feedParams() {
    return {{QStringLiteral("app_id"), Config::string(QStringLiteral("facebookAppID"))},
            {QStringLiteral("link"), Config::string(QStringLiteral("facebookFeedLink"))},
            {QStringLiteral("name"), QStringLiteral("Download Quavindel on the App Store")},
            {QStringLiteral("picture"), Config::string(QStringLiteral("facebookFeedPicture"))},
            {QStringLiteral("description"), QStringLiteral("Facebook_share_app")},
            {QStringLiteral("caption"), QStringLiteral("fb_share_description")},
            {QStringLiteral("display"), QStringLiteral("popup")}};
}

void Facebook::tokenResult(const QVariantMap& result) {
    if (result.value(QStringLiteral("valid")).toBool()) {
        // The flags are tested one by one, not as alternatives: if a link and a friends query are
        // both waiting, one valid token sends both requests. Those flags stay set until
        // requestResult() has the answers, while the sharing flag is cleared here because its
        // dialog sends no answer there.
        if (m_connectingToFacebook || m_linkingToFacebook)
            m_manager->sendRequest(QStringLiteral("me"));
        if (m_gettingFacebookContact)
            m_manager->sendRequest(kFriendsQuery);
        if (m_sharingFacebook) {
            m_manager->openDialogFeedWithParams(feedParams());
            m_sharingFacebook = false;
        }
    } else if (result.contains(QStringLiteral("error"))) {
        QVLog::info(QStringLiteral("Error: {") + result.value(QStringLiteral("error")).toString() +
                    QLatin1Char('}'));
    }
    m_browserShown.release();
}

std::optional<QJsonObject> Facebook::readObject(const QVariantMap& result) const {
    const QVariant text = result.value(QStringLiteral("result"));
    // The answer must be text holding a JSON object. Missing text, malformed JSON and an array
    // such as "[1]" all give nullopt, and callers then drop the answer.
    if (text.typeId() != QMetaType::QString) {
        QVLog::debug(QStringLiteral("Error facebook: result request missing"));
        return std::nullopt;
    }
    const QJsonDocument document = QJsonDocument::fromJson(text.toString().toUtf8());
    if (!document.isObject()) {
        QVLog::debug(QStringLiteral("Error facebook: request serialization"));
        return std::nullopt;
    }
    return document.object();
}

void Facebook::requestResult(const QVariantMap& result) {
    const QVariant request = result.value(QStringLiteral("request"));
    if (request.typeId() != QMetaType::QString)
        return;
    // Sign-in and linking send the same "me" path, so the path alone does not tell them apart; the
    // flags do.
    const bool me = request.toString() == QLatin1String("me");
    if (m_connectingToFacebook && me) {
        // Cleared before the answer is read, so a second "me" answer cannot start another login,
        // and an unreadable one ends this attempt.
        m_connectingToFacebook = false;
        if (const auto data = readObject(result))
            signIn(*data);
    } else if (m_linkingToFacebook && me) {
        m_linkingToFacebook = false;
        if (const auto data = readObject(result))
            link(*data);
    } else if (m_gettingFacebookContact && request.toString() == kFriendsQuery) {
        if (const auto friends = readObject(result)) {
            // Cleared first: the handler may ask again.
            m_gettingFacebookContact = false;
            if (m_block)
                m_block(*friends);
        }
    } else if (request.toString() == kPicturePath) {
        // The picture is binary, so it is taken from the "raw" bytes and not from the "result"
        // text the other answers use.
        const QVariant raw = result.value(QStringLiteral("raw"));
        if (raw.typeId() == QMetaType::QByteArray)
            takePicture(raw.toByteArray());
    } else if (result.value(QStringLiteral("result")).typeId() == QMetaType::QString) {
        // Path only: an answer of Facebook may carry personal data.
        QVLog::debug(QStringLiteral("Facebook request : {") + request.toString() + QLatin1Char('}'));
    }
}

void Facebook::takePicture(const QByteArray& raw) {
    // Taken out and emptied in one step, so one request sets the avatar at most once and a picture
    // nobody waits for is ignored.
    const std::optional<SessionRef> session = std::exchange(m_pictureFor, std::nullopt);
    // Only for the player who signed in when it was asked for.
    if (!session || !*session)
        return;
    QVCore& core = *session->data();
    const PlayerInfoPtr player = core.player();
    // The picture is converted to the avatar's own size and JPEG quality first; the cache and the
    // server then get the same image.
    const std::optional<QByteArray> jpeg = avatarJpeg(raw);
    if (!player || !jpeg)
        return;
    const QImage image = QImage::fromData(*jpeg, "JPEG");
    if (image.isNull())
        return;
    const qint64 playerID = player->playerID();
    core.cache().cacheAvatar(image, playerID);
    const SessionRef ref = *session;
    // The callback holds the session and the player's ID but not this object, so the upload can
    // finish after this object is gone. The change is posted once the server has answered with a
    // player; a failure goes to the window's error handling.
    core.players().setPlayerAvatar(*jpeg, [ref, playerID](const PlayerInfoPtr& info, const ErrorPtr& error) {
        if (!ref)
            return;
        if (info)
            NotificationCenter::defaultCenter().post(
                kPlayerAvatarChanged, nullptr,
                {{QStringLiteral("playerID"), QVariant::fromValue<qint64>(playerID)},
                 {QStringLiteral("hasAvatar"), true}});
        else if (error)
            windowController().handleError(error);
    });
}

void Facebook::didDismissUI() {
    // The browser's last address tells whether the player really shared: with "post_id=" in it, in
    // any case, a post was made. Closing the dialog without posting leaves it out, and nothing is
    // saved.
    const FacebookManager::Browser* browser = m_manager->browser();
    if (browser && browser->currentUrl().toString().contains(QLatin1String("post_id="), Qt::CaseInsensitive))
        saveShare();
    m_browserShown.release();
}

void Facebook::saveShare() {
    // The session is remembered now and tested in the answer, so a reply to a session that has
    // ended neither changes the current player nor opens a popup.
    const SessionRef session(&QVCore::sharedCore());
    PlayerService(QVCore::sharedCore().coreServer())
        .setPlayerInfoSettingsWithValue(QStringLiteral("1"), kShareSetting,
                                        [session](const PlayerInfoPtr& player, const ErrorPtr& error) {
                                            if (!session)
                                                return;
                                            if (player) {
                                                QVCore::sharedCore().setPlayerInfo(player);
                                                QVXPopupManager::sharedManager().showInfoPopup(
                                                    L(QStringLiteral("Information")),
                                                    L(QStringLiteral("facebookShareSuccess")),
                                                    L(QStringLiteral("Close")), {});
                                            } else if (error) {
                                                windowController().handleError(error);
                                            }
                                        });
}

void Facebook::signIn(const QJsonObject& me) {
    const QJsonValue id = me.value(QLatin1String("id"));
    const std::optional<QString> token = authenticationToken();
    // The id must be a JSON string: "123" is taken, the bare number 123 is refused.
    if (!id.isString() || !token) {
        QVLog::debug(QStringLiteral("Error facebook: id or token missing"));
        return;
    }
    // Kept for signInAgainWithPseudo(), which repeats this login with another pseudo and has no
    // "me" answer at hand.
    m_signInID = id.toString();
    QPointer<Facebook> self(this);
    QVCore::sharedCore().loginWithFacebook(
        id.toString(), *token, std::nullopt, m_createPlayer, true,
        [self, me, busy = windowController().holdActivity()](bool success, const ErrorPtr& error) mutable {
            // Released before the check on self, so the activity ends even if this object was
            // replaced while the login was running.
            busy.release();
            if (!self)
                return;
            if (success)
                self->signedIn();
            else if (error)
                self->signInFailed(error, me);
        });
}

void Facebook::signedIn() {
    // Reached from a login that worked and from the dismissal of the pseudo prompt on the sign-in
    // road. The choice to create a player is used up here; a failed login leaves it set, so the
    // retry with a pseudo still carries it.
    m_createPlayer = false;
    windowController().closePopup();
    // Comes before mainScreen() is asked for, so the home page is shown on the main screen just
    // opened.
    windowController().showMain();
    if (MainScreen* main = mainScreen())
        main->showHome(false);
    QVCore& core = QVCore::sharedCore();
    const PlayerInfoPtr player = core.player();
    // A player without a profile counts as one without a photo, so the Facebook picture is fetched
    // for him too; an existing photo is kept.
    if (player && !(player->profile() && player->profile()->hasPhoto())) {
        // Set before the request goes out, because takePicture() drops a picture that has no
        // session waiting for it.
        m_pictureFor = SessionRef(&core);
        m_manager->sendRequest(kPicturePath);
    }
}

void Facebook::signInFailed(const ErrorPtr& error, const QJsonObject& me) {
    QVXPopupManager& popups = QVXPopupManager::sharedManager();
    switch (error->code()) {
    // The pseudo is already taken: the prompt gets the same "me" data and leads back to
    // signInAgainWithPseudo() with the id kept by signIn().
    case 10119:
        showChoosePseudo(me, false, true);
        break;
    case 10129:
        popups.showChoicePopup(
            L(QStringLiteral("Warning")), L(QStringLiteral("convergenceMessage")),
            L(QStringLiteral("openWebsite")), L(QStringLiteral("Cancel")),
            [] {
                windowController().closePopup();
                const QUrl site(Config::string(QStringLiteral("serverProtocol")) +
                                Config::string(QStringLiteral("productSiteHost")));
                // The address is put together from two settings, so its scheme is checked:
                // anything but http or https closes the popup and opens nothing.
                if (site.scheme() == QLatin1String("http") || site.scheme() == QLatin1String("https"))
                    urlOpener()(site);
            },
            [] { windowController().closePopup(); });
        break;
    case 10130:
        popups.showInfoPopup(L(QStringLiteral("errorNoEmailOnFacebookAccountTitle")),
                             L(QStringLiteral("errorNoEmailOnFacebookAccount")), L(QStringLiteral("Ok")), {});
        break;
    case 10168:
        popups.showInfoPopup(L(QStringLiteral("Warning")), L(QStringLiteral("errorNoFacebookAccountFound")),
                             L(QStringLiteral("Close")), {});
        break;
    default:
        windowController().handleError(error);
    }
}

void Facebook::signInAgainWithPseudo(const QString& pseudo, Completion completion) {
    const std::optional<QString> token = authenticationToken();
    // Needs an id left by an earlier signIn() and a token still held. Without them it returns at
    // once and does not run the completion.
    if (m_signInID.isEmpty() || !token)
        return;
    QVCore::sharedCore().loginWithFacebook(m_signInID, *token, pseudo, m_createPlayer, true,
                                           std::move(completion));
}

void Facebook::link(const QJsonObject& me) {
    const QJsonValue id = me.value(QLatin1String("id"));
    const QJsonValue name = me.value(QLatin1String("name"));
    const std::optional<QString> token = authenticationToken();
    if (!id.isString() || !name.isString() || !token) {
        QVLog::debug(QStringLiteral("Error facebook: id or token missing"));
        return;
    }
    // The Facebook name is used as the pseudo. One with characters a pseudo cannot have goes
    // straight to the prompt as invalid, without asking the server.
    if (!isPseudoText(name.toString())) {
        showChoosePseudo(me, true, false);
        return;
    }
    const QString facebookID = id.toString();
    const QString tokenText = *token;
    QPointer<Facebook> self(this);
    PlayerService(QVCore::sharedCore().coreServer())
        .linkToFacebookWithFacebookID(
            facebookID, tokenText, name.toString(),
            [self, me, facebookID, tokenText, busy = windowController().holdActivity()](
                const PlayerInfoPtr& player, const ErrorPtr& error) mutable {
                busy.release();
                if (player) {
                    // A successful link is recorded in the session and in the stored accounts even
                    // if this object has gone meanwhile; self is needed just for the completion.
                    QVCore::sharedCore().setPlayerInfo(player);
                    AccountsManager::sharedInstance().registerFacebookAccount(
                        player->pseudo(), facebookID, tokenText, player->playerID(), host());
                    if (self && self->m_linkCompletion)
                        std::exchange(self->m_linkCompletion, {})();
                    return;
                }
                if (!error || !self)
                    return;
                // 10119 means the name is taken, so another is asked for. On 10131 the cached
                // token is dropped once the error has been dealt with, so that the next attempt
                // does not reuse it. Other errors are just shown.
                if (error->code() == 10119) {
                    self->showChoosePseudo(me, false, false);
                } else if (error->code() == 10131) {
                    windowController().handleError(error, [self] {
                        if (self)
                            self->clearToken();
                        windowController().showFirstPopup();
                    });
                } else {
                    windowController().handleError(error);
                }
            });
}

void Facebook::showChoosePseudo(const QJsonObject& facebookDatas, bool invalid, bool signInRoad) {
    auto* prompt = new QVXChoosePseudoViewController();
    prompt->setType(invalid ? ChoosePseudoType::facebookPseudoInvalid
                            : ChoosePseudoType::facebookPseudoTaken);
    prompt->setFacebookDatas(facebookDatas);
    prompt->setShowCloseBtn(false);
    prompt->setFacebookSignInRoad(signInRoad);
    // What follows the prompt depends on the road: after a sign-in, closing it goes on to the main
    // screen through signedIn(); after a link, it runs the completion given to linkToFacebook().
    if (signInRoad) {
        QPointer<Facebook> self(this);
        prompt->setDismissHandler([self] {
            if (self)
                self->signedIn();
        });
    } else {
        prompt->setDismissHandler(m_linkCompletion);
    }
    windowController().showPopup(prompt);
}

} // namespace qv
