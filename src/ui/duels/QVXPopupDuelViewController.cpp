/*
 * Shows a duel with one opponent: a header with the players and scores, the table of deals, and a
 * main button whose title and action DuelDetailRules picks. Requests for the duel go through load,
 * started when the screen appears or when a history notification arrives, and a counter lets only
 * the latest answer through. That answer replaces m_duel, from which the header, button and table
 * are redrawn. m_duelHistory gives the opponent and the tournament to ask for; if the screen
 * opened without one, it is made from the first duel received.
 */
#include "ui/duels/QVXPopupDuelViewController.h"

#include "calls/TournamentService.h"
#include "events/EventNotifications.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "session/QVCore.h"
#include "session/SessionSummaries.h"
#include "ui/duels/DuelArt.h"
#include "ui/duels/DuelDealTable.h"
#include "ui/duels/DuelPlayersHeader.h"
#include "ui/duels/DuelTables.h"
#include "ui/duels/QVXBravoViewController.h"
#include "ui/kit/ActivityOverlay.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/UINotifications.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"

#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <utility>

namespace qv {

namespace {

QVXMainWindowController& wc() {
    return QVXMainWindowController::wController();
}

QVXRoundedButton* button(QWidget* parent, const QColor& color, const QString& title) {
    auto* b = new QVXRoundedButton(parent);
    b->setColor(color);
    b->setTitle(title);
    b->setFont(UIDefs::buttonFontMedium());
    b->setTitleColor(Qt::white);
    b->setCommon(true);
    b->setMinimumSize(200, 40);
    return b;
}

} // namespace

QVXPopupDuelViewController::QVXPopupDuelViewController(const DuelSetup& setup, QWidget* parent)
    : QVXViewController(parent)
    , m_duel(setup.duel)
    , m_duelHistory(setup.duelHistory)
    , m_tournamentID(setup.tournamentID)
    , m_fromNotification(setup.fromNotification) {
    loadViewIfNeeded();
}

QVXPopupDuelViewController::~QVXPopupDuelViewController() {
    // Both observers call back into this object, so they end with it.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void QVXPopupDuelViewController::initView() {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(20, 12, 20, 12);
    root->setSpacing(10);
    m_titleLabel = DuelArt::plainLabel(this, UIDefs::lightFontOfSize(30), QVColors::textOnBackground());
    // Centred, clear of the back button; a long pseudo takes a second line rather than running
    // under the button and off the window. The room is kept by the layout: a label that wraps
    // draws over its own margins.
    m_titleLabel->setWordWrap(true);
    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(76, 0, 76, 0);
    titleRow->addWidget(m_titleLabel);
    root->addLayout(titleRow);
    m_header = new DuelPlayersHeader(this);
    root->addWidget(m_header);

    m_playButton = button(this, QVColors::green(), L(QStringLiteral("Play")));
    m_playButton->setClickHandler([this](QVXRoundedButton*) { onMainButton(); });
    m_replayButton = button(this, QVColors::buttonGrey(), L(QStringLiteral("Playagainadeal")));
    m_replayButton->setClickHandler([this](QVXRoundedButton*) { onReplay(); });
    // Stays hidden until scrollToLastDuelPlayed finds that a replay can be offered.
    m_replayButton->hide();
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(14);
    buttons->addStretch();
    buttons->addWidget(m_playButton);
    buttons->addWidget(m_replayButton);
    buttons->addStretch();
    root->addLayout(buttons);
    m_dealTable = new DuelDealTable(this);
    root->addWidget(m_dealTable, 1);

    updateTop();
    // Off until updateDuelDisplay has a duel from which to choose the button's action.
    m_playButton->setEnabled(false);
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(kDuelHistoryUpdated, this, [this](const Notification& n) {
        // The record is taken first because refresh asks for the tournament named in
        // m_duelHistory. The refresh follows even when the record is turned down.
        takeHistory(n);
        refresh();
    });
    center.addObserver(kWindowDidResize, this, [this](const Notification&) { windowResized(); });
}

void QVXPopupDuelViewController::updateTop() {
    // Without a history there is no opponent to name, so the title stays empty until load has
    // built one from the duel.
    if (!m_duelHistory) {
        m_titleLabel->clear();
        return;
    }
    const GamePlayerPtr& opponent = m_duelHistory->player2();
    // The opponent's pseudo is plain text inside our own sentence.
    m_titleLabel->setText(
        LF(QStringLiteral("DefiVersus"), opponent ? opponent->pseudo().value_or(QString()) : QString()));
    m_header->showPlayer1(m_duelHistory->player1());
    m_header->showPlayer2(opponent, false);
}

void QVXPopupDuelViewController::takeHistory(const Notification& n) {
    // The record tells whether the duel is over for both, so the main button follows it rather than
    // the record the screen was opened with.
    const QVariant event = n.userInfo.value(QStringLiteral("duel"));
    if (!m_duelHistory || !m_duelHistory->player2() || event.typeId() != QMetaType::QJsonObject)
        return;
    const QJsonValue record = event.toJsonObject().value(QLatin1String("duelHistory"));
    const DuelHistoryPtr history =
        record.isObject() ? DuelHistory::fromDictionnary(record.toObject()) : nullptr;
    // The notification reaches this screen for other duels too. With opponent 12 on show, a record
    // against player 15 is dropped, as is one that cannot be read or names no opponent.
    if (!history || !history->player2() ||
        history->player2()->playerID() != m_duelHistory->player2()->playerID())
        return;
    m_duelHistory = history;
    updateTop();
}

void QVXPopupDuelViewController::viewDidAppear() {
    QVXViewController::viewDidAppear();
    // With the duel and its history both handed over, they are shown without a request, a bravo or
    // a scroll. The flag is then cleared, so the next appearance loads from the server. If either
    // is missing, the ordinary load below runs.
    if (m_fromNotification && m_duel && m_duelHistory) {
        updateDuelDisplay();
        reloadTable();
        m_fromNotification = false;
        // The width rule holds on this road too.
        windowResized();
        return;
    }
    updateDuelData();
    windowResized();
}

void QVXPopupDuelViewController::resizeEvent(QResizeEvent* event) {
    QVXViewController::resizeEvent(event);
    // A resize can only be passed on once initView has made the table, since windowResized uses it
    // unchecked.
    if (m_dealTable)
        windowResized();
}

void QVXPopupDuelViewController::windowResized() {
    // The rows take the room the list has inside the screen's margins, not the screen's width.
    m_dealTable->setAreaWidth(m_dealTable->viewport()->width());
}

void QVXPopupDuelViewController::updateDuelData() {
    // The old duel is dropped before asking, so nothing acts on it while the answer is on its way.
    // The tournament id given at opening goes first; the history's is used only when that one is
    // empty.
    m_duel.reset();
    load(Road::load,
         m_tournamentID.isEmpty() && m_duelHistory ? m_duelHistory->tournamentID() : m_tournamentID);
}

void QVXPopupDuelViewController::refresh() {
    // Unlike updateDuelData this keeps m_duel, so the present table stays on show until the
    // answer. It goes by the history alone, which takeHistory may just have replaced.
    load(Road::refresh, m_duelHistory ? m_duelHistory->tournamentID() : QString());
}

void QVXPopupDuelViewController::load(Road road, const QString& tournamentID) {
    // Each request gets the next number and only the highest one counts. If a load takes 1 and a
    // refresh 2 before any answer, answer 1 is dropped; answer 2 still finds m_loadStepsPending
    // set and does the load's bravo and scroll.
    const int asked = ++m_loads;
    // A refresh that overtakes a load takes over its steps with its answer.
    m_loadStepsPending = m_loadStepsPending || road == Road::load;
    ActivityOverlay::showActivityIndicator(m_dealTable, QVColors::red(), false, 1);
    const QPointer<QVXPopupDuelViewController> self(this);
    TournamentService(QVCore::sharedCore().coreServer())
        .getDuelWithTournamentID(tournamentID, [self, asked](const DuelPtr& duel, const ErrorPtr& error) {
            if (!self || asked != self->m_loads)
                return;
            // An overtaken answer returns before this, leaving the indicator up for the request
            // still running.
            ActivityOverlay::hideActivityIndicator(self->m_dealTable);
            if (!duel) {
                wc().handleError(error);
                return;
            }
            self->m_duel = duel;
            // Cleared only once a duel has arrived. After a failed load the steps stay pending,
            // and the next answer that succeeds carries them out.
            const bool loadSteps = std::exchange(self->m_loadStepsPending, false);
            if (loadSteps)
                self->showBravoIfNeeded(*duel);
            self->updateDuelDisplay();
            self->reloadTable();
            // Runs after reloadTable because the scroll rule needs the number of cells now in the
            // table.
            if (loadSteps)
                self->scrollToLastDuelPlayed();
            if (!self->m_duelHistory) {
                self->m_duelHistory = DuelHistory::withPlayers(duel->player1(), duel->player2());
                self->updateTop();
            }
        });
}

void QVXPopupDuelViewController::reloadTable() {
    m_dealTable->setDuel(m_duel, m_duelHistory, true);
    windowResized();
}

void QVXPopupDuelViewController::showBravoIfNeeded(const Duel& duel) {
    // Both players must have finished and player 1 must be strictly ahead: 62 to 58 brings the
    // popup, while 60 to 60 or a lead with deals still to play does not.
    if (!duel.fullyPlayedByAllPlayers() || duel.scoreForPlayer1() <= duel.scoreForPlayer2())
        return;
    // On a first load without a history this runs before load has built one, hence the fallback to
    // the duel's own player 2.
    const GamePlayerPtr opponent = m_duelHistory ? m_duelHistory->player2() : duel.player2();
    ++m_bravoShown;
    QVXPopupManager::sharedManager().showPopup(
        new QVXBravoViewController(opponent ? opponent->pseudo().value_or(QString()) : QString()));
}

void QVXPopupDuelViewController::updateDuelDisplay() {
    if (!m_duel)
        return;
    m_header->showScore(m_duel->scoreForPlayer1(), m_duel->scoreForPlayer2());
    m_playButton->setEnabled(true);
    const DuelDetailRules::MainButton main = DuelDetailRules::mainButton(*m_duel, m_duelHistory.get());
    // Kept for onMainButton, so that a click does what the title set here says.
    m_mainAction = main.action;
    m_playButton->setTitle(L(main.title));
    // The screen follows the record, so a Close turns back to the load's green once the button
    // offers to play or challenge again.
    m_playButton->setColor(main.red ? QVColors::red() : QVColors::green());
    m_playButton->update();
}

void QVXPopupDuelViewController::scrollToLastDuelPlayed() {
    if (!m_duel)
        return;
    // The rules may have no row to offer; the list position and the replay button then stay as
    // they were.
    const auto scroll = DuelDetailRules::scroll(*m_duel, int(m_dealTable->cells().size()));
    if (!scroll)
        return;
    m_dealTable->scrollToRow(scroll->row);
    m_replayButton->setVisible(!scroll->replayHidden);
    // The play button moves aside for the replay button.
    m_playCentreOffset = scroll->playCentreOffset;
}

void QVXPopupDuelViewController::onMainButton() {
    switch (m_mainAction) {
    case DuelDetailRules::Action::play:
        onPlay();
        break;
    case DuelDetailRules::Action::challengeAgain:
        onChallenge();
        break;
    case DuelDetailRules::Action::close:
        close();
        break;
    }
}

void QVXPopupDuelViewController::onPlay() {
    // The button can still be enabled from an earlier display while updateDuelData has cleared
    // m_duel; a click in that gap does nothing.
    if (m_duel)
        DuelTables::playOn(this, m_duel->tournamentID(), m_duelHistory);
}

void QVXPopupDuelViewController::onChallenge() {
    if (!m_duelHistory || !m_duelHistory->player2())
        return;
    // Off while the request runs, so a second click does not ask for another duel. The reply turns
    // it on again whether or not it succeeded.
    m_playButton->setEnabled(false);
    const QPointer<QVXPopupDuelViewController> self(this);
    QVCore::sharedCore().summaries().requestDuel(
        m_duelHistory->player2()->playerID(), [self](const DuelHistoryPtr& history, const ErrorPtr& error) {
            if (!self)
                return;
            self->m_playButton->setEnabled(true);
            // On failure the screen stays open and the challenge can be tried again; only a new
            // history closes it.
            if (!history) {
                wc().handleError(error);
                return;
            }
            self->close();
        });
}

void QVXPopupDuelViewController::onReplay() {
    QVXPopupManager::sharedManager().showReplaySelect(m_duel, m_duelHistory);
}

void QVXPopupDuelViewController::close() {
    // Outside a main screen there is nothing to step back to, and the call has no effect.
    if (MainScreen* main = mainScreenFor(this))
        main->showPrevious();
}

} // namespace qv
