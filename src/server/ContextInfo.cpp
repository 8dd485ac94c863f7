/*
 * Turns the server's JSON dictionary into a ContextInfo. Each value goes through a typed reader
 * that yields nothing for an unusable entry, and the fallback given beside the key then takes its
 * place. The server's time comes last, because it is compared with the local clock to get the
 * offset between the two.
 */
#include "server/ContextInfo.h"

#include "platform/Clock.h"
#include "platform/JsonReader.h"
#include "records/JsonRead.h"

#include <cmath>

namespace qv {

std::shared_ptr<ContextInfo> ContextInfo::fromDictionary(const QJsonObject& d) {
    // The constructor is private, so std::make_shared could not reach it; this member function
    // can.
    std::shared_ptr<ContextInfo> c(new ContextInfo);
    const auto integer = [&d](const char* key, qint64 fallback) {
        return json::integer(d.value(QLatin1String(key))).value_or(fallback);
    };
    const auto number = [&d](const char* key, double fallback) {
        return json::number(d.value(QLatin1String(key))).value_or(fallback);
    };

    c->m_latestRefreshTime = Clock::now();
    c->m_nbPlayerConnected = integer("nbPlayerConnected", 0);
    c->m_nbDuelCommunity = integer("nbDuelCommunity", 0);
    c->m_nbNewMessage = integer("nbNewMessage", 0);
    c->m_nbCountryCode = integer("nbCountryCode", 0);
    c->m_frequencyEventFast = number("frequencyEventFast", 2.0);
    c->m_frequencyEventMedium = number("frequencyEventMedium", 5.0);
    c->m_frequencyEventSlow = number("frequencyEventSlow", 10.0);
    c->m_enableClaim = json::boolean(d.value(QLatin1String("enableClaim"))).value_or(false);
    const QJsonValue serverParam = d.value(QLatin1String("serverParam"));
    if (serverParam.isObject())
        c->m_serverParam = ServerParam::fromDictionary(serverParam.toObject());
    c->m_nbActivePlayers = integer("nbActivePlayers", 0);
    c->m_promptCredentialsFrequency1 = integer("promptCredentialsFrequency1", 2);
    c->m_promptCredentialsFrequency2 = integer("promptCredentialsFrequency2", 2);
    // No fallback here: an absent preset stays nullopt, which callers can tell from an empty
    // string.
    c->m_cloudinaryChatUploadPreset = json::string(d.value(QLatin1String("cloudinaryChatUploadPreset")));

    // Read the present once, so that the offset is exactly serverTime minus that moment.
    const QDateTime now = Clock::now();
    // Beyond the range of dates a number counts as absent.
    const auto ms = json::number(d.value(QLatin1String("serverTime")));
    // The range check must come before llround, whose result is unspecified when the number does
    // not fit. With serverTime 1700000005250 and a local 1700000000000, the offset becomes 5.25
    // seconds.
    if (ms && std::abs(*ms) <= JsonReader::kMaxDateMSecs) {
        c->m_serverTime = QDateTime::fromMSecsSinceEpoch(qint64(std::llround(*ms)), Qt::UTC);
        // Subtract in milliseconds first: the difference keeps the fraction that seconds since 1970 lose.
        c->m_serverTimeOffset = (*ms - double(now.toMSecsSinceEpoch())) / 1000.0;
    } else {
        c->m_serverTime = now;
        c->m_serverTimeOffset = 0.0;
    }
    return c;
}

} // namespace qv
