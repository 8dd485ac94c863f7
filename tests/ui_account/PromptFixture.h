#pragma once

// The account road with a signed-in player and the main screen: what the prompts, the panel and
// its popups open on.

#include "AccountRoadFixture.h"

#include "accounts/FacebookSignIn.h"
#include "events/EventManager.h"
#include "session/QVCore.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXPopupManager.h"

#include <QCoreApplication>

namespace qv::test {

// A Facebook sign-in that holds a token and records what the screens asked of it.
class RecordingFacebook : public FacebookSignIn {
public:
    bool isAvailable() const override { return available; }
    void connectToFacebook(bool) override {}
    void clearToken() override { token.reset(); }
    std::optional<QString> authenticationToken() const override { return token; }
    void linkToFacebook(std::function<void()> completion) override {
        ++links;
        linkCompletion = std::move(completion);
    }
    void signInAgainWithPseudo(const QString& pseudo, Completion completion) override {
        signInPseudos.append(pseudo);
        pending = std::move(completion);
    }

    bool available = true;
    std::optional<QString> token = QStringLiteral("fb-token-123");
    int links = 0;
    std::function<void()> linkCompletion;
    QStringList signInPseudos;
    Completion pending;
};

class PromptFixture : public AccountRoadFixture {
public:
    bool start() {
        if (!AccountRoadFixture::start())
            return false;
        // The event channel as the application has it, with short periods.
        auto channel = std::make_unique<EventManager>(*client);
        channel->setServer(client->server());
        channel->setKeepAliveInterval(0.05);
        channel->setSocketCheckInterval(0.4);
        channel->setReopenDelays(0.01, 0.05);
        events = channel.get();
        client->setEventManager(std::move(channel));
        QVXMainViewController::registerScreens();
        return true;
    }
    ~PromptFixture() { QVXPopupManager::resetShared(); }

    // Signs in through the session and shows the main screen; true on success.
    bool signIn(const QString& login, const QString& password) {
        int calls = 0;
        bool ok = false;
        QVCore::sharedCore().connect(login, password, true, [&](bool success, const ErrorPtr&) {
            ++calls;
            ok = success;
        });
        [&] { QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 5000); }();
        if (ok)
            controller().showMain();
        return ok;
    }
    EventManager* events = nullptr;

    static QVXMainViewController* main() {
        return qobject_cast<QVXMainViewController*>(controller().mainViewController());
    }
    static QString popupClass() {
        QVXViewController* popup = controller().currentPopup();
        return popup ? popup->screenClass() : QString();
    }
    static void flush() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    // A player of the local server with only the given credentials.
    LocalAccountStore::AccountPtr player(const QString& pseudo, const QString& password,
                                         const QString& mail) {
        auto account = local.account(pseudo, password);
        account->mail = mail;
        return account;
    }
};

} // namespace qv::test
