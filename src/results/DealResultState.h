#pragma once

#include "records/AuthorComments.h"
#include "records/DealResult.h"
#include "records/DealResultSummary.h"
#include "records/Tournament.h"
#include "server/Error.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace qv {

// What the deal result screen shows: how it was opened, and the deal summary it loads from the
// server. A load answers exactly once; an answer that a later load superseded changes nothing,
// and a failed one keeps what is shown and is asked again once the server is back from an outage.
class DealResultState : public QObject {
    Q_OBJECT
public:
    using SummaryHandler = std::function<void(const std::optional<DealResultSummary>&, const ErrorPtr&)>;
    // Fetches a deal's summary; replaced by tests.
    using Loader = std::function<void(const QString& dealID, qint64 category, qint64 nbMax, SummaryHandler)>;

    explicit DealResultState(QObject* parent = nullptr);

    // ---- How the screen was opened ----
    const std::optional<QString>& dealID() const { return m_dealID; }
    void setDealID(const std::optional<QString>& dealID) { m_dealID = dealID; }
    qint64 categoryID() const { return m_categoryID; }
    void setCategoryID(qint64 categoryID) { m_categoryID = categoryID; }
    const AuthorCommentsPtr& author() const { return m_author; }
    void setAuthor(const AuthorCommentsPtr& author) { m_author = author; }
    bool isClosedOrPlayed() const { return m_isClosedOrPlayed; }
    void setIsClosedOrPlayed(bool closedOrPlayed) { m_isClosedOrPlayed = closedOrPlayed; }
    bool isFromArchive() const { return m_fromArchive; }
    void setIsFromArchive(bool fromArchive) { m_fromArchive = fromArchive; }
    bool fromGame() const { return m_fromGame; }
    void setFromGame(bool fromGame) { m_fromGame = fromGame; }
    bool playVoice() const { return m_playVoice; }
    void setPlayVoice(bool playVoice) { m_playVoice = playVoice; }
    bool dontUpdateTraining() const { return m_dontUpdateTraining; }
    void setDontUpdateTraining(bool dontUpdate) { m_dontUpdateTraining = dontUpdate; }

    // ---- What was loaded ----
    const std::optional<DealResultSummary>& data() const { return m_data; }
    const std::optional<DealResult>& dealResult() const { return m_dealResult; }
    // 1-based position of the shown deal in its tournament, -1 before a load.
    qint32 dealIndex() const { return m_dealIndex; }
    TournamentPtr tournament() const;
    bool isLoaded() const { return m_data && m_dealResult && tournament(); }

    void setLoader(Loader loader) { m_loader = std::move(loader); }
    // Asks for the deal unless it is shown already.
    void load(const QString& dealID, qint64 category);
    // The congratulations due once after a tournament finished at the table, then none.
    std::optional<QString> takeCongratulations();

Q_SIGNALS:
    void loadStarted();
    // The answer of the latest load; a superseded answer ends nothing.
    void loadEnded();
    void loaded();
    void loadFailed(const ErrorPtr& error);

private:
    std::optional<QString> m_dealID;
    qint64 m_categoryID = -1;
    AuthorCommentsPtr m_author;
    bool m_isClosedOrPlayed = false;
    bool m_fromArchive = false;
    bool m_fromGame = false;
    bool m_playVoice = false;
    bool m_dontUpdateTraining = false;

    std::optional<DealResultSummary> m_data;
    qint32 m_dealIndex = -1;
    std::optional<DealResult> m_dealResult;
    quint64 m_loadGeneration = 0;
    // The deal and category of the latest load, while it failed.
    std::optional<std::pair<QString, qint64>> m_failedLoad;
    Loader m_loader;
};

} // namespace qv
