#pragma once

#include "events/QVEvent.h"
#include "game/GameEventHandler.h"
#include "model/Deal.h"
#include "model/Table.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

namespace qv {

// The table's event pump: game events of this game and table are filtered at reception, a few
// types are handled at once, the rest wait in a queue and are handed to the handler one per tick.
// The tick stops the pump before each dispatch; the handler (or the dispatch itself for the
// simple rows) starts it again. Everything runs on the main thread.
class GameEventPump : public QObject {
    Q_OBJECT

public:
    struct Setup {
        QString gameID;
        qint64 tableID = -1;
        DealPtr deal;
        TablePtr table;
        qint64 playerID = -1;
        bool isMultiplayer = false;
        bool isViewer = false;
    };

    static constexpr int kDefaultIntervalMs = 100;

    GameEventPump(Setup setup, GameEventHandler* handler, QObject* parent = nullptr);

    // Reception of one event (already on the main thread).
    void eventsReceived(const QVEventPtr& event);
    // One tick: at most one queued event, only while the pump runs.
    void logic();
    void processEvent(const QVEventPtr& event);

    // Ignored in viewer mode, where the pump never runs.
    void setProcessEvent(bool process);
    bool shouldProcessEvents() const { return m_shouldProcessEvents; }
    // The play's own write, which holds in viewer mode too.
    void forceProcessEvent(bool process) { m_shouldProcessEvents = process; }
    void gameStarted();

    // The repeating tick; its period is a member so that tests need not wait for it.
    void start();
    void stop();
    bool isRunning() const { return m_timer.isActive(); }
    void setInterval(int milliseconds) { m_timer.setInterval(milliseconds); }
    int interval() const { return m_timer.interval(); }

    const QList<QVEventPtr>& eventQueue() const { return m_eventQueue; }
    qint64 playerOnTable() const { return m_playerOnTable; }

    // Whether the user plays that seat's cards.
    bool playerIsUser(qint64 seat) const;
    static bool playerIsUser(qint64 seat, qint64 user, qint64 declarer, qint64 dummy, bool isMultiplayer);

private:
    Setup m_setup;
    GameEventHandler* m_handler;
    qint64 m_playerOnTable = -1;
    QList<QVEventPtr> m_eventQueue;
    bool m_shouldProcessEvents = false;
    QTimer m_timer;
};

} // namespace qv
