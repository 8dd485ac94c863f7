#include "ui/game/AuctionController.h"
#include "game/GameEventPump.h"
#include "ui/game/GameViewControllerX.h"
#include "ui/game/TableAdvice.h"
#include "ui/game/TableVoice.h"
#include "ui/game/TapisView.h"
#include "ui/kit/BidItemX.h"
#include "ui/kit/StopItemX.h"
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
#include "session/QVCore.h"
#include "ui/game/GameBidAdvisor.h"
#include "ui/kit/BidItemX.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/StopItemX.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/table/BoardStacking.h"
#include "ui/table/GameSideBarViewController.h"
#include "ui/table/QVXContractSetViewController.h"
#include "ui/table/TableShell.h"

#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

namespace qv {

namespace {

void tagItem(ZoomableItemX* item, int tag) {
    item->setTag(tag);
    BoardStacking::setTag(item, tag);
}

} // namespace

AuctionController::AuctionController(GameViewControllerX& screen, TableState& state)
    : m_screen(screen)
    , m_state(state) {}

void AuctionController::playBid(const QVBid& box) {
    m_screen.m_advice->userActed();
    m_screen.setTouchEnabled(false);
    const QString text = QVBid::stringForBidWithValue(box.value(), box.color()).value_or(QString());
    const QString seq = m_state.deal->bidSequenceWithBid(
        QVBid::stringForBidWithValue(box.value(), box.color(), m_state.currentPlayer).value_or(QString()),
        m_state.isViewer);
    const std::optional<RegletteInfo> cached = m_screen.m_advisorCache.value(seq);
    const bool alerts = m_screen.m_services.settings().alert();
    m_bidHasBeenPlayedForThisTurn = true;
    const qint64 seat = m_state.currentPlayer;
    bidPlayed(std::make_shared<QVBid>(box.value(), box.color(), seat, alerts && cached && cached->alert()));
    const qint64 n = m_state.deal->playedBids().size();
    QPointer<BidItemX> view(m_playedBidsView.isEmpty() ? nullptr : m_playedBidsView.last());
    if (!m_state.isMultiplayer) {
        if (EventManager* events = m_screen.m_services.events())
            events->setPollingFrequency(EventManager::PollingFrequency::fast);
    }
    if (m_screen.m_tableCenter)
        m_screen.m_tableCenter->unfocusAllPlayer(true);
    if (!cached && alerts) {
        QPointer<GameViewControllerX> self(&m_screen);
        m_screen.m_services.game().getRegletteWithBids(
            seq, m_state.gameID.value_or(QString()),
            [self, seq, view, n](const std::optional<RegletteInfo>& info, const ErrorPtr& error) {
                if (!self || self->m_state.closed || error || !info)
                    return;
                self->m_advisorCache.insert(seq, info);
                // Too late once four more bids have followed.
                if (!info->alert() || self->m_state.deal->playedBids().size() >= n + 4 || !view)
                    return;
                const QVBidPtr played = self->m_state.deal->playedBids().value(n - 1);
                if (played)
                    played->setIsAlert(true);
                view->bid()->setIsAlert(true);
                view->showAlertIfNeeded();
                if (played && self->m_state.isBidsPhase)
                    self->addFlag(*played, n - 1, true);
                if (GameSideBarViewController* game = self->sideBar())
                    game->updateSequence();
            });
    }
    m_screen.sender().playBid(text, 2);
}

void AuctionController::contractSet(const Contract& contract) {
    m_screen.setProcessEvent(false);
    m_state.deal->setContract(contract);
    m_state.deal->setDeclarant(contract.declarant());
    if (!m_state.isViewer)
        m_screen.m_voice->playContractVoice(contract);
    if (m_screen.m_tableCenter)
        m_screen.m_tableCenter->setContract(contract, !m_state.isViewer && m_screen.m_animationsEnabled);
    const bool passedOut = contract.isPass();
    const bool leader = m_state.table->playerIsAdmin();
    const DealEndRules::PanelButtons buttons =
        DealEndRules::contractPanel(passedOut, m_state.deal->isReplay(),
                                    m_state.tournament ? m_state.tournament->categoryID() : -1, leader);
    m_state.contractDisplayed = true;
    QPointer<GameViewControllerX> self(&m_screen);
    auto play = [self, contract] {
        if (self && !self->m_state.closed)
            self->endBids(contract);
    };
    auto closeDeal = [self] {
        if (self && !self->m_state.closed)
            self->loadNextScreen();
    };
    if (m_screen.m_services.contractPanel) {
        m_screen.m_services.contractPanel(contract, buttons, play, closeDeal);
        return;
    }
    if (TableShell::installed()) {
        delete m_screen.m_contractSetViewController;
        auto* panel = new QVXContractSetViewController;
        m_screen.m_contractSetViewController = panel;
        panel->setGameViewController(&m_screen);
        const bool invertNS = m_screen.m_services.settings().invertNS();
        const bool willInvertNS =
            invertNS && m_state.deal->declarant() == Table::partnerForPlayer(m_state.playerOnTable);
        panel->setContract(contract, BridgeUtils::playerForLetter(QString(m_state.deal->dealer())),
                           m_state.deal->vulnerability(), willInvertNS, m_state.deal->isReplay());
        const QPair<DealEndRules::PanelAction, QVXRoundedButton*> rows[] = {
            {buttons.button1, panel->button1()}, {buttons.button2, panel->button2()}};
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
        TableShell::current().showPopup(panel);
        return;
    }
    // Without a window around the table, a popup offers the panel's one button.
    const QString title =
        passedOut ? L(QStringLiteral("PA"))
                  : contract.toPBN() + u' ' + BridgeUtils::fullStringForPlayer(contract.declarant());
    if (buttons.button2 == DealEndRules::PanelAction::Play)
        m_screen.showInfoPopup(title, {}, L(QStringLiteral("Play")), play);
    else
        m_screen.showInfoPopup(title, {}, L(QStringLiteral("Close")), closeDeal);
}

void AuctionController::endBids(const Contract& contract) {
    QVLog::info(QStringLiteral("enBids"));
    m_screen.setProcessEvent(false);
    m_state.isBidsPhase = false;
    m_state.deal->setContract(contract);
    m_state.deal->setDeclarant(contract.declarant());
    if (GameSideBarViewController* game = m_screen.sideBar())
        game->contractSet();
    m_state.deal->setCurrentPlayer((contract.declarant() + 1) % 4);
    if (contract.isPass() && m_state.tournament)
        m_state.tournament->incrementPlayedDeals();
    m_screen.startCards();
}

void AuctionController::removeAuctionViews() {
    m_selectedBid = nullptr;
    qDeleteAll(m_playedBidsView);
    m_playedBidsView.clear();
    for (qint64 seat = 0; seat < 4; ++seat)
        removeFlags(seat);
}

float AuctionController::getBidSize() const {
    return m_screen.placement().bidSize();
}

TableGeometry::BidRowFrame AuctionController::bidRowFrame() const {
    return m_screen.placement().bidRowFrame();
}

void AuctionController::createBiddingBox() {
    qDeleteAll(m_bids);
    m_bids.clear();
    if (!m_state.isBidsPhase || !m_screen.m_boardView)
        return;
    QList<QVBid> box;
    for (qint64 strain = 4; strain >= 0; --strain)
        for (qint64 level = 0; level < 7; ++level)
            box.append(QVBid(level, strain, -1, false));
    for (qint64 special : {QVBid::kPass, QVBid::kDouble, QVBid::kRedouble})
        box.append(QVBid(special, QVBid::kSpecialColor, -1, false));
    for (const QVBid& bid : box) {
        auto* item = new BidItemX;
        item->setFlat(m_flatBids);
        item->setDisplayLargePass(bid.isPass());
        item->setBidAndUpdate(std::make_shared<QVBid>(bid));
        item->setUserInteractionEnabled(true);
        tagItem(item, BiddingRules::bidTag(bid));
        QObject::connect(item, &BidItemX::bidTouched, &m_screen,
                         [this](BidItemX* touched) { bidTouched(touched); });
        m_screen.m_boardView->boardScene()->addItem(item);
        m_bids.append(item);
    }
    updateBids();
    updateBidsForPlayer(m_state.deal->currentPlayer());
    BoardStacking::sortByTag(m_screen.m_boardView->boardScene());
}

void AuctionController::updateBids() {
    const float s = getBidSize();
    const QRectF rect = m_screen.tableRect();
    for (BidItemX* item : std::as_const(m_bids)) {
        if (item == m_selectedBid)
            continue;
        const QPointF p = TableGeometry::positionForBid(*item->bid(), rect.size(), s);
        const QSizeF size = TableGeometry::boxBidSize(*item->bid(), rect.size(), s);
        const QPointF centre = m_screen.toBoard(rect.topLeft() + p);
        item->setFrame(QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size));
    }
}

void AuctionController::updateBidsForPlayer(qint64 seat) {
    const QVBidPtr higher = m_state.deal->higherBid();
    const bool usersTurn = seat == m_state.playerOnTable;
    const bool x = m_state.deal->xBidEnabledForPlayer(seat);
    const bool xx = m_state.deal->xxBidEnabledForPlayer(seat);
    for (BidItemX* item : std::as_const(m_bids)) {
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

void AuctionController::bidTouched(BidItemX* view) {
    if (!view || m_state.closed)
        return;
    if (GameSideBarViewController* game = m_screen.sideBar())
        game->unzoomBidsInSequence();
    BiddingRules::ClickState state;
    state.isViewer = m_state.isViewer;
    state.touchesEnabled = m_screen.m_cardPlay->m_touchesEnabled;
    state.needTouchToContinue = m_screen.m_tricks->m_needTouchToContinue;
    state.waitingForTrickCollection = m_screen.m_tricks->m_waitingForTrickCollection;
    state.locked = view->face().isLocked();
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
    case BiddingRules::Click::ConfirmSeven: {
        QPointer<GameViewControllerX> self(&m_screen);
        QPointer<BidItemX> bid(view);
        m_screen.showChoicePopup(
            L(QStringLiteral("Warning")), L(QStringLiteral("confirmBid7")), L(QStringLiteral("Yes")),
            L(QStringLiteral("No")),
            [self, bid] {
                if (self && !self->m_state.closed && bid)
                    self->playBid(*bid->bid());
                QVXPopupManager::sharedManager().closePopup();
            },
            [self] {
                if (self && self->m_auction->m_selectedBid)
                    self->unSelectBid(self->m_auction->m_selectedBid);
                QVXPopupManager::sharedManager().closePopup();
            });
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

void AuctionController::selectBid(BidItemX* view) {
    if (view == m_selectedBid)
        return;
    if (m_selectedBid)
        unSelectBid(m_selectedBid);
    m_selectedBid = view;
    tagItem(view, BiddingRules::kSelectedBidTag);
    BoardStacking::sortByTag(m_screen.m_boardView->boardScene());
    view->setZoomDuration(int(m_screen.seconds(0.1) * 1000));
    view->zoomIn();
    const qsizetype played = m_playedBidsView.indexOf(view);
    m_screen.showRegletteForBid(view, played < 0 ? GameBidAdvisor::kNotFound : quint64(played));
}

void AuctionController::unSelectBid(BidItemX* view) {
    if (!view)
        return;
    m_screen.hideReglette();
    const qsizetype played = m_playedBidsView.indexOf(view);
    tagItem(view, played < 0 ? BiddingRules::bidTag(*view->bid()) : BiddingRules::playedBidTag(played));
    const float s = getBidSize();
    if (m_selectedBid)
        m_selectedBid->zoomOut(played < 0
                                   ? TableGeometry::boxBidSize(*view->bid(), m_screen.tableRect().size(), s)
                                   : QSizeF(s, s));
    BoardStacking::sortByTag(m_screen.m_boardView->boardScene());
    m_selectedBid = nullptr;
}

BidItemX* AuctionController::lastBidFromPlayer(qint64 seat) const {
    for (qsizetype i = m_playedBidsView.size() - 1; i >= 0; --i)
        if (m_playedBidsView.at(i)->bid()->player() == seat)
            return m_playedBidsView.at(i);
    return nullptr;
}

TableGeometry::Placement AuctionController::playedBidPlacement(qint64 index, bool flag) const {
    const qint64 seat = m_state.deal->playedBids().at(index)->player();
    const StopItemX* stop = seat >= 0 && seat < 4 ? m_stopViews[size_t(seat)] : nullptr;
    return m_screen.placement().playedBid(index, flag, stop ? stop->index() : -1);
}

void AuctionController::updatePlayedBidsPositions() {
    const float d = getBidSize();
    const qsizetype count = std::min(m_playedBidsView.size(), m_state.deal->playedBids().size());
    for (qsizetype i = 0; i < count; ++i) {
        BidItemX* view = m_playedBidsView.at(i);
        if (view == m_selectedBid)
            continue;
        const TableGeometry::Placement place = playedBidPlacement(i, false);
        // Calls read upright at every seat: a row beside East or West is not turned with it.
        view->setRotation(0);
        view->setSize(QSizeF(d, d));
        view->setCenter(m_screen.toBoard(place.center));
    }
    updateStopsAndAlerts();
}

void AuctionController::updateStopsAndAlerts() {
    const TablePlacement placement = m_screen.placement();
    const float d = placement.bidSize();
    for (size_t seat = 0; seat < 4; ++seat) {
        for (StopItemX* flag : {m_stopViews[seat], m_alertViews[seat]}) {
            if (!flag || flag->index() >= m_state.deal->playedBids().size())
                continue;
            const TableGeometry::Placement place =
                flag->isAlert() ? placement.alert(flag->index(), m_stopViews[seat] != nullptr)
                                : placement.playedBid(flag->index(), true, -1);
            flag->setRotation(0);
            flag->setSize(QSizeF(d, d));
            flag->setCenter(m_screen.toBoard(place.center));
        }
    }
}

StopItemX* AuctionController::addFlag(const QVBid& bid, qint64 index, bool alert) {
    auto* flag = new StopItemX(QSizeF(getBidSize(), getBidSize()));
    flag->setIsAlert(alert);
    flag->setBid(std::make_shared<QVBid>(bid));
    flag->setIndex(index);
    flag->setOriginalScale(1.0f);
    flag->setUserInteractionEnabled(true);
    flag->setOpacity(0);
    tagItem(flag, BiddingRules::playedBidTag(index) + 1);
    QObject::connect(flag, &StopItemX::stopTouched, &m_screen,
                     [this](StopItemX* touched) { stopTouched(touched); });
    m_screen.m_boardView->boardScene()->addItem(flag);
    (alert ? m_alertViews : m_stopViews)[size_t(bid.player() & 3)] = flag;
    updateStopsAndAlerts();
    auto* fade = new QPropertyAnimation(flag, "opacity", flag);
    fade->setDuration(int(m_screen.seconds(0.25) * 1000));
    fade->setEndValue(1.0);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
    return flag;
}

void AuctionController::removeFlags(qint64 seat) {
    if (seat < 0 || seat > 3)
        return;
    for (auto* slots : {&m_stopViews, &m_alertViews}) {
        delete (*slots)[size_t(seat)];
        (*slots)[size_t(seat)] = nullptr;
    }
}

void AuctionController::stopTouched(StopItemX* flag) {
    m_screen.hideReglette();
    if (m_selectedBid)
        unSelectBid(m_selectedBid);
    if (!m_screen.m_cardPlay->m_touchesEnabled || !flag || m_state.closed)
        return;
    if (flag->isAlert()) {
        m_screen.showInfoPopup(L(QStringLiteral("Alert")), L(QStringLiteral("alertExplanation")),
                               L(QStringLiteral("Close")), {});
        return;
    }
    if (!m_screen.m_bidAdvisor)
        m_screen.m_bidAdvisor = new GameBidAdvisor(&m_screen);
    m_screen.m_bidAdvisor->showStopExplanation(flag);
}

void AuctionController::bidPlayed(const QVBidPtr& bid) {
    if (!bid)
        return m_screen.resumePump();
    if (m_state.isBidsPhase)
        removeFlags(bid->player());
    const QVBidPtr higher = m_state.deal->higherBid();
    if (m_selectedBid)
        unSelectBid(m_selectedBid);
    m_state.deal->bidPlayedWithValue(bid->value(), bid->color(), bid->player(), bid->isAlert());
    if (GameSideBarViewController* game = m_screen.sideBar())
        game->bidPlayed();
    const float s = getBidSize();
    auto* view = new BidItemX(QSizeF(s, s));
    view->setFlat(m_flatBids);
    view->setBorder(true);
    view->setBidAndUpdate(std::make_shared<QVBid>(bid->value(), bid->color(), bid->player(), bid->isAlert()));
    view->setUserInteractionEnabled(true);
    view->setDisplayLargePass(false);
    QObject::connect(view, &BidItemX::bidTouched, &m_screen,
                     [this](BidItemX* touched) { bidTouched(touched); });
    m_screen.m_boardView->boardScene()->addItem(view);
    m_playedBidsView.append(view);
    const qint64 idx = m_state.deal->playedBids().size() - 1;
    tagItem(view, BiddingRules::playedBidTag(m_playedBidsView.size() - 1));
    BoardStacking::sortByTag(m_screen.m_boardView->boardScene());
    m_screen.updateSideAdvisorToLastPlayed();

    // The flight starts at the box's bid, else at the table centre's corner.
    QPointF start = m_screen.tableCenterSceneRect().bottomLeft();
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
        m_screen.m_voice->playBidVoice(*bid, isStop);
    if (bid->isAlert())
        view->showAlertIfNeeded();
    if (isStop)
        addFlag(*bid, idx, false);
    const bool alerts = m_screen.m_services.settings().alert();
    if (bid->isAlert() && alerts)
        addFlag(*bid, idx, true);
    if (!m_state.deal->bidsFinished())
        updateBidsForPlayer(
            m_state.currentPlayer + 1 >= 4 || m_state.currentPlayer < 0 ? 0 : m_state.currentPlayer + 1);

    const TableGeometry::Placement place = playedBidPlacement(idx, false);
    const QPointF target = m_screen.toBoard(place.center);
    auto* flight = new QParallelAnimationGroup(view);
    auto* move = new QPropertyAnimation(view, "pos", flight);
    move->setEndValue(target - QPointF(s / 2, s / 2));
    const int ms =
        int(m_screen.seconds(TableGeometry::playedBidsAnimationDuration(m_screen.animationSpeed())) * 1000);
    move->setDuration(ms);
    QPointer<GameViewControllerX> self(&m_screen);
    QObject::connect(flight, &QAbstractAnimation::finished, &m_screen, [self] {
        if (!self || self->m_state.closed)
            return;
        self->resumePump();
        self->updatePlayedBidsPositions();
    });
    // Started on the next turn of the loop: a zero-length flight must not finish inside &m_screen call.
    QTimer::singleShot(0, flight, [flight] { flight->start(QAbstractAnimation::DeleteWhenStopped); });
}

BidItemX* AuctionController::selectedBid() const {
    return m_selectedBid;
}

} // namespace qv
