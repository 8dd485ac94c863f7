#pragma once

#include "server/ServiceStat.h"

#include <QDateTime>
#include <QJsonObject>
#include <QMutex>
#include <QPointer>
#include <QString>

#include <array>
#include <memory>

class QTimer;

namespace qv {

using ServiceStatPtr = std::shared_ptr<ServiceStat>;

// The process-wide request statistics, emptied at sign-out. Feeders fetch their statistic at each
// use, so a value added while `reset` runs lands in the old or the new statistic, never nowhere.
class Stats {
public:
    enum class Entry {
        webSocketInterval,
        connectionTime,
        avatarAverageTime,
        startupCheckAverageResponseTime,
        presenceAverageResponseTime,
        tournamentAverageResponseTime,
        gameAverageResponseTime,
        eventAverageResponseTime,
        resultAverageResponseTime,
        playerAverageResponseTime,
        teamsAverageResponseTime,
        chatAverageResponseTime,
        clubAverageResponseTime,
        liveAverageResponseTime,
        messageAverageResponseTime,
        statsAverageResponseTime,
    };
    static constexpr int kEntryCount = 16;
    static constexpr int kSendIntervalMs = 30 * 1000;

    static Stats& sharedStats();

    Stats();
    Stats(const Stats&) = delete;
    Stats& operator=(const Stats&) = delete;

    void reset();
    QDateTime resetDate() const;
    QString logPath() const { return m_logPath; }

    ServiceStatPtr stat(Entry entry) const;

    // The developer report: the transport, the socket-routed calls of the server context, then
    // one section per reported statistic.
    QString getStatsText() const;
    // The last n bytes of the log output as text; a character cut at the start is dropped.
    static QString getLogs(qint64 n);
    // "resetDate", "sendDate" (milliseconds since 1970) and each statistic under its JSON key.
    QJsonObject toJSON() const;
    // Statistics never leave the client.
    void sendStats() {}
    // With the sendStats privilege, (re)starts the send timer on the main thread.
    void start();
    void stop();
    bool isSendTimerActive() const;

    ServiceStatPtr webSocketInterval() const { return stat(Entry::webSocketInterval); }
    ServiceStatPtr connectionTime() const { return stat(Entry::connectionTime); }
    ServiceStatPtr avatarAverageTime() const { return stat(Entry::avatarAverageTime); }
    ServiceStatPtr startupCheckAverageResponseTime() const {
        return stat(Entry::startupCheckAverageResponseTime);
    }
    ServiceStatPtr presenceAverageResponseTime() const { return stat(Entry::presenceAverageResponseTime); }
    ServiceStatPtr tournamentAverageResponseTime() const {
        return stat(Entry::tournamentAverageResponseTime);
    }
    ServiceStatPtr gameAverageResponseTime() const { return stat(Entry::gameAverageResponseTime); }
    ServiceStatPtr eventAverageResponseTime() const { return stat(Entry::eventAverageResponseTime); }
    ServiceStatPtr resultAverageResponseTime() const { return stat(Entry::resultAverageResponseTime); }
    ServiceStatPtr playerAverageResponseTime() const { return stat(Entry::playerAverageResponseTime); }
    ServiceStatPtr teamsAverageResponseTime() const { return stat(Entry::teamsAverageResponseTime); }
    ServiceStatPtr chatAverageResponseTime() const { return stat(Entry::chatAverageResponseTime); }
    ServiceStatPtr clubAverageResponseTime() const { return stat(Entry::clubAverageResponseTime); }
    ServiceStatPtr liveAverageResponseTime() const { return stat(Entry::liveAverageResponseTime); }
    ServiceStatPtr messageAverageResponseTime() const { return stat(Entry::messageAverageResponseTime); }
    ServiceStatPtr statsAverageResponseTime() const { return stat(Entry::statsAverageResponseTime); }

private:
    mutable QMutex m_lock; // guards the references and the reset date, not the statistics
    std::array<ServiceStatPtr, kEntryCount> m_stats;
    QDateTime m_resetDate;
    QString m_logPath;
    QPointer<QTimer> m_timer; // main thread only
};

} // namespace qv
