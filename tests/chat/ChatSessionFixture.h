#pragma once

// alice's real session on the local server with the shared chat controller, and bob as a second
// client of the same server with a channel of his own. Header-only.

#include "ChatFixture.h"
#include "LocalServerFixture.h"
#include "LocalSessionFixture.h"
#include "canned/SessionRoutes.h"
#include "services/LocalChatRoutes.h"

namespace qv::test {

class ChatSessionFixture {
public:
    LocalSessionFixtureFor<ChatShell> f;
    ChatListener listener;
    std::unique_ptr<LocalClient> bob;
    qint64 bobID = -1;

    // alice's channel on the socket or by polling, bob's on the other; without `bobListens` bob's
    // events wait in his session's log.
    bool start(bool aliceOnSocket, bool bobListens = true) {
        f.chatPart = &QVChatController::shared();
        if (!f.installSession())
            return false;
        f.local->session().setWebSocketsEnabled(aliceOnSocket);
        // Prompt polls, also after the context's refreshes.
        f.local->session().setFrequencies(0.05, 0.05, 0.05);
        EventManager* events = QVCore::sharedCore().eventManager();
        events->setMinimumPollingInterval(0.01);
        events->setReopenDelays(0.01, 0.05);
        events->setPollingIntervalsWithSlow(0.05, 0.05, 0.05);
        bobID = f.local->state()
                    .accounts()
                    .createOrReset(QStringLiteral("bob"), QStringLiteral("pw-b"))
                    ->playerID;
        if (!f.signIn(10000))
            return false;
        // As a table would ask: the channel polls at its fast pace.
        if (!aliceOnSocket)
            events->setPollingFrequency(EventManager::PollingFrequency::fast);
        chat().delegate().add(&listener);
        bob = LocalServerFixture::clientOf(f.local->server());
        if (!LocalServerFixture::signIn(*bob, QStringLiteral("bob"), QStringLiteral("pw-b")))
            return false;
        if (bobListens)
            LocalServerFixture::startEvents(*bob, aliceOnSocket ? EventManager::Mode::polling
                                                                : EventManager::Mode::webSocket);
        return true;
    }

    // The robot chat as a conversation both wrote: every third seeded line becomes alice's.
    void aliceWroteEveryThirdLine() {
        LocalChatRoom* room = f.local->state().chat().room(f.local->chat().robotChatOf(f.playerID));
        if (!room)
            return;
        for (qsizetype i = 2; i < room->messages.size(); i += 3)
            room->messages[i].authorID = f.playerID;
    }

    void stop() {
        if (bob)
            bob->events->stop();
        bob.reset();
        f.stopSession();
        QVChatController::resetShared();
    }

    static QVChatController& chat() { return QVChatController::shared(); }
    static QVCore& core() { return QVCore::sharedCore(); }

    // One call of bob's, waited for; its answer, or nothing with a failed check.
    QJsonObject bobCalls(const QString& endPoint, const QJsonObject& body) {
        const auto result = LocalServerFixture::call(*bob, APIService::message, endPoint, body);
        const auto& [answer, error] = result;
        [&] {
            QVERIFY2(result.first && !result.second,
                     qPrintable(endPoint + QStringLiteral(": ") + describe(result.second)));
        }();
        return answer.value_or(QJsonObject());
    }
    qint64 bobRefused(const QString& endPoint, const QJsonObject& body) {
        const ErrorPtr error = LocalServerFixture::call(*bob, APIService::message, endPoint, body).second;
        return error ? error->code() : 0;
    }
    // The categories and data of the events waiting in bob's session.
    QStringList bobEvents() const {
        QStringList out;
        for (const QJsonValue& e : f.local->state().eventsAfter(bob->sessionID(), 0)) {
            const QJsonArray fields = e.toObject().value("fields").toArray();
            QStringList parts;
            for (const QJsonValue& field : fields)
                parts << field.toObject().value("value").toString();
            out << parts.join(QLatin1Char(':'));
        }
        return out;
    }
    qint64 nbNewMessage() const {
        const ContextInfoPtr context = QVCore::sharedCore().contextInfo();
        return context ? context->nbNewMessage() : -1;
    }
};

} // namespace qv::test
