#pragma once

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace qv {

// The federation tournaments screen's second-by-second check: a tournament that started while the
// server had not opened it, or that ended, asks for a reload of the summary and the archives. Each
// such edge of each tournament asks once; a server still listing it does not ask again every second.
class FederationTournamentCheck {
public:
    struct Tournament {
        QString tourID;
        QDateTime dateStart;
        QDateTime dateEnd;
        std::optional<qint32> status;
    };

    // now is the server's time; true when a reload is due.
    bool needsReload(const QList<Tournament>& tournaments, const QDateTime& now);
    void reset() { m_handled.clear(); }

private:
    QSet<QString> m_handled;
};

} // namespace qv
