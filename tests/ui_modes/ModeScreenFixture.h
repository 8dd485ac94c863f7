#pragma once

// A signed-in session on the local server with a window to show screens in, for the screens of
// the game modes and of the results, and stand-ins for the screens they open: the card table, the
// deal result and the archives. Header-only.

#include "../ui_shell/DealResultStub.h"
#include "LocalServer.h"
#include "LocalSessionFixture.h"
#include "Screenshot.h"
#include "TestGameServer.h"
#include "engine/LocalGame.h"
#include "services/LocalDayTournamentRoutes.h"
#include "services/LocalGameRoutes.h"

#include "calls/GameService.h"
#include "session/GameStarters.h"

#include "model/ConventionManager.h"
#include "session/QVMessageManager.h"
#include "ui/shell/CategorySetup.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/WindowSessionShell.h"

#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QtTest>

#include <cmath>

namespace qv::test {

// Contrast ratio of two colours by their relative luminance, 1 (none) to 21 (black on white).
inline double contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// The column legends dateLabel, resultLabel and rankLabel of a screen whose colour stands out too
// little from what is drawn behind them; empty when all read.
inline QString faintLegends(QWidget* screen) {
    QString faint;
    for (const char* name : {"dateLabel", "resultLabel", "rankLabel"}) {
        const QLabel* legend = screen->findChild<QLabel*>(QLatin1String(name));
        if (!legend)
            return QStringLiteral("no %1").arg(QLatin1String(name));
        // The text is centred: the label's corner shows the panel.
        const QImage drawn = screen->grab(QRect(legend->mapTo(screen, QPoint(0, 0)), QSize(2, 2))).toImage();
        const QColor back = drawn.pixelColor(0, 0);
        const QColor text = legend->palette().color(legend->foregroundRole());
        const double ratio = contrast(text, back);
        if (ratio < 3.0)
            faint += QStringLiteral("%1 %2 on %3 (%4) ")
                         .arg(QLatin1String(name), text.name(), back.name())
                         .arg(ratio, 0, 'f', 2);
    }
    return faint;
}

// Stands for the card table: the window shows it with the setup it was opened with.
class TableStub : public QVXViewController {
public:
    explicit TableStub(const GameTableSetup& s)
        : setup(s) {}
    QString screenClass() const override { return QStringLiteral("GameViewControllerX"); }
    GameTableSetup setup;
};

class ArchiveStub : public QVXViewController {
public:
    QString screenClass() const override { return QStringLiteral("QVXArchiveViewController"); }
};

class ModeScreenFixture : public LocalSessionFixtureFor<WindowSessionShell> {
public:
    static QVXMainWindowController& wc() { return QVXMainWindowController::wController(); }
    LocalModeStore& store() { return local->server().findChild<LocalDayTournamentRoutes*>()->store(); }
    // Day tournaments and free training played in alice's seat, as the store is set by then.
    void playHistory() { local->playHistory(account->playerID); }
    // Tournaments of a series played out in alice's seat, then one begun with runningDeals.
    // The server's clock is held mid-month, so that the games, hours apart, fall in one period.
    void playSeries(qint64 category, qint64 finished, qint64 runningDeals = 0) {
        store().setNow(QDateTime(QDate(2026, 3, 15), QTime(12, 0), Qt::UTC));
        local->server().findChild<LocalDayTournamentRoutes*>()->playSeries(account->playerID, category,
                                                                           finished, runningDeals);
    }
    static QVXMainViewController* main() {
        return qobject_cast<QVXMainViewController*>(wc().mainViewController());
    }
    static QVXViewController* content() { return main() ? main()->getCurrentViewController() : nullptr; }
    template <typename T> static T* shown() { return dynamic_cast<T*>(content()); }

    // Signs "alice" in; false when the sign-in failed.
    bool start() {
        ConventionManager::setShared(std::make_unique<ConventionManager>(
            QStringLiteral("/nonexistent/bids.json"), QStringLiteral("/nonexistent/cards.json")));
        if (!installSession() || !signIn(5000))
            return false;
        shell.setGameTableMaker([](const GameTableSetup& setup) { return new TableStub(setup); });
        openWindow();
        return true;
    }

    // start, then the window's main screen with the deal result and the archives stood in for.
    bool startOnMain(QSize size = {1280, 800}) {
        if (!start())
            return false;
        QVXMainViewController::registerScreens();
        DealResultStub::install();
        ScreenFactory::registerScreen<CategorySetup>(QStringLiteral("QVXArchiveViewController"),
                                                     [](const CategorySetup&) { return new ArchiveStub; });
        m_stubsRegistered = true;
        window->resize(size);
        window->show();
        wc().showMain();
        return main() != nullptr;
    }

    void stop() {
        QVXPopupManager::resetShared();
        stopSession();
        if (std::exchange(m_stubsRegistered, false)) {
            DealResultStub::uninstall();
            ScreenFactory::unregisterScreen(QStringLiteral("QVXArchiveViewController"));
        }
    }

    void show(QVXViewController* screen, QSize size = {1280, 800}) {
        window->resize(size);
        window->show();
        wc().showViewController(screen);
    }

    // The client quits and starts again on the same profile while the server runs on; alice signs
    // in again. False when the sign-in failed.
    bool restartClient() {
        QVXPopupManager::resetShared();
        QVXMainWindowController::resetShared();
        window.reset();
        QVCore::resetShared();
        QVMessageManager::resetShared();
        client.reset();
        CoreServer::setHooks({});
        QVCore::Parts parts;
        parts.shell = &shell;
        parts.accounts = &accounts;
        parts.chat = &chat;
        parts.navigator = &navigator;
        parts.cache = cache.get();
        client = makeTestClient(local->server());
        parts.coreServer = client.get();
        QVCore::installShared(std::make_unique<QVCore>(parts));
        client->setTargetServer(client->server());
        if (!signIn(5000))
            return false;
        openWindow();
        return true;
    }

    // The deal of a started game played to its end through the game calls: the user's first call
    // is `opening`, then passes, and plays the first card allowed each turn. True once stored.
    bool playToTheEnd(const QString& gameID, const QString& opening) {
        return playOn(gameID, opening, [](const LocalGame&) { return false; });
    }
    // As playToTheEnd, stopping before the user's move when `stop` says so of the game; true then.
    bool playOn(const QString& gameID, const QString& opening,
                const std::function<bool(const LocalGame&)>& stop) {
        int started = 0;
        core().starters().startGame(gameID, false, [&](bool, const ErrorPtr&) { ++started; });
        if (!qv::test::waitFor([&] { return started == 1; }, 5000))
            return false;
        const auto call = [](const std::function<void(GameService&, GameService::BoolHandler)>& send) {
            int calls = 0;
            bool ok = false;
            GameService service(core().coreServer());
            send(service, [&](bool result, const ErrorPtr&) {
                ok = result;
                ++calls;
            });
            return qv::test::waitFor([&] { return calls == 1; }, 5000) && ok;
        };
        bool opened = false;
        for (int guard = 0; guard < 120; ++guard) {
            const LocalGame* game = local->gameRoutes().game(gameID);
            if (!game)
                return true; // finished and stored
            if (stop(*game))
                return true;
            bool ok = false;
            if (game->phase() == LocalGame::Phase::Auction) {
                const QString bid = opened ? QStringLiteral("PA") : opening;
                opened = true;
                const qint64 step = game->step();
                ok = call(
                    [&](GameService& s, GameService::BoolHandler h) { s.playBid(bid, gameID, step, h); });
            } else {
                const Deal& deal = game->deal();
                QString card;
                for (const CardPtr& c : deal.playerCards(deal.currentPlayer())->cards())
                    if (card.isEmpty() &&
                        deal.cardAllowedToBePlayed(c->color(), c->value(), deal.currentPlayer()))
                        card = c->toString();
                ok = call([&](GameService& s, GameService::BoolHandler h) { s.playCard(card, gameID, h); });
            }
            if (!ok)
                return false;
        }
        return false;
    }

    void screenshot(const QString& name, QSize size) {
        // The home screen's first-use bubble would dim the shot.
        QVXPopupManager::sharedManager().cleanBubbles();
        QVXPopupManager::sharedManager().closeBubble();
        window->resize(size);
        QCoreApplication::processEvents();
        QTest::qWait(20);
        saveScreenshot(window.get(), name);
    }

private:
    bool m_stubsRegistered = false;
};

} // namespace qv::test
