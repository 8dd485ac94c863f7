/*
 * Holds one snapshot of what the server reported, shared by pointer among its readers. Objects
 * come from fromDictionary, since the constructor is private, and most values can then only be
 * read. The few setters change the shared object in place, so every holder of the same pointer
 * sees the new value; a fresh answer makes a new object instead.
 */
#pragma once

#include "server/ServerParam.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

// The game server's context of the moment, from the sign-in answer and the periodic refresh.
class ContextInfo {
public:
    // Never fails: a missing, null or ill-typed value keeps its default.
    static std::shared_ptr<ContextInfo> fromDictionary(const QJsonObject& dictionary);

    QDateTime latestRefreshTime() const { return m_latestRefreshTime; }
    qint64 nbPlayerConnected() const { return m_nbPlayerConnected; }
    qint64 nbDuelCommunity() const { return m_nbDuelCommunity; }
    qint64 nbNewMessage() const { return m_nbNewMessage; }
    void setNbNewMessage(qint64 value) { m_nbNewMessage = value; }
    qint64 nbCountryCode() const { return m_nbCountryCode; }
    double frequencyEventFast() const { return m_frequencyEventFast; }
    double frequencyEventMedium() const { return m_frequencyEventMedium; }
    double frequencyEventSlow() const { return m_frequencyEventSlow; }
    bool enableClaim() const { return m_enableClaim; }
    // Default-constructed unless the dictionary held an object under this key, so test it before
    // use.
    ServerParamPtr serverParam() const { return m_serverParam; }
    qint64 nbActivePlayers() const { return m_nbActivePlayers; }
    qint64 promptCredentialsFrequency1() const { return m_promptCredentialsFrequency1; }
    qint64 promptCredentialsFrequency2() const { return m_promptCredentialsFrequency2; }
    std::optional<QString> cloudinaryChatUploadPreset() const { return m_cloudinaryChatUploadPreset; }
    // Setting one does not change the other; writers set both.
    QDateTime serverTime() const { return m_serverTime; }
    // Writes the time alone; the offset keeps describing the earlier clock comparison until
    // setServerTimeOffset is called too.
    void setServerTime(const QDateTime& value) { m_serverTime = value; }
    // Seconds the server's clock is ahead of ours.
    double serverTimeOffset() const { return m_serverTimeOffset; }
    void setServerTimeOffset(double value) { m_serverTimeOffset = value; }

private:
    ContextInfo() = default;

    QDateTime m_latestRefreshTime;
    qint64 m_nbPlayerConnected = 0;
    qint64 m_nbDuelCommunity = 0;
    qint64 m_nbNewMessage = 0;
    qint64 m_nbCountryCode = 0;
    // These initial values repeat the fallbacks passed in fromDictionary, which assigns over them.
    // Change both places together, or the stated default and the effective one part ways.
    double m_frequencyEventFast = 2.0;
    double m_frequencyEventMedium = 5.0;
    double m_frequencyEventSlow = 10.0;
    bool m_enableClaim = false;
    ServerParamPtr m_serverParam;
    qint64 m_nbActivePlayers = 0;
    qint64 m_promptCredentialsFrequency1 = 2;
    qint64 m_promptCredentialsFrequency2 = 2;
    std::optional<QString> m_cloudinaryChatUploadPreset;
    QDateTime m_serverTime;
    double m_serverTimeOffset = 0.0;
};

using ContextInfoPtr = std::shared_ptr<ContextInfo>;

} // namespace qv
