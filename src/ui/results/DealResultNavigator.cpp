/*
 * Turns the clicks of the deal result screen into requests and screens. A click handler reads the
 * shared DealResultState and starts a request whose callback carries a QPointer to the navigator
 * and an activity token. Answers that lead to a game meet in openTable, for a game to play, or
 * openViewedGame, for a finished one; both fill a GameTableSetup and hand it to the session shell.
 * Ranking, comment and chat screens are built by ScreenFactory from a setup record and shown
 * through pushScreen. The state is often read again when the answer arrives, so values that must
 * belong to the click are copied into the callback first.
 */
#include "ui/results/DealResultNavigator.h"

#include "calls/GameService.h"
#include "calls/MessageService.h"
#include "calls/TournamentService.h"
#include "model/BridgeHelper.h"
#include "platform/Clock.h"
#include "platform/Localization.h"
#include "records/DealComment.h"
#include "records/FederalTournament.h"
#include "records/PEData.h"
#include "results/DealResultRules.h"
#include "results/DealResultState.h"
#include "results/FederalRegistrationChoice.h"
#include "results/ResultTableRules.h"
#include "server/ContextInfo.h"
#include "session/GameStarters.h"
#include "session/QVCore.h"
#include "session/SessionShell.h"
#include "session/SessionWindow.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXHelper.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/shell/ChatRoomsSetup.h"
#include "ui/shell/DealCommentSetup.h"
#include "ui/shell/DealRankingScreen.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/QVXPopupButtonData.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/TournamentRankingScreen.h"

#include <QJsonArray>
#include <QLocale>
#include <QPointer>

namespace qv {

namespace {

QVCore& core() {
    return QVCore::sharedCore();
}

} // namespace

// Keeps a reference to the state, not a copy, so the state must outlive the navigator. The popup
// and the clock get working defaults here, which setInfoPopup and setClock can replace afterwards.
DealResultNavigator::DealResultNavigator(DealResultState& state, QObject* parent)
    : QObject(parent)
    , m_state(state) {
    m_infoPopup = [](const QString& title, const QString& message, const QString& button,
                     std::function<void()> handler) {
        QVXPopupManager::sharedManager().showInfoPopup(title, message, button, std::move(handler));
    };
    // Called without a test for emptiness when a federation summary arrives, so a clock passed to
    // setClock must be callable.
    m_now = [] { return Clock::now(); };
}

// Runs the action last given to setPlayAction. Until one is set the action is none and the click
// does nothing.
void DealResultNavigator::onPlay() {
    switch (m_playAction) {
    case DealPlayButtonRule::Action::next:
        onNext();
        break;
    case DealPlayButtonRule::Action::home:
        onHome();
        break;
    case DealPlayButtonRule::Action::noMoreCommented:
        noMoreCommented();
        break;
    case DealPlayButtonRule::Action::nextInstant:
        openNextInstantTournaments();
        break;
    case DealPlayButtonRule::Action::nextFederal:
        openNextFederalTournaments();
        break;
    case DealPlayButtonRule::Action::none:
        break;
    }
}

// Chooses the starter by the category of the tournament itself. All the starters share one
// completion, so whichever runs, its answer ends in openTable.
void DealResultNavigator::onNext() {
    const TournamentPtr t = m_state.tournament();
    if (!t)
        return;
    // The starter may answer after the navigator is destroyed. The QPointer is null by then, which
    // the completion tests before it touches any member.
    const QPointer<DealResultNavigator> self(this);
    auto completion = [self, busy = holdActivity()](const std::optional<TableTournament>& answer,
                                                    const ErrorPtr& error) mutable {
        // Released before the test of self, so the wait ends even when the screen is gone, and
        // before openTable, so the overlay is not held while a table or an error is shown.
        busy.release();
        if (self)
            self->openTable(answer, error);
    };
    // A tournament without an ID yields an empty string. Only the duel, day, private and
    // federation starters receive it; the others go by ranking type, by author or by category
    // alone.
    const QString id = t->ID().value_or(QString());
    QVCore& c = core();
    switch (t->categoryID()) {
    case 1:
        c.starters().playTrainingTournamentWithType(t->RankingType(), completion);
        return;
    case 5:
        c.starters().playDuelTournament(id, completion);
        return;
    case 6:
        c.starters().playDayTournament(id, completion);
        return;
    case 8:
        c.starters().playSeriesTournament(completion);
        return;
    case 9:
        c.starters().playCommentedDealsTournament(m_state.author() ? m_state.author()->authorID() : QString(),
                                                  completion);
        return;
    case 10:
        c.starters().playElitesTournament(completion);
        return;
    case 12:
        c.starters().playTeamTournament(completion);
        return;
    case 15:
        c.starters().playPrivateTournament(id, QString(), completion);
        return;
    case 29:
        c.starters().playEasyTournament(completion);
        return;
    default:
        break;
    }
    // Federation tournaments span several category numbers, so they are recognised by a test after
    // the switch instead of by a case. A category that is neither listed nor federal starts
    // nothing.
    if (GameStarters::categoryIsFederalTournament(t->categoryID())) {
        c.starters().playTournamentFederation(BridgeHelper::federationString(m_state.categoryID()), id,
                                              completion);
    }
}

// Common end of onNext, replay and the instant tournaments. Only replay passes replayDisabled; the
// other callers leave it false.
void DealResultNavigator::openTable(const std::optional<TableTournament>& answer, const ErrorPtr& error,
                                    bool replayDisabled) {
    // An answer without a table counts as a failure even if no error came with it, so error may be
    // null when it is handed on.
    if (!answer || !answer->table()) {
        handleError(error);
        return;
    }
    GameTableSetup setup;
    setup.deal = answer->currentDeal();
    setup.table = answer->table();
    setup.tournament = answer->tournament();
    // When the answer names no tournament, the one shown by the result screen stands in, so that
    // the table still knows what it belongs to.
    if (!setup.tournament) {
        setup.tournament = m_state.tournament();
        // An index of -1 means no current deal is set, so it is derived from the progress: with 3
        // deals played it becomes 4. Any other index is kept. The change is made on the tournament
        // object the state holds, so the result screen sees it too.
        if (setup.tournament && setup.tournament->currentDealIndex() == -1)
            setup.tournament->setCurrentDealIndex(setup.tournament->nbDealPlayed() + 1);
    }
    setup.gameID = answer->gameID();
    setup.startedConventionProfile = answer->conventionProfil();
    setup.replayDisabled = replayDisabled;
    // Taken from the result in the state when the answer arrives, not from the answer. Without a
    // result the cards cannot be replayed alone.
    setup.cardsReplayable =
        m_state.dealResult() && DealResultRules::canReplayCardsOnly(*m_state.dealResult());
    setup.author = m_state.author();
    SessionShell* shell = core().shell();
    if (!shell)
        return;
    // A table opens above the main screen, whose content stays this result: putting the result
    // on the content stack as well would have it shown a second time on the way back.
    shell->showGameTable(setup);
}

void DealResultNavigator::onHome() {
    if (MainScreen* main = mainScreen())
        main->showHome(false);
}

void DealResultNavigator::noMoreCommented() {
    showInfo(L(QStringLiteral("Warning")), L(QStringLiteral("errorNoMoreCommentedTournaments")),
             L(QStringLiteral("Ok")), {});
}

// Chains two requests: the first finds the federation's next instant tournament, the second starts
// it. The token is handed from the first callback to the second, so the overlay covers both waits.
void DealResultNavigator::openNextInstantTournaments() {
    if (!m_state.tournament())
        return;
    const QString federation = BridgeHelper::federationString(m_state.categoryID());
    const QPointer<DealResultNavigator> self(this);
    TournamentService(core().coreServer())
        .getInstantTournamentWithFederation(
            federation, [self, federation, busy = holdActivity()](const FederalTournamentPtr& next,
                                                                  const ErrorPtr& error) mutable {
                // With the navigator gone the chain stops here, and no tournament is started for a
                // screen that is closed.
                if (!self)
                    return;
                // A tournament without a tourID cannot be started, so it takes the same way out as
                // a missing answer.
                if (!next || !next->tourID()) {
                    busy.release();
                    self->handleError(error);
                    return;
                }
                core().starters().playTournamentFederation(
                    federation, *next->tourID(),
                    [self, busy](const std::optional<TableTournament>& answer, const ErrorPtr& e) mutable {
                        busy.release();
                        if (self)
                            self->openTable(answer, e);
                    });
            });
}

// Fetches the federation's summary, lets FederalRegistrationChoice pick a tournament from it,
// registers the player and confirms with the start time. The shown tournament is captured at the
// click, so the choice is made against it even if the state changes during the wait.
void DealResultNavigator::openNextFederalTournaments() {
    const TournamentPtr shown = m_state.tournament();
    if (!shown)
        return;
    const QString federation = BridgeHelper::federationString(m_state.categoryID());
    const QPointer<DealResultNavigator> self(this);
    TournamentService(core().coreServer())
        .getFederationSummary(federation, [self, federation, shown, busy = holdActivity()](
                                              const PEDataPtr& summary, const ErrorPtr& error) mutable {
            // The first wait ends here. The registration below takes a token of its own, so going
            // back or stopping without a registration leaves no overlay held.
            busy.release();
            if (!self)
                return;
            if (!summary) {
                self->handleError(error);
                return;
            }
            const ContextInfoPtr context = core().contextInfo();
            // The choice depends on the time, so it gets the local clock together with the
            // server's offset. Without a context the offset is 0.0 and the local clock counts as
            // it is.
            const FederalRegistrationChoice::Choice choice =
                FederalRegistrationChoice::choose(summary->tournaments(), shown->ID(), self->m_now(),
                                                  context ? context->serverTimeOffset() : 0.0);
            if (choice.action == FederalRegistrationChoice::Action::backToFederation) {
                self->popupToFederalTournamentHome();
                return;
            }
            // Any remaining action ends the click silently: no registration, no message and no
            // change of screen.
            if (choice.action != FederalRegistrationChoice::Action::registerFor)
                return;
            const FederalTournamentPtr target = choice.tournament;
            TournamentService(core().coreServer())
                .registerTournamentFederationWithFederation(
                    federation, target->tourID().value_or(QString()), true,
                    [self, target, busy = self->holdActivity()](bool registered, qint64 count,
                                                                const ErrorPtr& e) mutable {
                        busy.release();
                        if (!self)
                            return;
                        if (!registered) {
                            self->handleError(e);
                            return;
                        }
                        // The summary's record is updated only after the server has confirmed,
                        // with the count the server returned, so a refused registration leaves it
                        // unchanged.
                        target->setIsPlayerRegistered(true);
                        target->setNbPlayersRegistered(count);
                        // The start is converted to the player's local time and written in the
                        // default locale, as a long date, a space and a short time. This text
                        // fills the placeholder of the message.
                        const QLocale locale;
                        const QString when =
                            locale.toString(target->dateStart().toLocalTime().date(), QLocale::LongFormat) +
                            QLatin1Char(' ') +
                            locale.toString(target->dateStart().toLocalTime().time(), QLocale::ShortFormat);
                        self->showInfo(L(QStringLiteral("Felicitations")),
                                       Localization::format(L(QStringLiteral("playerRegistered")), {when}),
                                       L(QStringLiteral("Close")), [self] {
                                           if (self)
                                               self->popupToFederalTournamentHome();
                                       });
                    });
        });
}

void DealResultNavigator::popupToFederalTournamentHome() {
    if (MainScreen* main = mainScreen())
        main->showPrevious();
    else
        QVXMainWindowController::wController().showPrevious();
}

// Offers the ways to play the deal again. The popup has two buttons, the whole deal and Cancel, or
// three when the result also allows replaying the cards only.
void DealResultNavigator::onReplay() {
    auto* popup = new QVXPopupBasic;
    popup->setObjectName(QStringLiteral("replayPopup"));
    popup->titleStr = L(QStringLiteral("Play again"));
    popup->nbBtnByLine = 1;
    const QPointer<DealResultNavigator> self(this);
    // Builds the handler of a replay button; skipBids is fixed when the button is made. The inner
    // handler captures self by QPointer because the popup belongs to the window and can still be
    // open when the navigator is gone.
    const auto choose = [self](bool skipBids) {
        return [self, skipBids](QVXRoundedButton*) {
            // The popup is closed first, so it does not stay above the overlay or the table that
            // replay brings.
            QVXPopupManager::sharedManager().closePopup();
            if (self)
                self->replay(skipBids);
        };
    };
    popup->btnDatas = {
        QVXPopupButtonData::make(L(QStringLiteral("replayDeal")), choose(false), QVColors::buttonGrey())};
    if (m_state.dealResult() && DealResultRules::canReplayCardsOnly(*m_state.dealResult()))
        popup->btnDatas.append(
            QVXPopupButtonData::make(L(QStringLiteral("replayCards")), choose(true), QVColors::buttonGrey()));
    popup->btnDatas.append(QVXPopupButtonData::make(
        L(QStringLiteral("Cancel")), [](QVXRoundedButton*) { QVXPopupManager::sharedManager().closePopup(); },
        QVColors::red()));
    QVXMainWindowController::wController().showPopup(popup);
}

// Starts the state's deal again, from the bidding or, with skipBids, from the card play. The
// answer's disabled flag is passed to openTable, which sets it as replayDisabled on the table.
void DealResultNavigator::replay(bool skipBids) {
    if (!m_state.dealID())
        return;
    const QPointer<DealResultNavigator> self(this);
    core().starters().replay(*m_state.dealID(), m_state.categoryID(), skipBids,
                             [self, busy = holdActivity()](const std::optional<TableTournament>& answer,
                                                           bool disabled, const ErrorPtr& error) mutable {
                                 busy.release();
                                 if (!self)
                                     return;
                                 self->openTable(answer, error, disabled);
                             });
}

void DealResultNavigator::onViewGame() {
    if (m_state.dealResult() && m_state.data())
        showGameForResult(m_state.data()->gameID());
}

// Opens the game behind the screen's own result. A missing or empty ID is ignored without an
// error, so callers can pass the state's optional ID unchecked.
void DealResultNavigator::showGameForResult(const std::optional<QString>& gameID) {
    if (!gameID || gameID->isEmpty())
        return;
    // The figures are copied before the request, so the table shows those of the click even if the
    // state moves to another deal meanwhile. Without a result it stays empty and the table gets no
    // viewer figures.
    std::optional<Viewed> viewed;
    if (m_state.dealResult())
        viewed = Viewed{m_state.dealResult()->score(), m_state.dealResult()->nbTricks(),
                        m_state.dealResult()->result(), true};
    const QPointer<DealResultNavigator> self(this);
    GameService(core().coreServer())
        .viewGameWithCategoryID(m_state.categoryID(), *gameID,
                                [self, viewed, busy = holdActivity()](const std::optional<GameView>& view,
                                                                      const ErrorPtr& error) mutable {
                                    busy.release();
                                    if (self)
                                        self->openViewedGame(view, error, viewed);
                                });
}

// Opens the game behind a row of a table, with that row's figures. The row needs no game ID: a row
// with an ID is fetched by it, one without is looked up by dealID, score, contract and lead.
void DealResultNavigator::showGameForResult(const TournamentResultPtr& row, const QString& dealID) {
    if (!row)
        return;
    // An ID that is present but empty counts as none. Such a row takes the lookup by deal, and
    // withAuthor becomes false.
    const bool byDeal = !row->gameID() || row->gameID()->isEmpty();
    // A game found by its deal and score is not the author's.
    const Viewed viewed{row->score(), row->nbTricks(), row->result(), !byDeal};
    const QPointer<DealResultNavigator> self(this);
    const auto opened = [self, viewed, busy = holdActivity()](const std::optional<GameView>& view,
                                                              const ErrorPtr& error) mutable {
        busy.release();
        if (self)
            self->openViewedGame(view, error, viewed);
    };
    GameService service(core().coreServer());
    // In this lookup a missing contract or lead is sent as an empty string, so a row lacking them
    // can still be asked for.
    if (byDeal)
        service.viewGameWithDealID(dealID, m_state.categoryID(), row->score(),
                                   row->contract() ? row->contract()->toServerString() : QString(),
                                   row->lead().value_or(QString()), opened);
    else
        service.viewGameWithCategoryID(m_state.categoryID(), *row->gameID(), opened);
}

// Common end of both showGameForResult overloads. The tournament comes from the state at the time
// of the answer, the figures from viewed, which was taken at the click.
void DealResultNavigator::openViewedGame(const std::optional<GameView>& view, const ErrorPtr& error,
                                         const std::optional<Viewed>& viewed) {
    if (!view || !view->deal()) {
        handleError(error);
        return;
    }
    GameTableSetup setup;
    setup.deal = view->deal();
    setup.table = view->table();
    setup.tournament = m_state.tournament();
    // Without viewed the setup keeps its default figures and gets no author. With it, the author
    // is added only when withAuthor is set.
    if (viewed) {
        setup.viewerScore = viewed->score;
        setup.viewerLev = viewed->nbTricks;
        setup.viewerResult = viewed->result;
        if (viewed->withAuthor)
            setup.author = m_state.author();
    }
    if (SessionShell* shell = core().shell())
        shell->showGameTable(setup);
}

// Shows the screen inside the main screen when there is one, otherwise directly in the window.
// Null is ignored, so the result of ScreenFactory::create can be passed on untested.
void DealResultNavigator::pushScreen(QVXViewController* screen) {
    if (!screen)
        return;
    if (MainScreen* main = mainScreen())
        main->showViewController(screen);
    else
        QVXMainWindowController::wController().showViewController(screen, true);
}

void DealResultNavigator::openContractRow(int row) {
    if (!m_state.data())
        return;
    const auto& rows = m_state.data()->mostPlayedContracts();
    // The list itself is optional, and the row comes from the view, so both are checked: with 5
    // contracts only rows 0 to 4 pass, and -1 or 5 does nothing.
    if (!rows || row < 0 || row >= rows->size())
        return;
    const TournamentResultPtr& r = rows->at(row);
    // The rule only decides whether the row can be opened. Both clickable cases make the same
    // call, because that overload itself chooses between game ID and deal.
    switch (ResultTableRules::contractClick(r.get())) {
    case ResultTableRules::ContractClick::None:
        break;
    case ResultTableRules::ContractClick::ByGameID:
    case ResultTableRules::ContractClick::ByDeal:
        // Another player's game shows that player's figures, not the screen's own result.
        showGameForResult(r, m_state.dealID().value_or(QString()));
        break;
    }
}

void DealResultNavigator::onRanking() {
    const TournamentPtr t = m_state.tournament();
    if (!t)
        return;
    QVXViewController* screen = ScreenFactory::create(TournamentRankingScreen::kScreenClass,
                                                      TournamentRankingSetup{t, m_state.categoryID()});
    if (!screen)
        return;
    pushScreen(screen);
}

void DealResultNavigator::onViewAllContracts() {
    openDealRanking(true);
}

void DealResultNavigator::onViewAllPlayers() {
    openDealRanking(false);
}

// Opens one ranking screen for both buttons. The last two setup values are opposites, so exactly
// one opening tab is asked for: onViewAllPlayers passes false, which gives false for contracts and
// true for players.
void DealResultNavigator::openDealRanking(bool contracts) {
    const TournamentPtr t = m_state.tournament();
    if (!t)
        return;
    QVXViewController* screen = ScreenFactory::create(
        DealRankingScreen::kScreenClass, DealRankingSetup{t, m_state.dealID(), contracts, !contracts});
    if (!screen)
        return;
    pushScreen(screen);
}

// Category 9 opens the comment of the deal, category 15 the chat rooms of the tournament; in other
// categories the click does nothing. Both need a tournament and a deal ID, although the chat
// request uses only the tournament.
void DealResultNavigator::onComments() {
    const TournamentPtr t = m_state.tournament();
    if (!t || !m_state.dealID())
        return;
    const QPointer<DealResultNavigator> self(this);
    if (m_state.categoryID() == 9) {
        TournamentService(core().coreServer())
            .getDealCommentedWithDealID(
                *m_state.dealID(), [self, t, busy = holdActivity()](const DealCommentPtr& comment,
                                                                    const ErrorPtr& error) mutable {
                    busy.release();
                    if (!self)
                        return;
                    if (!comment) {
                        self->handleError(error);
                        return;
                    }
                    DealCommentSetup setup;
                    setup.dealID = self->m_state.dealID().value_or(QString());
                    // The deal counts as the last one as soon as the tournament is closed or
                    // played, whatever the deal's own position.
                    setup.isLastDeal = t->isClosed() || t->played();
                    setup.comment = comment;
                    setup.showButtons = false;
                    self->pushScreen(
                        ScreenFactory::create(QStringLiteral("QVXDealCommentViewController"), setup));
                });
    } else if (m_state.categoryID() == 15) {
        MessageService(core().coreServer())
            .getChatroomsForTournamentWithTournamentID(
                t->ID().value_or(QString()),
                [self, t, busy = holdActivity()](const std::optional<MessageService::RoomList>& rooms,
                                                 bool canModerate, const ErrorPtr& error) mutable {
                    busy.release();
                    if (!self)
                        return;
                    if (!rooms) {
                        self->handleError(error);
                        return;
                    }
                    // The two branches differ in type, so the expression makes a temporary
                    // pointer; binding it to a const reference keeps it alive to the end of the
                    // callback. Without data it is null, and the initial room's ID below is then
                    // empty.
                    const ChatRoomPtr& initial =
                        self->m_state.data() ? self->m_state.data()->chatroom() : nullptr;
                    ChatRoomsSetup setup;
                    setup.initialChatRoom = initial ? initial->ID() : QString();
                    setup.tournamentID = t->ID().value_or(QString());
                    setup.canModerate = canModerate;
                    setup.chatRooms = *rooms;
                    setup.chatName = t->name().value_or(QString());
                    setup.nbPlayedDeals = t->nbDealPlayed();
                    setup.categoryID = self->m_state.categoryID();
                    self->pushScreen(
                        ScreenFactory::create(QStringLiteral("QVXChatRoomContainerViewController"), setup));
                });
    }
}

// Reports the deal with its full record, which the state does not hold, so the game is fetched
// first. A forfeit or a result without a game ID is not reported.
void DealResultNavigator::onReport() {
    if (!m_state.dealResult() || DealResultRules::isForfeit(*m_state.dealResult()) || !m_state.data() ||
        !m_state.data()->gameID())
        return;
    const QPointer<DealResultNavigator> self(this);
    // A copy, because the callback runs later: the reported result type and tricks must be those
    // of the click, not of a result loaded since.
    const DealResult result = *m_state.dealResult();
    GameService(core().coreServer())
        .viewGameWithCategoryID(m_state.categoryID(), *m_state.data()->gameID(),
                                [self, result, busy = holdActivity()](const std::optional<GameView>& view,
                                                                      const ErrorPtr& error) mutable {
                                    busy.release();
                                    if (!self)
                                        return;
                                    // The report is built from the deal, so a view without one is
                                    // handled as a failure. The table is passed on without such a
                                    // test.
                                    if (!view || !view->deal()) {
                                        self->handleError(error);
                                        return;
                                    }
                                    const DealPtr& d = view->deal();
                                    core().reportDeal(d, self->m_state.tournament(), view->table(),
                                                      result.resultType(), quint64(d->conventionProfil()),
                                                      QVXHelper::reduceConvValue(d->conventionValue()),
                                                      quint64(d->cardsConventionProfil()),
                                                      d->cardsConventionValue(), result.nbTricks(),
                                                      d->engineVersion());
                                });
}

void DealResultNavigator::onClose() {
    if (MainScreen* main = mainScreen())
        main->showPrevious();
    else
        QVXMainWindowController::wController().showPrevious();
}

void DealResultNavigator::onParHelp() {
    showInfo(L(QStringLiteral("maxContract")), L(QStringLiteral("maxContractExpl")), L(QStringLiteral("Ok")),
             {});
}

// ---- Window services ----

void DealResultNavigator::showInfo(const QString& title, const QString& message, const QString& button,
                                   std::function<void()> handler) {
    // With an empty popup function nothing is shown and the handler never runs, so whatever a
    // caller puts in the handler happens only through a real popup.
    if (m_infoPopup)
        m_infoPopup(title, message, button, std::move(handler));
}

ActivityToken DealResultNavigator::holdActivity() {
    return QVXMainWindowController::wController().holdActivity();
}

// Unlike the clicks, whose tokens travel in their callbacks, the screen's load keeps its token in
// a member, because its start and end are reported by separate calls. A second start before the
// end replaces the token held.
void DealResultNavigator::loadStarted() {
    m_loadWait = holdActivity();
}

void DealResultNavigator::loadEnded() {
    m_loadWait.release();
}

void DealResultNavigator::handleError(const ErrorPtr& error) {
    QVXMainWindowController::wController().handleError(error);
}

} // namespace qv
