#pragma once

#include <QDateTime>
#include <QJsonObject>

namespace qv {

// The answer of a call that creates a partner-training challenge or resets a game.
// Dates are UTC on whole seconds; a null QDateTime means none.
class CreateChallengeResult {
public:
    CreateChallengeResult() = default;

    static CreateChallengeResult fromDictionary(const QJsonObject& dictionary);

    qint64 challengeID() const { return m_challengeID; }
    void setChallengeID(qint64 v) { m_challengeID = v; }
    // The server's clock when it answered.
    const QDateTime& currentServerDate() const { return m_currentServerDate; }
    void setCurrentServerDate(QDateTime v) { m_currentServerDate = std::move(v); }
    const QDateTime& expirationDate() const { return m_expirationDate; }
    void setExpirationDate(QDateTime v) { m_expirationDate = std::move(v); }

private:
    qint64 m_challengeID = 0;
    QDateTime m_currentServerDate;
    QDateTime m_expirationDate;
};

} // namespace qv
