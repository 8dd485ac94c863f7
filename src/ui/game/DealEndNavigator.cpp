/*
 * Takes a finished deal from its score to the screen the user sees next, moving the session's
 * counters on the way. endGame stores the score, then a claimed deal stays on the table, a replay
 * opens its screen at once and any other deal goes through goToNextScreen, which may first ask for
 * an account detail. Both the direct road and the prompt's callback lead to loadNextScreen, which
 * opens the screen and sets m_state.closed so that a later call does nothing. DealEndRules takes
 * the decisions; the methods here gather its inputs from the shared TableState and session, then
 * carry out the answer.
 */
#include "ui/game/DealEndNavigator.h"
#include "game/TableState.h"
#include "ui/game/TableServices.h"
#include "ui/shell/DealCommentSetup.h"
#include "ui/shell/PerPairEndDealSetup.h"
#include "ui/shell/PromptSetup.h"

#include "calls/TournamentService.h"
#include "events/EventManager.h"
#include "game/BiddingRules.h"
#include "game/TableSpace.h"
#include "lessons/LinHelper.h"
#include "platform/Localization.h"
#include "platform/QVLog.h"
#include "records/SerieRankingForPlayer2.h"
#include "results/ReplayResultScreen.h"
#include "session/GameStarters.h"
#include "session/QVCore.h"
#include "session/SessionSummaries.h"
#include "shell/QVTooltipManager.h"
#include "ui/shell/DealResultScreen.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ReplayResultSetup.h"
#include "ui/shell/ScreenFactory.h"

#include <memory>

namespace qv {

namespace {

// The factory key behind both openDealComment and openLessonComment; the DealCommentSetup they
// pass makes the difference.
const QString kCommentScreen = QStringLiteral("QVXDealCommentViewController");

} // namespace

// Table, state and services are kept as references, so all three must outlive this object.
DealEndNavigator::DealEndNavigator(Table& table, TableState& state, const TableServices& services,
                                   QObject* parent)
    : QObject(parent)
    , m_table(table)
    , m_state(state)
    , m_services(services) {}

// The played flag set here is read later by openNextScreen, to choose the deal shown, and by both
// comment methods for isLastDeal, so this has to run before them to have an effect there.
void DealEndNavigator::tournamentFinished() {
    if (m_state.tournament)
        m_state.tournament->setPlayed(true);
    const PlayerInfoPtr player = m_services.player();
    if (player && player->stats())
        player->stats()->setHasPlayedAtLeastOneDeal(true);
}

void DealEndNavigator::endGame(qint64 score) {
    QVLog::info(QStringLiteral("endGame score:%1").arg(score));
    // The score is set before any branch, as the screens and the summaries below work on this same
    // deal object.
    m_state.deal->setScore(score);
    if (m_state.tournament) {
        m_state.tournament->incrementPlayedDeals();
        m_state.tournament->setCurrentDealIndex(-1);
    }
    if (EventManager* events = m_services.events())
        events->setPollingFrequency(EventManager::PollingFrequency::slow);
    // Claimed is tested before replay, so a claimed replay also stays on the table until the user
    // moves on.
    if (m_state.deal->claimed()) {
        m_table.showClaimedDeal();
    } else if (m_state.deal->isReplay()) {
        openNextScreen();
    } else {
        goToNextScreen();
    }
    // Runs after every branch, so the counters of a claimed deal move while its cards still show.
    // The branches must leave this object and m_state alive, since both are still used here.
    finishedDeal();
}

void DealEndNavigator::finishedDeal() {
    QVCore& core = m_services.core();
    SessionSummaries& summaries = core.summaries();
    const qint64 category = m_state.tournament ? m_state.tournament->categoryID() : -1;
    const qint32 place =
        m_state.tournament ? m_state.tournament->indexOfDeal(m_state.deal->dealID().value_or(QString())) : -1;
    // Places count from 1: in a tournament of 10 deals, place 1 is the first and place 10 the
    // last. Without a tournament the place is -1 and last is false; the test on dealCount() keeps
    // an empty tournament from matching a place of 0.
    const bool last =
        m_state.tournament && m_state.tournament->dealCount() > 0 && place == m_state.tournament->dealCount();
    // One call decides every counter; the rest of the method only applies the result, so a change
    // of what counts belongs in DealEndRules.
    const DealEndRules::Counters counters =
        DealEndRules::counters(category, m_state.deal->isReplay(), place == 1, last,
                               m_state.duelHistory != nullptr, m_state.author != nullptr);
    switch (counters.summary) {
    case DealEndRules::Summary::Duel:
        summaries.finishedDeal(m_state.deal, m_state.tournament, m_state.duelHistory);
        break;
    case DealEndRules::Summary::PerPair:
        // The per-pair summary is kept by partner ID, so without a partner nothing is recorded.
        if (m_state.partnerPlayer)
            summaries.finishedPerPairDeal(m_state.deal, m_state.tournament,
                                          m_state.partnerPlayer->playerID());
        break;
    case DealEndRules::Summary::Series:
        if (counters.seriesPlayed && summaries.series()) {
            // This is a copy: the raised count reaches the session only through setSeries.
            SerieRankingForPlayer2 series = *summaries.series();
            series.setNbTournamentPlayed(series.nbTournamentPlayed() + 1);
            summaries.setSeries(series);
        }
        break;
    case DealEndRules::Summary::None:
        break;
    }
    // The author is used without a null check, so authorPlayed may be true only when there is one;
    // that is why the rules are told whether m_state.author is set.
    if (counters.authorPlayed) {
        // The count stops at the total: with 20 tournaments, 19 becomes 20 and 20 stays 20.
        m_state.author->setNbTournamentPlayed(
            std::min(m_state.author->nbTournamentTotal(), m_state.author->nbTournamentPlayed() + 1));
        m_state.author->setTournament(nullptr);
    }
    // Dirty and played are independent, so a summary can be marked for refresh without its count
    // moving. A summary that is not loaded is skipped.
    const auto mark = [](const ChallengeSerieDataPtr& summary, bool dirty, bool played) {
        if (!summary)
            return;
        if (dirty)
            summary->setDirty(true);
        if (played)
            summary->setNbTournamentPlayed(summary->nbTournamentPlayed() + 1);
    };
    mark(summaries.elites(), counters.elitesDirty, counters.elitesPlayed);
    mark(summaries.easyTournaments(), counters.easyDirty, counters.easyPlayed);
    core.tournamentBadges().setDirty(true);
    const PlayerInfoPtr player = core.player();
    if (player && player->stats()) {
        // The count came with the deal's start, before this deal; the server counts it now, and the
        // result screen that follows reads it.
        if (!m_state.deal->isReplay())
            player->stats()->setNbDealPlayed(player->stats()->nbDealPlayed() + 1);
        // Outside the replay test above: a replay leaves the count as it is but still sets this
        // flag.
        player->stats()->setHasPlayedAtLeastOneDeal(true);
    }
}

void DealEndNavigator::goToNextScreen() {
    // Held first, because a prompt can stay open for long and the table must not go on handling
    // events behind it.
    m_table.holdEvents();
    if (EventManager* events = m_services.events())
        events->setTableID(-1);
    QVTooltipManager::sharedInstance().incrementFinishedDeal();
    const QVCore& core = m_services.core();
    const PlayerInfoPtr player = core.player();
    const ContextInfoPtr context = core.contextInfo();
    // Without a player, the nickname, email and password all count as missing; without a context,
    // both frequencies are 0.
    const DealEndRules::Prompt prompt = DealEndRules::prompt(
        m_state.tournament ? m_state.tournament->categoryID() : -1, player && player->hasPseudo(),
        player && player->hasEmail(), player && player->hasPassword(), m_state.nbPlayedDeals,
        context ? context->promptCredentialsFrequency1() : 0,
        context ? context->promptCredentialsFrequency2() : 0);
    QString promptClass;
    switch (prompt) {
    case DealEndRules::Prompt::None:
        break;
    case DealEndRules::Prompt::Nickname:
        promptClass = QStringLiteral("QVXChoosePseudoViewController");
        break;
    case DealEndRules::Prompt::Email:
        promptClass = QStringLiteral("QVXPromptEmailViewController");
        break;
    case DealEndRules::Prompt::Password:
        promptClass = QStringLiteral("QVXPromptPasswordViewController");
        break;
    }
    // A prompt whose screen is not built yet is skipped; a real one leads on when it goes.
    if (promptClass.isEmpty() || !ScreenFactory::isRegistered(promptClass)) {
        loadNextScreen();
        return;
    }
    // The window keeps a stacked prompt after it closes, for an error of its road to bring it back;
    // once the road is over it goes, or a later popup going back would bring it over the next deal.
    auto shown = std::make_shared<QPointer<QVXViewController>>();
    // The prompt needs this callback at its creation, yet the callback needs the prompt to release
    // it. The shared slot solves this: it is empty now and filled once the screen exists. Both
    // pointers are QPointers, so a prompt or a navigator deleted in the meantime is simply
    // skipped.
    const auto next = [self = QPointer<DealEndNavigator>(this), shown] {
        if (*shown)
            QVXMainWindowController::wController().releasePopup(*shown);
        if (self)
            self->loadNextScreen();
    };
    // Each prompt says when its road ends, which may be after an error popup or a prompt that
    // follows it. Its going says nothing.
    QVXViewController* screen =
        ScreenFactory::create(promptClass, PromptSetup{prompt == DealEndRules::Prompt::Email ? 1 : 0, next});
    // A registered class can still give no screen; moving on keeps the user from being stuck on a
    // table whose events are held.
    if (!screen) {
        loadNextScreen();
        return;
    }
    *shown = screen;
    QVXMainWindowController& window = QVXMainWindowController::wController();
    // The nickname and email prompts start from an emptied popup stack, so no older popup can come
    // back from beneath them. The password prompt is shown without that clearing.
    if (prompt == DealEndRules::Prompt::Password) {
        window.showPopup(screen);
    } else {
        window.clearPopupStack();
        window.showPopup(screen, true);
    }
}

void DealEndNavigator::loadNextScreen() {
    if (m_state.closed)
        return;
    // A passed-out deal leaves from its contract panel: it counts as played.
    if (m_state.contractDisplayed && m_state.deal->contract() && m_state.deal->contract()->isPass()) {
        // Cleared before counting, so the same contract panel cannot count its deal twice.
        m_state.contractDisplayed = false;
        m_services.core().summaries().finishedDeal(m_state.deal, m_state.tournament, m_state.duelHistory);
        QVTooltipManager::sharedInstance().incrementFinishedDeal();
    }
    // Stopped before the screens change, so that no timer or animation fires on the table while it
    // is being replaced. The state must survive openNextScreen, as closed is set after it.
    m_table.stopTimersAndAnimations();
    openNextScreen();
    // Whatever answers or ticks come after belong to a finished table.
    m_state.closed = true;
}

void DealEndNavigator::openPartnerEndOfDeal() {
    PerPairEndDealSetup setup;
    setup.deal = m_state.deal;
    setup.tournament = m_state.tournament;
    setup.table = m_state.table;
    setup.gameID = m_state.gameID.value_or(QString());
    // The player seated at the table is preferred; if the table is gone or does not know the ID, a
    // player is rebuilt from the pseudo and ID kept in the state.
    if (const QVPlayerLightPtr& light = m_state.partnerPlayer) {
        setup.partner = m_state.table ? m_state.table->getPlayerWithID(light->playerID()) : nullptr;
        if (!setup.partner)
            setup.partner = GamePlayer::initWithPseudo(light->pseudo(), light->playerID());
    }
    const qint64 partner = setup.partner ? setup.partner->playerID() : -1;
    // Built while the table is still open; only then is the table closed.
    QVXViewController* popup = ScreenFactory::create(QStringLiteral("QVXPerPairEndDealPopup"), setup);
    m_table.close();
    if (MainScreen* main = mainScreen()) {
        // The order makes the layers: home at the bottom, the partner's profile if known, and the
        // popup on top.
        main->showHome(false);
        if (partner != -1)
            main->showCDV(partner);
        main->showViewController(popup);
    } else {
        // With no main screen to take it, the popup has no owner and is deleted here.
        delete popup;
    }
}

void DealEndNavigator::openNextScreen() {
    const qint64 category = m_state.tournament ? m_state.tournament->categoryID() : -1;
    const std::optional<QString> dealID = m_state.deal->dealID();
    QVXMainWindowController& window = QVXMainWindowController::wController();
    switch (DealEndRules::nextScreen(category, m_state.deal->isReplay())) {
    case DealEndRules::NextScreen::ReplayResult: {
        QVXViewController* result = ScreenFactory::create(
            ReplayResultScreen::kScreenClass,
            ReplayResultSetup{dealID.value_or(QString()), category, m_table.tableObject()});
        // Without a result screen the user stays on the table. When there is one it is a popup
        // over the table, which this branch does not close.
        if (!result)
            return;
        QVXPopupManager::sharedManager().showPopup(result);
        return;
    }
    case DealEndRules::NextScreen::PartnerEndOfDeal:
        openPartnerEndOfDeal();
        return;
    case DealEndRules::NextScreen::Duel:
        // The duel popup is opened by the duel screens from the main screen.
        window.showMain();
        return;
    case DealEndRules::NextScreen::LessonComment:
        openLessonComment(dealID.value_or(QString()));
        return;
    case DealEndRules::NextScreen::DealComment:
        openDealComment(dealID.value_or(QString()));
        return;
    case DealEndRules::NextScreen::DealResult:
        break;
    }
    const bool last =
        m_state.tournament && m_state.tournament->dealCount() > 0 &&
        m_state.tournament->indexOfDeal(dealID.value_or(QString())) == m_state.tournament->dealCount();
    // In a tournament the deal to show depends on whether the tournament is played and on its list
    // of deals, so it may differ from the one just finished.
    const std::optional<QString> shown =
        m_state.tournament
            ? DealEndRules::resultDealID(m_state.tournament->played(), m_state.tournament->dealIds(), dealID)
            : dealID;
    DealResultSetup setup;
    setup.categoryID = category;
    setup.playVoice = true;
    setup.fromGame = true;
    setup.isClosedOrPlayed = last;
    setup.dealID = shown;
    QVXViewController* screen = ScreenFactory::create(DealResultScreen::kScreenClass, setup);
    window.showMain();
    MainScreen* main = mainScreen();
    if (!main) {
        window.showViewController(screen, true);
        return;
    }
    // A result screen already in front is replaced, not covered, so results do not pile up deal
    // after deal.
    const QVXViewController* current = main->getCurrentViewController();
    if (current && current->screenClass() == DealResultScreen::kScreenClass)
        main->showControllerWithCurrentRemove(screen);
    else
        main->showViewController(screen);
}

void DealEndNavigator::openDealComment(const QString& dealID) {
    DealCommentSetup setup;
    setup.dealID = dealID;
    setup.author = m_state.author;
    setup.isLastDeal = m_state.tournament && m_state.tournament->played();
    setup.showButtons = true;
    // The table closes once the main screen is back: the answer keeps what it needs.
    TournamentService(m_services.core().coreServer())
        .getDealCommentedWithDealID(
            dealID, [setup, busy = QVXMainWindowController::wController().holdActivity()](
                        const DealCommentPtr& comment, const ErrorPtr& error) mutable {
                // The activity is held from the request to its answer and released first, on
                // success and failure alike.
                busy.release();
                QVXMainWindowController& window = QVXMainWindowController::wController();
                if (!comment) {
                    // Not left on a finished table.
                    window.showMain();
                    window.handleError(error);
                    return;
                }
                setup.comment = comment;
                QVXViewController* screen = ScreenFactory::create(kCommentScreen, setup);
                // The comment goes into the main screen before the window turns to it, so the user
                // does not see the earlier screen in between.
                if (MainScreen* main = mainScreen())
                    main->showViewController(screen, false, false);
                else
                    delete screen;
                window.showMain();
            });
}

void DealEndNavigator::openLessonComment(const QString& dealID) {
    // Recorded before the request, so the deal stays finished even if its comment fails to load. A
    // missing key reads as an empty string or 0.
    if (const std::optional<QJsonObject>& info = m_state.lessonDealInfo)
        LinHelper::sharedInstance().setStatusForLinDeal(
            LinHelper::kStatusFinished, info->value(QLatin1String("kursa")).toString(),
            info->value(QLatin1String("chapter")).toInteger(),
            info->value(QLatin1String("dealIndex")).toInteger(),
            info->value(QLatin1String("numDealInChapter")).toInteger());
    DealCommentSetup setup;
    setup.dealID = dealID;
    setup.author = m_state.author;
    setup.isLastDeal = m_state.tournament && m_state.tournament->played();
    setup.showButtons = false;
    setup.showCloseButton = true;
    // A table shown without being stacked lies over the screen the deal was started from: going
    // back one screen would take that screen away too.
    const bool stacked = QVXMainWindowController::wController().stack().contains(
        qobject_cast<QVXViewController*>(m_table.tableObject()));
    // stacked is worked out beforehand and captured by value, because the table may be gone when
    // the answer comes.
    TournamentService(m_services.core().coreServer())
        .getLearningDealCommentedWithDealID(
            dealID, [setup, stacked, busy = QVXMainWindowController::wController().holdActivity()](
                        const DealCommentPtr& comment, const ErrorPtr& error) mutable {
                busy.release();
                QVXMainWindowController& window = QVXMainWindowController::wController();
                if (!comment) {
                    // Back to where the deal was started from, not left on a finished table.
                    if (mainScreen())
                        window.showMain();
                    else if (stacked)
                        window.showPrevious();
                    else if (!window.stack().isEmpty())
                        window.showViewController(window.stack().last());
                    // Reported last, so the error appears over the screen the user was brought
                    // back to.
                    window.handleError(error);
                    return;
                }
                setup.comment = comment;
                QVXViewController* screen = ScreenFactory::create(kCommentScreen, setup);
                if (MainScreen* main = mainScreen()) {
                    main->showViewController(screen, true, false);
                    window.showMain();
                } else {
                    // A stacked table is taken off first; otherwise going back from the comment
                    // would lead to the finished table.
                    if (stacked)
                        window.showPrevious();
                    window.showViewController(screen, true);
                }
            });
}

// True means the error was an expiry and is dealt with here, so the caller should stop; false,
// also for a null error, leaves it to the caller. It returns as soon as the popup is requested,
// before the user answers.
bool DealEndNavigator::checkTournamentExpired(const ErrorPtr& error) {
    if (!error || !BiddingRules::isExpiry(error->code()))
        return false;
    QPointer<DealEndNavigator> self(this);
    // Copied now, so the popup's handler does not depend on the tournament still being set when it
    // runs.
    const qint64 category = m_state.tournament ? m_state.tournament->categoryID() : -1;
    m_table.showInfoPopup(L(QStringLiteral("Warning")), error->localizedDescription(),
                          L(QStringLiteral("Close")), [self, category] {
                              if (!self)
                                  return;
                              MainScreen* main = mainScreen();
                              // With a main screen, these categories clear it and open their own
                              // page before the window turns to it. Anything else just closes the
                              // table, as does category 12, for example, when there is no main
                              // screen.
                              if (main && GameStarters::categoryIsFederalTournament(category)) {
                                  main->clean();
                                  main->showMastersPoints(category);
                                  QVXMainWindowController::wController().showMain();
                              } else if (main && category == 6) {
                                  main->clean();
                                  main->showTimezone();
                                  QVXMainWindowController::wController().showMain();
                              } else if (main && category == 12) {
                                  main->clean();
                                  main->showHome(false);
                                  QVXMainWindowController::wController().showMain();
                              } else {
                                  self->m_table.close();
                              }
                          });
    return true;
}

} // namespace qv
