#include "FakeFacebook.h"
#include "PromptFixture.h"

#include "accounts/AccountsManager.h"
#include "local/LocalFacebookRoutes.h"
#include "platform/Localization.h"
#include "server/QVErrors.h"
#include "ui/account/Facebook.h"
#include "ui/account/QVXChoosePseudoViewController.h"

#include <QNetworkAccessManager>

using namespace qv;
using namespace qv::test;

namespace {

// The dialog window as the tests drive it: each load is answered by the stand-in's redirect, as a
// user signed in to Facebook would see it.
class ScriptedBrowser : public FacebookManager::Browser {
public:
    void load(const QUrl& url) override { loads.append(url); }
    void saveFacebookCookies() override { calls.append("save"); }
    void deleteFacebookCookies() override { calls.append("delete"); }
    void restoreFacebookCookies() override { calls.append("restore"); }
    void forgetSavedCookies() override { calls.append("forget"); }
    QList<QUrl> loads;
    QStringList calls;
};

} // namespace

class TestFacebook : public QObject {
    Q_OBJECT

    std::unique_ptr<PromptFixture> f;
    std::unique_ptr<FakeFacebook> fb;
    ScriptedBrowser browser;
    Facebook* facebook = nullptr;

    LocalFacebookRoutes* routes() { return f->local.server().findChild<LocalFacebookRoutes*>(); }
    // The dialog reached its redirect with a new token of the stand-in.
    void answerDialog() {
        QTRY_VERIFY_WITH_TIMEOUT(!browser.loads.isEmpty(), 5000);
        facebook->manager().dialogDidReturnWithToken(fb->issueToken({"email", "user_birthday"}), 3600,
                                                     std::nullopt);
    }
    int meRequests() const { return int(fb->graphRequests("me").size()); }

private Q_SLOTS:
    void init() {
        f = std::make_unique<PromptFixture>();
        QVERIFY(f->start());
        fb = std::make_unique<FakeFacebook>();
        QVERIFY(fb->listen());
        browser = ScriptedBrowser();
        auto manager =
            std::make_unique<FacebookManager>(QStringLiteral("1234"), &f->secrets, &UserDefaults::standard());
        manager->setHosts(fb->baseUrl(), fb->baseUrl());
        manager->setBrowser(&browser);
        Facebook::installShared(std::make_unique<Facebook>(std::move(manager)));
        facebook = &Facebook::sharedInstance();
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
        QVERIFY(FacebookSignIn::available() == facebook);
        auto account =
            f->player(QStringLiteral("Faceman"), QStringLiteral("face-pass"), QStringLiteral("f@localhost"));
        routes()->linked.insert(fb->userID, account->playerID);
        facebook->connectToFacebook(false);
        answerDialog();
        QTRY_COMPARE_WITH_TIMEOUT(f->currentClass(), QStringLiteral("QVXMainViewController"), 5000);
        QCOMPARE(meRequests(), 1);
        QVERIFY(!facebook->connectingToFacebook());
        const AccountPtr stored = f->accounts().currentAccount();
        QCOMPARE(stored->type(), AccountType::Facebook);
        QCOMPARE(stored->fbID(), fb->userID);
        QCOMPARE(stored->login(), QStringLiteral("Faceman"));
        const QString token = *facebook->authenticationToken();
        QVERIFY(f->secrets.values().values().contains(token));
        QVERIFY(!UserDefaults::standard()
                     .stringForKey(AccountsManager::kAccountsKey)
                     .value_or(QString())
                     .contains(token));
        // With a valid token holding both permissions, the next sign-in asks "me" without the dialog.
        facebook->manager().accessToken()->setPermissions(Facebook::kPermissions);
        const int loads = int(browser.loads.size());
        facebook->connectToFacebook(false);
        QTRY_COMPARE_WITH_TIMEOUT(meRequests(), 2, 5000);
        QCOMPARE(int(browser.loads.size()), loads);
    }

    // The server's refusals, each with its own answer.
    void signInCodes_data() {
        QTest::addColumn<bool>("createPlayer");
        QTest::addColumn<QString>("exception"); // empty: the store answers
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown, no creation") << false << "" << L("errorNoFacebookAccountFound");
        QTest::newRow("no e-mail") << false << "PRESENCE_NO_EMAIL_ON_FACEBOOK_ACCOUNT"
                                   << L("errorNoEmailOnFacebookAccount");
        QTest::newRow("convergence") << false << "PRESENCE_OPEN_CONVERGENCE_TUNNEL"
                                     << L("convergenceMessage");
        QTest::newRow("other") << false << "PRESENCE_INVALID_PASSWORD" << QVErrors::stringForError(10126);
    }
    void signInCodes() {
        QFETCH(bool, createPlayer);
        QFETCH(QString, exception);
        QFETCH(QString, message);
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
        routes()->names.insert(fb->userID, QStringLiteral("Ada Lovelace"));
        facebook->connectToFacebook(true);
        answerDialog();
        QTRY_COMPARE_WITH_TIMEOUT(f->popupClass(), QStringLiteral("QVXChoosePseudoViewController"), 5000);
        auto* prompt = qobject_cast<QVXChoosePseudoViewController*>(f->controller().currentPopup());
        QVERIFY(prompt->facebookSignInRoad());
        QCOMPARE(prompt->type(), ChoosePseudoType::facebookPseudoTaken);
        QTest::keyClicks(prompt->pseudoTxtField(), "Countess Ada");
        QTest::keyClick(prompt->pseudoTxtField(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(f->currentClass(), QStringLiteral("QVXMainViewController"), 5000);
        QCOMPARE(QVCore::sharedCore().player()->pseudo(), QStringLiteral("Countess Ada"));
        QVERIFY(f->local.server().requestsTo("player", "linkToFacebook").isEmpty());
        QVERIFY(!f->controller().popupShown());
    }

    // Linking: a name outside the pseudo characters asks for a pseudo first; the account is stored
    // and the completion runs once.
    void linkWithApostrophe() {
        QVERIFY(f->signIn(LocalTestAccounts::kPseudo, LocalTestAccounts::kPassword));
        fb->userName = QStringLiteral("Ada O'Brien");
        int completed = 0;
        facebook->linkToFacebook([&] { ++completed; });
        answerDialog();
        QTRY_COMPARE_WITH_TIMEOUT(f->popupClass(), QStringLiteral("QVXChoosePseudoViewController"), 5000);
        auto* prompt = qobject_cast<QVXChoosePseudoViewController*>(f->controller().currentPopup());
        QCOMPARE(prompt->type(), ChoosePseudoType::facebookPseudoInvalid);
        QCOMPARE(prompt->facebookDatas()->value("name").toString(), QStringLiteral("Ada O'Brien"));
        QTest::keyClicks(prompt->pseudoTxtField(), "Ada OBrien");
        QTest::keyClick(prompt->pseudoTxtField(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(completed, 1, 5000);
        QCOMPARE(f->accounts().currentAccount()->type(), AccountType::Facebook);
        QCOMPARE(f->accounts().currentAccount()->login(), QStringLiteral("Ada OBrien"));
    }

    // A Facebook account of another player: the error, then the token and cookies are gone.
    void linkTakenByAnother() {
        QVERIFY(f->signIn(LocalTestAccounts::kPseudo, LocalTestAccounts::kPassword));
        routes()->linked.insert(fb->userID, 999999);
        facebook->linkToFacebook({});
        answerDialog();
        QTRY_COMPARE_WITH_TIMEOUT(f->popupMessage(), QVErrors::stringForError(10131), 5000);
        QVERIFY(pressPopupButton());
        QVERIFY(!facebook->authenticationToken());
        QCOMPARE(browser.calls.last(), QStringLiteral("delete"));
    }

    // A link started after a cancelled sign-in is handled as a link, never as a sign-in.
    void linkAfterCancelledSignIn() {
        QVERIFY(f->signIn(LocalTestAccounts::kPseudo, LocalTestAccounts::kPassword));
        facebook->connectToFacebook(false);
        facebook->manager().notifyDidDismissUI();
        QVERIFY(facebook->connectingToFacebook());
        facebook->linkToFacebook({});
        QVERIFY(!facebook->connectingToFacebook());
        answerDialog();
        QTRY_COMPARE_WITH_TIMEOUT(f->local.server().requestsTo("player", "linkToFacebook").size(), 1, 5000);
        QVERIFY(f->local.server().requestsTo("presence", "loginFacebook").isEmpty());
    }

private:
    // Presses the only button of the error popup.
    bool pressPopupButton() {
        auto* popup = qobject_cast<QVXPopupBasic*>(f->controller().currentPopup());
        if (!popup)
            return false;
        for (const auto& list : {popup->btnDatas, popup->btnStaticDatas})
            for (const auto& data : list)
                if (data->handler()) {
                    data->handler()(nullptr);
                    return true;
                }
        return false;
    }
};

QTEST_MAIN(TestFacebook)
#include "tst_facebook.moc"
