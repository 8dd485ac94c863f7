/*
 * Holds one set of request statistics and renders it as a text report or as JSON. Feeders and both
 * renderers get at a statistic through stat, which hands out a shared pointer under the mutex,
 * while reset swaps in a complete new set under the same mutex. One table, kSections, drives both
 * outputs, so their order and names are set in one place. The send timer is separate from this:
 * start and stop post their work to the main queue, where the timer is created and dropped.
 */
#include "server/Stats.h"

#include "platform/Clock.h"
#include "platform/MainQueue.h"
#include "platform/QVLog.h"
#include "server/CoreServer.h"
#include "server/QVPrivileges.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTimer>

namespace qv {

// The instance is built at the first call; C++ guarantees that concurrent first calls build it
// once.
Stats& Stats::sharedStats() {
    static Stats stats;
    return stats;
}

Stats::Stats() {
    reset();
    m_logPath = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
                    .filePath(QStringLiteral("quavindel.log"));
}

void Stats::reset() {
    // The new statistics are allocated before the lock is taken, to keep the locked part short.
    // After the swap this array holds the old ones, and as it is declared before the locker it is
    // destroyed after the unlock.
    std::array<ServiceStatPtr, kEntryCount> fresh;
    for (auto& s : fresh)
        s = std::make_shared<ServiceStat>();
    const QDateTime now = Clock::now();
    QMutexLocker locker(&m_lock);
    m_resetDate = now;
    m_stats.swap(fresh);
    // The old statistics die here unless a feeder still holds one.
}

QDateTime Stats::resetDate() const {
    QMutexLocker locker(&m_lock);
    return m_resetDate;
}

// The caller gets its own reference, so the statistic stays valid even if reset replaces it
// meanwhile. The enum values run from 0 to 15 and index the array directly, so kEntryCount must
// grow with the enum.
ServiceStatPtr Stats::stat(Entry entry) const {
    QMutexLocker locker(&m_lock);
    return m_stats[size_t(entry)];
}

namespace {

// One row of the report. An entry without a row, such as clubAverageResponseTime, shows up in
// neither the text nor the JSON.
struct Section {
    Stats::Entry entry;
    const char* title;
    const char* jsonKey; // nullptr: not in toJSON
};

// In the order of the report.
const Section kSections[] = {
    {Stats::Entry::webSocketInterval, "WEBSOCKET", "webSocket"},
    {Stats::Entry::connectionTime, "CONNECTION", "connection"},
    {Stats::Entry::startupCheckAverageResponseTime, "STARTUP CHECKS", "startupChecks"},
    {Stats::Entry::presenceAverageResponseTime, "PRESENCE", "presence"},
    {Stats::Entry::tournamentAverageResponseTime, "TOURNAMENT", "tournament"},
    {Stats::Entry::gameAverageResponseTime, "GAME", "game"},
    {Stats::Entry::eventAverageResponseTime, "EVENT", "event"},
    {Stats::Entry::resultAverageResponseTime, "RESULT", "result"},
    {Stats::Entry::playerAverageResponseTime, "PLAYER", "player"},
    {Stats::Entry::avatarAverageTime, "AVATAR", "avatar"},
    {Stats::Entry::teamsAverageResponseTime, "TEAMS", "teams"},
    {Stats::Entry::chatAverageResponseTime, "CHAT", "chat"},
    {Stats::Entry::statsAverageResponseTime, "STATS", nullptr},
};

// The hook, the context and its parameters may each be absent; the list is then empty and the
// report shows the RPC heading alone.
QStringList contextRpcServices() {
    const auto& contextInfo = CoreServer::hooks().session.contextInfo;
    const ContextInfoPtr context = contextInfo ? contextInfo() : nullptr;
    const ServerParamPtr param = context ? context->serverParam() : nullptr;
    return param ? param->rpcServices() : QStringList();
}

} // namespace

QString Stats::getStatsText() const {
    QString text = QStringLiteral("HTTPS : YES\n");
    if (QVPrivileges::sharedPrivileges().rpc()) {
        text += QStringLiteral("RPC :\n");
        for (const QString& service : contextRpcServices())
            text += QStringLiteral("        ") + service + QLatin1Char('\n');
    } else {
        text += QStringLiteral("RPC : NO\n");
    }
    for (const Section& section : kSections)
        text += QStringLiteral("********** %1 **********\n").arg(QLatin1String(section.title)) +
                stat(section.entry)->getText();
    return text;
}

QString Stats::getLogs(qint64 n) {
    if (n <= 0)
        return QString();
    const QByteArray output = QVLog::recentOutput();
    // The sizes are compared before n is narrowed, so an n beyond the output simply gives the
    // whole output.
    QByteArray tail = n < output.size() ? output.right(qsizetype(n)) : output;
    // A cut inside a character leaves its continuation bytes (10xxxxxx) first: drop them.
    qsizetype skip = 0;
    // A UTF-8 character has at most four bytes, so a cut leaves at most three continuation bytes.
    // For "é" (C3 A9), n = 1 leaves only A9, which is skipped, and the result is empty.
    while (skip < tail.size() && skip < 3 && (uchar(tail.at(skip)) & 0xC0) == 0x80)
        ++skip;
    return QString::fromUtf8(tail.constData() + skip, tail.size() - skip);
}

QJsonObject Stats::toJSON() const {
    QJsonObject json{{QStringLiteral("resetDate"), resetDate().toMSecsSinceEpoch()},
                     {QStringLiteral("sendDate"), Clock::now().toMSecsSinceEpoch()}};
    for (const Section& section : kSections)
        if (section.jsonKey)
            json.insert(QLatin1String(section.jsonKey), stat(section.entry)->toDictionary());
    return json;
}

void Stats::start() {
    // The privilege is checked only here; losing it later does not stop a running timer, which
    // takes a call to stop.
    if (!QVPrivileges::sharedPrivileges().sendStats())
        return;
    MainQueue::post([this] {
        // A repeated start replaces the timer, so two never tick side by side.
        if (m_timer) {
            m_timer->stop();
            m_timer->deleteLater();
        }
        // The application owns the timer and deletes it at exit; the QPointer then reads null and
        // does not dangle.
        m_timer = new QTimer(QCoreApplication::instance());
        m_timer->setInterval(kSendIntervalMs);
        QObject::connect(m_timer, &QTimer::timeout, m_timer, [this] { sendStats(); });
        m_timer->start();
        // The first call happens at once, without waiting for the 30-second interval.
        sendStats();
    });
}

void Stats::stop() {
    MainQueue::post([this] {
        if (!m_timer)
            return;
        m_timer->stop();
        m_timer->deleteLater();
        // Clearing the pointer makes a second stop return early, while deleteLater leaves the
        // deletion to the event loop.
        m_timer = nullptr;
    });
}

bool Stats::isSendTimerActive() const {
    return m_timer && m_timer->isActive();
}

} // namespace qv
