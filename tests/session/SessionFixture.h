/*
 * Lets a test sign in and drive a real QVCore against a scripted local server, with fakes in place
 * of the shell, accounts, chat and navigator. A test calls start() and checks its result, then
 * signIn(), which runs the event loop until the completion arrives. Afterwards it reads what the
 * fakes recorded and what requestNames() says reached the server. The core works through raw
 * pointers to the client, cache and fakes, so those are made before it and taken down after it.
 * Defaults, privileges, language and client hooks are shared by the process, and start() or the
 * destructor resets them.
 */
#pragma once

#include "EventRoutes.h"
#include "TestGameServer.h"
#include "canned/CommunityRoutes.h"
#include "canned/PlayRoutes.h"
#include "canned/PlayerRoutes.h"
#include "canned/PresenceRoutes.h"
#include "canned/SessionRoutes.h"

#include "events/EventManager.h"
#include "platform/Localization.h"
#include "platform/LocationProvider.h"
#include "platform/UserDefaults.h"
#include "records/Navigator.h"
#include "server/CoreServer.h"
#include "server/QVPrivileges.h"
#include "session/QVCache.h"
#include "session/QVCore.h"
#include "session/SessionChat.h"
#include "session/SessionShell.h"
#include "session/StoredAccounts.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace qv::test {

// Everything the session showed or handed to the shell, in order.
class FakeShell : public SessionShell {
public:
    // Different kinds of call share one list, so a test can check their order as well as their
    // content. An entry starts with its kind, followed by any details after colons.
    QStringList events;
    QString lastPopupText;
    std::function<void()> lastOkHandler;
    QList<PlayerNotice> notices;

    void openLoginView(bool flag, const QString& message) override {
        // The flag is written as a number: true with the message Bye gives "login:1:Bye".
        events << QStringLiteral("login:%1:%2").arg(flag).arg(message);
    }
    void showInfoPopup(const QString& title, const QString& message, const QString& button,
                       std::function<void()> okHandler) override {
        // The three texts go in with one arg() call, so a percent marker inside the title or
        // message is not filled in by a later text.
        events << QStringLiteral("popup:%1:%2:%3").arg(title, message, button);
        lastPopupText = message;
        // Kept and not run: the popup counts as open until the test calls the handler.
        lastOkHandler = std::move(okHandler);
    }
    void showNotice(const PlayerNotice& notice) override {
        events << QStringLiteral("notice:") + notice.title;
        notices << notice;
    }
    void closePopup() override { events << QStringLiteral("closePopup"); }
    void currentScreenWillDisappear() override { events << QStringLiteral("screenWillDisappear"); }
    // Neither handler is run or kept and no event is added, so a choice popup goes unanswered and
    // leaves no trace.
    void showChoicePopup(const QString&, const QString&, const QString&, const QString&,
                         std::function<void()>, std::function<void()>) override {}
    void showPairInvitationPopup(const QJsonObject&, bool) override {}
    bool screenIsDuels() const override { return false; }
    bool screenIsPerPairSetting() const override { return false; }
    // Kept so that the test can play a touch or key press by calling userInput. A later call
    // replaces the handler.
    void watchUserInput(std::function<void()> onInput) override { userInput = std::move(onInput); }
    std::function<void()> userInput;
    ActivityToken holdActivity() override { return {}; }
    void handleError(const ErrorPtr& error) override {
        // A null error is written as "error:0" so that the call still shows up.
        events << QStringLiteral("error:%1").arg(error ? error->code() : 0);
    }
    void setCrashReporterUserName(const QString&) override {}
    void cancelAllNotifications() override { events << QStringLiteral("cancelNotices"); }
    void resetTooltips() override { events << QStringLiteral("resetTooltips"); }
    void showGameTable(const GameTableSetup& setup) override {
        events << QStringLiteral("gameTable");
        tables << setup;
    }
    void showReportDealPage(const QUrl& url, const std::optional<QByteArray>& postData) override {
        // The event holds just the address; the body is kept apart in reportBody, where nullopt
        // means that none was given.
        events << QStringLiteral("report:") + url.toString();
        reportBody = postData;
    }
    QList<GameTableSetup> tables;
    std::optional<QByteArray> reportBody;
};

// The getters return the public fields as the test set them, while the register methods just
// append to calls. Registering an account therefore does not change what getCurrentLogin or
// getCurrentPassword return afterwards.
class FakeAccounts : public StoredAccounts {
public:
    QStringList calls;
    // Empty by default, which stands for a device with no stored login.
    std::optional<QString> login;
    std::optional<QString> password;
    bool apple = false;
    QList<qint64> own;

    std::optional<QString> getCurrentLogin() const override { return login; }
    bool isLoggedWithApple() const override { return apple; }
    QList<qint64> ownPlayerIDs() const override { return own; }
    std::optional<QString> getCurrentPassword() const override { return password; }
    void registerQuavindelAccount(const QString& l, const QString& p, qint64 id, const QString& server,
                                  bool hasPassword) override {
        // Registering alice with the password secret, id 42, server eu and hasPassword true gives
        // "quavindel:alice:secret:42:eu:1".
        calls << QStringLiteral("quavindel:%1:%2:%3:%4:%5").arg(l, p).arg(id).arg(server).arg(hasPassword);
    }
    void registerFacebookAccount(const QString& l, const QString& fb, const QString& token, qint64 id,
                                 const QString& server) override {
        calls << QStringLiteral("facebook:%1:%2:%3:%4:%5").arg(l, fb, token).arg(id).arg(server);
    }
    void registerAppleAccount(const QString& apple, const QString& pseudo, qint64 id,
                              const QString& server) override {
        calls << QStringLiteral("apple:%1:%2:%3:%4").arg(apple, pseudo).arg(id).arg(server);
    }
    void setSessionPassword(const std::optional<QString>& p) override {
        // The marker keeps a cleared password apart from an empty one, which would leave nothing
        // after the colon.
        calls << QStringLiteral("sessionPassword:") + p.value_or(QStringLiteral("<none>"));
    }
};

// Keeps the ids in call order and does not filter repeats, so a second initialization for the same
// player shows as a second entry.
class FakeChat : public SessionChat {
public:
    QList<qint64> initialized;
    void initializeWithPlayerID(qint64 playerID) override { initialized << playerID; }
    void playerKickedFromChatroomWithChatroomID(const QString& chatroomID) override {
        kickedFrom << chatroomID;
    }
    QStringList kickedFrom;
};

// Just showCDV leaves a trace, in profiles. The other screens are ignored, and image lookups find
// nothing.
class FakeNavigator : public Navigator {
public:
    QList<qint64> profiles;
    std::optional<QString> imageNameForNotifKey(const QString&) const override { return std::nullopt; }
    bool hasImageNamed(const QString&) const override { return false; }
    void showCDV(qint64 playerID) override { profiles << playerID; }
    void showTournamentWithID(const QString&, qint64, bool) override {}
    void showFriends() override {}
    void showSerie() override {}
    void showTimezone() override {}
    void showTraining() override {}
    void showDuelPage() override {}
    void showTeamChampionship() override {}
    void showCommentedDeals() override {}
    void showPrivateTournaments() override {}
    void showQVLive() override {}
    void showLinHome() override {}
    void showContactUs() override {}
    void showEditProfile() override {}
    void showChallengeSerie(qint64) override {}
    void showMastersPoints(qint64) override {}
    void showRankings(const std::optional<QString>&, const std::optional<QString>&) override {}
    void showSettings(int) override {}
    void openURLInBrowser(const QUrl&) override {}
    void showWebPopup(const QUrl&) override {}
    void showPreviousSerieRanking(const std::optional<QString>&) override {}
    void showTeamPreviousRanking(const QString&, const QString&) override {}
};

// A provider the user allowed, whose positions the test hands over.
class AllowedLocation : public LocationProvider {
public:
    int starts = 0;
    int stops = 0;
    Authorization authorizationStatus() const override { return Authorization::authorized; }
    // Starting delivers no position by itself. Once starts equals stops, no update has been left
    // running.
    void startUpdating(bool) override { ++starts; }
    void stopUpdating() override { ++stops; }
};

// What a sign-in completion got.
struct SignInOutcome {
    // While this is 0 no completion has come, so a false success says nothing yet. A value above 1
    // shows a completion that ran more than once.
    int calls = 0;
    bool success = false;
    ErrorPtr error;
};

// The completion shares ownership of the outcome, so a late call after the test has stopped
// waiting still writes to live memory. A repeated call overwrites the result and raises the count.
inline QVCore::Completion keep(const std::shared_ptr<SignInOutcome>& outcome) {
    return [outcome](bool success, const ErrorPtr& error) {
        ++outcome->calls;
        outcome->success = success;
        outcome->error = error;
    };
}

// A test game server with every route of a sign-in, a client on it over plain http, and a session
// built from fakes over a picture cache in a temporary folder.
class SessionFixture {
public:
    TestGameServer server;
    // The route pointers are null until start() has installed the routes; a test uses them to
    // steer the server's answers.
    PresenceRoutes* presence = nullptr;
    SessionRoutes* routes = nullptr;
    EventRoutes* events = nullptr;
    QTemporaryDir cacheDir;
    std::unique_ptr<QVCache> cache;
    std::unique_ptr<CoreServer> client;
    FakeShell shell;
    FakeAccounts accounts;
    FakeChat chat;
    FakeNavigator navigator;
    // What the session is built from, once started.
    QVCore::Parts parts;
    std::unique_ptr<QVCore> core;

    // Returns false if the server cannot listen or the core has no event manager. The other
    // members are not ready for use after a false result, so callers have to check it. Without a
    // location provider the session gets a null one.
    bool start(LocationProvider* location = nullptr) {
        // These three are shared by the whole process, so they are reset before anything reads
        // them. Otherwise one test's settings would reach the next.
        UserDefaults::useTemporaryStore();
        QVPrivileges::resetSharedForTesting();
        Localization::shared().setLanguage(QStringLiteral("en"));
        if (!server.listen())
            return false;
        installPlayRoutes(server);
        installCommunityRoutes(server);
        events = new EventRoutes(server);
        installPlayerRoutes(server);
        presence = &installPresenceRoutes(server);
        routes = &installSessionRoutes(server);
        cache = std::make_unique<QVCache>(cacheDir.path(), 7);
        // Starts from empty parts, so a field not set below keeps its default.
        parts = {};
        parts.shell = &shell;
        parts.accounts = &accounts;
        parts.chat = &chat;
        parts.navigator = &navigator;
        parts.cache = cache.get();
        parts.location = location;
        // The hooks go in before the client exists, so that the client makes its channel.
        client = std::make_unique<CoreServer>();
        client->setProtocolStr(QStringLiteral("http://"));
        client->setServer(
            TargetServer(TargetServer::TargetServerID::production, QStringLiteral("Test"), server.host()));
        // The last part to be filled in: the core is built from parts on the next line, so
        // whatever it needs has to be there by now.
        parts.coreServer = client.get();
        core = std::make_unique<QVCore>(parts);
        // The channel rebuilds its socket address from the server it is told.
        client->setTargetServer(client->server());
        return core->eventManager() != nullptr;
    }

    // The core holds a raw pointer to the client, so it goes first. Both go while the fakes, the
    // cache and the server are still alive, since members are destroyed only after this body. The
    // hooks are static and would otherwise carry over into the next fixture.
    ~SessionFixture() {
        core.reset();
        client.reset();
        CoreServer::setHooks({});
    }

    // Waits up to 5 seconds for the completion. On a timeout the test is marked as failed but the
    // outcome is still returned, with calls at 0.
    std::shared_ptr<SignInOutcome> signIn(const QString& login = QStringLiteral("alice"),
                                          const QString& password = QStringLiteral("secret")) {
        auto outcome = std::make_shared<SignInOutcome>();
        core->connect(login, password, false, keep(outcome));
        // The macro leaves its function with a plain return when it fails, which does not compile
        // in a function that returns a value. The lambda gives it a void function to leave.
        [&] { QTRY_COMPARE_WITH_TIMEOUT(outcome->calls, 1, 5000); }();
        return outcome;
    }

    // The recorded requests as "service/endPoint", or the path of a GET.
    QStringList requestNames() const {
        QStringList names;
        // Names keep the order in which the server recorded them. A login call that is not a GET
        // reads "presence/login".
        for (const RecordedRequest& r : server.requests())
            names << (r.method == QLatin1String("GET") ? r.path : r.service + QLatin1Char('/') + r.endPoint);
        return names;
    }
};

} // namespace qv::test
