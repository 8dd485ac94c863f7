#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <array>
#include <memory>

namespace qv {

// Posted on the default center, no sender and no user info, after each successful refresh.
inline const QString kNotifTournamentBadgesUpdated = QStringLiteral("kNotifTournamentBadgesUpdated");

class TournamentBadges;
using TournamentBadgesPtr = std::shared_ptr<TournamentBadges>;

// New-item counters per game mode and federation. The session owns one record; others only mark it
// dirty so that the next refresh goes to the server.
class TournamentBadges {
public:
    enum Counter {
        Series,
        Timezone,
        Training,
        Commented,
        Elites,
        FFBCounter,
        FSBCounter,
        NBFCounter,
        WBFCounter,
        EBUCounter,
        TBFCounter,
        PQCounter,
        EBLCounter,
        ACBLCounter,
        FPBCounter,
        RBBFCounter,
        AEBCounter,
        CBSCounter,
        PBUCounter,
        SBFCounter,
        DBFCounter,
        Teams,
        EasyTournaments,
        PrivateTournaments,
        QVLiveCounter,
        CounterCount
    };

    // Refreshes are due at most this long after the last one unless the record is dirty.
    static constexpr qint64 kRefreshInterval = 300;

    // Every counter 0, dirty, never checked: the first check asks the server.
    TournamentBadges() = default;
    // Counters from the answer object (a missing or null key reads 0); not dirty, never checked.
    static TournamentBadges fromDictionary(const QJsonObject& dictionary);
    // The answer key of a counter.
    static QString keyForCounter(Counter counter);

    // Dirty, never checked, or last checked more than 300 s away from now (either way).
    bool needsUpdate() const;
    // Takes every counter of the fresh record, stamps the check and announces it.
    void updateWith(const TournamentBadges& other);

    qint64 counter(Counter c) const { return m_counters[c]; }
    void setCounter(Counter c, qint64 v) { m_counters[c] = v; }

    qint64 series() const { return m_counters[Series]; }
    qint64 timezone() const { return m_counters[Timezone]; }
    qint64 training() const { return m_counters[Training]; }
    qint64 commented() const { return m_counters[Commented]; }
    qint64 elites() const { return m_counters[Elites]; }
    qint64 FFB() const { return m_counters[FFBCounter]; }
    qint64 FSB() const { return m_counters[FSBCounter]; }
    qint64 NBF() const { return m_counters[NBFCounter]; }
    qint64 WBF() const { return m_counters[WBFCounter]; }
    qint64 EBU() const { return m_counters[EBUCounter]; }
    qint64 TBF() const { return m_counters[TBFCounter]; }
    qint64 PQ() const { return m_counters[PQCounter]; }
    qint64 EBL() const { return m_counters[EBLCounter]; }
    qint64 ACBL() const { return m_counters[ACBLCounter]; }
    qint64 FPB() const { return m_counters[FPBCounter]; }
    qint64 RBBF() const { return m_counters[RBBFCounter]; }
    qint64 AEB() const { return m_counters[AEBCounter]; }
    qint64 CBS() const { return m_counters[CBSCounter]; }
    qint64 PBU() const { return m_counters[PBUCounter]; }
    qint64 SBF() const { return m_counters[SBFCounter]; }
    qint64 DBF() const { return m_counters[DBFCounter]; }
    qint64 teams() const { return m_counters[Teams]; }
    qint64 easyTournaments() const { return m_counters[EasyTournaments]; }
    qint64 privateTournaments() const { return m_counters[PrivateTournaments]; }
    qint64 QVLive() const { return m_counters[QVLiveCounter]; }

    void setSeries(qint64 v) { m_counters[Series] = v; }
    void setTimezone(qint64 v) { m_counters[Timezone] = v; }
    void setTraining(qint64 v) { m_counters[Training] = v; }
    void setCommented(qint64 v) { m_counters[Commented] = v; }
    void setElites(qint64 v) { m_counters[Elites] = v; }
    void setFFB(qint64 v) { m_counters[FFBCounter] = v; }
    void setFSB(qint64 v) { m_counters[FSBCounter] = v; }
    void setNBF(qint64 v) { m_counters[NBFCounter] = v; }
    void setWBF(qint64 v) { m_counters[WBFCounter] = v; }
    void setEBU(qint64 v) { m_counters[EBUCounter] = v; }
    void setTBF(qint64 v) { m_counters[TBFCounter] = v; }
    void setPQ(qint64 v) { m_counters[PQCounter] = v; }
    void setEBL(qint64 v) { m_counters[EBLCounter] = v; }
    void setACBL(qint64 v) { m_counters[ACBLCounter] = v; }
    void setFPB(qint64 v) { m_counters[FPBCounter] = v; }
    void setRBBF(qint64 v) { m_counters[RBBFCounter] = v; }
    void setAEB(qint64 v) { m_counters[AEBCounter] = v; }
    void setCBS(qint64 v) { m_counters[CBSCounter] = v; }
    void setPBU(qint64 v) { m_counters[PBUCounter] = v; }
    void setSBF(qint64 v) { m_counters[SBFCounter] = v; }
    void setDBF(qint64 v) { m_counters[DBFCounter] = v; }
    void setTeams(qint64 v) { m_counters[Teams] = v; }
    void setEasyTournaments(qint64 v) { m_counters[EasyTournaments] = v; }
    void setPrivateTournaments(qint64 v) { m_counters[PrivateTournaments] = v; }
    void setQVLive(qint64 v) { m_counters[QVLiveCounter] = v; }

    // UTC; null until the first successful refresh.
    const QDateTime& lastCheck() const { return m_lastCheck; }
    void setLastCheck(QDateTime v) { m_lastCheck = std::move(v); }
    bool dirty() const { return m_dirty; }
    void setDirty(bool v) { m_dirty = v; }

private:
    std::array<qint64, CounterCount> m_counters{};
    QDateTime m_lastCheck;
    bool m_dirty = true;
};

} // namespace qv
