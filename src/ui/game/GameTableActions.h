#pragma once

#include "records/TableTournament.h"
#include "server/Error.h"
#include "session/SessionWindow.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace qv {

class CardTable;
class QVXViewController;

// Giving up the deal or the tournament, replaying a finished deal and restarting, from the table's
// side bar and contract panel. Each action confirms first, makes one server call and either leads
// on to the next screen or opens a new table.
class GameTableActions : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(bool ok, const ErrorPtr& error)>;
    using ReplayDone =
        std::function<void(const std::optional<TableTournament>& table, const ErrorPtr& error)>;
    using Action = std::function<void()>;

    // The server and the window; tests replace them.
    struct Hooks {
        std::function<void(const QString& gameID, Done)> leaveGame;
        std::function<void(const QString& tournamentID, qint64 category, Done)> withdrawOnTournament;
        std::function<void(const QString& dealID, qint64 category, bool skipBids, ReplayDone)> replay;
        std::function<void(const QString& gameID, qint64 partnerID, Done)> resetGame;
        // The last handler (may be empty) runs once should the popup go unanswered: another popup
        // took its place or the window closed it.
        std::function<void(const QString&, const QString&, const QString&, Action, Action)> infoPopup;
        // Title, message, yes, no, handlers; a button without handler just closes.
        std::function<void(const QString&, const QString&, const QString&, const QString&, Action, Action,
                           Action)>
            choicePopup;
        // "Play again": the whole deal (skip flag NO), the card play alone (YES) when cardsOnly;
        // Cancel closes.
        std::function<void(bool cardsOnly, std::function<void(bool skipBids)>)> playAgainPopup;
        Action closePopup;
        std::function<ActivityToken()> holdActivity;
        std::function<void(const ErrorPtr&)> handleError;
        std::function<void(const GameTableSetup&)> showTable;
    };

    // Made by the table, whose widget is its parent.
    GameTableActions(CardTable& table, QWidget* parent);

    Hooks& hooks() { return m_hooks; }

    void forfaitDeal();
    void forfaitTournoi();
    void replayDeal();
    void restartReplay(Action onAccept = {}, Action onCancel = {});
    void restartDeal();

private:
    // False, after the refusal popup, when the seat rule forbids it.
    bool seatAllows(Action afterRefusal);
    void reopenContractPanel();
    // For a choice opened over the contract panel: should it go unanswered, the deal goes on as by
    // the panel's main button. Empty when the panel is not up.
    Action panelUnanswered() const;
    // A replay carries its deal's answer; a viewed game reads its own result.
    bool cardsReplayable() const;
    void startReplay(bool skipBids, bool keepDuel, bool closeAfter);
    // One call at a time: a second press of a confirmation while its call is out sends nothing.
    bool beginCall();
    void endCall();

    CardTable* m_table;
    QPointer<QWidget> m_tableWidget;
    Hooks m_hooks;
    bool m_callOut = false;
    // Held while a call is out; let go with this object too.
    ActivityToken m_callHold;
};

} // namespace qv
