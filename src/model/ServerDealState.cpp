/*
 * Builds a flat deal record from a server JSON object. fromDictionary starts from the default
 * record and passes each field by reference to a small reader, which writes it only when the value
 * is usable, so one bad key never spoils the rest. The distribution alone takes another path,
 * through decryption, and description reports only whether it is held.
 */
#include "model/ServerDealState.h"

#include "model/Crypto.h"
#include "platform/Config.h"
#include "platform/QVLog.h"

#include <cmath>

namespace qv {

namespace {
// Accepts a JSON number or a number written as text. 3.9 as a number gives 3, but the text "3.9"
// is no integer and leaves the field as it was.
void readInteger(const QJsonObject& d, const char* key, qint64& field) {
    const QJsonValue v = d.value(QLatin1String(key));
    if (v.isDouble()) {
        // The limit lies just under 2^63, about 9.22e18, because converting a double beyond the
        // range of qint64 is undefined behaviour.
        const double n = v.toDouble();
        // Truncates like an integer value of a number would; out-of-range values are ignored.
        if (std::isfinite(n) && std::abs(n) < 9.0e18)
            field = qint64(n);
    } else if (v.isString()) {
        bool ok = false;
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        if (ok)
            field = n;
    }
}

void readDouble(const QJsonObject& d, const char* key, double& field) {
    const QJsonValue v = d.value(QLatin1String(key));
    if (v.isDouble()) {
        field = v.toDouble();
    } else if (v.isString()) {
        bool ok = false;
        const double n = v.toString().trimmed().toDouble(&ok);
        if (ok)
            field = n;
    }
}

// Keeps only the first character of a longer text; an empty one leaves the default, which also
// avoids reading at(0) of nothing.
void readLetter(const QJsonObject& d, const char* key, QChar& field) {
    const QJsonValue v = d.value(QLatin1String(key));
    if (v.isString() && !v.toString().isEmpty())
        field = v.toString().at(0);
}

// keepEmpty decides whether an empty text counts as a value or leaves the field absent.
void readText(const QJsonObject& d, const char* key, std::optional<QString>& field, bool keepEmpty) {
    const QJsonValue v = d.value(QLatin1String(key));
    if (v.isString() && (keepEmpty || !v.toString().isEmpty()))
        field = v.toString();
}

// Absent when the value is no string or decryption fails. The plain text is returned without a
// check of its length or letters.
std::optional<QString> decipherDistribution(const QJsonValue& value) {
    if (!value.isString())
        return std::nullopt;
    const QString key = Config::sharedCipherKey();
    std::optional<QString> plain = Crypto::decryptData(value.toString(), key);
    if (!plain)
        plain = Crypto::decryptData(value.toString(), key);
    // The distribution shows every hidden hand: log the outcome only.
    QVLog::info(plain ? QStringLiteral("ServerDealState: distribution deciphered")
                      : QStringLiteral("ServerDealState: distribution could not be deciphered"));
    return plain;
}
} // namespace

ServerDealState ServerDealState::fromDictionary(const QJsonObject& d) {
    ServerDealState s;
    readInteger(d, "index", s.m_index);
    readText(d, "dealIDstr", s.m_dealID, true);
    readLetter(d, "dealer", s.m_dealer);
    readLetter(d, "vulnerability", s.m_vulnerability);
    readLetter(d, "declarer", s.m_declarant);
    readText(d, "bidList", s.m_playedBids, true);
    readText(d, "playList", s.m_playedCards, true);
    readText(d, "tricksWinner", s.m_tricksWinner, true);
    readText(d, "contract", s.m_contract, true);
    const QJsonValue distribution = d.value(QLatin1String("distribution"));
    // A missing or null distribution skips deciphering, so no failure is logged for a deal that
    // came without one.
    if (!distribution.isUndefined() && !distribution.isNull())
        s.m_distribution = decipherDistribution(distribution);
    readInteger(d, "step", s.m_step);
    readLetter(d, "currentPlayer", s.m_currentPlayer);
    readInteger(d, "conventionProfil", s.m_conventionProfil);
    // An empty convention text is treated as not sent, whereas an empty bidList or playList is
    // stored as an empty text.
    readText(d, "conventionValue", s.m_conventionValue, false);
    readInteger(d, "cardsConventionProfil", s.m_cardsConventionProfil);
    readText(d, "cardsConventionValue", s.m_cardsConventionValue, false);
    readInteger(d, "engineVersion", s.m_engineVersion);
    readInteger(d, "score", s.m_score);
    readInteger(d, "nbTricks", s.m_nbTricks);
    readDouble(d, "result", s.m_result);
    return s;
}

QString ServerDealState::description() const {
    const auto text = [](const std::optional<QString>& t) { return t.value_or(QStringLiteral("(null)")); };
    // Tells held from absent without putting any card in the text.
    const QString distribution = m_distribution ? QStringLiteral("(hidden)") : QStringLiteral("(null)");
    return QStringLiteral("distribution:") + distribution + QStringLiteral(" \n playedBids:") +
           text(m_playedBids) + QStringLiteral(" \n playedCards:") + text(m_playedCards) +
           QStringLiteral(" \n");
}

} // namespace qv
