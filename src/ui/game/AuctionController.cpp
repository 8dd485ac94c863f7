/*
 * Runs the auction at a card table: the bidding box, the calls laid out, their stop and alert
 * flags, and the passage to card play. A click enters through bidTouched, which may select a call
 * or hand it to playBid; bidPlayed records it in the deal, adds its view and flies it into place,
 * then resumes the event pump. At the end contractSet presents the contract and endBids starts the
 * cards. The deal in the shared table state is the record, and a view's index in m_playedBidsView
 * is used as the call's index there.
 */
#include "ui/game/AuctionController.h"
#include "game/TableState.h"
#include "ui/game/CardTable.h"
#include "ui/game/MoveSender.h"
#include "ui/game/TableAdvice.h"
#include "ui/game/TableServices.h"
#include "ui/game/TableVoice.h"
#include "ui/kit/BidItemX.h"
#include "ui/kit/StopItemX.h"
#include "ui/kit/TapisView.h"
#include "ui/table/CardView.h"
#include "ui/table/HandDisplay.h"
#include "ui/table/TableCenterView.h"

#include "events/EventManager.h"
#include "game/BiddingRules.h"
#include "game/TableGeometry.h"
#include "game/TableSpace.h"
#include "model/BridgeUtils.h"
#include "platform/Localization.h"
#include "platform/QVLog.h"
#include "ui/game/GameBidAdvisor.h"
#include "ui/kit/BidItemX.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/StopItemX.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/table/BoardStacking.h"
#include "ui/table/BoxBidItem.h"
#include "ui/table/GameSideBarViewController.h"
#include "ui/table/QVXBidAdvisorViewController.h"
#include "ui/table/QVXContractSetViewController.h"
#include "ui/table/TableShell.h"

#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

namespace qv {

namespace {

// Writes the tag both on the item and in BoardStacking, which orders the scene by it in sortByTag;
// setting just one would let them disagree.
void tagItem(ZoomableItemX* item, int tag) {
    item->setTag(tag);
    BoardStacking::setTag(item, tag);
}

} // namespace

AuctionController::AuctionController(CardTable& table, TableState& state, QObject* parent)
    : QObject(parent)
    , m_table(table)
    , m_state(state) {}

// Makes the user's call: touch is switched off, bidPlayed shows the call at once, and the text
// goes to the sender last, without waiting for the advisor's reply.
void AuctionController::playBid(const QVBid& box) {
    m_table.tableAdvice().userActed();
    m_table.setTouchEnabled(false);
    const QString text = QVBid::stringForBidWithValue(box.value(), box.color()).value_or(QString());
    // This sequence already includes the new call, so it must be built before bidPlayed adds that
    // call to the deal.
    const QString seq = m_state.deal->bidSequenceWithBid(
        QVBid::stringForBidWithValue(box.value(), box.color(), m_state.currentPlayer).value_or(QString()),
        m_state.isViewer);
    const std::optional<RegletteInfo> cached = m_table.advisorCache().value(seq);
    const bool alerts = m_table.services().settings().alert();
    m_bidHasBeenPlayedForThisTurn = true;
    // Box items are created with seat -1, so the call takes its seat from the state here.
    const qint64 seat = m_state.currentPlayer;
    bidPlayed(std::make_shared<QVBid>(box.value(), box.color(), seat, alerts && cached && cached->alert()));
    // Counts the new call too, so its index is n - 1: after four earlier calls n is 5 and the
    // index 4. The reply below needs both numbers.
    const qint64 n = m_state.deal->playedBids().size();
    QPointer<BidItemX> view(m_playedBidsView.isEmpty() ? nullptr : m_playedBidsView.last());
    if (!m_state.isMultiplayer) {
        if (EventManager* events = m_table.services().events())
            events->setPollingFrequency(EventManager::PollingFrequency::fast);
    }
    if (m_table.views().center)
        m_table.views().center->unfocusAllPlayer(true);
    // Asked only when alerts are on and the sequence is not cached; a cached answer has already
    // set the alert above. The reply may come after the table closed or the view was deleted,
    // hence the guarded pointers.
    if (!cached && alerts) {
        QPointer<AuctionController> self(this);
        m_table.services().game().getRegletteWithBids(
            seq, m_state.gameID.value_or(QString()),
            [self, seq, view, n](const std::optional<RegletteInfo>& info, const ErrorPtr& error) {
                if (!self || self->m_state.closed || error || !info)
                    return;
                // Stored whether or not the call is an alert, and even if the reply is too late to
                // show, so the same sequence finds it in the cache next time.
                self->m_table.advisorCache().insert(seq, info);
                // Too late once four more bids have followed.
                if (!info->alert() || self->m_state.deal->playedBids().size() >= n + 4 || !view)
                    return;
                // The deal and the view hold separate copies of the call, so both are marked.
                // value() gives null if the deal has no call at that index.
                const QVBidPtr played = self->m_state.deal->playedBids().value(n - 1);
                if (played)
                    played->setIsAlert(true);
                view->bid()->setIsAlert(true);
                view->showAlertIfNeeded();
                if (played && self->m_state.isBidsPhase)
                    self->addFlag(*played, n - 1, true);
                if (GameSideBarViewController* game = self->m_table.sideBar())
                    game->updateSequence();
            });
    }
    m_table.sender().playBid(text, 2);
}

// Stops event processing, stores the contract and offers it for an answer, by the first of three
// ways available: a panel from the services, a panel in the table's window, or a plain popup. The
// deal moves on only through one of the two closures below, the panel's own actions or
// contractPanelUnanswered.
void AuctionController::contractSet(const Contract& contract) {
    m_table.setProcessEvent(false);
    m_state.deal->setContract(contract);
    m_state.deal->setDeclarant(contract.declarant());
    if (!m_state.isViewer)
        m_table.tableVoice().playContractVoice(contract);
    if (m_table.views().center)
        m_table.views().center->setContract(contract, !m_state.isViewer && m_table.animationsEnabled());
    const bool passedOut = contract.isPass();
    const bool leader = m_state.table->playerIsAdmin();
    const DealEndRules::PanelButtons buttons =
        DealEndRules::contractPanel(passedOut, m_state.deal->isReplay(),
                                    m_state.tournament ? m_state.tournament->categoryID() : -1, leader);
    m_state.contractDisplayed = true;
    QPointer<AuctionController> self(this);
    // The answer comes after this method has returned, so the contract is captured by value and
    // both closures first check that the controller exists and the table is open.
    auto play = [self, contract] {
        if (self && !self->m_state.closed)
            self->endBids(contract);
    };
    auto closeDeal = [self] {
        if (self && !self->m_state.closed)
            self->m_table.loadNextScreen();
    };
    if (m_table.services().contractPanel) {
        m_table.services().contractPanel(contract, buttons, play, closeDeal);
        return;
    }
    if (TableShell::installed()) {
        // The panel it replaces answers nothing for this deal.
        if (QVXContractSetViewController* old = m_table.views().contractPanel) {
            old->setUnansweredHandler({});
            delete old;
        }
        auto* panel = new QVXContractSetViewController;
        m_table.views().contractPanel = panel;
        panel->setGameViewController(m_table.link());
        const bool invertNS = m_table.services().settings().invertNS();
        // The swap applies only if the setting is on and the declarer is the partner of the player
        // on table; when that player declares, nothing is inverted.
        const bool willInvertNS =
            invertNS && m_state.deal->declarant() == Table::partnerForPlayer(m_state.playerOnTable);
        panel->setContract(contract, BridgeUtils::playerForLetter(QString(m_state.deal->dealer())),
                           m_state.deal->vulnerability(), willInvertNS, m_state.deal->isReplay());
        const QPair<DealEndRules::PanelAction, QVXRoundedButton*> rows[] = {
            {buttons.button1, panel->button1()}, {buttons.button2, panel->button2()}};
        // Each button gets its action from the rules. Continue and Close both load the next screen
        // and differ only in their label.
        for (const auto& [action, button] : rows) {
            switch (action) {
            case DealEndRules::PanelAction::Hidden:
                button->hide();
                break;
            case DealEndRules::PanelAction::Restart:
                panel->configureButton(button, QStringLiteral("Restart"),
                                       QVXContractSetViewController::Action::RestartReplay);
                break;
            case DealEndRules::PanelAction::Continue:
                panel->configureButton(button, QStringLiteral("Continue"),
                                       QVXContractSetViewController::Action::LoadNextScreen);
                break;
            case DealEndRules::PanelAction::Close:
                panel->configureButton(button, QStringLiteral("Close"),
                                       QVXContractSetViewController::Action::LoadNextScreen);
                break;
            case DealEndRules::PanelAction::Play:
                panel->configureButton(button, QStringLiteral("Play"),
                                       QVXContractSetViewController::Action::Play);
                break;
            }
        }
        panel->button3()->setVisible(buttons.button3);
        // A panel taken away before its answer (another popup in its place) leaves the pump
        // stopped: the deal goes on as by its main button.
        panel->setUnansweredHandler([self, deal = m_state.deal] {
            if (self)
                self->contractPanelUnanswered(deal);
        });
        TableShell::current().showPopup(panel);
        return;
    }
    // Without a window around the table, a popup offers the panel's one button.
    const QString title =
        passedOut ? L(QStringLiteral("PA"))
                  : contract.toPBN() + u' ' + BridgeUtils::fullStringForPlayer(contract.declarant());
    if (buttons.button2 == DealEndRules::PanelAction::Play)
        m_table.showInfoPopup(title, {}, L(QStringLiteral("Play")), play);
    else
        m_table.showInfoPopup(title, {}, L(QStringLiteral("Close")), closeDeal);
}

// Does what the panel's main button would have done, but only if the question is still open: the
// table is not closed, the same deal is on it, its contract was shown and no other contract panel
// is in place. The deal is passed in so that a late notice from an earlier deal is ignored.
void AuctionController::contractPanelUnanswered(const DealPtr& deal) {
    if (m_state.closed || !deal || m_state.deal != deal || !m_state.contractDisplayed ||
        m_table.views().contractPanel)
        return;
    const std::optional<Contract> contract = deal->contract();
    if (!contract)
        return;
    QVLog::info(QStringLiteral("contract panel unanswered"));
    if (contract->isPass())
        m_table.loadNextScreen();
    else
        endBids(*contract);
}

// Closes the auction and starts the card phase. isBidsPhase is cleared before startCards, and from
// then on createBiddingBox builds no box and showCallsMade does nothing.
void AuctionController::endBids(const Contract& contract) {
    QVLog::info(QStringLiteral("enBids"));
    m_table.setProcessEvent(false);
    m_state.isBidsPhase = false;
    m_state.deal->setContract(contract);
    m_state.deal->setDeclarant(contract.declarant());
    if (GameSideBarViewController* game = m_table.sideBar())
        game->contractSet();
    // The seat after the declarer plays first, with seats 0 to 3 going round: declarer 1 gives 2,
    // declarer 3 gives (3 + 1) % 4 = 0.
    m_state.deal->setCurrentPlayer((contract.declarant() + 1) % 4);
    // A passed-out deal is counted as played here, if there is a tournament to count it in.
    if (contract.isPass() && m_state.tournament)
        m_state.tournament->incrementPlayedDeals();
    m_table.startCards();
}

// Removes the played calls and every seat's flags, but not the box, which deleteBiddingBox
// handles. The selection is dropped first, since it may point to one of the calls deleted next.
void AuctionController::removeAuctionViews() {
    m_selectedBid = nullptr;
    qDeleteAll(m_playedBidsView);
    m_playedBidsView.clear();
    for (qint64 seat = 0; seat < 4; ++seat)
        removeFlags(seat);
}

float AuctionController::getBidSize() const {
    return m_table.placement().bidSize();
}

TableGeometry::BidRowFrame AuctionController::bidRowFrame() const {
    return m_table.placement().bidRowFrame();
}

void AuctionController::deleteBiddingBox() {
    qDeleteAll(m_bids);
    m_bids.clear();
}

// Rebuilds the box from nothing. The old one is deleted before the checks, so a call outside the
// auction simply leaves the table without a box.
void AuctionController::createBiddingBox() {
    deleteBiddingBox();
    if (!m_state.isBidsPhase || !m_table.views().board)
        return;
    // Five strains of seven levels make 35 bids; pass, double and redouble bring the box to 38
    // items. None has a seat yet, hence the -1.
    QList<QVBid> box;
    for (qint64 strain = 4; strain >= 0; --strain)
        for (qint64 level = 0; level < 7; ++level)
            box.append(QVBid(level, strain, -1, false));
    for (qint64 special : {QVBid::kPass, QVBid::kDouble, QVBid::kRedouble})
        box.append(QVBid(special, QVBid::kSpecialColor, -1, false));
    for (const QVBid& bid : box) {
        auto* item = new BoxBidItem;
        item->setFlat(m_flatBids);
        item->setDisplayLargePass(bid.isPass());
        item->setBidAndUpdate(std::make_shared<QVBid>(bid));
        item->setUserInteractionEnabled(true);
        tagItem(item, BiddingRules::bidTag(bid));
        connect(item, &BidItemX::bidTouched, this, [this](BidItemX* touched) { bidTouched(touched); });
        m_table.views().board->boardScene()->addItem(item);
        m_bids.append(item);
    }
    // Items are placed first, then locked or opened for the seat to call, and sorted once all of
    // them are in the scene with their tags.
    updateBids();
    updateBidsForPlayer(m_state.deal->currentPlayer());
    BoardStacking::sortByTag(m_table.views().board->boardScene());
}

// Computes every box item's place and size again from the current table rectangle. The positions
// are relative to that rectangle, so its top left is added before the change to board coordinates.
void AuctionController::updateBids() {
    const float s = getBidSize();
    const QRectF rect = m_table.tableRect();
    for (BidItemX* item : std::as_const(m_bids)) {
        const QPointF p = TableGeometry::positionForBid(*item->bid(), rect.size(), s);
        const QSizeF size = TableGeometry::boxBidSize(*item->bid(), rect.size(), s);
        // The selected call keeps its zoom in its new place.
        item->placeAround(m_table.toBoard(rect.topLeft() + p), size);
    }
    followSelectedBid();
}

void AuctionController::followSelectedBid() {
    if (m_selectedBid)
        m_table.advisor().followBid(m_selectedBid);
}

// Sets which box items can be used and how opaque they are for the given seat, from the highest
// bid so far, whether it is the user's turn and whether double and redouble are open to that seat.
void AuctionController::updateBidsForPlayer(qint64 seat) {
    const QVBidPtr higher = m_state.deal->higherBid();
    const bool usersTurn = seat == m_state.playerOnTable;
    const bool x = m_state.deal->xBidEnabledForPlayer(seat);
    const bool xx = m_state.deal->xxBidEnabledForPlayer(seat);
    for (BidItemX* item : std::as_const(m_bids)) {
        // lock() and unlock() are called only on a change, so an item already in the right state
        // is left alone; the opacity is set each time.
        const bool wasLocked = item->face().isLocked();
        const BiddingRules::BoxBidState state =
            BiddingRules::boxBidState(*item->bid(), wasLocked, higher.get(), usersTurn, x, xx);
        if (state.locked && !wasLocked)
            item->lock();
        else if (!state.locked && wasLocked)
            item->unlock();
        item->setOpacity(state.alpha);
    }
}

// Common entry for clicks on box items and on played calls. It gathers the table's state into a
// ClickState, lets BiddingRules decide, and carries out the result.
void AuctionController::bidTouched(BidItemX* view) {
    if (!view || m_state.closed)
        return;
    if (GameSideBarViewController* game = m_table.sideBar())
        game->unzoomBidsInSequence();
    BiddingRules::ClickState state;
    state.isViewer = m_state.isViewer;
    state.touchesEnabled = m_table.touchesEnabled();
    state.needTouchToContinue = m_table.needTouchToContinue();
    state.waitingForTrickCollection = m_table.waitingForTrickCollection();
    state.locked = view->face().isLocked();
    // Both kinds of item share this handler, so a call is taken as part of the box when it is not
    // among the played ones.
    state.isBoxBid = !m_playedBidsView.contains(view);
    state.isSelected = m_selectedBid == view;
    state.value = view->bid() ? view->bid()->value() : 0;
    switch (BiddingRules::click(state)) {
    case BiddingRules::Click::Ignore:
    case BiddingRules::Click::ShowMeaning: // the meaning panel belongs to the bid advisor
        return;
    case BiddingRules::Click::Unselect:
        if (m_selectedBid)
            unSelectBid(m_selectedBid);
        return;
    // The choice is answered later, so both the controller and the item are guarded. Yes plays the
    // call if the item still exists, No drops the selection, and either one closes the popup.
    case BiddingRules::Click::ConfirmSeven: {
        QPointer<AuctionController> self(this);
        QPointer<BidItemX> bid(view);
        m_table.showChoicePopup(
            L(QStringLiteral("Warning")), L(QStringLiteral("confirmBid7")), L(QStringLiteral("Yes")),
            L(QStringLiteral("No")),
            [self, bid] {
                if (self && !self->m_state.closed && bid)
                    self->playBid(*bid->bid());
                QVXPopupManager::sharedManager().closePopup();
            },
            [self] {
                if (self && self->m_selectedBid)
                    self->unSelectBid(self->m_selectedBid);
                QVXPopupManager::sharedManager().closePopup();
            },
            // Nothing waits: the call stays selected for another click.
            {});
        return;
    }
    case BiddingRules::Click::Play:
        playBid(*view->bid());
        return;
    case BiddingRules::Click::Select:
        selectBid(view);
        return;
    }
}

// Makes one call the selected one, letting go of the previous one first. The new tag only takes
// effect on the stacking through the sort, which runs before the zoom begins.
void AuctionController::selectBid(BidItemX* view) {
    if (view == m_selectedBid)
        return;
    if (m_selectedBid)
        unSelectBid(m_selectedBid);
    m_selectedBid = view;
    tagItem(view, BiddingRules::kSelectedBidTag);
    BoardStacking::sortByTag(m_table.views().board->boardScene());
    view->setZoomDuration(int(m_table.seconds(0.1) * 1000));
    view->zoomIn();
    // A call from the box is not in the played list, so its index is -1 and the advisor gets
    // kNotFound in place of a position.
    const qsizetype played = m_playedBidsView.indexOf(view);
    m_table.showRegletteForBid(view, played < 0 ? GameBidAdvisor::kNotFound : quint64(played));
}

// Undoes selectBid: hides the reglette, gives the item back its tag, shrinks it and sorts again.
// The selection is cleared last because the zoom out still goes through it.
void AuctionController::unSelectBid(BidItemX* view) {
    if (!view)
        return;
    m_table.hideReglette();
    const qsizetype played = m_playedBidsView.indexOf(view);
    tagItem(view, played < 0 ? BiddingRules::bidTag(*view->bid()) : BiddingRules::playedBidTag(played));
    const float s = getBidSize();
    // The item returns to its normal size, which is the box size for a box call and a square of
    // the bid size for a played one.
    if (m_selectedBid)
        m_selectedBid->zoomOut(played < 0
                                   ? TableGeometry::boxBidSize(*view->bid(), m_table.tableRect().size(), s)
                                   : QSizeF(s, s));
    BoardStacking::sortByTag(m_table.views().board->boardScene());
    m_selectedBid = nullptr;
}

// Searches from the newest call back, so the first match is the seat's latest; null means the seat
// has not called yet.
BidItemX* AuctionController::lastBidFromPlayer(qint64 seat) const {
    for (qsizetype i = m_playedBidsView.size() - 1; i >= 0; --i)
        if (m_playedBidsView.at(i)->bid()->player() == seat)
            return m_playedBidsView.at(i);
    return nullptr;
}

// The index must be a valid one in the deal's list, as at() does not check it in release builds.
// The index of the seat's stop flag goes along, or -1 without one, so the placement can take the
// flag into account.
TableGeometry::Placement AuctionController::playedBidPlacement(qint64 index, bool flag) const {
    const qint64 seat = m_state.deal->playedBids().at(index)->player();
    const StopItemX* stop = seat >= 0 && seat < 4 ? m_stopViews[size_t(seat)] : nullptr;
    return m_table.placement().playedBid(index, flag, stop ? stop->index() : -1);
}

// Lays out the played calls again, then their flags and the advisor's link to the selected call.
void AuctionController::updatePlayedBidsPositions() {
    const float d = getBidSize();
    // The two lists can differ in length, since bidPlayed adds to the deal before it adds the
    // view. With five calls recorded and four views, only the first four are placed.
    const qsizetype count = std::min(m_playedBidsView.size(), m_state.deal->playedBids().size());
    for (qsizetype i = 0; i < count; ++i) {
        BidItemX* view = m_playedBidsView.at(i);
        const TableGeometry::Placement place = playedBidPlacement(i, false);
        // Calls read upright at every seat: a row beside East or West is not turned with it.
        view->setRotation(0);
        view->placeAround(m_table.toBoard(place.center), QSizeF(d, d));
    }
    updateStopsAndAlerts();
    followSelectedBid();
}

void AuctionController::updateStopsAndAlerts() {
    const TablePlacement placement = m_table.placement();
    const float d = placement.bidSize();
    for (size_t seat = 0; seat < 4; ++seat) {
        for (StopItemX* flag : {m_stopViews[seat], m_alertViews[seat]}) {
            // Seats without a flag are skipped, and so is a flag whose call index is beyond the
            // deal's list.
            if (!flag || flag->index() >= m_state.deal->playedBids().size())
                continue;
            // An alert's place depends on whether the same seat has a stop flag on that call or an
            // earlier one; a stop is placed as a flag from its own index alone.
            const TableGeometry::Placement place =
                flag->isAlert()
                    ? placement.alert(flag->index(), m_stopViews[seat] != nullptr &&
                                                         m_stopViews[seat]->index() <= flag->index())
                    : placement.playedBid(flag->index(), true, -1);
            flag->setRotation(0);
            flag->setSize(QSizeF(d, d));
            flag->setCenter(m_table.toBoard(place.center));
        }
    }
}

// Creates a stop or alert flag for a call and stores it under the call's seat. The slot is
// replaced, not deleted, so it should be empty beforehand; during the auction bidPlayed sees to
// that with removeFlags.
StopItemX* AuctionController::addFlag(const QVBid& bid, qint64 index, bool alert) {
    auto* flag = new StopItemX(QSizeF(getBidSize(), getBidSize()));
    flag->setIsAlert(alert);
    flag->setBid(std::make_shared<QVBid>(bid));
    flag->setIndex(index);
    flag->setOriginalScale(1.0f);
    flag->setUserInteractionEnabled(true);
    flag->setOpacity(0);
    // One above the tag of the call it belongs to, so the two sort next to each other.
    tagItem(flag, BiddingRules::playedBidTag(index) + 1);
    connect(flag, &StopItemX::stopTouched, this, [this](StopItemX* touched) { stopTouched(touched); });
    m_table.views().board->boardScene()->addItem(flag);
    (alert ? m_alertViews : m_stopViews)[size_t(bid.player() & 3)] = flag;
    updateStopsAndAlerts();
    // No start value is set, so the animation begins at the current opacity, the 0 given above. It
    // is a child of the flag and is deleted with it.
    auto* fade = new QPropertyAnimation(flag, "opacity", flag);
    fade->setDuration(int(m_table.seconds(0.25) * 1000));
    fade->setEndValue(1.0);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
    return flag;
}

// Deletes both flags of one seat and ignores a seat outside 0 to 3. The slots are set to null
// because playedBidPlacement and updateStopsAndAlerts read them on the next layout.
void AuctionController::removeFlags(qint64 seat) {
    if (seat < 0 || seat > 3)
        return;
    for (auto* slots : {&m_stopViews, &m_alertViews}) {
        delete (*slots)[size_t(seat)];
        (*slots)[size_t(seat)] = nullptr;
    }
}

// A click on a flag drops the current selection even when touches are off; only the explanation
// after it needs an open table with touches enabled.
void AuctionController::stopTouched(StopItemX* flag) {
    m_table.hideReglette();
    if (m_selectedBid)
        unSelectBid(m_selectedBid);
    if (!m_table.touchesEnabled() || !flag || m_state.closed)
        return;
    if (flag->isAlert()) {
        m_table.showInfoPopup(L(QStringLiteral("Alert")), L(QStringLiteral("alertExplanation")),
                              L(QStringLiteral("Close")), {});
        return;
    }
    m_table.advisor().showStopExplanation(flag);
}

// Puts a call on the table, whether made here by playBid or handed in from elsewhere. The pump is
// resumed when the flight ends, so a null call, which has no flight, must resume it at once.
void AuctionController::bidPlayed(const QVBidPtr& bid) {
    if (!bid)
        return m_table.resumePump();
    const qint64 seat = bid->player();
    if (m_state.isBidsPhase && seat >= 0 && seat < 4) {
        const bool flagged = m_stopViews[size_t(seat)] || m_alertViews[size_t(seat)];
        removeFlags(seat);
        // The seat's calls close up on the slot its flag held before the new call lands there.
        if (flagged)
            updatePlayedBidsPositions();
    }
    // Read before the deal records the new call. Afterwards it could be the new call itself, and
    // isStop would compare the bid with itself.
    const QVBidPtr higher = m_state.deal->higherBid();
    if (m_selectedBid)
        unSelectBid(m_selectedBid);
    m_state.deal->bidPlayedWithValue(bid->value(), bid->color(), bid->player(), bid->isAlert());
    if (GameSideBarViewController* game = m_table.sideBar())
        game->bidPlayed();
    const float s = getBidSize();
    BidItemX* view = addPlayedBidView(*bid);
    const qint64 idx = m_state.deal->playedBids().size() - 1;
    BoardStacking::sortByTag(m_table.views().board->boardScene());
    m_table.updateSideAdvisorToLastPlayed();

    // The flight starts at the box's bid, else at the table centre's corner.
    QPointF start = m_table.tableCenterSceneRect().bottomLeft();
    for (qsizetype i = m_bids.size() - 1; i >= 0; --i) {
        const QVBidPtr& box = m_bids.at(i)->bid();
        if (box->color() == bid->color() && box->value() == bid->value()) {
            start = m_bids.at(i)->center();
            break;
        }
    }
    view->setCenter(start);
    const bool isStop = BiddingRules::isStop(higher.get(), *bid);
    if (!m_state.isViewer)
        m_table.tableVoice().playBidVoice(*bid, isStop);
    if (bid->isAlert())
        view->showAlertIfNeeded();
    // The stop flag goes in before the alert flag, whose place depends on it.
    if (isStop)
        addFlag(*bid, idx, false);
    const bool alerts = m_table.services().settings().alert();
    if (bid->isAlert() && alerts)
        addFlag(*bid, idx, true);
    // The box is prepared for the next seat, counting round from 3 to 0: current player 2 gives 3,
    // while 3 or a negative value gives 0.
    if (!m_state.deal->bidsFinished())
        updateBidsForPlayer(
            m_state.currentPlayer + 1 >= 4 || m_state.currentPlayer < 0 ? 0 : m_state.currentPlayer + 1);

    const TableGeometry::Placement place = playedBidPlacement(idx, false);
    const QPointF target = m_table.toBoard(place.center);
    auto* flight = new QParallelAnimationGroup(view);
    auto* move = new QPropertyAnimation(view, "pos", flight);
    // The animation moves the item's top left corner while the target is a centre, so half the
    // size is taken off: with s at 40, a centre of (100, 60) gives (80, 40).
    move->setEndValue(target - QPointF(s / 2, s / 2));
    const int ms =
        int(m_table.seconds(TableGeometry::playedBidsAnimationDuration(m_table.animationSpeed())) * 1000);
    move->setDuration(ms);
    // The next event is let through only after the call has landed. If the table closed during the
    // flight, neither the pump nor the layout is touched.
    connect(flight, &QAbstractAnimation::finished, this, [this] {
        if (m_state.closed)
            return;
        m_table.resumePump();
        updatePlayedBidsPositions();
    });
    // Started on the next turn of the loop: a zero-length flight must not finish inside this call.
    QTimer::singleShot(0, flight, [flight] { flight->start(QAbstractAnimation::DeleteWhenStopped); });
}

// Creates the view of a played call with its own copy of the bid and appends it to the list. The
// caller still has to place it and sort the scene.
BidItemX* AuctionController::addPlayedBidView(const QVBid& bid) {
    const float s = getBidSize();
    auto* view = new BidItemX(QSizeF(s, s));
    view->setFlat(m_flatBids);
    view->setBorder(true);
    view->setBidAndUpdate(std::make_shared<QVBid>(bid.value(), bid.color(), bid.player(), bid.isAlert()));
    view->setUserInteractionEnabled(true);
    view->setDisplayLargePass(false);
    connect(view, &BidItemX::bidTouched, this, [this](BidItemX* touched) { bidTouched(touched); });
    m_table.views().board->boardScene()->addItem(view);
    m_playedBidsView.append(view);
    // The view was just appended, so size minus one is its own index; the first call gets the tag
    // for 0.
    tagItem(view, BiddingRules::playedBidTag(m_playedBidsView.size() - 1));
    return view;
}

// Builds the views for calls that are already in the deal, without flight or voice. It runs only
// during the auction and while no played call is shown, so a second run cannot add them twice.
void AuctionController::showCallsMade() {
    // Each call is placed by its index in the auction: those made before the table opened are there too.
    if (!m_state.isBidsPhase || !m_playedBidsView.isEmpty() || !m_table.views().board)
        return;
    // A seat's flag stands by its latest call only, as when the calls were made at this table.
    const bool alerts = m_table.services().settings().alert();
    std::array<QVBidPtr, 4> stops{};
    std::array<QVBidPtr, 4> alerted{};
    std::array<qint64, 4> at{};
    QVBidPtr higher;
    const QList<QVBidPtr>& calls = m_state.deal->playedBids();
    for (qsizetype i = 0; i < calls.size(); ++i) {
        const QVBidPtr& bid = calls.at(i);
        if (!bid)
            continue;
        if (bid->isAlert())
            addPlayedBidView(*bid)->showAlertIfNeeded();
        else
            addPlayedBidView(*bid);
        const size_t seat = size_t(bid->player() & 3);
        // Each later call by a seat overwrites its entries. If seat 1 makes a stop bid at index 1
        // and passes at index 5, its stop entry is null again and no flag is added.
        stops[seat] = BiddingRules::isStop(higher.get(), *bid) ? bid : nullptr;
        alerted[seat] = alerts && bid->isAlert() ? bid : nullptr;
        at[seat] = i;
        // Updated after the stop test, so each call is compared with the bids before it. Pass,
        // double and redouble leave the highest bid as it was.
        if (bid->color() != QVBid::kSpecialColor)
            higher = bid;
    }
    // Flags are added once all calls have views, with the stop ahead of the alert as in bidPlayed.
    for (size_t seat = 0; seat < 4; ++seat) {
        if (stops[seat])
            addFlag(*stops[seat], at[seat], false);
        if (alerted[seat])
            addFlag(*alerted[seat], at[seat], true);
    }
    BoardStacking::sortByTag(m_table.views().board->boardScene());
    updatePlayedBidsPositions();
}

BidItemX* AuctionController::selectedBid() const {
    return m_selectedBid;
}

} // namespace qv
