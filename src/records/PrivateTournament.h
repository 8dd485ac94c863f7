#pragma once

#include <QJsonObject>
#include <QString>

#include <memory>

namespace qv {

class PrivateTournament;
using PrivateTournamentPtr = std::shared_ptr<PrivateTournament>;

// One run of a private tournament as the signed-in player sees it.
// Holds the answer object as it came; its other fields are read from it where they are used.
class PrivateTournament {
public:
    static PrivateTournamentPtr fromDictionary(const QJsonObject& dictionary);

    const QJsonObject& dictionary() const { return m_dictionary; }

    // The id of this run, given to the read and play calls; empty when the answer had none.
    const QString& tournamentID() const { return m_tournamentID; }
    void setTournamentID(QString v) { m_tournamentID = std::move(v); }

private:
    QJsonObject m_dictionary;
    QString m_tournamentID;
};

} // namespace qv
