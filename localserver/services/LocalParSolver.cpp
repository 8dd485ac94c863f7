/*
 * Finds the par of dealt cards on one background thread and hands each result back to the thread
 * the solver lives on. deal() puts a position in the queue, run() takes it out and searches it,
 * and answer() stores the par in finished games and in a bounded cache that known() reads first.
 * The queue is shared under the mutex, and the stop flag, budget and search count are atomics. The
 * cache and the set of asked keys have no lock, so deal() and known() belong on the solver's own
 * thread. After stop() no new deal is accepted.
 */
#include "services/LocalParSolver.h"

#include "engine/LocalPar.h"
#include "state/LocalServerState.h"

#include <QMutexLocker>
#include <QThread>

namespace qv::local {

namespace {

// Games are fetched by distribution alone, so this filter keeps out those with the same cards but
// another dealer or vulnerability, whose par can differ.
bool sameCardsAs(const QJsonObject& record, const QString& distribution, const QString& dealer,
                 const QString& vulnerability) {
    return record.value(QLatin1String("plainDistribution")).toString() == distribution &&
           record.value(QLatin1String("dealer")).toString() == dealer &&
           record.value(QLatin1String("vulnerability")).toString() == vulnerability;
}

} // namespace

LocalParSolver::LocalParSolver(LocalServerState& state, QObject* parent)
    : QObject(parent)
    , m_state(state)
    , m_search(&LocalPar::compute) {}

LocalParSolver::~LocalParSolver() {
    stop();
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

void LocalParSolver::stop() {
    QMutexLocker lock(&m_mutex);
    // Set under the mutex because run() tests the flag under it before sleeping. Otherwise the
    // wake could fall between test and wait, and the destructor would wait for a thread that
    // sleeps on.
    m_stop = true;
    m_waiting.clear();
    m_wake.wakeAll();
}

bool LocalParSolver::isRunning() const {
    return m_thread && m_thread->isRunning();
}

QString LocalParSolver::keyOf(const QString& distribution, const QString& dealer,
                              const QString& vulnerability) {
    return distribution + u'|' + dealer + u'|' + vulnerability;
}

void LocalParSolver::deal(const QString& distribution, const QString& dealer, const QString& vulnerability) {
    if (distribution.size() != 52 || m_stop || m_budget <= 0)
        return;
    const QString key = keyOf(distribution, dealer, vulnerability);
    if (m_asked.contains(key) || known(distribution, dealer, vulnerability))
        return;
    m_asked.insert(key);
    {
        QMutexLocker lock(&m_mutex);
        m_waiting.push_back({key, distribution, dealer, vulnerability});
        // With 64 waiting, a 65th deal pushes out the front one. Its key leaves the asked set too,
        // or a later deal() of those cards would be ignored.
        while (qsizetype(m_waiting.size()) > kMaxWaiting) {
            m_asked.remove(m_waiting.front().key);
            m_waiting.pop_front();
        }
        m_wake.wakeOne();
    }
    // Started by the first accepted deal. The thread keeps its own copy of the search function,
    // and the wake above can't be lost since run() looks at the queue before it waits.
    if (!m_thread) {
        m_thread = QThread::create([this, search = m_search] { run(search); });
        m_thread->setObjectName(QStringLiteral("par search"));
        m_thread->start();
    }
}

std::optional<QJsonObject> LocalParSolver::known(const QString& distribution, const QString& dealer,
                                                 const QString& vulnerability) const {
    if (const auto held = m_held.constFind(keyOf(distribution, dealer, vulnerability));
        held != m_held.constEnd())
        return *held;
    for (const auto& game : m_state.games().finishedWithCards(distribution))
        if (sameCardsAs(game->record, distribution, dealer, vulnerability))
            if (const QJsonObject par = game->record.value(QLatin1String("par")).toObject(); !par.isEmpty())
                return par;
    return std::nullopt;
}

qsizetype LocalParSolver::waiting() const {
    QMutexLocker lock(&m_mutex);
    return qsizetype(m_waiting.size());
}

void LocalParSolver::run(const Search& search) {
    for (;;) {
        Deal deal;
        {
            QMutexLocker lock(&m_mutex);
            // A loop, since a wait can end without a wake. The lock is released before the search,
            // so deal() isn't held up by it.
            while (m_waiting.empty() && !m_stop)
                m_wake.wait(&m_mutex);
            if (m_stop)
                return;
            deal = m_waiting.front();
            m_waiting.pop_front();
        }
        ++m_searches;
        const QJsonObject par = search(deal.distribution, deal.dealer, deal.vulnerability, m_budget, &m_stop);
        // A search cut short by the stop found nothing.
        if (m_stop)
            return;
        QMetaObject::invokeMethod(
            this, [this, deal, par] { answer(deal, par); }, Qt::QueuedConnection);
    }
}

void LocalParSolver::answer(const Deal& deal, const QJsonObject& par) {
    m_asked.remove(deal.key);
    // A key enters the order list once, so the list and the cache stay in step and the oldest
    // entry is the one dropped past the limit.
    if (!m_held.contains(deal.key)) {
        m_heldOrder.append(deal.key);
        if (m_heldOrder.size() > kMaxHeld)
            m_held.remove(m_heldOrder.takeFirst());
    }
    m_held.insert(deal.key, par);
    bool changed = false;
    // A par already in a record is left alone, and the state is saved once after the loop, only if
    // some game changed.
    for (const auto& game : m_state.games().finishedWithCards(deal.distribution))
        if (sameCardsAs(game->record, deal.distribution, deal.dealer, deal.vulnerability) &&
            !game->record.contains(QLatin1String("par"))) {
            game->record.insert(QStringLiteral("par"), par);
            m_state.games().touch(game->gameID);
            changed = true;
        }
    if (changed)
        m_state.save();
    Q_EMIT solved(deal.distribution);
}

} // namespace qv::local
