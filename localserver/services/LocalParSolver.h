#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <QWaitCondition>

#include "engine/LocalPar.h"

#include <atomic>
#include <deque>
#include <functional>
#include <optional>

class QThread;

namespace qv::local {

class LocalServerState;

// The par of each deal the local server deals, searched on one thread of its own so that no request
// waits on it. What it finds goes into every finished game of the deal (so it is kept with the data
// file) and is held for the games of the deal that finish later. A deal is searched once, however
// many games it has. The thread gets plain values; its answers come back to this object's thread.
class LocalParSolver : public QObject {
    Q_OBJECT
public:
    // Positions of one deal's search: a guard against a fault, which no deal dealt reaches. A deal
    // that needed more would be kept as unsettled and have no par.
    static constexpr qint64 kBudget = LocalPar::kBudget;
    // The search of one deal's par, given to the thread: as LocalPar::compute.
    using Search =
        std::function<QJsonObject(const QString& distribution, const QString& dealer,
                                  const QString& vulnerability, qint64 budget, const std::atomic_bool* stop)>;
    // Deals waiting for the thread; beyond, the oldest waiting is given up, its par searched when
    // a result asks for it.
    static constexpr qsizetype kMaxWaiting = 64;
    // Pars held for games not finished yet, the oldest forgotten first.
    static constexpr qsizetype kMaxHeld = 1024;

    explicit LocalParSolver(LocalServerState& state, QObject* parent = nullptr);
    // Stops as stop() does and waits for the thread.
    ~LocalParSolver() override;

    // Cards dealt (a board's 52 seat letters, dealer and vulnerability letters as a game record
    // holds them): their par is searched unless known or on its way.
    void deal(const QString& distribution, const QString& dealer, const QString& vulnerability);
    // The par found for those cards, settled or not; absent while not known.
    std::optional<QJsonObject> known(const QString& distribution, const QString& dealer,
                                     const QString& vulnerability) const;
    // For the searches that begin from now on; none begins while it is 0.
    void setBudget(qint64 budget) { m_budget = budget; }
    // Another search of a deal's par, before the first deal (tests hold the thread with it).
    void setSearch(Search search) { m_search = std::move(search); }

    // Ends the search under way soon after, and the thread with it; nothing else is searched.
    void stop();
    bool isRunning() const;
    qsizetype waiting() const;
    // Searches begun since the start, whatever their end.
    qint64 searches() const { return m_searches; }

Q_SIGNALS:
    // A par was found and written into the finished games of the deal.
    void solved(const QString& distribution);

private:
    struct Deal {
        QString key;
        QString distribution;
        QString dealer;
        QString vulnerability;
    };
    static QString keyOf(const QString& distribution, const QString& dealer, const QString& vulnerability);
    // The thread's loop: one deal at a time until stopped.
    void run(const Search& search);
    void answer(const Deal& deal, const QJsonObject& par);

    LocalServerState& m_state;
    QHash<QString, QJsonObject> m_held;
    QList<QString> m_heldOrder;
    QSet<QString> m_asked; // waiting or under search

    mutable QMutex m_mutex;
    QWaitCondition m_wake;
    std::deque<Deal> m_waiting; // under m_mutex
    std::atomic_bool m_stop{false};
    std::atomic<qint64> m_budget{kBudget};
    std::atomic<qint64> m_searches{0};
    Search m_search;
    QThread* m_thread = nullptr;
};

} // namespace qv::local
