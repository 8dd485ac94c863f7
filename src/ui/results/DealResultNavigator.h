#pragma once

#include "platform/ActivityToken.h"
#include "records/GameView.h"
#include "records/TableTournament.h"
#include "records/TournamentResult.h"
#include "results/DealPlayButtonRule.h"
#include "server/Error.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace qv {

class DealResultState;
class QVXViewController;

// Where the deal result screen leads: the next deal of its tournament by category, the next
// federation tournament, a replay, a viewed game at the table, the rankings, the comments and
// the deal report. Each road shows the window's activity overlay while it waits and hands a
// failure to the window's error handling; an answer that comes after the screen closed is dropped.
class DealResultNavigator : public QObject {
    Q_OBJECT
public:
    // Title, message, button, handler (may be empty).
    using InfoPopup =
        std::function<void(const QString&, const QString&, const QString&, std::function<void()>)>;

    DealResultNavigator(DealResultState& state, QObject* parent);

    DealPlayButtonRule::Action playAction() const { return m_playAction; }
    void setPlayAction(DealPlayButtonRule::Action action) { m_playAction = action; }
    void setInfoPopup(InfoPopup popup) { m_infoPopup = std::move(popup); }
    void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }

    void onPlay();
    void onNext();
    void onHome();
    void noMoreCommented();
    void openNextInstantTournaments();
    void openNextFederalTournaments();
    void popupToFederalTournamentHome();
    void onReplay();
    void replay(bool skipBids);
    void onViewGame();
    void showGameForResult(const std::optional<QString>& gameID);
    // A most-played-contract row: by its game, or by deal, score and contract without one.
    void showGameForResult(const TournamentResultPtr& row, const QString& dealID);
    void openContractRow(int row);
    // What the viewed game's table shows of the row it came from.
    struct Viewed {
        qint64 score = 0;
        qint64 nbTricks = 0;
        double result = 0;
        bool withAuthor = false;
    };
    // The viewed game at the table, or the error of its answer.
    void openViewedGame(const std::optional<GameView>& view, const ErrorPtr& error,
                        const std::optional<Viewed>& viewed = std::nullopt);
    void onRanking();
    void onViewAllContracts();
    void onViewAllPlayers();
    void onComments();
    void onReport();
    void onClose();
    void onParHelp();

    void showInfo(const QString& title, const QString& message, const QString& button,
                  std::function<void()> handler);
    // The screen's own load holds the overlay from its start to its (current) answer.
    void loadStarted();
    void loadEnded();
    void handleError(const ErrorPtr& error);

private:
    ActivityToken holdActivity();
    void openDealRanking(bool contracts);
    void openTable(const std::optional<TableTournament>& answer, const ErrorPtr& error,
                   bool replayDisabled = false);
    void pushScreen(QVXViewController* screen);

    DealResultState& m_state;
    DealPlayButtonRule::Action m_playAction = DealPlayButtonRule::Action::none;
    InfoPopup m_infoPopup;
    std::function<QDateTime()> m_now;
    ActivityToken m_loadWait;
};

} // namespace qv
