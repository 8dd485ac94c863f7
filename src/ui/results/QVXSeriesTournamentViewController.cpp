/*
 * Runs the series tournament screen: the player's standing in the period, the forecast, the
 * ranking and the buttons that lead on from it. The series summary lives in the shared QVCore and
 * not here; each appearance refreshes it, and the kNotifSeriesUpdated notice makes the screen
 * redraw from it. The ranking table shows either the series or the friends list, which loadSerie
 * and loadFriends supply through a PagedWindow completion. The refresh counter, the visit number
 * and the failure flag work together so that one failed refresh is not told twice.
 */
#include "ui/results/QVXSeriesTournamentViewController.h"

#include "calls/PlayerService.h"
#include "calls/ResultService.h"
#include "model/NumberFormat.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "records/PlayerProfile.h"
#include "records/SeriesRankingItem.h"
#include "records/Tournament.h"
#include "results/SeriesTournamentRules.h"
#include "server/QVErrors.h"
#include "session/ConnectionWatch.h"
#include "session/GameStarters.h"
#include "session/QVCore.h"
#include "session/SessionNotifications.h"
#include "session/SessionPlayers.h"
#include "session/SessionShell.h"
#include "session/SessionSummaries.h"
#include "ui/kit/BidViewX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXArrowCell.h"
#include "ui/kit/QVXArrowView.h"
#include "ui/kit/QVXAvatarView.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/QVXTableView.h"
#include "ui/kit/QVXTextCell.h"
#include "ui/kit/TableCells.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/SerieRankingSetup.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

namespace qv {

namespace {

// Null when there is no main screen or when it is of another class, so callers have to test the
// result.
QVXMainViewController* mainView() {
    return dynamic_cast<QVXMainViewController*>(mainScreen());
}

void showHome() {
    if (MainScreen* main = mainScreen())
        main->showHome(false);
}

// Without a main screen the window itself shows the screen.
void showInMain(QVXViewController* screen) {
    if (MainScreen* main = mainScreen())
        main->showViewController(screen);
    else
        QVXMainWindowController::wController().showViewController(screen, true);
}

} // namespace

QVXSeriesTournamentViewController::QVXSeriesTournamentViewController(QWidget* parent)
    : QVXViewController(parent) {}

QVXSeriesTournamentViewController::~QVXSeriesTournamentViewController() {
    // The observer's callback captures this, so it must not outlive the screen.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void QVXSeriesTournamentViewController::registerScreen() {
    ScreenFactory::registerScreen(kScreenClass, [] { return new QVXSeriesTournamentViewController; });
}

void QVXSeriesTournamentViewController::viewWillAppear() {
    loadViewIfNeeded();
    m_prevScrollView->verticalScrollBar()->setValue(0);
    m_bonusScrollView->verticalScrollBar()->setValue(0);
    // Only the series list is dropped here. The friends list is cleared by updateRanking when it
    // is the selected one.
    m_rankingTableView->clearKey(kSerieKey);
    // The observer stays until the destructor. Adding it again at each appearance would run
    // seriesupdated several times for one notice.
    if (!m_observing) {
        m_observing = true;
        NotificationCenter::defaultCenter().addObserver(kNotifSeriesUpdated, this,
                                                        [this](const Notification&) { seriesupdated(); });
    }
    // Ties the answer to this appearance. If visit 1 fails after visit 2 has begun, 1 no longer
    // equals m_visit and refreshFailed is not called.
    const quint64 visit = ++m_visit;
    ++m_refreshesInFlight;
    const QPointer<QVXSeriesTournamentViewController> self(this);
    QVCore::sharedCore().summaries().getSerieSummary(
        [self, visit](const std::optional<SerieRankingForPlayer2>& series, const ErrorPtr& error) {
            if (!self)
                return;
            // Counts requests, not visits, so an answer to an older visit lowers it too.
            --self->m_refreshesInFlight;
            // A success needs nothing more here, because the redraw comes through the notice.
            if (series || !error)
                return;
            // The notice this refresh posted has no summary; this popup says why.
            self->m_refreshFailureShown = true;
            if (visit == self->m_visit)
                self->refreshFailed(error);
        });
}

void QVXSeriesTournamentViewController::viewDidAppear() {
    loadViewIfNeeded();
    // Draws from the summary already stored, without waiting for the refresh started in
    // viewWillAppear.
    updateUI();
    const auto& series = QVCore::sharedCore().summaries().series();
    // Without a summary there is no position to load around; the list is then loaded by
    // updateFriends once a notice brings one.
    if (series && !m_rankingTableView->loadedForKey(m_rankingTableView->getKey()))
        m_rankingTableView->loadAround(
            SeriesTournamentRules::loadIndex(*series, m_rankingTableView->pagedWindow()->numResultLoad()));
}

// Handles a notice in two steps: it records now whether a refresh of this screen is in flight, and
// decides later what to show. By then the counter may already be back down, say from 1 to 0, so it
// could not be read in the queued part.
void QVXSeriesTournamentViewController::seriesupdated() {
    // The refresh that posted this notice is still answering when it arrives.
    const bool ours = m_refreshesInFlight > 0;
    // Queued so that the completion in viewWillAppear can set m_refreshFailureShown first. Run
    // directly, the check would still find it false and add the closed series popup to the error
    // popup. With this as context, the call is dropped if the screen is destroyed.
    QMetaObject::invokeMethod(
        this,
        [this, ours] {
            if (QVCore::sharedCore().summaries().series()) {
                updateUI();
                updateFriends();
                return;
            }
            if (ours && m_refreshFailureShown) {
                // The flag covers a single notice; the next one without a summary is told again.
                m_refreshFailureShown = false;
                return;
            }
            showClosedSeries();
        },
        Qt::QueuedConnection);
}

// The error must not be null; the caller has checked that. Code and message are copied out because
// the popup's callback runs later.
void QVXSeriesTournamentViewController::refreshFailed(const ErrorPtr& error) {
    const qint64 code = error->code();
    const QString message = error->localizedDescription();
    // The server away: the screen stays and reads the series again once it is back; the outage
    // is told once.
    if (ConnectionWatch::isUnreachableError(error)) {
        // Only the screen currently shown may report itself as failed to the main screen.
        if (MainScreen* main = mainScreen(); main && main->getCurrentViewController() == this)
            main->currentFailedForServerAway();
        if (QVCore::sharedCore().connectionWatch().tellUnreachable())
            QVXPopupManager::sharedManager().showInfoPopup(L(QStringLiteral("Warning")), message,
                                                           L(QStringLiteral("Close")), {});
        return;
    }
    QVXPopupManager::sharedManager().showInfoPopup(
        L(QStringLiteral("Warning")), message, L(QStringLiteral("Close")), [code, message] {
            // This code leads to the login view, which receives the same message; any other code
            // leads home.
            if (code == 10133)
                QVXMainWindowController::wController().openLoginView(false, message);
            else
                showHome();
        });
}

// Reached when a notice leaves no summary and no refresh failure accounts for it.
void QVXSeriesTournamentViewController::showClosedSeries() {
    QVXPopupManager::sharedManager().showInfoPopup(L(QStringLiteral("Warning")),
                                                   QVErrors::stringForError(10155),
                                                   L(QStringLiteral("Close")), [] { showHome(); });
}

// Redraws everything that depends on the summary, except the ranking list. The title label stands
// for the whole view: while it is null, nothing has been built and there is nothing to update.
void QVXSeriesTournamentViewController::updateUI() {
    if (!m_periodTitle)
        return;
    const auto& stored = QVCore::sharedCore().summaries().series();
    if (!stored)
        return;
    const SerieRankingForPlayer2& series = *stored;
    m_titleSerieView->setLargeImage(true);
    m_titleSerieView->setNewSerieWhite(series.playerSerie().value_or(QString()));
    m_periodTitle->setText(
        SeriesTournamentRules::periodLine(series.datePeriodStart(), series.datePeriodEnd()));
    m_periodPlayed->setText(formatInt(series.nbTournamentPlayed()));
    m_periodPlayed2->setText(SeriesTournamentRules::playedUnit(series.nbTournamentPlayed()));
    m_periodResult->setText(SeriesTournamentRules::resultText(series));
    m_periodRank->setText(SeriesTournamentRules::rankText(series));
    for (QLabel* figure : {m_periodResult, m_periodRank}) {
        figure->setAttribute(Qt::WA_StyledBackground, true);
        // An alpha of 38 out of 255 is about 15 percent white, so the background shows through.
        figure->setStyleSheet(
            QStringLiteral("background-color: rgba(255, 255, 255, 38); border-radius: 6px;"));
    }
    m_btnJouer->setText(SeriesTournamentRules::playTitle(series));
    m_btnJouer->update();

    // Our own markup around the server's texts, escaped.
    const auto html = [](const std::optional<QString>& t) {
        // Escaping has to come before the line breaks are replaced; the other way round, the
        // inserted break tags would be escaped and shown as text.
        return t.value_or(QString()).toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    };
    m_bonusExpl->setTextFormat(Qt::RichText);
    // The three texts go into one arg call, which replaces the markers in a single pass. With
    // chained calls, a percent sign followed by a digit in the bonus text could be taken for a
    // marker.
    m_bonusExpl->setText(
        QStringLiteral("<div align=\"center\" style=\"color:%1\"><span style=\"font-weight:bold; "
                       "font-size:16px\">%2</span><br><br><span style=\"font-size:14px\">%3</span>"
                       "</div>")
            .arg(QVColors::textOnBackground().name(), html(series.bonusText()),
                 html(series.bonusDescriptionText())));
    // The blocks' height follows the bonus rule's text, which the layout measured before it came.
    arrangeBlocks();
    updatePrevision(series);
}

// Reads from left to right: the player's series, the trend arrow, the series the trend leads to.
// Missing texts become empty strings.
void QVXSeriesTournamentViewController::updatePrevision(const SerieRankingForPlayer2& series) {
    for (BidViewX* badge : {m_fromView, m_toView}) {
        badge->setLargeImage(true);
        badge->show();
    }
    m_arrow->show();
    m_prevTextView->setText(series.trendText().value_or(QString()));
    m_fromView->setNewSerie(series.playerSerie().value_or(QString()));
    m_arrow->setTrend(series.trend());
    m_toView->setNewSerie(series.trendSerie().value_or(QString()));
}

// The flag is ignored; every call reloads the selected list.
void QVXSeriesTournamentViewController::updateRanking(bool) {
    // Segment 0 is the series ranking, any other index the friends list.
    const QString key = m_rankingSwitch->selectedIndex() != 0 ? kFriendsKey : kSerieKey;
    // Cleared before it is selected, so that rows loaded earlier are not kept for this key.
    m_rankingTableView->clearKey(key);
    m_rankingTableView->selectKey(key);
    applyColumns();
    const auto& series = QVCore::sharedCore().summaries().series();
    if (series)
        m_rankingTableView->loadAround(
            SeriesTournamentRules::loadIndex(*series, m_rankingTableView->pagedWindow()->numResultLoad()));
}

// Reloads whichever list is selected, so the series ranking too when the switch stands there.
void QVXSeriesTournamentViewController::updateFriends() {
    updateRanking(true);
}

void QVXSeriesTournamentViewController::segmentedValueChanged(QVXTintedSegmentedControl*) {
    updateRanking(true);
}

// Fetches one page of the series ranking and passes it to the completion, which is called once
// whether the request succeeds or fails.
void QVXSeriesTournamentViewController::loadSerie(qint64 offset, qint64 count,
                                                  const PagedWindow::Completion& completion) {
    QVCore& core = QVCore::sharedCore();
    const auto info = core.playerInfo();
    QString serie = info && info->profile() ? info->profile()->serie() : QString();
    // A player record without profile names no series; the summary does.
    if (serie.isEmpty() && core.summaries().series())
        serie = core.summaries().series()->playerSerie().value_or(QString());
    ResultService(core.coreServer())
        .getRankingSerie2WithSerie(
            serie, offset, count, false,
            [completion](const std::optional<SeriesRanking>& page, const ErrorPtr&) {
                if (!page) {
                    // No list at all marks a failure, while a page without items arrives below as
                    // an empty list.
                    completion(std::nullopt, 0, 0, {});
                    return;
                }
                QVariantList items;
                // Each item is copied into its own shared pointer, because the page is only lent
                // to the callback.
                for (const SeriesRankingItem& item : page->items().value_or(QList<SeriesRankingItem>()))
                    items.append(QVariant::fromValue(std::make_shared<SeriesRankingItem>(item)));
                // Offset and total come from the answer and not from the request. The whole page
                // travels along as the last argument.
                completion(items, page->offset(), page->totalSize(), QVariant::fromValue(*page));
            });
}

// The friends come in one answer, so it is reported as a single complete page: 12 rows give offset
// 0 and total 12.
void QVXSeriesTournamentViewController::loadFriends(const PagedWindow::Completion& completion) {
    PlayerService(QVCore::sharedCore().coreServer())
        .getFriendsSerieStatus(
            [completion](const std::optional<QMap<QString, SeriesStatusPtr>>& map, const ErrorPtr&) {
                if (!map) {
                    completion(std::nullopt, 0, 0, {});
                    return;
                }
                // Summary and player are read when the answer arrives, not when the request is
                // sent, so the player's own row reflects the latest state.
                QVCore& core = QVCore::sharedCore();
                const auto& series = core.summaries().series();
                const auto info = core.playerInfo();
                // Stays null unless both the summary and the player record are there.
                const PlayerSerieStatusPtr own =
                    series && info ? SeriesTournamentRules::ownRow(*series, *info) : nullptr;
                QVariantList items;
                for (const PlayerSerieStatusPtr& row :
                     SeriesTournamentRules::friendsRows(core.players().players(), *map, own))
                    items.append(QVariant::fromValue(row));
                completion(items, 0, items.size(), QVariant::fromValue(*map));
            });
}

void QVXSeriesTournamentViewController::btnJouerHandler() {
    QVCore& core = QVCore::sharedCore();
    // A copy, unlike the references used elsewhere here, so a refresh of the shared summary cannot
    // change it during this method.
    const std::optional<SerieRankingForPlayer2> series = core.summaries().series();
    // The same button either shows the result of the current tournament or starts play. In the
    // first case nothing is started, even when there is no main view to show it.
    if (series && SeriesTournamentRules::playShowsResult(*series)) {
        if (QVXMainViewController* main = mainView())
            main->showTournament(series->currentTournament(), false);
        return;
    }
    // Puts this screen on the main screen's stack before the game table can replace it.
    if (MainScreen* main = mainScreen())
        main->addCurrentViewControllerToStack();
    const TournamentPtr current = series ? series->currentTournament() : nullptr;
    const QPointer<QVXSeriesTournamentViewController> self(this);
    // The activity hold is taken as the callback is built, before the request starts, and travels
    // inside it. The callback is mutable because releasing changes the captured hold.
    core.starters().playSeriesTournament(
        [self, current, busy = QVXMainWindowController::wController().holdActivity()](
            const std::optional<TableTournament>& answer, const ErrorPtr& error) mutable {
            // Released before the check on self, so the hold ends even if the screen has gone in
            // the meantime.
            busy.release();
            if (!self)
                return;
            // An answer without a table counts as a failure too. It may come without an error, and
            // the popup's message is then empty.
            if (!answer || !answer->table()) {
                QVXPopupManager::sharedManager().showInfoPopup(
                    L(QStringLiteral("Warning")), error ? error->localizedDescription() : QString(),
                    L(QStringLiteral("Close")), [] { showHome(); });
                return;
            }
            GameTableSetup setup;
            setup.deal = answer->currentDeal();
            setup.table = answer->table();
            // Falls back on the tournament from the summary, captured before the request, when the
            // answer names none.
            setup.tournament = answer->tournament() ? answer->tournament() : current;
            setup.gameID = answer->gameID();
            setup.startedConventionProfile = answer->conventionProfil();
            if (SessionShell* shell = QVCore::sharedCore().shell())
                shell->showGameTable(setup);
        });
}

// Without a main view the archives screen is created by its registered name and shown through
// showInMain.
void QVXSeriesTournamentViewController::onArchives() {
    if (QVXMainViewController* main = mainView())
        main->showSeriesArchives();
    else
        showInMain(ScreenFactory::create(QStringLiteral("QVXSeriesArchivesViewController")));
}

// Opens even without a summary; both series names are then empty strings.
void QVXSeriesTournamentViewController::onPrevPeriodRanking() {
    const auto& series = QVCore::sharedCore().summaries().series();
    SerieRankingSetup setup;
    setup.previousPeriod = true;
    setup.playerSerie = series ? series->playerSerie().value_or(QString()) : QString();
    setup.previousSerie = series ? series->previousPlayerSerie().value_or(QString()) : QString();
    showInMain(ScreenFactory::create(QStringLiteral("QVXSerieRankingViewController"), setup));
}

} // namespace qv
