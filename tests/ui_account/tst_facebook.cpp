#include "FakeFacebook.h"
#include "PromptFixture.h"
#include "RecordingBrowser.h"

#include "LocalTestAccounts.h"
#include "TestGameServer.h"
#include "accounts/AccountsManager.h"
#include "platform/Config.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "server/QVErrors.h"
#include "services/LocalFacebookRoutes.h"
#include "session/QVCache.h"
#include "ui/kit/UINotifications.h"
#include "ui/shell/Facebook.h"
#include "ui/shell/QVXChoosePseudoViewController.h"

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QUrlQuery>

using namespace qv;
using namespace qv::test;

namespace {

// Decodes fully, so that a comma sent as %2C compares equal to the plain lists in the tests.
QString scopeOf(const QUrl& url) {
    return QUrlQuery(url).queryItemValue(QStringLiteral("scope"), QUrl::FullyDecoded);
}

} // namespace

class TestFacebook : public QObject {
    Q_OBJECT

    std::unique_ptr<PromptFixture> f;
    // Supplies the manager's two hosts and issues its tokens, so it has to outlive the shared
    // Facebook object.
    std::unique_ptr<FakeFacebook> fb;
    // Each load is answered by the stand-in's redirect, as a user signed in to Facebook would see it.
    RecordingBrowser browser;
    // Borrowed from the shared instance that installShared() owns; it dangles once cleanup() has
    // replaced that instance.
    Facebook* facebook = nullptr;

    // The routes are a child object of the fixture's server. Tests use them to seed what the game
    // server knows, such as which player a Facebook user is linked to.
    LocalFacebookRoutes* routes() { return f->local.server().findChild<LocalFacebookRoutes*>(); }
    // The dialog reached its redirect with a new token of the stand-in.
    void answerDialog(const QStringList& granted = {"email", "user_birthday"}) {
        // The list of loads is not emptied during a test, so this waits only for the first dialog;
        // a later call goes straight on.
        QTRY_VERIFY_WITH_TIMEOUT(!browser.loads.isEmpty(), 5000);
        facebook->manager().dialogDidReturnWithToken(fb->issueToken(granted), 3600, std::nullopt);
    }
    // A token arrives before its permissions do: they are filled in later, so having a token is
    // not enough for a test that depends on them.
    bool permissionsKnown() const {
        const FBAuthenticationTokenPtr token = facebook->manager().accessToken();
        return token && token->permissions();
    }
    int meRequests() const { return int(fb->graphRequests("me").size()); }
    int requestsTo(const char* endPoint) const {
        return int(f->local.server().requestsTo("player", endPoint).size());
    }
    // The end point takes settings under different keys, so only requests that carry the share key
    // are counted.
    int shareSaves() const {
        int n = 0;
        for (const RecordedRequest& r : f->local.server().requestsTo("player", "setPlayerInfoSettings"))
            n += r.json().value("key").toString() == Facebook::kShareSetting;
        return n;
    }
    // A player linked to the stand-in's Facebook user signs in with Facebook and reaches the main screen.
    void signInLinked(const QString& pseudo) {
        auto account = f->player(pseudo, QStringLiteral("face-pass"), QStringLiteral("f@localhost"));
        // Must precede the sign-in: with creation off, a Facebook user the server can't match to a
        // player is refused, and the main screen would never show.
        routes()->linked.insert(fb->userID, account->playerID);
        facebook->connectToFacebook(false);
        answerDialog();
        QTRY_COMPARE_WITH_TIMEOUT(f->currentClass(), QStringLiteral("QVXMainViewController"), 5000);
    }

private Q_SLOTS:
    void init() {
        f = std::make_unique<PromptFixture>();
        QVERIFY(f->start());
        fb = std::make_unique<FakeFacebook>();
        QVERIFY(fb->listen());
        // Emptied before its address is handed over below; the loads of an earlier run would let
        // answerDialog() pass too soon.
        browser = RecordingBrowser();
        // The manager keeps working with the fixture's secret store and the user defaults, which
        // is why cleanup() drops the shared object before the fixture.
        auto manager =
            std::make_unique<FacebookManager>(QStringLiteral("1234"), &f->secrets, &UserDefaults::standard());
        manager->setHosts(fb->baseUrl(), fb->baseUrl());
        manager->setBrowser(&browser);
        Facebook::installShared(std::make_unique<Facebook>(std::move(manager)));
        facebook = &Facebook::sharedInstance();
        // Start-up is not finished when the constructor returns; the tests rely on a ready manager
        // from their first line.
        QTRY_VERIFY_WITH_TIMEOUT(facebook->manager().isReady(), 5000);
    }
    void cleanup() {
        Facebook::installShared(nullptr);
        fb.reset();
        f.reset();
    }

    // A known Facebook user signs in: the account is stored with its token in the keyring only, and
    // the main screen shows.
    void signInStoresAccount() {
        // Installing the shared object is enough to make it the sign-in service as well; no
        // separate install call is made here.
        QVERIFY(FacebookSignIn::available() == facebook);
        auto account =
            f->player(QStringLiteral("Faceman"), QStringLiteral("face-pass"), QStringLiteral("f@localhost"));
        routes()->linked.insert(fb->userID, account->playerID);
        facebook->connectToFacebook(false);
        answerDialog();
        QTRY_COMPARE_WITH_TIMEOUT(f->currentClass(), QStringLiteral("QVXMainViewController"), 5000);
        // A single question to "me" serves the whole sign-in.
        QCOMPARE(meRequests(), 1);
        QVERIFY(!facebook->connectingToFacebook());
        const AccountPtr stored = f->accounts().currentAccount();
        QCOMPARE(stored->type(), AccountType::Facebook);
        QCOMPARE(stored->fbID(), fb->userID);
        QCOMPARE(stored->login(), QStringLiteral("Faceman"));
        const QString token = *facebook->authenticationToken();
        // The token must be found in the secret store, and then be absent from the account list
        // written to the user defaults.
        QVERIFY(f->secrets.values().values().contains(token));
        QVERIFY(!UserDefaults::standard()
                     .stringForKey(AccountsManager::kAccountsKey)
                     .value_or(QString())
                     .contains(token));
        // With a valid token holding both permissions, the next sign-in asks "me" without the dialog.
        facebook->manager().accessToken()->setPermissions(Facebook::kPermissions);
        // The permissions were just set by hand, so the test needn't wait for Facebook's answer
        // about them. The count taken here shows below that no dialog was opened.
        const int loads = int(browser.loads.size());
        facebook->connectToFacebook(false);
        QTRY_COMPARE_WITH_TIMEOUT(meRequests(), 2, 5000);
        QCOMPARE(int(browser.loads.size()), loads);
    }

    // The server's refusals, each with its own answer.
    void signInCodes_data() {
        // Qt runs this function before init(), so the messages are read while no fixture exists.
        QTest::addColumn<bool>("createPlayer");
        QTest::addColumn<QString>("exception"); // empty: the store answers
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown, no creation") << false << "" << L("errorNoFacebookAccountFound");
        QTest::newRow("no e-mail") << false << "PRESENCE_NO_EMAIL_ON_FACEBOOK_ACCOUNT"
                                   << L("errorNoEmailOnFacebookAccount");
        QTest::newRow("convergence") << false << "PRESENCE_OPEN_CONVERGENCE_TUNNEL"
                                     << L("convergenceMessage");
        // Stands for refusals without an answer of their own: the text then comes from the error
        // table by number.
        QTest::newRow("other") << false << "PRESENCE_INVALID_PASSWORD" << QVErrors::stringForError(10126);
    }
    void signInCodes() {
        QFETCH(bool, createPlayer);
        QFETCH(QString, exception);
        QFETCH(QString, message);
        // The scripted refusal has to be queued before the sign-in starts. Without one, the server
        // answers from its own accounts, where this Facebook user is unknown.
        if (!exception.isEmpty())
            f->local.server().enqueueAnswer("presence", "loginFacebook",
                                            ScriptedAnswer::exception(exception, "no"));
        facebook->connectToFacebook(createPlayer);
        answerDialog();
        QTRY_COMPARE_WITH_TIMEOUT(f->popupMessage(), message, 5000);
    }

    // A taken pseudo on the sign-in road: the prompt signs in again with the chosen pseudo.
    void signInPseudoTaken() {
        f->player(QStringLiteral("Ada Lovelace"), QStringLiteral("ada-pass"),
                  QStringLiteral("ada@localhost"));
        // The Facebook user gets the name of the player created above, so creating an account
        // under it collides.
        routes()->names.insert(fb->userID, QStringLiteral("Ada Lovelace"));
        facebook->connectToFacebook(true);
        answerDialog();
        QTRY_COMPARE_WITH_TIMEOUT(f->popupClass(), QStringLiteral("QVXChoosePseudoViewController"), 5000);
        auto* prompt = qobject_cast<QVXChoosePseudoViewController*>(f->controller().currentPopup());
        // The same prompt serves sign-in and linking. This flag tells which of them the chosen
        // pseudo continues, and here it must be the sign-in.
        QVERIFY(prompt->facebookSignInRoad());
        QCOMPARE(prompt->type(), ChoosePseudoType::facebookPseudoTaken);
        QTest::keyClicks(prompt->pseudoTxtField(), "Countess Ada");
        QTest::keyClick(prompt->pseudoTxtField(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(f->currentClass(), QStringLiteral("QVXMainViewController"), 5000);
        QCOMPARE(QVCore::sharedCore().player()->pseudo(), QStringLiteral("Countess Ada"));
        // The chosen pseudo must go out with a new sign-in, not as a link to some player.
        QVERIFY(f->local.server().requestsTo("player", "linkToFacebook").isEmpty());
        QVERIFY(!f->controller().popupShown());
    }

    // Linking: a name outside the pseudo characters asks for a pseudo first; the account is stored
    // and the completion runs once.
    void linkWithApostrophe() {
        // Linking adds Facebook to the player who is signed in, so one is needed first.
        QVERIFY(f->signIn(LocalTestAccounts::kPseudo, LocalTestAccounts::kPassword));
        fb->userName = QStringLiteral("Ada O'Brien");
        int completed = 0;
        facebook->linkToFacebook([&] { ++completed; });
        answerDialog();
        QTRY_COMPARE_WITH_TIMEOUT(f->popupClass(), QStringLiteral("QVXChoosePseudoViewController"), 5000);
        auto* prompt = qobject_cast<QVXChoosePseudoViewController*>(f->controller().currentPopup());
        // The apostrophe makes the name invalid, not taken; the two cases share a popup class and
        // differ only in this type.
        QCOMPARE(prompt->type(), ChoosePseudoType::facebookPseudoInvalid);
        // The prompt keeps Facebook's data unchanged, with the name as Facebook gave it, while the
        // player types another one.
        QCOMPARE(prompt->facebookDatas()->value("name").toString(), QStringLiteral("Ada O'Brien"));
        QTest::keyClicks(prompt->pseudoTxtField(), "Ada OBrien");
        QTest::keyClick(prompt->pseudoTxtField(), Qt::Key_Return);
        // The completion marks the end of the link, so the account is read only after it has run.
        QTRY_COMPARE_WITH_TIMEOUT(completed, 1, 5000);
        QCOMPARE(f->accounts().currentAccount()->type(), AccountType::Facebook);
        QCOMPARE(f->accounts().currentAccount()->login(), QStringLiteral("Ada OBrien"));
    }

    // A Facebook account of another player: the error, then the token and cookies are gone.
    void linkTakenByAnother() {
        QVERIFY(f->signIn(LocalTestAccounts::kPseudo, LocalTestAccounts::kPassword));
        // Any player other than the one signed in will do; the number only has to differ from that
        // player's.
        routes()->linked.insert(fb->userID, 999999);
        facebook->linkToFacebook({});
        answerDialog();
        QTRY_COMPARE_WITH_TIMEOUT(f->popupMessage(), QVErrors::stringForError(10131), 5000);
        // The token is looked at only after the error has been acknowledged.
        QVERIFY(pressPopupButton());
        QVERIFY(!facebook->authenticationToken());
        // The browser's last recorded call is the removal of its cookies, so the next dialog
        // doesn't reuse the same Facebook user.
        QCOMPARE(browser.calls.last(), QStringLiteral("delete"));
    }

    // A link started after a cancelled sign-in is handled as a link, never as a sign-in.
    void linkAfterCancelledSignIn() {
        QVERIFY(f->signIn(LocalTestAccounts::kPseudo, LocalTestAccounts::kPassword));
        facebook->connectToFacebook(false);
        // The dialog closes with no token, which is how a cancel looks to the manager.
        facebook->manager().notifyDidDismissUI();
        // The cancel leaves the sign-in marked as running. That leftover is the point of the test:
        // linkToFacebook() has to clear it before the token arrives.
        QVERIFY(facebook->connectingToFacebook());
        facebook->linkToFacebook({});
        QVERIFY(!facebook->connectingToFacebook());
        answerDialog();
        QTRY_COMPARE_WITH_TIMEOUT(f->local.server().requestsTo("player", "linkToFacebook").size(), 1, 5000);
        QVERIFY(f->local.server().requestsTo("presence", "loginFacebook").isEmpty());
    }

    // Friends with a token that lacks "user_friends": the dialog asks for it first, then for what the
    // token holds; Facebook's answer reaches the handler whole.
    void friendsAskPermissionFirst() {
        // Given directly, not through answerDialog(): no dialog has been opened yet, so that
        // helper would wait for a load in vain. It also keeps the count of loads at zero for the
        // check below.
        facebook->manager().dialogDidReturnWithToken(fb->issueToken({"email", "user_birthday"}), 3600,
                                                     std::nullopt);
        // Until the permissions are known, the request could not tell that "user_friends" is
        // lacking, nor name the ones already held.
        QTRY_VERIFY_WITH_TIMEOUT(permissionsKnown(), 5000);
        QList<QJsonObject> answers;
        facebook->getFacebookContactsWithHandler(
            [&](const QJsonObject& friends) { answers.append(friends); });
        // No wait is needed: the dialog is asked for within the call above.
        QCOMPARE(browser.loads.size(), 1);
        QCOMPARE(scopeOf(browser.loads.first()), QStringLiteral("user_friends,email,user_birthday"));
        // The new token holds all three, so the friends request can go on by itself and call the
        // handler.
        answerDialog({"email", "user_birthday", "user_friends"});
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 1, 5000);
        const QJsonObject& friends = answers.first();
        // A missing key or index yields an undefined value instead of a crash, so a wrong answer
        // just fails the comparison.
        QCOMPARE(friends["friends"]["data"][0]["id"].toString(), QStringLiteral("fb-2002"));
        QVERIFY(friends["friends"]["data"][0]["installed"].toBool());
        QCOMPARE(friends["invitable_friends"]["data"].toArray().size(), 1);
        QVERIFY(!facebook->gettingFacebookContact());
    }

    // Only an answer that reads as a JSON object reaches the handler and ends the request.
    void friendsAnswer_data() {
        // A QVariant, because the last row must carry something other than a string.
        QTest::addColumn<QVariant>("result");
        QTest::addColumn<bool>("handled");
        QTest::newRow("object") << QVariant(QStringLiteral("{\"friends\":{\"data\":[]}}")) << true;
        QTest::newRow("cut short") << QVariant(QStringLiteral("{\"friends\":{\"da")) << false;
        QTest::newRow("array") << QVariant(QStringLiteral("[]")) << false;
        // The bytes would parse as an object; it is their type that is refused.
        QTest::newRow("not a text") << QVariant(QByteArray("{}")) << false;
    }
    void friendsAnswer() {
        QFETCH(QVariant, result);
        QFETCH(bool, handled);
        int calls = 0;
        facebook->getFacebookContactsWithHandler([&](const QJsonObject&) { ++calls; });
        // Hands over the result as if the request had finished, naming the friends query so that
        // it is matched to the handler registered above.
        facebook->requestResult({{"request", Facebook::kFriendsQuery}, {"result", result}});
        QCOMPARE(calls, handled ? 1 : 0);
        // A refused answer leaves the request open, with its handler still uncalled.
        QCOMPARE(facebook->gettingFacebookContact(), !handled);
    }

    // After a Facebook sign-in of a player without a photo, the Facebook picture becomes the avatar:
    // a 256-pixel JPEG on the server and in the cache, then the notification. A picture that does not
    // decode changes nothing and shows nothing.
    void pictureBecomesAvatar_data() {
        QTest::addColumn<bool>("decodable");
        QTest::newRow("picture") << true;
        QTest::newRow("not a picture") << false;
    }
    void pictureBecomesAvatar() {
        QFETCH(bool, decodable);
        if (!decodable)
            fb->pictureBytes = "<html>Sorry, this content isn't available</html>";
        QObject observer;
        QList<QVariantMap> changes;
        // Registered before the sign-in, since the picture is fetched on its heels and the
        // notification could otherwise be missed.
        NotificationCenter::defaultCenter().addObserver(
            kPlayerAvatarChanged, &observer, [&](const Notification& n) { changes.append(n.userInfo); });
        signInLinked(QStringLiteral("Faceman"));
        const auto account = f->local.state().accounts().find(QStringLiteral("Faceman"));
        QTRY_COMPARE_WITH_TIMEOUT(int(fb->graphRequests("me/picture").size()), 1, 5000);
        if (!decodable) {
            // Time for an upload or popup to appear if one were coming; the checks that follow
            // expect none, so there is nothing to poll for.
            QTest::qWait(300);
            QCOMPARE(requestsTo("setPlayerAvatar"), 0);
            QVERIFY(changes.isEmpty());
            QVERIFY(!f->controller().popupShown());
            QVERIFY(QVCore::sharedCore().cache().avatarForPlayer(account->playerID).isNull());
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(changes.size(), 1, 5000);
        // The type is checked apart from the value, because toLongLong() would also convert a
        // plain int or a string of digits.
        QCOMPARE(changes.first().value("playerID").typeId(), int(QMetaType::LongLong));
        QCOMPARE(changes.first().value("playerID").toLongLong(), account->playerID);
        QCOMPARE(changes.first().value("hasAvatar"), QVariant(true));
        // A JPEG begins with these two bytes, so the server holds the re-encoded picture and not
        // some other format.
        QVERIFY(account->avatar.startsWith("\xFF\xD8"));
        QCOMPARE(QImage::fromData(account->avatar).size(), QSize(256, 256));
        QCOMPARE(QVCore::sharedCore().cache().avatarForPlayer(account->playerID).size(), QSize(256, 256));
        QVERIFY(QVCore::sharedCore().player()->profile()->hasPhoto());
        QCOMPARE(QVCore::sharedCore().player()->pseudo(), QStringLiteral("Faceman"));
    }

    // The same player signing in again, now with a photo, is not asked for the picture.
    void secondSignInKeepsPhoto() {
        signInLinked(QStringLiteral("Faceman"));
        // The first sign-in must have stored its photo before the second starts, or the player
        // would still count as having none.
        QTRY_COMPARE_WITH_TIMEOUT(requestsTo("setPlayerAvatar"), 1, 5000);
        // With both default permissions known, the second sign-in goes ahead without a dialog,
        // which nobody would answer here.
        QTRY_VERIFY_WITH_TIMEOUT(permissionsKnown(), 5000);
        const PlayerInfoPtr before = QVCore::sharedCore().player();
        facebook->connectToFacebook(false);
        // The same player has the same name and ID after both sign-ins, so a new player object is
        // the sign that the second one has finished.
        QTRY_VERIFY_WITH_TIMEOUT(QVCore::sharedCore().player() && QVCore::sharedCore().player() != before,
                                 5000);
        QTest::qWait(300);
        QCOMPARE(int(fb->graphRequests("me/picture").size()), 1);
        QCOMPARE(requestsTo("setPlayerAvatar"), 1);
    }

    // Sharing needs "publish_actions": a token fresh from the dialog opens the feed once Facebook
    // says it holds it, and never without it.
    void shareNeedsPublishActions_data() {
        QTest::addColumn<bool>("granted");
        QTest::newRow("granted") << true;
        QTest::newRow("declined") << false;
    }
    void shareNeedsPublishActions() {
        QFETCH(bool, granted);
        facebook->shareWithHandler({});
        QCOMPARE(browser.loads.size(), 1);
        QCOMPARE(scopeOf(browser.loads.first()), QStringLiteral("publish_actions"));
        answerDialog(granted ? QStringList{"email", "publish_actions"} : QStringList{"email"});
        // The wait for the token is over at once, though it isn't yet known what the token allows.
        QVERIFY(!facebook->sharingFacebook());
        QTRY_VERIFY_WITH_TIMEOUT(permissionsKnown(), 5000);
        // Lets work queued by the permissions' arrival run, so that a feed dialog would be
        // recorded by now in either row.
        QCoreApplication::processEvents();
        if (!granted) {
            // Still only the permission dialog: a refusal isn't asked about again, and no feed
            // opens.
            QCOMPARE(browser.loads.size(), 1);
            return;
        }
        QCOMPARE(browser.loads.size(), 2);
        const QUrl feed = browser.loads.last();
        QCOMPARE(feed.path(), QStringLiteral("/dialog/feed"));
        // The app ID is the one given to the manager in init(), and it must come first in the
        // query.
        QVERIFY(feed.query().startsWith(QStringLiteral("app_id=1234&")));
        // Spaces have to travel as %20. The decoded comparison below could not show how they were
        // written.
        QVERIFY(feed.toString(QUrl::FullyEncoded).contains(QStringLiteral("Download%20Quavindel")));
        const QUrlQuery query(feed);
        QCOMPARE(query.queryItemValue("name", QUrl::FullyDecoded),
                 QStringLiteral("Download Quavindel on the App Store"));
        QCOMPARE(query.queryItemValue("display"), QStringLiteral("popup"));
        QCOMPARE(query.queryItemValue("link", QUrl::FullyDecoded), Config::string("facebookFeedLink"));
        QCOMPARE(query.queryItemValue("picture", QUrl::FullyDecoded), Config::string("facebookFeedPicture"));
    }

    // Closing the feed dialog after a post saves the player's setting, whatever the letter case of
    // "post_id="; a cancel saves nothing. The overlay goes in every case.
    void feedClosed_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("saved");
        // The part after "#" is a fragment and not in the query, so the post's ID has to be read
        // without it.
        QTest::newRow("posted") << "/dialog/return/close?post_id=fb-1001_77#_=_" << true;
        QTest::newRow("upper case") << "/dialog/return/close?POST_ID=fb-1001_77" << true;
        QTest::newRow("cancelled") << "/dialog/return/close?#_=_" << false;
    }
    void feedClosed() {
        QFETCH(QString, address);
        QFETCH(bool, saved);
        QVERIFY(f->signIn(LocalTestAccounts::kPseudo, LocalTestAccounts::kPassword));
        const qint64 playerID = QVCore::sharedCore().player()->playerID();
        // The address the dialog stands on when it closes is what decides between a post and a
        // cancel, so it is set before the closing is announced.
        browser.current = QUrl(fb->baseUrl().toString() + address);
        // Announces the dialog by hand, which raises the overlay; the matching dismissal below
        // takes it down.
        facebook->manager().notifyWillShowUI();
        QVERIFY(f->controller().activityWindow());
        facebook->manager().notifyDidDismissUI();
        QTRY_VERIFY_WITH_TIMEOUT(!f->controller().activityWindow(), 5000);
        if (!saved) {
            // Gives a wrongly sent save time to reach the server before the count is expected to
            // be zero.
            QTest::qWait(300);
            QCOMPARE(shareSaves(), 0);
            QVERIFY(!f->controller().popupShown());
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(f->popupMessage(), L("facebookShareSuccess"), 5000);
        QCOMPARE(shareSaves(), 1);
        // Looks at what the server stored for this player, not just at the request.
        QCOMPARE(routes()->playerSettings.value(playerID).value(Facebook::kShareSetting),
                 QStringLiteral("1"));
        QCOMPARE(QVCore::sharedCore().player()->playerID(), playerID);
    }

private:
    // Presses the only button of the error popup.
    bool pressPopupButton() {
        // The cast gives null both when no popup is shown and when it is of another kind; the
        // caller then sees false.
        auto* popup = qobject_cast<QVXPopupBasic*>(f->controller().currentPopup());
        if (!popup)
            return false;
        // The braces copy the two lists, so the loop runs on its own copies even if a handler
        // closes the popup.
        for (const auto& list : {popup->btnDatas, popup->btnStaticDatas})
            for (const auto& data : list)
                if (data->handler()) {
                    // Runs the first handler found and stops there; buttons without a handler are
                    // passed over.
                    data->handler()(nullptr);
                    return true;
                }
        return false;
    }
};

QTEST_MAIN(TestFacebook)
#include "tst_facebook.moc"
