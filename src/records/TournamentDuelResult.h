#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

class TournamentDuelResult;
using TournamentDuelResultPtr = std::shared_ptr<TournamentDuelResult>;

// The outcome of one finished duel tournament in the history with an opponent.
class TournamentDuelResult {
public:
    // Never fails: a mistyped value takes its default.
    static TournamentDuelResultPtr fromDictionary(const QJsonObject& dictionary);
    // The same keys as read; the date in milliseconds.
    QJsonObject toJson() const;

    const std::optional<QString>& tournamentID() const { return m_tournamentID; }
    const std::optional<QDateTime>& endDate() const { return m_endDate; }
    double resultPlayer1() const { return m_resultPlayer1; }
    double resultPlayer2() const { return m_resultPlayer2; }

private:
    std::optional<QString> m_tournamentID;
    std::optional<QDateTime> m_endDate;
    double m_resultPlayer1 = 0.0;
    double m_resultPlayer2 = 0.0;
};

} // namespace qv
