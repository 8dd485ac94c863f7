/*
 * Carries out the choices that give up, replay or restart a deal or tournament. An action asks
 * through a popup, sends its server call from the answer, and then closes the popup, reports the
 * error or moves the table on. Popups, calls and the opening of a new table go through the hooks,
 * which the constructor fills except for showTable; that one must be set from outside before a
 * replay. beginCall and endCall bracket each call, so that only one is out at a time. Callbacks
 * hold a guarded pointer to this object, since the table can close while a popup or a call is
 * pending.
 */
#include "ui/game/GameTableActions.h"

#include "calls/GameService.h"
#include "game/ForfeitRules.h"
#include "game/TableState.h"
#include "model/ReplayRules.h"
#include "platform/Localization.h"
#include "records/PlayerInfo.h"
#include "records/PlayerStats.h"
#include "session/GameStarters.h"
#include "session/QVCore.h"
#include "session/SessionShell.h"
#include "session/SessionSummaries.h"
#include "ui/game/CardTable.h"
#include "ui/game/TableServices.h"
#include "ui/kit/QVColors.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/QVXPopupManager.h"

namespace qv {

namespace {

QVXMainWindowController& window() {
    return QVXMainWindowController::wController();
}

} // namespace

// The default hooks capture the core by reference and nothing of this object, so the core has to
// outlive them. The table's widget is held in a guarded pointer, which the actions test to learn
// whether the table is still there.
GameTableActions::GameTableActions(CardTable& table, QWidget* parent)
    : QObject(parent)
    , m_table(&table)
    , m_tableWidget(parent) {
    QVCore& core = table.services().core();
    m_hooks.leaveGame = [&core](const QString& gameID, Done done) {
        GameService(core.coreServer()).leaveGame(gameID, std::move(done));
    };
    m_hooks.withdrawOnTournament = [&core](const QString& id, qint64 category, Done done) {
        core.starters().withdrawOnTournament(id, category, std::move(done));
    };
    m_hooks.replay = [&core](const QString& dealID, qint64 category, bool skipBids, ReplayDone done) {
        // The starter's answer has a flag in the middle that ReplayDone has no place for; only the
        // table and the error go on.
        core.starters().replay(
            dealID, category, skipBids,
            [done](const std::optional<TableTournament>& t, bool, const ErrorPtr& error) { done(t, error); });
    };
    m_hooks.resetGame = [&core](const QString& gameID, qint64 partnerID, Done done) {
        // The result itself is dropped: a call counts as done when it holds one.
        core.summaries().resetGame(gameID, partnerID, [done](const auto& result, const ErrorPtr& error) {
            done(bool(result), error);
        });
    };
    m_hooks.infoPopup = [](const QString& title, const QString& message, const QString& button,
                           Action handler, Action unanswered) {
        QVXPopupBasic* popup =
            QVXPopupManager::sharedManager().showInfoPopup(title, message, button, std::move(handler));
        // The handler is attached once the popup exists. An empty one is not set, so callers can
        // pass {} when nothing depends on an answer.
        if (popup && unanswered)
            popup->setUnansweredHandler(std::move(unanswered));
    };
    m_hooks.choicePopup = [](const QString& title, const QString& message, const QString& yes,
                             const QString& no, Action yesHandler, Action noHandler, Action unanswered) {
        QVXPopupBasic* popup = QVXPopupManager::sharedManager().showChoicePopup(
            title, message, yes, no, std::move(yesHandler), std::move(noHandler));
        if (popup && unanswered)
            popup->setUnansweredHandler(std::move(unanswered));
    };
    m_hooks.playAgainPopup = [](bool cardsOnly, std::function<void(bool)> replay) {
        auto* popup = new QVXPopupBasic;
        popup->nbBtnByLine = 1;
        popup->titleStr = L(QStringLiteral("Play again"));
        const auto button = [](const QString& key, QVXPopupButtonData::Handler handler, const QColor& color) {
            return QVXPopupButtonData::make(L(key), std::move(handler), color, Qt::white);
        };
        // The flag given to replay is skipBids: false replays the deal with its auction, true the
        // card play alone. Neither button closes the popup itself; startReplay does so once its
        // own checks have passed.
        popup->btnDatas = {button(
            QStringLiteral("replayDeal"), [replay](QVXRoundedButton*) { replay(false); },
            QVColors::buttonGrey())};
        if (cardsOnly)
            popup->btnDatas.append(button(
                QStringLiteral("replayCards"), [replay](QVXRoundedButton*) { replay(true); },
                QVColors::buttonGrey()));
        // Cancel is added last, so it stands below one or two replay buttons.
        popup->btnDatas.append(button(
            QStringLiteral("Cancel"), [](QVXRoundedButton*) { window().closePopup(); }, QVColors::red()));
        window().showPopup(popup);
    };
    m_hooks.closePopup = [] { QVXPopupManager::sharedManager().closePopup(); };
    m_hooks.holdActivity = [] { return window().holdActivity(); };
    m_hooks.handleError = [](const ErrorPtr& error) { window().handleError(error); };
}

// Without a deal or a table the answer is a silent false and afterRefusal never runs. A refusal by
// the rule shows its message, and afterRefusal then runs from the Ok button.
bool GameTableActions::seatAllows(Action afterRefusal) {
    const DealPtr deal = m_table->tableState().deal;
    const TablePtr table = m_table->tableState().table;
    if (!deal || !table)
        return false;
    const qint64 seat = m_table->tableState().playerOnTable;
    const ForfeitRules::Seat rule =
        ForfeitRules::seatRule(deal->contract().has_value(), deal->declarant(), seat,
                               Table::partnerForPlayer(seat), table->playerIsAdmin());
    if (rule == ForfeitRules::Seat::Allowed)
        return true;
    m_hooks.infoPopup(L(QStringLiteral("Warning")), L(ForfeitRules::refusalKey(rule)),
                      L(QStringLiteral("Ok")), std::move(afterRefusal), panelUnanswered());
    return false;
}

// Gives the table its own contract again through contractSet, which brings the panel back after a
// popup. It does nothing unless the panel is marked as displayed and the deal has a contract, so
// callers needn't check first.
void GameTableActions::reopenContractPanel() {
    if (m_tableWidget && m_table->tableState().contractDisplayed && m_table->tableState().deal &&
        m_table->tableState().deal->contract())
        m_table->contractSet(*m_table->tableState().deal->contract());
}

// The deal is captured when the popup opens, not when it goes unanswered, so the table is told
// which deal the question was about even if it holds another by then. An empty action is skipped
// by the popup hooks.
GameTableActions::Action GameTableActions::panelUnanswered() const {
    if (!m_table->tableState().contractDisplayed)
        return {};
    return [self = QPointer<const GameTableActions>(this), deal = m_table->tableState().deal] {
        if (self && self->m_tableWidget)
            self->m_table->contractPanelUnanswered(deal);
    };
}

void GameTableActions::forfaitDeal() {
    if (!m_tableWidget)
        return;
    const QPointer<GameTableActions> self(this);
    const auto reopen = [self] {
        if (self)
            self->reopenContractPanel();
    };
    // The seat rule is asked before the confirmation, and only in multiplayer. After a refusal, Ok
    // puts the contract panel back if it was up; otherwise an empty action is passed.
    if (m_table->tableState().isMultiplayer &&
        !seatAllows(m_table->tableState().contractDisplayed ? Action(reopen) : Action()))
        return;
    m_hooks.choicePopup(
        L(QStringLiteral("Warning")), L(QStringLiteral("Do you really want to withdraw on this deal?")),
        L(QStringLiteral("Yes")), L(QStringLiteral("No")),
        [self] {
            // The popup may be answered after the table has closed, so both the object and the
            // widget are tested before anything is sent.
            if (!self || !self->m_tableWidget)
                return;
            // A second Yes while the first call is out stops here, so the game is left once.
            if (!self->beginCall())
                return;
            self->m_hooks.leaveGame(self->m_table->tableState().gameID.value_or(QString()),
                                    [self](bool ok, const ErrorPtr& error) {
                                        if (!self || !self->m_tableWidget)
                                            return;
                                        // The call is ended before the result is looked at, so the
                                        // failure path frees the next call too.
                                        self->endCall();
                                        CardTable* table = self->m_table;
                                        if (!ok || error) {
                                            // The table closes once this is read, or put away.
                                            const Action close = [self] {
                                                if (self && self->m_tableWidget)
                                                    self->m_table->close();
                                            };
                                            // The same action serves for Ok and for an unanswered
                                            // popup, so a failed withdrawal closes the table
                                            // either way. A failure without an error object shows
                                            // an empty message.
                                            self->m_hooks.infoPopup(L(QStringLiteral("Error")),
                                                                    error ? error->localizedDescription()
                                                                          : QString(),
                                                                    L(QStringLiteral("Ok")), close, close);
                                            return;
                                        }
                                        // The order matters: the played count is raised before
                                        // finishedDeal, and the current index is cleared after it,
                                        // on the tournament read afresh from the state. Moving to
                                        // the next screen comes last, as nothing here is needed
                                        // after it.
                                        if (const TournamentPtr& t = table->tableState().tournament)
                                            t->incrementPlayedDeals();
                                        table->finishedDeal();
                                        if (const TournamentPtr& t = table->tableState().tournament)
                                            t->setCurrentDealIndex(-1);
                                        self->m_hooks.closePopup();
                                        table->goToNextScreen();
                                    });
        },
        [self] {
            if (!self)
                return;
            // Declining leaves the deal as it was: the contract panel returns, if it was up, and
            // the popup goes.
            self->reopenContractPanel();
            self->m_hooks.closePopup();
        },
        panelUnanswered());
}

void GameTableActions::forfaitTournoi() {
    if (!m_tableWidget || !m_table->tableState().tournament)
        return;
    // Read now because the question depends on it: category 5 has its own wording. The same value
    // is later sent with the withdrawal, even if the table's state has changed in between.
    const qint64 category = m_table->tableState().tournament->categoryID();
    const QPointer<GameTableActions> self(this);
    m_hooks.choicePopup(L(QStringLiteral("Warning")),
                        L(category == 5
                              ? QStringLiteral("WithdrawOnDefiConfirmation")
                              : QStringLiteral("Do you really want to withdraw on this tournament?")),
                        L(QStringLiteral("Yes")), L(QStringLiteral("No")),
                        [self, category] {
                            if (!self || !self->m_tableWidget)
                                return;
                            // Held by the answer's callback as well, so the withdrawal is applied
                            // to the tournament it was sent for, not to whichever the table has
                            // when the answer comes.
                            const TournamentPtr tournament = self->m_table->tableState().tournament;
                            if (!self->beginCall())
                                return;
                            self->m_hooks.withdrawOnTournament(
                                tournament->ID().value_or(QString()), category,
                                [self, tournament](bool ok, const ErrorPtr& error) {
                                    if (!self || !self->m_tableWidget)
                                        return;
                                    self->endCall();
                                    // On failure the counts, the deal and the popup are left
                                    // alone; only the error is reported.
                                    if (!ok || error) {
                                        self->m_hooks.handleError(error);
                                        return;
                                    }
                                    CardTable* table = self->m_table;
                                    QVCore& core = table->services().core();
                                    const PlayerInfoPtr player = core.player();
                                    // A local copy, which the rule may change through the pointer.
                                    // It reaches the table's state only further down.
                                    qint64 nbPlayed = table->tableState().nbPlayedDeals;
                                    const DealPtr deal = table->tableState().deal;
                                    // A missing deal or deal ID goes in as an empty string, and a
                                    // missing player as null stats.
                                    const bool wantsFinishedDeal = ForfeitRules::applyTournamentWithdrawal(
                                        {tournament.get(),
                                         deal && deal->dealID() ? *deal->dealID() : QString(),
                                         {},
                                         &core.summaries(),
                                         player ? player->stats().get() : nullptr},
                                        &nbPlayed);
                                    if (wantsFinishedDeal)
                                        table->finishedDeal();
                                    // Written after finishedDeal, so the count worked out by the
                                    // rule stands whatever finishedDeal did to it.
                                    table->tableState().nbPlayedDeals = nbPlayed;
                                    self->m_hooks.closePopup();
                                    table->goToNextScreen();
                                });
                        },
                        {}, {});
}

// This path keeps the duel history for the new table and closes no further popup once that table
// is shown.
void GameTableActions::replayDeal() {
    const QPointer<GameTableActions> self(this);
    m_hooks.playAgainPopup(cardsReplayable(), [self](bool skipBids) {
        if (self)
            self->startReplay(skipBids, true, false);
    });
}

void GameTableActions::restartReplay(Action onAccept, Action onCancel) {
    const QPointer<GameTableActions> self(this);
    m_hooks.choicePopup(
        L(QStringLiteral("Warning")), L(QStringLiteral("Restartconfirmation")), L(QStringLiteral("Yes")),
        L(QStringLiteral("Cancel")),
        [self, onAccept] {
            if (!self)
                return;
            if (onAccept)
                onAccept();
            // A second popup asks what to replay, and whether the cards alone are on offer is
            // worked out only now. Unlike replayDeal, this path drops the duel history and closes
            // the popup after the new table is shown.
            self->m_hooks.playAgainPopup(self->cardsReplayable(), [self](bool skipBids) {
                if (self)
                    self->startReplay(skipBids, false, true);
            });
        },
        [self, onCancel] {
            if (!self)
                return;
            // The contract panel and the popup are dealt with before onCancel, so the caller's
            // action runs with this question already put away.
            self->reopenContractPanel();
            self->m_hooks.closePopup();
            if (onCancel)
                onCancel();
        },
        panelUnanswered());
}

// A replay, or a table without a deal, returns the stored answer. Otherwise the rule judges the
// contract with the viewer's score, and with the deal's own score only when there is none: a
// viewer score of 50 beside a deal score of -100 is judged as 50.
bool GameTableActions::cardsReplayable() const {
    const TableState& state = m_table->tableState();
    if (!state.deal || state.deal->isReplay())
        return state.cardsReplayable;
    return ReplayRules::canReplayCardsOnly(state.deal->contract(),
                                           state.viewerScore.value_or(state.deal->score()));
}

void GameTableActions::startReplay(bool skipBids, bool keepDuel, bool closeAfter) {
    // With m_callOut tested here, the beginCall below cannot refuse, so its result isn't read.
    // Returning before closePopup leaves the popup of a call still out on screen.
    if (!m_tableWidget || !m_table->tableState().deal || m_callOut)
        return;
    m_hooks.closePopup();
    // The tournament and the duel are taken before the call, so the new table gets those of the
    // moment of the request.
    const TournamentPtr tournament = m_table->tableState().tournament;
    const DuelHistoryPtr duel = keepDuel ? m_table->tableState().duelHistory : nullptr;
    const QPointer<GameTableActions> self(this);
    beginCall();
    m_hooks.replay(
        m_table->tableState().deal->dealID().value_or(QString()), tournament ? tournament->categoryID() : -1,
        skipBids,
        [self, tournament, duel, closeAfter](const std::optional<TableTournament>& t, const ErrorPtr& error) {
            if (!self)
                return;
            self->endCall();
            // The table decides, not the error: an answer without a table changes nothing here and
            // goes to handleError.
            if (!t) {
                self->m_hooks.handleError(error);
                return;
            }
            GameTableSetup setup;
            setup.deal = t->currentDeal();
            setup.table = t->table();
            // The answer's tournament comes first; the old one fills in when the answer brings
            // none.
            setup.tournament = t->tournament() ? t->tournament() : tournament;
            if (duel) {
                setup.duelHistory = duel;
                setup.duelOpponent = duel->player2();
            }
            setup.gameID = t->gameID();
            setup.startedConventionProfile = t->conventionProfil();
            // Worked out from the old deal before the new table takes over. The new table needs it
            // stored, because cardsReplayable doesn't judge a replayed deal afresh; a replay of a
            // replay thus passes the first answer on.
            setup.cardsReplayable = self->cardsReplayable();
            // The new table takes this one's place, so this object may be gone after.
            const Action closePopup = self->m_hooks.closePopup;
            self->m_hooks.showTable(setup);
            if (closeAfter && closePopup)
                closePopup();
        });
}

// Returns false and changes nothing when a call is already out. A true return must be matched by
// endCall when the answer comes, or later actions stay blocked. The activity token is optional:
// with an empty hook, only the flag guards the call.
bool GameTableActions::beginCall() {
    if (m_callOut)
        return false;
    m_callOut = true;
    if (m_hooks.holdActivity)
        m_callHold = m_hooks.holdActivity();
    return true;
}

void GameTableActions::endCall() {
    m_callOut = false;
    m_callHold.release();
}

void GameTableActions::restartDeal() {
    if (!m_tableWidget)
        return;
    const TournamentPtr tournament = m_table->tableState().tournament;
    // Only category 4 asks the seat rule here. The refusal gets an empty action, so Ok has nothing
    // more to do.
    if (tournament && tournament->categoryID() == 4 && !seatAllows({}))
        return;
    const QPointer<GameTableActions> self(this);
    m_hooks.choicePopup(L(QStringLiteral("Warning")), L(QStringLiteral("Restartconfirmation")),
                        L(QStringLiteral("Yes")), L(QStringLiteral("No")),
                        [self] {
                            if (!self || !self->m_tableWidget)
                                return;
                            const QVPlayerLightPtr partner = self->m_table->tableState().partnerPlayer;
                            if (!self->beginCall())
                                return;
                            // Without a partner, -1 is sent in place of the ID. A missing game ID
                            // goes out as an empty string.
                            self->m_hooks.resetGame(self->m_table->tableState().gameID.value_or(QString()),
                                                    partner ? partner->playerID() : -1,
                                                    [self](bool ok, const ErrorPtr& error) {
                                                        // Only this object is tested, not the widget: what
                                                        // follows uses the hooks and the call state, never
                                                        // the table.
                                                        if (!self)
                                                            return;
                                                        self->endCall();
                                                        // Success just closes the popup; the table's state
                                                        // isn't touched from here. On failure the error is
                                                        // reported, and this code leaves the popup open.
                                                        if (ok)
                                                            self->m_hooks.closePopup();
                                                        else
                                                            self->m_hooks.handleError(error);
                                                    });
                        },
                        {}, {});
}

} // namespace qv
