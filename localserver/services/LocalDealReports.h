#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

namespace qv::local {

class GameServer;
class LocalServerState;
struct RecordedRequest;
struct ScriptedAnswer;

// The service's deal-report page: the client posts a deal's report (JSON) to "/dealsReporting/"
// and shows the form that comes back; the form's Send keeps the report with what the player wrote
// in the server's data, the newest kKept of them, and answers with a page that says it was sent.
// A report waits for its Send for the run only, the newest kWaiting of them.
class LocalDealReports : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype kKept = 200;
    static constexpr qsizetype kWaiting = 64;
    static constexpr qsizetype kMaxComment = 2000;
    static constexpr qsizetype kMaxReport = 64 * 1024;
    static const QString kSendPath;
    static const QString kSentPath;

    LocalDealReports(GameServer& server, LocalServerState& state);

    // The reports kept, oldest first: "date" (ms), "dealID", "tricks", "authorID", "comment" and
    // the "report" the client posted.
    QList<QJsonObject> kept() const;

private:
    ScriptedAnswer form(const RecordedRequest& request);
    ScriptedAnswer send(const RecordedRequest& request);

    LocalServerState& m_state;
    // By the form's token, in the order they came.
    QHash<QString, QJsonObject> m_waiting;
    QList<QString> m_order;
};

} // namespace qv::local
