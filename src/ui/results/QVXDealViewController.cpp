/*
 * Fills the deal result screen from the state object and reacts to what the player does on it. A
 * load, started in viewDidAppear() or by a click in the deals table, ends in the state's loaded
 * signal; that runs showLoaded(), which calls update(true) to write the labels, figures, texts,
 * buttons and both tables. Without data, update() blanks the screen instead. Clicks that lead
 * elsewhere go to the navigator, while m_selectingInCode keeps selections made by the code from
 * being taken for clicks. The training totals come by a request of their own, whose answer
 * re-enters updateCumul().
 */
#include "ui/results/QVXDealViewController.h"

#include "model/BridgeHelper.h"
#include "model/BridgeUtils.h"
#include "model/NumberFormat.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "records/PlayerInfo.h"
#include "records/PlayerSettings.h"
#include "records/PlayerStats.h"
#include "results/DealResultRules.h"
#include "results/ResultTableRules.h"
#include "session/GameStarters.h"
#include "session/QVCore.h"
#include "session/SessionNotifications.h"
#include "session/SessionSummaries.h"
#include "sound/SpeechQueue.h"
#include "sound/SpeechVoice.h"
#include "ui/kit/BidArt.h"
#include "ui/kit/BridgeDisplay.h"
#include "ui/kit/ImageRegistry.h"
#include "ui/kit/ModelTableView.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXBadgeView.h"
#include "ui/kit/QVXHelper.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/results/DealFigureLabel.h"
#include "ui/results/DealResultCellDelegate.h"
#include "ui/results/DealResultParts.h"
#include "ui/results/DealTextRenderer.h"
#include "ui/results/MostPlayedContractsModel.h"
#include "ui/results/TournamentDealsModel.h"
#include "ui/shell/QVXClickView.h"
#include "ui/shell/ScreenFactory.h"

#include <QFontMetricsF>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace qv {

namespace {

// The width of a bottom button that stands alone in its row. When both are shown they share the
// row and this value is not used.
constexpr int kLoneButtonWidth = 400;

QVCore& core() {
    return QVCore::sharedCore();
}

// Null when there is no player, so a caller has to test the result before it reads a setting.
PlayerSettingsPtr playerSettings() {
    const PlayerInfoPtr player = core().player();
    return player ? player->settings() : nullptr;
}

// Without a player's settings the answer is the one a default-constructed PlayerSettings gives, so
// the default is kept in one place.
bool frenchTricks() {
    const PlayerSettingsPtr settings = playerSettings();
    return settings ? settings->levFrenchDisplay() : PlayerSettings().levFrenchDisplay();
}

// Font and colour travel together, so plain figures and the strings QVXHelper builds from this
// format look alike.
QTextCharFormat figureFormat(double size) {
    QTextCharFormat format;
    format.setFont(UIDefs::lightFontOfSize(float(size)));
    format.setForeground(QVColors::textOnBackground());
    return format;
}

} // namespace

// The four helpers are created with the screen as their parent, which is why the destructor
// deletes none of them.
QVXDealViewController::QVXDealViewController(const DealResultSetup& setup, QWidget* parent)
    : QVXViewController(parent)
    , m_state(new DealResultState(this))
    , m_navigator(new DealResultNavigator(*m_state, this))
    , m_contracts(new MostPlayedContractsModel(this))
    , m_deals(new TournamentDealsModel(this)) {
    setObjectName(DealResultScreen::kScreenClass);
    // The setup is written into the state and not kept in members here: the getters and setters of
    // the class read and write these same values.
    m_state->setDealID(setup.dealID);
    m_state->setCategoryID(setup.categoryID);
    m_state->setAuthor(setup.author);
    m_state->setIsClosedOrPlayed(setup.isClosedOrPlayed);
    m_state->setIsFromArchive(setup.isFromArchive);
    m_state->setFromGame(setup.fromGame);
    m_state->setPlayVoice(setup.playVoice);
    m_state->setDontUpdateTraining(setup.dontUpdateTraining);
    // Of the four signals only loaded comes to the screen, as it is the one that changes what the
    // views show. Progress and errors go straight to the navigator.
    connect(m_state, &DealResultState::loadStarted, m_navigator, &DealResultNavigator::loadStarted);
    connect(m_state, &DealResultState::loadEnded, m_navigator, &DealResultNavigator::loadEnded);
    connect(m_state, &DealResultState::loadFailed, m_navigator, &DealResultNavigator::handleError);
    connect(m_state, &DealResultState::loaded, this, &QVXDealViewController::showLoaded);
}

// Observers are registered under this pointer in initView() and viewDidAppear(). The one from
// initView() captures a bare this, so it has to be removed before the object is gone.
QVXDealViewController::~QVXDealViewController() {
    NotificationCenter::defaultCenter().removeObserver(this);
}

void QVXDealViewController::registerScreen() {
    ScreenFactory::registerScreen<DealResultSetup>(
        DealResultScreen::kScreenClass,
        [](const DealResultSetup& setup) { return new QVXDealViewController(setup); });
}

QString QVXDealViewController::language() const {
    return Localization::shared().language();
}

// ---- Lifecycle ----

void QVXDealViewController::viewDidAppear() {
    // The views have to exist first: update() returns at once while m_titleLabel is null, and the
    // screen would appear unfilled.
    loadViewIfNeeded();
    QVXViewController::viewDidAppear();
    updateFontLabel();
    // Without a deal id no load is started. With one, the deal is read again each time the screen
    // appears, not just the first time.
    if (m_state->dealID())
        m_state->load(*m_state->dealID(), m_state->categoryID());
    // Category 1 shows training totals in place of a standing, so it listens for their changes.
    // The flag keeps a second appearance from adding a second observer, which would redraw the
    // screen twice for one notification.
    if (m_state->categoryID() == 1 && !m_state->dontUpdateTraining() && !m_observesTraining) {
        m_observesTraining = true;
        const QPointer<QVXDealViewController> self(this);
        NotificationCenter::defaultCenter().addObserver(kNotifTrainingUpdated, this,
                                                        [self](const Notification&) {
                                                            // Queued, so the views are touched from the screen's
                                                            // own event loop and not in the middle of the
                                                            // notification's delivery, whichever thread posted
                                                            // it.
                                                            QMetaObject::invokeMethod(
                                                                self.data(),
                                                                [self] {
                                                                    if (self)
                                                                        self->update(true);
                                                                },
                                                                Qt::QueuedConnection);
                                                        });
    }
    // Draws at once what the state holds now, which may be nothing. showLoaded() draws again when
    // the load has answered.
    update(true);
}

void QVXDealViewController::viewWillDisappear() {
    QVXViewController::viewWillDisappear();
    // Cuts off a result still being spoken. The queue is made with the views, so it is null on a
    // screen whose views were not built.
    if (m_synthesizer)
        m_synthesizer->stop();
}

// ---- Loading ----

void QVXDealViewController::showLoaded() {
    // This category is titled with its tournament's own name, which is known once the deal is
    // loaded; initView() could set a title from the category alone.
    if (m_titleLabel && m_state->categoryID() == 15) {
        const TournamentPtr t = tournament();
        m_titleLabel->setText(t ? t->name().value_or(QString()) : QString());
        // The room record carries no unread count yet: the badge stays empty.
        m_commentsBadge->setNumber(0);
    }
    update(true);
    // Asked for after update(), so that the message opens over a screen already showing the new
    // result.
    if (const auto message = m_state->takeCongratulations())
        m_navigator->showInfo(L(QStringLiteral("Felicitations")), *message, L(QStringLiteral("Close")), {});
    speakResult();
}

// Speech needs a deal that was not forfeited and has a contract, the opening flag, a voice and the
// player's own setting. The presence of the result is tested first because isForfeit() is given
// the dereferenced value.
void QVXDealViewController::speakResult() {
    if (!m_state->dealResult() || DealResultRules::isForfeit(*m_state->dealResult()) ||
        !m_state->playVoice() || !m_synthesizer || !m_state->dealResult()->contract())
        return;
    const PlayerSettingsPtr settings = playerSettings();
    if (!settings || !settings->playVoices())
        return;
    const Contract& contract = *m_state->dealResult()->contract();
    // French display takes its wording from GetStringForNbLev(). Otherwise the bare count is
    // spoken: 9 tricks give "9 plis".
    const QString end = frenchTricks()
                            ? BridgeHelper::GetStringForNbLev(m_state->dealResult()->nbTricks(), contract)
                            : QStringLiteral("%1 plis").arg(m_state->dealResult()->nbTricks());
    BridgeHelper::playContractVoice(contract, *m_synthesizer, L(QStringLiteral("Result")), end);
}

// ---- Display ----

void QVXDealViewController::updateFontLabel() {
    // The figures' size follows the screen's size, so they have to be written again when it
    // changes. update(false) does that without refilling the tables.
    m_fontSize1 = DealResultRules::figureFontSize(m_titleLabel != nullptr, size());
    if (m_titleLabel)
        update(false);
}

// Needs the views: initView() calls it once they are built, and update() after its own test. The
// tables are not touched here, as update() clears their models itself when it is asked to reload.
void QVXDealViewController::showEmptyState() {
    for (QLabel* label : {m_dealNumLabel, m_dealResultLabel, m_generalDealTitle, m_dealResultDeclLabel,
                          m_generalTournamentTitle})
        label->clear();
    for (DealFigureLabel* label :
         {m_generalDealRank, m_generalDealResult, m_generalTournamentRank, m_generalTournamentResult})
        label->setAttributedText({});
    m_dealResultContract->clear();
    for (QTextEdit* view : {m_cardPlay, m_par, m_analysis})
        DealTextRenderer::displayText(QString(), view, language());
    for (QVXRoundedButton* button : {m_buttonJouer, m_buttonRejouer, m_buttonRevoir, m_buttonSeeAllContracts,
                                     m_buttonSeeAllPlayers, m_buttonSignaler})
        button->setEnabled(false);
    // Even with no tournament the rule is consulted, since it also decides which of the two bottom
    // buttons can be seen.
    setupPlayButton(nullptr);
}

// Redraws the screen from the state. With reload false, as after a resize, the table models keep
// their rows; with true they are refilled, or cleared when there is no deal to show.
void QVXDealViewController::update(bool reload) {
    if (!m_titleLabel)
        return;
    const TournamentPtr t = tournament();
    // All three have to be there, because the code below, fillContracts() and fillDeals()
    // dereference the data without testing it again.
    if (!m_state->data() || !m_state->dealResult() || !t) {
        showEmptyState();
        if (reload) {
            m_contracts->clear();
            m_deals->clear();
        }
        return;
    }
    const DealResult& deal = *m_state->dealResult();
    const bool forfeit = DealResultRules::isForfeit(deal);
    const bool pass = DealResultRules::isPass(deal);
    // Counted from 1, as it is shown to the player. The row in the deals table is one less.
    const qint32 position = m_state->dealIndex();

    // Deal title.
    if (m_state->categoryID() == 1) {
        m_generalDealTitle->setText(L(QStringLiteral("Result")));
        m_dealNumLabel->clear();
    } else {
        m_generalDealTitle->setText(QStringLiteral("%1 %2").arg(L(QStringLiteral("Deal"))).arg(position));
        // The separator only before the declarer's line: a forfeited or passed deal ends with its number.
        const bool declarerFollows = !forfeit && !pass && deal.contract();
        // With English labels, deal 3 of 15 gives "Deal 3 / 15 - " when the declarer's line
        // follows and "Deal 3 / 15 " when it does not.
        m_dealNumLabel->setText(QStringLiteral("%1 %2 / %3%4")
                                    .arg(L(QStringLiteral("Deal")))
                                    .arg(position)
                                    .arg(t->dealCount())
                                    .arg(declarerFollows ? QStringLiteral(" - ") : QStringLiteral(" ")));
    }
    m_generalTournamentTitle->setText(DealResultRules::tournamentTitle(*t));
    if (m_state->categoryID() == 15)
        m_commentsLabel->setText(
            Localization::format(L(QStringLiteral("commentsOnDeal")), {qint64(position)}));

    // Deal band.
    if (forfeit || pass || !deal.contract())
        m_dealResultDeclLabel->clear();
    else
        m_dealResultDeclLabel->setText(QStringLiteral("%1 %2").arg(
            BridgeUtils::fullStringForPlayer(deal.contract()->declarant()), L(QStringLiteral("hasplayed"))));
    const QSizeF contractSize(40, 40);
    // A forfeit is tested first because it has its own picture whether or not a contract is there.
    // A pass is not set apart here as it is for the texts: if it has a contract, that is drawn.
    if (forfeit)
        m_dealResultContract->setPixmap(ImageRegistry::named(QStringLiteral("forfait"), contractSize));
    else if (deal.contract())
        m_dealResultContract->setPixmap(BidArt::imageForContract(*deal.contract(), contractSize));
    else
        m_dealResultContract->clear();
    if (forfeit || pass || !deal.contract()) {
        m_dealResultLabel->clear();
    } else {
        const QString tricks = BridgeHelper::GetStringForNbLev(deal.nbTricks(), *deal.contract());
        // The count's own noun: "1 trick", "9 tricks".
        const QString noun = Localization::shared().noun(deal.nbTricks(), QStringLiteral("trick"),
                                                         QStringLiteral("tricksmin"));
        m_dealResultLabel->setText(
            frenchTricks() ? QStringLiteral("%1 %2").arg(L(QStringLiteral("Result")), tricks)
                           : QStringLiteral("%1 %2 %3").arg(L(QStringLiteral("Result")), tricks, noun));
    }

    // Deal result box.
    const QTextCharFormat large = figureFormat(m_fontSize1);
    // A rank of -1 is shown as a dash. Rank 12 among 340 players is shown as "12 / 340".
    m_generalDealRank->setAttributedText(AttributedText(
        deal.rank() == -1
            ? QStringLiteral("-")
            : QStringLiteral("%1 / %2").arg(formatInt(deal.rank()), formatInt(deal.nbTotalPlayer())),
        large));
    m_generalDealResult->setAttributedText(
        QVXHelper::attrStringForResult(deal.result(), deal.resultType(), large, 2.0f));

    // Tournament box.
    if (t->categoryID() == 1) {
        // Training has running totals where a tournament has a rank. This call also replaces the
        // box title set above, and if no summary is at hand it requests one.
        updateCumul(core().summaries().trainingSummary());
    } else if (const TournamentResultForPlayerPtr& result = t->result()) {
        m_generalTournamentRank->setAttributedText(
            AttributedText(BridgeDisplay::rankStringForTournament(t.get()), large));
        m_generalTournamentResult->setAttributedText(
            QVXHelper::attrStringForResult(result->result(), t->RankingType(), large, 2.0f));
    }

    // Contracts and par.
    const bool hidden = DealResultRules::resultsHidden(m_state->categoryID(), *t);
    DealTextRenderer::displayText(
        hidden ? L(QStringLiteral("informationNotAvailable")) : m_state->data()->par(), m_par, language());
    m_contractsInfoNotAvailable->setText(hidden ? L(QStringLiteral("informationNotAvailable")) : QString());
    m_contractsInfoNotAvailable->setVisible(hidden);
    m_contractsTableView->setVisible(!hidden);
    for (QVXRoundedButton* button :
         {m_buttonSeeAllPlayers, m_buttonSeeAllContracts, m_buttonRevoir, m_buttonRejouer}) {
        button->setVisible(!hidden);
        button->setEnabled(!hidden);
    }

    // Texts and buttons.
    DealTextRenderer::displayText(m_state->data()->cardPlay(), m_cardPlay, language());
    DealTextRenderer::displayText(m_state->data()->analysis(), m_analysis, language());
    setupPlayButton(t);
    m_buttonSignaler->setEnabled(!forfeit);
    // Comes after the loop above, which enables this button whenever results are shown. A
    // forfeited deal keeps it visible but disabled.
    m_buttonRevoir->setEnabled(!hidden && !forfeit);
    // Created at the first update that needs it and then reused, so its click is connected once.
    // It is not in the box's layout: its geometry is set by hand, here and in eventFilter() when
    // the box is resized.
    if (!m_rankingButton && t->categoryID() != 1) {
        // A click anywhere on the standing opens the tournament ranking.
        auto* button = new QPushButton(m_dealResultBg2);
        button->setObjectName(QStringLiteral("rankingButton"));
        button->setFlat(true);
        button->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
        button->setCursor(Qt::PointingHandCursor);
        m_rankingButton = button;
        connect(m_rankingButton, &QAbstractButton::clicked, m_navigator, &DealResultNavigator::onRanking);
        m_dealResultBg2->installEventFilter(this);
        // It has to lie above the box's labels to receive their clicks, and a child added to a
        // parent already on screen stays hidden until show() is called.
        m_rankingButton->raise();
        m_rankingButton->show();
    }
    if (m_rankingButton)
        m_rankingButton->setGeometry(m_dealResultBg2->rect());
    m_buttonSeeAllContracts->setTitle(QStringLiteral("%1 (%2)")
                                          .arg(L(QStringLiteral("VoirTousLesContrats")))
                                          .arg(formatInt(m_state->data()->nbContracts())));
    m_buttonSeeAllPlayers->setTitle(QStringLiteral("%1 (%2)")
                                        .arg(L(QStringLiteral("VoirTousLesJoueurs")))
                                        .arg(formatInt(m_state->data()->nbPlayers())));

    if (reload) {
        fillContracts();
        fillDeals();
    }
}

// Reads the data without a test and so relies on the one made in update(). Missing rows become an
// empty list, which removes those of the deal shown before.
void QVXDealViewController::fillContracts() {
    const TournamentPtr t = tournament();
    const auto& rows = m_state->data()->mostPlayedContracts();
    m_contracts->setRows(rows.value_or(QList<TournamentResultPtr>()), m_state->data()->indexPlayerResult(),
                         t ? t->RankingType() : 1,
                         DealResultParts::categoryColour(m_state->categoryID(), true));
    // The number of rows may have changed, and a stacked table's height depends on it.
    fitContractsTable();
}

void QVXDealViewController::fillDeals() {
    // Refilling the table and selecting a row can both change the selection, which
    // dealsSelectionChanged() would take for a click and answer with a load. The former value is
    // kept because selectShownDeal() raises the same guard inside this one: it puts back true, and
    // the guard holds to the end of this method.
    const bool wasSelecting = std::exchange(m_selectingInCode, true);
    const qint64 category = m_state->categoryID();
    const auto& details = m_state->data()->result()->dealDetails();
    m_dealsTableView->setColumnHidden(TournamentDealsModel::kBadgeColumn, category != 15);
    const TournamentPtr t = tournament();
    // ResultTableRules has its own column numbers, so its answer is translated into the model's.
    // An answer other than its badge column puts the arrow in the result column.
    const int arrowColumn = ResultTableRules::selectionArrowColumn(category) == ResultTableRules::kBadgeColumn
                                ? TournamentDealsModel::kBadgeColumn
                                : TournamentDealsModel::kResultColumn;
    m_deals->setDeals(details.value_or(QList<DealResult>()), m_state->dealIndex() - 1, arrowColumn,
                      DealResultParts::categoryColour(t ? t->categoryID() : category, false));
    selectShownDeal();
    m_selectingInCode = wasSelecting;
}

// Deal 4 selects row 3. An index outside the table, such as 0, which gives row -1, clears the
// selection so that no other deal stays marked.
void QVXDealViewController::selectShownDeal() {
    const int row = m_state->dealIndex() - 1;
    const bool wasSelecting = std::exchange(m_selectingInCode, true);
    if (row >= 0 && row < m_deals->rowCount()) {
        m_dealsTableView->selectRow(row);
        m_dealsTableView->scrollTo(m_dealsTableView->model()->index(row, 0));
    } else {
        m_dealsTableView->clearSelection();
    }
    m_selectingInCode = wasSelecting;
}

// The row number is passed on as it is, so the table has to show the contracts in the order in
// which the state holds them.
void QVXDealViewController::contractClicked(const QModelIndex& index) {
    if (!index.isValid() || !m_state->data())
        return;
    m_navigator->openContractRow(index.row());
}

// Turns the player's choice of a row into a load. When the answer arrives the table is refilled
// and the row selected under the guard, so one click leads to one load.
void QVXDealViewController::dealsSelectionChanged() {
    if (m_selectingInCode)
        return;
    const QModelIndexList selected = m_dealsTableView->selectionModel()->selectedRows();
    const TournamentPtr t = tournament();
    if (selected.isEmpty() || !t)
        return;
    // No id means that this row leads to no load. The highlight has already moved to it by then,
    // so it is put back on the deal shown.
    const auto dealID = ResultTableRules::dealToLoad(selected.first().row(), *t, m_state->dealID());
    if (dealID)
        m_state->load(*dealID, t->categoryID());
    else
        selectShownDeal();
}

// Writes the training totals in the tournament box. Without a summary it blanks the result, asks
// for one and returns, and the answer calls it again. An answer that holds no summary is dropped,
// so a failed request cannot set off an endless chain of new ones.
void QVXDealViewController::updateCumul(const std::optional<TrainingSummary>& summary) {
    const TournamentPtr t = tournament();
    QTextCharFormat attributes = figureFormat(m_fontSize1);
    // Ranking type 1 gives the match-point average. Another type, or no tournament, gives the IMP
    // total.
    const bool matchPoints = t && t->RankingType() == 1;
    m_generalTournamentTitle->setText(matchPoints ? L(QStringLiteral("Average"))
                                                  : L(QStringLiteral("Total_IMP")));
    if (!summary) {
        m_generalTournamentResult->setAttributedText({});
        // The answer may come after the screen has been closed, so it is reached through a guarded
        // pointer.
        const QPointer<QVXDealViewController> self(this);
        core().summaries().getTrainingSummary(
            [self](const std::optional<TrainingSummary>& answer, const ErrorPtr&) {
                if (self && answer)
                    self->updateCumul(answer);
            });
        return;
    }
    // The type passed with the result follows the branch taken, 1 for match points and 2 for IMP.
    if (matchPoints) {
        m_generalTournamentResult->setAttributedText(
            QVXHelper::attrStringForResult(summary->cumulResultMP(), 1, attributes, 2.0f));
        m_generalTournamentRank->setAttributedText(
            QVXHelper::attrStringForNbDeals(summary->nbPlayedDealMP(), attributes, 2.0f));
    } else {
        m_generalTournamentResult->setAttributedText(
            QVXHelper::attrStringForResult(summary->cumulResultIMP(), 2, attributes, 2.0f));
        m_generalTournamentRank->setAttributedText(
            QVXHelper::attrStringForNbDeals(summary->nbPlayedDealIMP(), attributes, 2.0f));
    }
}

// ---- Play and close buttons ----

void QVXDealViewController::setupPlayButton(const TournamentPtr& t) {
    // Gathers the state, the player and the session's lists for the rule, then applies its answer
    // to the navigator and the bottom row. It runs at each update, resizes included, so it has to
    // rebuild the row from whatever arrangement the last run left.
    DealPlayButtonRule::Input in;
    in.tournament = t;
    in.closedOrPlayed = m_state->isClosedOrPlayed();
    in.fromArchive = m_state->isFromArchive();
    // Without a player both inputs keep their defaults. A player without statistics counts as
    // having played 0 deals.
    if (const PlayerInfoPtr player = core().player()) {
        in.nbDealPlayed = player->stats() ? player->stats()->nbDealPlayed() : 0;
        in.hasEmail = player->hasEmail();
    }
    in.author = m_state->author();
    in.elites = core().summaries().elites();
    in.easyTournaments = core().summaries().easyTournaments();
    if (core().summaries().series())
        in.seriesPlayed = core().summaries().series()->nbTournamentPlayed();
    in.locale = QLocale();
    const DealPlayButtonRule::Output out = DealPlayButtonRule::evaluate(in);
    m_navigator->setPlayAction(out.action);
    m_buttonJouer->setTitle(out.title);
    // Fitted after the title is set, because the size that fits depends on its length.
    fitBigButton(m_buttonJouer);
    m_buttonJouer->setEnabled(out.playShown);
    if (out.hideCommentsSeparator)
        m_commentsSep->hide();

    // Once the buttons are taken out, what remains are the stretches around a former lone button.
    // Deleting them keeps repeated updates from piling up stretches; deleting a layout item does
    // not delete a widget.
    m_bottomButtonsLayout->removeWidget(m_buttonClose);
    m_bottomButtonsLayout->removeWidget(m_buttonJouer);
    while (QLayoutItem* item = m_bottomButtonsLayout->takeAt(0))
        delete item;
    // setFixedWidth() sets both the minimum and the maximum, so both are reset here. Otherwise a
    // button that once stood alone would stay 400 wide when it has to share the row again.
    for (QVXRoundedButton* big : {m_buttonClose, m_buttonJouer}) {
        big->setMinimumWidth(0);
        big->setMaximumWidth(QWIDGETSIZE_MAX);
        big->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    const bool closeShown = out.closeShown;
    // Stays null when both buttons are shown, and they share the row, or when neither is, and the
    // row is left empty.
    QVXRoundedButton* lone = nullptr;
    if (!closeShown && out.playShown)
        lone = m_buttonJouer;
    else if (closeShown && !out.playShown)
        lone = m_buttonClose;
    if (lone) {
        // Its own width between the stretches: an ignored width would leave the stretches all the
        // row and put the button's left edge in the middle.
        lone->setFixedWidth(kLoneButtonWidth);
        lone->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        m_bottomButtonsLayout->addStretch(1);
        m_bottomButtonsLayout->addWidget(lone);
        m_bottomButtonsLayout->addStretch(1);
    } else if (closeShown) {
        m_bottomButtonsLayout->addWidget(m_buttonClose, 1);
        m_bottomButtonsLayout->addWidget(m_buttonJouer, 1);
    }
    // Shown after the layout took them: a widget it re-parents starts hidden.
    m_buttonClose->setVisible(closeShown);
    m_buttonJouer->setVisible(out.playShown);
}

} // namespace qv
