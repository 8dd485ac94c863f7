#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace qv::local {

class GameServer;
class LocalServerState;
struct RecordedRequest;
struct ScriptedAnswer;

// The service's deal-report page: the client posts a deal's report (JSON) to "/dealsReporting/"
// and shows the form that comes back; the form's Send keeps the report with what the player wrote
// in the server's data, kKept of them, and answers with a page that says it was sent. A report
// waits for its Send for the run only, kWaiting of them; beyond, the form's own copy is kept.
// The page needs no sign-in and its request carries no session, so the player a report names
// ("authorId") may be named by anyone: a report counts as his while he is signed in (otherwise as
// nobody's, all such reports as one reporter's), and within that as the connection's it came by.
// Beyond either bound the oldest report goes of the connection holding the most, within the
// reporter holding the most: a client sending many reports, whoever they name, pushes out its
// own, never those of a reporter holding fewer nor those a player sent by his own connection.
// A client may open a connection for each report, so a reporter's reports are also bounded,
// kPerPlayer a day, waiting ones included, nobody's as one reporter's: beyond, the page refuses the
// report, and those he holds stay.
class LocalDealReports : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype kKept = 200;
    static constexpr qsizetype kWaiting = 64;
    static constexpr qsizetype kPerPlayer = 20;
    static constexpr qsizetype kMaxComment = 2000;
    static constexpr qsizetype kMaxReport = 64 * 1024;
    static const QString kSendPath;
    static const QString kSentPath;

    LocalDealReports(GameServer& server, LocalServerState& state);

    // A tournament's own name, when it has one (a private tournament's); the others are named by
    // their kind.
    using TournamentName = std::function<std::optional<QString>(const QString& tournamentID)>;
    void setTournamentName(TournamentName name) { m_tournamentName = std::move(name); }
    // What the page calls the reported deal: its tournament and its number there, never its id.
    QString dealTitle(const QJsonObject& report, const QString& dealID) const;

    // The reports kept, oldest first: "date" (ms), "dealID", "tricks", "authorID", "reporter" (0 for
    // nobody), "connection" (none in those kept before they were noted), "comment" and the "report"
    // the client posted.
    QList<QJsonObject> kept() const;

private:
    ScriptedAnswer form(const RecordedRequest& request);
    ScriptedAnswer send(const RecordedRequest& request);
    // The player the report names while he is signed in, else nobody (0).
    qint64 reporterOf(const QJsonObject& report) const;
    // Whether the reporter may send one more today.
    bool hasRoom(qint64 reporter) const;
    // The request's connection, told apart from those of the server's other runs.
    QString connectionOf(const RecordedRequest& request) const;

    LocalServerState& m_state;
    const QString m_run;
    TournamentName m_tournamentName;
    struct Waiting {
        QJsonObject report;
        qint64 reporter = 0;
        QString connection;
    };
    // By the form's token, in the order they came.
    QHash<QString, Waiting> m_waiting;
    QList<QString> m_order;
};

} // namespace qv::local
