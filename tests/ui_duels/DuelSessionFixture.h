#pragma once

// alice's real session, channel and window on the local server, with bob signed in as a second
// client of the same server: the other side of her duels.

#include "LocalServer.h"
#include "LocalServerFixture.h"
#include "LocalSessionFixture.h"
#include "Screenshot.h"
#include "canned/SessionRoutes.h"

#include "events/EventManager.h"
#include "records/DuelHistory.h"
#include "ui/duels/DuelScreens.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/WindowSessionShell.h"

#include <QJsonArray>
#include <QtTest>

namespace qv::test {

class DuelSessionFixture : public QObject {
public:
    std::unique_ptr<LocalSessionFixtureFor<WindowSessionShell>> f;
    std::unique_ptr<LocalClient> bob;
    qint64 bobID = -1;
    // The tables the duel screens asked the shell for, when startWithTables stands in for them.
    QList<GameTableSetup> tables;

    static QVXMainWindowController& wc() { return QVXMainWindowController::wController(); }
    static QVXMainViewController* main() {
        return qobject_cast<QVXMainViewController*>(wc().mainViewController());
    }
    static QVXViewController* content() { return main() ? main()->getCurrentViewController() : nullptr; }

    // Both signed in, the window on the main screen at that size.
    bool startSession(QSize size) {
        f = std::make_unique<LocalSessionFixtureFor<WindowSessionShell>>();
        if (!f->installSession())
            return false;
        f->local->session().setFrequencies(0.05, 0.05, 0.05);
        EventManager* events = QVCore::sharedCore().eventManager();
        events->setMinimumPollingInterval(0.01);
        events->setReopenDelays(0.01, 0.05);
        events->setPollingIntervalsWithSlow(0.05, 0.05, 0.05);
        bobID = f->local->state()
                    .accounts()
                    .createOrReset(QStringLiteral("bob"), QStringLiteral("pw-b"))
                    ->playerID;
        if (!f->signIn(10000))
            return false;
        bob = LocalServerFixture::clientOf(f->local->server());
        if (!LocalServerFixture::signIn(*bob, QStringLiteral("bob"), QStringLiteral("pw-b")))
            return false;
        QVXMainViewController::registerScreens();
        DuelScreens::registerScreens();
        f->openWindow();
        f->window->resize(size);
        f->window->show();
        wc().showMain();
        return main() != nullptr;
    }
    // startSession, the shell keeping the tables it is asked for instead of opening them.
    bool startWithTables(QSize size) {
        tables.clear();
        if (!startSession(size))
            return false;
        f->shell.setGameTableMaker([this](const GameTableSetup& setup) -> QVXViewController* {
            tables.append(setup);
            return nullptr;
        });
        return true;
    }

    static CoreServer& server() { return QVCore::sharedCore().coreServer(); }
    // One tournament call of the client, its answer (empty on failure).
    static QJsonObject call(CoreServer& s, const QString& endPoint, const QJsonObject& body) {
        return LocalServerFixture::call(s, APIService::tournament, endPoint, body)
            .first.value_or(QJsonObject());
    }
    // The client's record against the opponent, as its duels list has it.
    static DuelHistoryPtr historyWith(CoreServer& s, qint64 opponent) {
        const QJsonArray rows =
            call(s, QStringLiteral("getDuels"), {{"friends", false}, {"offset", 0}, {"nbMax", 0}})
                .value("results")
                .toArray();
        for (const QJsonValue& v : rows)
            if (v.toObject().value("player2").toObject().value("playerID").toInteger() == opponent)
                return DuelHistory::fromDictionnary(v.toObject());
        return nullptr;
    }
    // alice challenges bob, who accepts: the duel's tournament, empty on failure.
    QString duelWithBob() {
        if (call(server(), QStringLiteral("requestDuel"), {{"playerID", bobID}}).isEmpty())
            return {};
        const DuelHistoryPtr bobs = historyWith(*bob->server, f->playerID);
        if (!bobs || call(*bob->server, QStringLiteral("answerDuelRequest"),
                          {{"playerDuelIDstr", bobs->duelID()}, {"answer", true}})
                         .isEmpty())
            return {};
        return historyWith(server(), bobID)->tournamentID();
    }
    // The client's next deal of the duel, played out at the local table.
    bool playNext(CoreServer& s, const QString& tournament, const QString& opening = QStringLiteral("1N")) {
        const QString gameID =
            call(s, QStringLiteral("playTournamentDuel"), {{"tournamentIDstr", tournament}})
                .value("tableTournament")
                .toObject()
                .value("gameIDstr")
                .toString();
        return !gameID.isEmpty() && LocalServerFixture::playDeal(*f->local, s, gameID, opening);
    }

    void stopSession() {
        QVXPopupManager::resetShared();
        if (bob)
            bob->events->stop();
        bob.reset();
        if (f)
            f->stopSession();
        f.reset();
    }

    static QVXPopupBasic* popup() { return qobject_cast<QVXPopupBasic*>(wc().currentPopup()); }
    // False when no popup shows a button with that title.
    static bool clickPopupButton(const QString& title) {
        QVXPopupBasic* p = popup();
        if (!p)
            return false;
        for (QVXRoundedButton* b : p->btnArray() + p->btnStaticArray())
            if (b->title() == title) {
                QTest::mouseClick(b, Qt::LeftButton);
                return true;
            }
        return false;
    }
    void screenshot(const QString& name, QSize size) {
        // The home screen's first-use bubble would dim the shot.
        QVXPopupManager::sharedManager().cleanBubbles();
        QVXPopupManager::sharedManager().closeBubble();
        f->window->resize(size);
        QCoreApplication::processEvents();
        QTest::qWait(30);
        saveScreenshot(f->window.get(), name);
    }
};

} // namespace qv::test
