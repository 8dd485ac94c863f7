/*
 * Runs the sign-in and account-link flows of AppleLoginManager against a local game server, with a
 * scripted provider in place of the platform's authorization window. A test starts a request, the
 * fake provider keeps its completion, and the test then answers by hand; that half runs
 * synchronously, while server answers have to be waited for. The presenter installed before each
 * test records activity, errors and pseudo prompts, and a prompt goes on only when the test calls
 * the recorded callback. The shared managers are rebuilt around each test, but the server and its
 * seeded accounts last for the whole run.
 */
#include "LocalServerFixture.h"
#include "LocalTestAccounts.h"
#include "TestGameServer.h"
#include "canned/PresenceRoutes.h"
#include "services/LocalAccountRoutes.h"

#include "accounts/AccountsManager.h"
#include "accounts/AppleLoginManager.h"
#include "platform/MemorySecretStore.h"
#include "platform/UserDefaults.h"
#include "session/QVCore.h"
#include "session/QVMessageManager.h"

#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

// Answers each request with what the test put in front of it, later on the main thread.
class FakeAppleProvider : public AppleIdentityProvider {
public:
    bool isAvailable() const override { return true; }
    // Only stores the request: nothing is answered until the test calls answer(), which leaves
    // room to check the scopes and the anchor in between. A second request before an answer
    // replaces the completion still waiting.
    void requestAuthorization(const QList<Scope>& scopes, QObject* anchor,
                              AuthorizationCompletion completion) override {
        lastScopes = scopes;
        lastAnchor = anchor;
        ++requests;
        pending = std::move(completion);
    }
    void answer(const std::optional<AppleIDCredential>& credential,
                const std::optional<AppleAuthorizationError>& error = std::nullopt) {
        // Fails the test when no request is waiting, for instance after a second answer to the
        // same request. The check leaves this helper, so an empty completion is not called.
        QVERIFY(pending);
        // The slot is emptied before the call, so a completion that starts another request can
        // fill it again without that new completion being lost.
        const AuthorizationCompletion completion = std::exchange(pending, {});
        completion(credential, error);
    }

    QList<Scope> lastScopes;
    QObject* lastAnchor = nullptr;
    int requests = 0;
    AuthorizationCompletion pending;
};

// The order is user ID, e-mail, first name, last name; defaultsEntryShrinks() relies on it when it
// expects "Ann" under firstName and "Lee" under lastName.
AppleIDCredential fullCredential() {
    return {QStringLiteral("apple-001"), QStringLiteral("ann@example.org"), QStringLiteral("Ann"),
            QStringLiteral("Lee")};
}

} // namespace

class TestAppleLoginManager : public QObject {
    Q_OBJECT

    LocalServerFixture local;
    MemorySecretStore secrets;
    // QVCore receives this as a plain pointer, so the client has to stay alive until QVCore has
    // been reset.
    std::unique_ptr<CoreServer> client;
    FakeAppleProvider provider;
    QObject mainWindow;
    AppleLoginManager* manager = nullptr;
    // What the manager asked of the window.
    int shown = 0;
    // Counts released activity tokens. Equal to shown when no activity is being held.
    int hidden = 0;
    QList<ErrorPtr> handled;
    // One callback for each pseudo prompt, oldest first. Calling one plays the user's choice and
    // lets the waiting operation go on.
    QList<AppleLoginManager::PseudoChosen> asked;

    // The flag is taken by reference so that polling sees the change a callback makes while events
    // are processed. A timeout is recorded as a failure but only leaves this helper; the calling
    // test goes on with its next line.
    void waitFor(const bool& flag) { QTRY_VERIFY_WITH_TIMEOUT(flag, 5000); }

private Q_SLOTS:
    // Runs once for all tests: accounts changed in the server's state stay changed for the tests
    // that follow, which is why linkRegisters() puts the seeded pseudo back.
    void initTestCase() {
        QVERIFY(local.start());
        LocalTestAccounts::seed(local.state());
    }

    // The order matters: the accounts manager is installed first because QVCore takes its shared
    // instance, and the client is made before QVCore, which takes its pointer.
    void init() {
        AccountsManager::installShared(std::make_unique<AccountsManager>(UserDefaults::standard(), secrets));
        client = makeTestClient(local.server());
        QVCore::Parts parts;
        parts.coreServer = client.get();
        parts.accounts = &AccountsManager::sharedInstance();
        QVCore::installShared(std::make_unique<QVCore>(parts));
        client->setTargetServer(client->server());
        AppleLoginManager::installShared(
            std::make_unique<AppleLoginManager>(&provider, &UserDefaults::standard()));
        manager = &AppleLoginManager::sharedInstance();
        // The same test object serves all the test functions, so counts and recorded callbacks
        // from the previous one must be dropped here.
        shown = hidden = 0;
        handled.clear();
        asked.clear();
        AppleLoginManager::Presenter presenter;
        // Taking an activity counts as shown; the function given to the token counts the release.
        // A test can thus tell whether each activity that began has also ended.
        presenter.holdActivity = [this] {
            ++shown;
            return ActivityToken([this] { ++hidden; });
        };
        presenter.handleError = [this](const ErrorPtr& e) { handled.append(e); };
        presenter.askPseudo = [this](AppleLoginManager::PseudoChosen chosen) {
            asked.append(std::move(chosen));
        };
        // Falling back to mainWindow makes a request without a source distinguishable from one
        // that passes a source object.
        presenter.anchor = [this](QObject* source) { return source ? source : &mainWindow; };
        AppleLoginManager::setPresenter(std::move(presenter));
        // Tests count requests by endpoint, so the log has to start empty: signInPseudoLoop()
        // expects exactly three and linkWithoutCredential() none.
        local.server().clearRequests();
    }

    // Takes things down from the user to the used. The presenter's lambdas refer to this object
    // and go first; QVCore goes before the client and the accounts manager whose pointers it was
    // given.
    void cleanup() {
        AppleLoginManager::setPresenter({});
        AppleLoginManager::resetShared();
        QVCore::resetShared();
        QVMessageManager::resetShared();
        client.reset();
        AccountsManager::resetShared();
    }

    // Every credential rewrites its entry: a later one without name or e-mail leaves it empty.
    void defaultsEntryShrinks() {
        int calls = 0;
        manager->requestAppleID(nullptr, [&](const std::optional<AppleIDCredential>& c, const ErrorPtr& e) {
            ++calls;
            QVERIFY(c && !e);
        });
        QCOMPARE(provider.lastScopes,
                 (QList<AppleIdentityProvider::Scope>{AppleIdentityProvider::Scope::fullName,
                                                      AppleIdentityProvider::Scope::email}));
        // Without a source screen the main window hosts the platform's window.
        QCOMPARE(provider.lastAnchor, &mainWindow);
        provider.answer(fullCredential());
        // The key is "appleID_" followed by the credential's user ID. Both answers below carry
        // apple-001, so the second one meets the entry written by the first.
        const QString key = QStringLiteral("appleID_apple-001");
        QCOMPARE(UserDefaults::standard().objectForKey(key).toMap(),
                 (QVariantMap{{"firstName", "Ann"}, {"lastName", "Lee"}, {"email", "ann@example.org"}}));
        QCOMPARE(manager->sourceViewController(), nullptr);

        manager->requestAppleID(this,
                                [&](const std::optional<AppleIDCredential>&, const ErrorPtr&) { ++calls; });
        QCOMPARE(provider.lastAnchor, this);
        // Same user ID, but no e-mail and no names. The three stored values must give way to an
        // empty map; merging with the old entry would keep Ann's data and fail the check.
        provider.answer(AppleIDCredential{QStringLiteral("apple-001"), {}, {}, {}});
        QCOMPARE(UserDefaults::standard().objectForKey(key).toMap(), QVariantMap());
        QCOMPARE(calls, 2);
    }

    // Cancelling is silent and keeps the request's screen and handler; other failures go to both
    // the handler and the error handler, once each.
    void failures() {
        int calls = 0;
        ErrorPtr got;
        manager->requestAppleID(this, [&](const std::optional<AppleIDCredential>& c, const ErrorPtr& e) {
            ++calls;
            QVERIFY(!c);
            got = e;
        });
        // The completion runs inside answer(), so the checks that follow need no waiting.
        provider.answer(std::nullopt,
                        AppleAuthorizationError{AppleIdentityProvider::kAuthorizationErrorDomain,
                                                AppleIdentityProvider::kErrorCanceled, "canceled"});
        QCOMPARE(calls, 0);
        QVERIFY(handled.isEmpty());
        QCOMPARE(manager->sourceViewController(), this);

        // This request takes the place of the cancelled one. The total of one call further down
        // shows that the cancelled request's handler is not called along with the new one.
        manager->requestAppleID(this, [&](const std::optional<AppleIDCredential>& c, const ErrorPtr& e) {
            ++calls;
            QVERIFY(!c);
            got = e;
        });
        // Same domain as the cancellation but another code, so it counts as a real failure; the
        // code must reach the handler unchanged.
        provider.answer(std::nullopt, AppleAuthorizationError{
                                          AppleIdentityProvider::kAuthorizationErrorDomain, 1004, "failed"});
        QCOMPARE(calls, 1);
        QVERIFY(got);
        QCOMPARE(got->code(), 1004);
        QCOMPARE(handled.size(), 1);
        QCOMPARE(handled.first(), got);
        // A credential of another kind: nothing at all.
        manager->requestAppleID(this,
                                [&](const std::optional<AppleIDCredential>&, const ErrorPtr&) { ++calls; });
        // Neither a credential nor an error. The handler stays silent, so the count remains at the
        // one call of the failure above.
        provider.answer(std::nullopt);
        QCOMPARE(calls, 1);
    }

    // The desktop stand-in opens no window: it answers "not handled", which the handler hears.
    void standInProvider() {
        // Built without a provider of its own, unlike the manager from init(). The shared provider
        // is reset and checked to be unavailable before the request is made.
        AppleLoginManager standIn(nullptr, &UserDefaults::standard());
        AppleIdentityProvider::resetShared();
        QVERIFY(!AppleIdentityProvider::shared().isAvailable());
        bool done = false;
        ErrorPtr got;
        standIn.requestAppleID(nullptr, [&](const std::optional<AppleIDCredential>& c, const ErrorPtr& e) {
            QVERIFY(!c);
            got = e;
            done = true;
        });
        waitFor(done);
        QCOMPARE(got->code(), AppleIdentityProvider::kErrorNotHandled);
    }

    // 10119 twice: each time the prompt opens and the sign-in repeats with the chosen pseudo and the
    // same flags; the caller hears only the final outcome.
    void signInPseudoLoop() {
        // Two refusals are queued, so the first two sign-ins fail with the taken pseudo and the
        // third gets the server's normal answer: three requests and two prompts in all.
        for (int i = 0; i < 2; ++i)
            local.server().enqueueAnswer("presence", "loginApple",
                                         ScriptedAnswer::exception("PRESENCE_ALREADY_USED_PSEUDO", "taken"));
        int completions = 0;
        bool succeeded = false;
        manager->loginWithCredential(fullCredential(), this, true, std::nullopt, false,
                                     [&](bool ok, const ErrorPtr&) {
                                         ++completions;
                                         succeeded = ok;
                                     });
        QTRY_COMPARE_WITH_TIMEOUT(asked.size(), 1, 5000);
        // The activity of the refused attempt has already ended when the prompt opens, so nothing
        // is held while the user chooses. Three attempts therefore end with three shown and three
        // hidden.
        QCOMPARE(shown, 1);
        QCOMPARE(hidden, 1);
        // "Annie" uses up the second queued refusal, so a second prompt follows; "Annie2" is the
        // one that gets through.
        asked.first()(QStringLiteral("Annie"));
        QTRY_COMPARE_WITH_TIMEOUT(asked.size(), 2, 5000);
        // Two attempts have failed by now, yet the caller has not been told anything.
        QCOMPARE(completions, 0);
        asked.last()(QStringLiteral("Annie2"));
        QTRY_COMPARE_WITH_TIMEOUT(completions, 1, 5000);
        QVERIFY(succeeded);
        QCOMPARE(shown, 3);
        QCOMPARE(hidden, 3);
        const QList<RecordedRequest> sent = local.server().requestsTo("presence", "loginApple");
        QCOMPARE(sent.size(), 3);
        // Payloads of other endpoints may be in the list too; the loop keeps the last loginApple
        // one, which is the attempt with the second chosen pseudo.
        const auto payloads = local.local.presence().payloads();
        QJsonObject last;
        for (const auto& p : payloads)
            if (p.endPoint == QLatin1String("loginApple"))
                last = p.payload;
        QCOMPARE(last.value("submitPseudo").toString(), QStringLiteral("Annie2"));
        QCOMPARE(last.value("createPlayer").toBool(), true);
        QCOMPARE(last.value("appleID").toString(), QStringLiteral("apple-001"));
        // A taken pseudo is handled by the prompt alone and must not reach the general error
        // handler as well.
        QVERIFY(handled.isEmpty());
    }

    // A link registers the Apple account under the pseudo of the answer on the targeted server; a
    // taken pseudo asks for another first.
    void linkRegisters() {
        // Linking starts from a signed-in player, so the seeded account connects with its password
        // first.
        bool signedIn = false;
        QVCore::sharedCore().connect(LocalTestAccounts::kPseudo, LocalTestAccounts::kPassword, false,
                                     [&](bool ok, const ErrorPtr&) { signedIn = ok; });
        waitFor(signedIn);
        local.server().enqueueAnswer("player", "linkToApple",
                                     ScriptedAnswer::exception("PRESENCE_ALREADY_USED_PSEUDO", "taken"));
        bool linked = false;
        manager->linkAccount(this, [&](bool ok, const ErrorPtr&) { linked = ok; });
        // The credential comes first and the server is asked afterwards, so the queued refusal and
        // the prompt can only show up once this answer has been given.
        provider.answer(fullCredential());
        QTRY_COMPARE_WITH_TIMEOUT(asked.size(), 1, 5000);
        asked.first()(QStringLiteral("Rosa Apple"));
        waitFor(linked);
        // The link turns the current account into an Apple one: its login is the pseudo finally
        // accepted, not the seeded one nor the name in the credential.
        const AccountPtr account = AccountsManager::sharedInstance().currentAccount();
        QVERIFY(account);
        QCOMPARE(account->type(), AccountType::Apple);
        QCOMPARE(account->appleUserID(), QStringLiteral("apple-001"));
        QCOMPARE(account->login(), QStringLiteral("Rosa Apple"));
        QCOMPARE(account->server(), local.server().host());
        QCOMPARE(QVCore::sharedCore().player()->pseudo(), QStringLiteral("Rosa Apple"));
        // The store renamed the player: give the seeded name back for the other tests.
        local.state().accounts().find(QStringLiteral("Rosa Apple"))->pseudo = LocalTestAccounts::kPseudo;
    }

    // Without a credential the link reports the handler's error and sends nothing.
    void linkWithoutCredential() {
        bool done = false;
        ErrorPtr got;
        manager->linkAccount(this, [&](bool ok, const ErrorPtr& e) {
            QVERIFY(!ok);
            got = e;
            done = true;
        });
        // Domain and code both differ from the cancellation pair used in failures(), so this
        // refusal is reported. It arrives within this call, which is why done is checked without
        // waiting.
        provider.answer(std::nullopt, AppleAuthorizationError{"other", 7, "refused"});
        QVERIFY(done);
        QCOMPARE(got->code(), 7);
        QVERIFY(local.server().requestsTo("player", "linkToApple").isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestAppleLoginManager)
#include "tst_appleloginmanager.moc"
