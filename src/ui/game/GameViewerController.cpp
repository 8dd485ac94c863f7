/*
 * Replays a finished deal on the felt of a CardTable, trick by trick, with an overview of the
 * auction, a list of the tricks and the convention profiles. start() loads the viewed deal into
 * m_steps; viewerNext() and viewerPrevious() then take a move from m_steps and animate the cards
 * in m_table->views().playedCards, and the last callback of the move calls stepEnded() to close it
 * and refresh the buttons. Callbacks run later than the call that made them, so they test a
 * QPointer to this object and the m_generation they captured. Raising m_generation thereby drops
 * what is still pending. Layout is computed with y up and goes through TableSpace::toScene()
 * before it reaches the scene.
 */
#include "ui/game/GameViewerController.h"

#include "game/AuctionOverviewLayout.h"
#include "game/CardPlayRules.h"
#include "game/TableGeometry.h"
#include "game/TableSpace.h"
#include "game/TableState.h"
#include "model/ConventionManager.h"
#include "platform/Localization.h"
#include "platform/QVLog.h"
#include "records/PlayerInfo.h"
#include "session/QVCore.h"
#include "sound/QVXSoundManager.h"
#include "ui/game/CardTable.h"
#include "ui/game/TableServices.h"
#include "ui/kit/BidItemX.h"
#include "ui/kit/BridgeDisplay.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/TapisView.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/ConventionEditorSetup.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/QVXPopupButtonData.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/table/BoardStacking.h"
#include "ui/table/CardView.h"
#include "ui/table/GameTableLink.h"
#include "ui/table/HandDisplay.h"
#include "ui/table/QVXTricksViewerViewController.h"
#include "ui/table/TableCenterView.h"

#include <QEvent>
#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QPropertyAnimation>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace qv {

namespace {

// Above the hands (tags 0..52) and the played cards (tag + 5).
constexpr int kOverviewTag = 2000;

// Font and text are set here because the caller centres the item by its boundingRect(), which
// depends on both. The item has no owner until the caller adds it to a scene.
QGraphicsSimpleTextItem* overviewText(const QString& text, const QFont& font, const QColor& color) {
    auto* item = new QGraphicsSimpleTextItem(text);
    item->setFont(font);
    item->setBrush(color);
    BoardStacking::setTag(item, kOverviewTag);
    return item;
}

// A long auction would run past the square's lower edge, under the seat's name and the player's
// pill: its calls and rows shrink together until the last row ends a quarter call above that edge,
// the first row's top and the column centres staying where they are. Gives the calls' size.
float fitRowsInSquare(AuctionOverviewLayout& l, float s) {
    // An empty auction has no first row to measure, and a row step of 0 would be a divisor below;
    // in both cases the size comes back unchanged.
    if (l.bids.isEmpty() || l.rowStep <= 0)
        return s;
    // y up: the first row is the highest.
    const qreal first = l.bids.first().y();
    // The lowest centre is searched for, so the count does not rely on the last call being in the
    // lowest row.
    qreal last = first;
    for (const QPointF& centre : std::as_const(l.bids))
        last = std::min(last, centre.y());
    // Number of gaps between rows, rounded to shed float error: a first row at 300, a last one at
    // 180 and a step of 40 give 3 gaps, that is 4 rows.
    const qreal steps = std::round((first - last) / l.rowStep);
    // room and needed are both measured down from the square's upper edge, which is bottom() with
    // y up, to the centre of the last row. For a height of 300 and calls of 40 the room is 270:
    // the call reaches 20 further down, to 290, and leaves 10, a quarter of 40.
    const qreal room = l.square.height() - 0.75 * s;
    const qreal needed = (l.square.bottom() - first) + steps * l.rowStep;
    if (needed <= room)
        return s;
    // Take room 270, calls of 40, a step of 40, a first centre 20 below the edge and 7 gaps:
    // needed is 300 and f is 0.9. Calls and step become 36, the first centre rises by 2 so that
    // its top stays put, and the last one lands 270 below the edge.
    const qreal f = room / needed;
    const qreal top = first + s / 2.0;
    for (QPointF& centre : l.bids) {
        // The row is worked out from the saved first and the old rowStep. The loop overwrites the
        // first centre in its first pass, and rowStep may change only after the loop, or later
        // rows would be miscounted.
        const qreal row = std::round((first - centre.y()) / l.rowStep);
        centre.setY(top - f * s / 2.0 - row * f * l.rowStep);
    }
    l.rowStep = float(f * l.rowStep);
    return float(f * s);
}

// Fades the item to the opacity, then runs done (at once without animations).
void fade(QGraphicsObject* item, qreal to, int ms, std::function<void()> done) {
    // Even with no time to run, done goes through the event loop and not straight from this call,
    // so callers can rely on their own remaining lines running first. With the item as context,
    // done is dropped if the item is deleted before that.
    if (ms <= 0) {
        item->setOpacity(to);
        QTimer::singleShot(0, item, std::move(done));
        return;
    }
    // No start value is set, so the fade begins at the item's present opacity. The animation
    // deletes itself when it stops and, being a child of the item, goes with it if the item is
    // deleted earlier.
    auto* animation = new QPropertyAnimation(item, "opacity", item);
    animation->setDuration(ms);
    animation->setEndValue(to);
    QObject::connect(animation, &QAbstractAnimation::finished, item, std::move(done));
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace

// The table is borrowed, not owned, and must outlive this object. Nothing is put on the felt
// before start().
GameViewerController::GameViewerController(CardTable& table, QObject* parent)
    : QObject(parent)
    , m_table(&table) {}

// The overview items, buttons and trick list sit in the table's scene and widgets, not under this
// object, so they have to be removed by hand. Widgets that their parent has already deleted read
// as null, and deleting null does nothing. hideBidSequence() still uses the table's views, so the
// table and its scene must be alive at this point.
GameViewerController::~GameViewerController() {
    hideBidSequence();
    delete m_viewerBack.data();
    delete m_viewerNext.data();
    delete m_viewerConventionProfile.data();
    delete m_tricksViewerVC.data();
}

// Callers multiply by 1000 for milliseconds: 0.25 gives 250 with animations and 0 without, which
// fade() and the timers accept as well.
double GameViewerController::seconds(double value) const {
    return m_table->animationsEnabled() ? value : 0.0;
}

// May be called again for another deal: the raised m_generation drops the callbacks of the deal
// before, and the buttons are reused.
void GameViewerController::start() {
    ++m_generation;
    m_viewerDeal = m_table->tableState().viewerDeal;
    // Without a viewed deal this is a replay of no cards and no claim, and the step methods return
    // early on the null deal.
    m_steps = ViewerSteps(m_viewerDeal ? m_viewerDeal->playedCards().size() : 0,
                          m_viewerDeal && m_viewerDeal->claimed());
    QWidget* felt = m_table->views().board;
    // The two buttons are made together, so one test covers both; without it a second start()
    // would stack a new pair on the old one.
    if (!m_viewerBack) {
        for (auto* slot : {&m_viewerBack, &m_viewerNext}) {
            auto* button = new QVXRoundedButton(QRect(0, 0, 56, 40), felt);
            button->setTitle(slot == &m_viewerBack ? QStringLiteral("\u25C0") : QStringLiteral("\u25B6"));
            button->setTitleColor(Qt::white);
            button->setColor(QVColors::orange());
            button->setCommon(true);
            button->setFont(UIDefs::boldFontOfSize(18));
            button->resize(56, 40);
            *slot = button;
        }
        m_viewerBack->setClickHandler([this](QVXRoundedButton*) { prevClicked(); });
        m_viewerNext->setClickHandler([this](QVXRoundedButton*) { nextClicked(); });
        // A resize of the felt reaches layout() through eventFilter(), which puts the buttons and
        // the overview back in their places.
        felt->installEventFilter(this);
    }
    if (!m_viewerConventionProfile) {
        auto* button = new QVXRoundedButton(QRect(0, 0, 200, 30), felt);
        button->setTitleColor(Qt::white);
        button->setColor(QVColors::orange());
        button->setFont(UIDefs::boldFontOfSize(12));
        button->setCommon(true);
        button->setClickHandler([this](QVXRoundedButton*) { showViewerConventionProfile(); });
        m_viewerConventionProfile = button;
    }
    const GamePlayerPtr player = getPlayer();
    const DealPtr deal = m_table->link()->deal();
    // The title must be set before layout() runs, since the button's width is taken from it. A
    // missing player leaves the name blank and a missing deal falls back to profile 0.
    m_viewerConventionProfile->setTitle(
        Localization::format(QStringLiteral("%@ - %@"),
                             {player ? player->pseudo().value_or(QString()) : QString(),
                              m_table->services().core().conventions().getBidsConventionProfileNameWithId(
                                  deal ? deal->conventionProfil() : 0)}));
    m_viewerConventionProfile->show();
    applyButtons();
    showBidSequence();
    layout();
}

// Watches the felt and, once the trick list is open, its container. An event filter runs before
// the widget handles its own resize, so the layout waits for the next turn of the event loop, when
// the new sizes are in place. The base result is returned so that the event still reaches the
// widget.
bool GameViewerController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize)
        QTimer::singleShot(0, this, [this] { layout(); });
    return QObject::eventFilter(watched, event);
}

// The overview is rebuilt, not moved, because its width, call size and positions all follow from
// the scene and the hands as they stand now. It is left alone when it isn't on show.
void GameViewerController::layout() {
    placeButtons();
    if (bidSequenceShown())
        showBidSequence();
    if (m_tricksViewerVC && m_tricksViewerVC->parentWidget())
        m_tricksViewerVC->setGeometry(m_tricksViewerVC->parentWidget()->rect());
}

void GameViewerController::placeButtons() {
    TapisView* felt = m_table->views().board;
    if (!felt || !m_viewerBack)
        return;
    const QRect area = felt->rect();
    // QRect::bottom() and right() are the last pixel, not one past it. On a felt of 1000 by 700
    // they are 999 and 699, so the 56 by 40 buttons go to y 643, the back one at x 16 and the next
    // one at x 927.
    m_viewerBack->move(area.left() + 16, area.bottom() - 16 - m_viewerBack->height());
    m_viewerNext->move(area.right() - 16 - m_viewerNext->width(),
                       area.bottom() - 16 - m_viewerNext->height());
    m_viewerBack->raise();
    m_viewerNext->raise();
    if (m_viewerConventionProfile) {
        // Two conversions are needed: from y-up table space to the scene, then from the scene to
        // the felt's own pixels. Only the corner is mapped; width and height are used as they are,
        // so the title keeps its full room whatever the view's scale.
        const QRectF frame =
            TableSpace::toScene(frameForViewerConventionProfile(), felt->boardScene()->sceneRect().height());
        m_viewerConventionProfile->setGeometry(felt->mapFromScene(frame.topLeft()).x(),
                                               felt->mapFromScene(frame.topLeft()).y(), int(frame.width()),
                                               int(frame.height()));
        m_viewerConventionProfile->raise();
    }
}

QRectF GameViewerController::frameForViewerConventionProfile() const {
    TapisView* felt = m_table->views().board;
    // The title's width, and no less than the button needs around it, so that the title is whole.
    const double width = m_viewerConventionProfile
                             ? std::max(m_viewerConventionProfile->titleAutoWidthSize(),
                                        double(m_viewerConventionProfile->sizeHint().width()))
                             : 0;
    // Centred on the visible felt, not on the table rectangle: a viewport of 1000 and a width of
    // 200 put the left edge at 400.
    const double feltWidth = felt ? felt->viewport()->width() : 0;
    const QRectF table = m_table->tableRect();
    // y up: the rectangle's top() is its lower edge.
    const double y = m_table->link()->invertDead() ? table.bottom() + 2 : table.top() - 30;
    // The y above is the frame's lower edge. Normally the 30 high button fills the strip directly
    // beneath the table rectangle; with invertDead() it sits 2 above the upper edge.
    return QRectF(std::round((feltWidth - width) * 0.5), std::round(y), width, 30);
}

// Decides whose name stands on the convention button: the user when seated at this table,
// otherwise seat 2, which is South in the numbering the overview uses. Without a table the result
// is null, and start() allows for that.
GamePlayerPtr GameViewerController::getPlayer() const {
    const TablePtr table = m_table->link()->table();
    if (!table)
        return nullptr;
    const PlayerInfoPtr me = m_table->services().player();
    if (me && table->playerForPlayerID(me->playerID()) != -1)
        return table->getPlayerWithID(me->playerID());
    return table->getPlayer(2);
}

// ---- Buttons ----

void GameViewerController::applyButtons() {
    // Visibility follows from m_steps alone, so this has to run after a change there. The pointers
    // are tested because the felt owns the buttons and may have deleted them.
    if (m_viewerBack)
        m_viewerBack->setVisible(m_steps.backVisible());
    if (m_viewerNext)
        m_viewerNext->setVisible(m_steps.nextVisible());
}

// The end of a move, reached from its last callback. finished() comes first because applyButtons()
// reads its answers from m_steps.
void GameViewerController::stepEnded() {
    m_steps.finished();
    applyButtons();
}

void GameViewerController::scrollTricksViewer(qint64 index) {
    if (m_tricksViewerVC)
        m_tricksViewerVC->showTrickWithIndex(index);
}

// ---- Steps ----

void GameViewerController::viewerNext(bool) {
    if (!m_viewerDeal)
        return;
    const ViewerSteps::Step s = m_steps.next();
    // No move to play: leave before the overview is hidden or any card is touched.
    if (s.move == ViewerSteps::Move::None)
        return;
    hideBidSequence();
    TableCenterView* centre = m_table->views().center;
    if (centre) {
        // hideBidSequence() makes the centre visible again but does not touch its opacity, so that
        // is restored here.
        centre->setOpacity(1);
        centre->updateWonLostTrickLabelsForViewerAtStep(s.to);
    }
    QPointer<GameViewerController> self(this);
    const quint64 generation = m_generation;
    if (s.move == ViewerSteps::Move::Claim) {
        // A claim brings no new cards: the trick on the table fades away while the message is put
        // up at once, and the step ends only when the cards are gone.
        viewerRemovePlayedCards([self, generation] {
            if (self && self->m_generation == generation)
                self->stepEnded();
        });
        const DealPtr deal = m_table->link()->deal();
        if (centre)
            centre->showMessage(ViewerSteps::claimMessage(deal->numClaimedTrick(), deal->playerThatClaimed(),
                                                          m_viewerDeal->numberOfRemainingTrick()));
        // The buttons are refreshed straight away as well; stepEnded() does it again after the
        // fade.
        applyButtons();
    } else {
        // The new trick is started from the completion, so its first card leaves the hand only
        // after the old cards have been deleted.
        viewerRemovePlayedCards([self, generation, s] {
            if (!self || self->m_generation != generation)
                return;
            // A card missing from its hand closes the table, which deletes this viewer.
            for (qint64 i = s.firstCard; i <= s.lastCard && self && self->m_generation == generation; ++i)
                self->playCardOfStep(i, int(i - s.firstCard), s.lastCard);
        });
    }
    // The list moves on at once and does not wait for the cards, whose removal and play come in
    // later callbacks.
    scrollTricksViewer(s.scrollIndex);
}

// index counts through the whole deal, order within the step, and last is the index whose arrival
// ends the step. In a step of cards 4 to 7, card 6 has order 2 and sets off after two intervals.
void GameViewerController::playCardOfStep(qint64 index, int order, qint64 last) {
    // value() gives a null card for an index outside the list, where at() would assert, so a bad
    // index takes the same way out as a card missing from its hand.
    const CardPtr card = m_viewerDeal->playedCards().value(index);
    HandDisplay* hand = card ? m_table->handOfSeat(card->player()) : nullptr;
    CardView* view = hand ? hand->viewForCard(*card) : nullptr;
    if (!view) {
        QVLog::warning(QStringLiteral("Card not found in hand!!!!"));
        ++m_generation; // the cards still to come of this step are dropped
        // close() deletes this object, so m_generation has to be written before it and no member
        // may be touched after it.
        m_table->close();
        return;
    }
    // Tags rise with the order of play, so a later card lies over an earlier one: index 4 gets 9
    // and index 5 gets 10.
    view->setTag(int(index + 5));
    QVXSoundManager::sharedManager().playACard();
    // Done after viewForCard(), which has to find the view while the card is still in the hand.
    // The card leaves the hand now, although its move may start later.
    hand->removeCard(*card);
    const double scale = m_table->playedCardScale();
    const TableGeometry::Placement place = m_table->placement().playedCard(card->player());
    QPointer<GameViewerController> self(this);
    QPointer<CardView> moving(view);
    QPointer<HandDisplay> from(hand);
    const quint64 generation = m_generation;
    QTimer::singleShot(
        int(seconds(ViewerSteps::kCardInterval) * 1000 * order), this,
        [self, moving, from, place, scale, index, last, generation] {
            if (!self || !moving || self->m_generation != generation)
                return;
            CardTable* table = self->m_table;
            // The card joins the played cards as it starts to move; from here on the next step
            // finds it in the list and fades it out or returns it to its hand.
            table->views().playedCards.append(moving);
            BoardStacking::sortByTag(table->views().board->boardScene());
            const QPointF centre =
                TableSpace::toScene(place.center, table->views().board->boardScene()->sceneRect().height());
            moving->animateMoveTo(
                centre, place.angle,
                self->seconds(ViewerSteps::cardMoveSeconds(table->services().settings().animationSpeed())), 0,
                scale, [self, from, index, last, generation] {
                    if (!self || self->m_generation != generation)
                        return;
                    CardTable* t = self->m_table;
                    // The hand is laid out again only once the card has landed. It may have been
                    // deleted during the flight, hence the QPointer.
                    if (from)
                        from->updateWithType(6, false, false, {}, 0, nullptr, t->animationsEnabled(),
                                             t->scaleFactor(), t->tableRect());
                    // The cards set off in order and share one duration, so the arrival of the
                    // last one stands for the whole step.
                    if (index == last)
                        self->stepEnded();
                });
        });
}

// The way back is not viewerNext() in reverse for the views: cards return to their hands and are
// kept, and the trick before is built from new views.
void GameViewerController::viewerPrevious() {
    if (!m_viewerDeal)
        return;
    const ViewerSteps::Step s = m_steps.previous();
    if (s.move == ViewerSteps::Move::None)
        return;
    if (TableCenterView* centre = m_table->views().center)
        centre->updateWonLostTrickLabelsForViewerAtStep(s.to);
    QPointer<GameViewerController> self(this);
    const quint64 generation = m_generation;
    // True while this object exists and neither start() nor a failed card has raised the
    // generation since the move began.
    auto alive = [self, generation] { return self && self->m_generation == generation; };
    switch (s.move) {
    case ViewerSteps::Move::BackToAuction:
        // The overview comes last because showBidSequence() measures the cards of the side hands,
        // and those must be back in place first.
        returnPlayedCardsToHands([self, alive] {
            if (!alive())
                return;
            // Cleared, not deleted: addCardView() has given these views back to the hands.
            self->m_table->views().playedCards.clear();
            if (TableCenterView* centre = self->m_table->views().center)
                centre->hideMessage();
            self->stepEnded();
            self->showBidSequence();
        });
        break;
    case ViewerSteps::Move::BackFromClaim: {
        // The completion runs once for each card faded in, so a shared counter picks out the last.
        // For cards 48 to 51 it starts at 4 and the calls leave 3, 2, 1 and 0; only the fourth
        // gets past the test. It is shared because each fade holds its own copy of the lambda.
        auto remaining = std::make_shared<qint64>(s.lastCard - s.firstCard + 1);
        viewerShowTrickAtStep(s.to, [self, alive, remaining] {
            if (!alive() || --*remaining > 0)
                return;
            if (TableCenterView* centre = self->m_table->views().center)
                centre->hideMessage();
            self->stepEnded();
        });
        break;
    }
    case ViewerSteps::Move::BackToTrick:
        // Two stages: the trick on the table goes back to the hands, and only then is the one
        // before it faded in. Clearing the list between them keeps the returned views out of the
        // new trick.
        returnPlayedCardsToHands([self, alive, s] {
            if (!alive())
                return;
            self->m_table->views().playedCards.clear();
            auto remaining = std::make_shared<qint64>(s.lastCard - s.firstCard + 1);
            self->viewerShowTrickAtStep(s.to, [self, alive, remaining] {
                if (alive() && --*remaining == 0)
                    self->stepEnded();
            });
        });
        break;
    // These moves do not come from a step back. Listing them in place of a default lets the
    // compiler warn when a new move is added and not handled.
    case ViewerSteps::Move::None:
    case ViewerSteps::Move::Claim:
    case ViewerSteps::Move::Trick:
        break;
    }
    scrollTricksViewer(s.scrollIndex);
}

// Gives the views back to the hands of their players and runs completion once. The played-card
// list is left as it is, so the caller must clear it in the completion.
void GameViewerController::returnPlayedCardsToHands(std::function<void()> completion) {
    const QList<CardView*> views = m_table->views().playedCards;
    // No card on the table (a claim before the first card): nothing to wait for.
    if (views.isEmpty()) {
        QTimer::singleShot(0, this, std::move(completion));
        return;
    }
    auto done = std::make_shared<std::function<void()>>(std::move(completion));
    for (qsizetype i = 0; i < views.size(); ++i) {
        CardView* view = views.at(i);
        HandDisplay* hand = view->card() ? m_table->handOfSeat(view->card()->player()) : nullptr;
        if (!hand) {
            // The completion hangs on the last view. If that one has no hand to go to, it must
            // still be run, or the step would never end.
            if (i == views.size() - 1)
                QTimer::singleShot(0, this, *done);
            continue;
        }
        hand->addCardView(view);
        const bool lastView = i == views.size() - 1;
        // With four views only the one at i = 3 carries the completion; the others get none. The
        // view is added first so that this update places it.
        hand->updateWithType(6, false, false, {}, 0, lastView ? HandDisplay::Completion(*done) : nullptr,
                             m_table->animationsEnabled(), m_table->scaleFactor(), m_table->tableRect());
    }
}

// Puts the cards of a step on the table as new views and fades them in. The completion is called
// once per card, so callers have to count.
void GameViewerController::viewerShowTrickAtStep(qint32 step, std::function<void()> completion) {
    const auto [first, last] = ViewerSteps::cardsOfStep(step, m_viewerDeal->playedCards().size());
    TapisView* felt = m_table->views().board;
    const qreal height = felt->boardScene()->sceneRect().height();
    const QPointF c0 = m_table->views().center ? m_table->views().center->frame().center() : QPointF();
    const double scale = m_table->playedCardScale();
    const QSizeF size = CardView::cardSize() * scale;
    const quint64 back = m_table->services().settings().cardBackIndex();
    for (qint64 i = first; i <= last; ++i) {
        const CardPtr source = m_viewerDeal->playedCards().at(i);
        // A card of its own for the view, with the same value, colour and player, so that the view
        // does not share the object held by the viewed deal.
        auto card = std::make_shared<Card>(source->value(), source->color(), source->player());
        auto* view = new CardView(QRectF(QPointF(), CardView::cardSize()), card, back, true);
        // Transparent before it enters the scene, so that the card is not seen at full strength
        // before its fade starts.
        view->setOpacity(0);
        view->showFront();
        view->setDelegate(m_table->cardDelegate());
        m_table->views().playedCards.append(view);
        view->setPos(c0);
        // From here the scene owns the view; viewerRemovePlayedCards() deletes it when the trick
        // is taken off.
        felt->boardScene()->addItem(view);
        const TableGeometry::Placement place = m_table->placement().playedCard(source->player());
        const QPointF p = TableSpace::toScene(place.center, height);
        // The frame is set around the centre: for a scaled size of 100 by 140 and p at (500, 300)
        // its corner is (450, 230).
        view->setFrame(QRectF(p - QPointF(size.width() / 2, size.height() / 2), size));
        view->setAngle(place.angle);
        // fade() hands its callback to a timer or a signal that will call it, so an empty
        // completion is replaced by one that does nothing.
        fade(
            view, 1, int(seconds(ViewerSteps::kFadeSeconds) * 1000), completion ? completion : [] {});
    }
    BoardStacking::sortByTag(felt->boardScene());
}

// Fades out and deletes the played cards, then runs completion once. It comes later even when
// there are no cards, so the caller can finish its own lines first.
void GameViewerController::viewerRemovePlayedCards(std::function<void()> completion) {
    const QList<CardView*> views = m_table->views().playedCards;
    QPointer<GameViewerController> self(this);
    auto finish = [self, views, completion] {
        if (!self)
            return;
        // Works through the views that were on the table when the call was made, so a card added
        // during the fade stays. Each is taken off the list before it is deleted, which leaves no
        // dangling pointer there.
        for (CardView* view : views) {
            self->m_table->views().playedCards.removeOne(view);
            delete view;
        }
        completion();
    };
    if (views.isEmpty()) {
        QTimer::singleShot(0, this, finish);
        return;
    }
    // Shared by the callbacks of all the fades: with four cards the fourth one brings it to 0 and
    // does the deleting for the whole trick.
    auto remaining = std::make_shared<qsizetype>(views.size());
    for (CardView* view : views)
        fade(view, 0, int(seconds(ViewerSteps::kFadeSeconds) * 1000), [remaining, finish] {
            if (--*remaining == 0)
                finish();
        });
}

// ---- Auction overview ----

void GameViewerController::showBidSequence() {
    // Removing the old items first is what lets layout() call this again after a resize without
    // doubling the overview.
    hideBidSequence();
    TapisView* felt = m_table->views().board;
    const DealPtr deal = m_table->link()->deal();
    if (!felt || !deal)
        return;
    QGraphicsScene* scene = felt->boardScene();
    const qreal height = scene->sceneRect().height();
    const float s = m_table->placement().bidSize();
    // The names beside the square stay clear of the hands at the sides: the square narrows.
    constexpr qreal kNameRoom = 33;
    const qreal middle = scene->sceneRect().width() / 2;
    qreal half = middle;
    const auto& hands = m_table->views().hands;
    // Position 1 is the hand at the right and 3 the one at the left. half becomes the distance
    // from the middle to the nearest card: cards starting at 880 and ending at 140 around a middle
    // of 500 give 380 and 360, so 360. A missing hand sets no limit.
    for (size_t position : {size_t(1), size_t(3)})
        if (hands[position])
            for (const CardView* card : hands[position]->cards()) {
                const QRectF r = card->sceneBoundingRect();
                half = std::min(half, position == 1 ? r.left() - middle : middle - r.right());
            }
    // With half at 360 the hands allow 2 * (360 - 33) + 50 = 704. A table 600 wide brings that
    // down to 600; calls of 40 set a floor of 210, which holds even when the hands stand closer.
    const qreal width =
        std::max<qreal>(4 * s + 50, std::min(m_table->tableRect().width(), 2 * (half - kNameRoom) + 50));
    AuctionOverviewLayout l =
        AuctionOverviewLayout::make(scene->sceneRect().size(), width, s, deal->playedBids());
    // Also moves the centres in l.bids, so the calls must be drawn with this size and not with s.
    const float callSize = fitRowsInSquare(l, s);
    const QRectF square = TableSpace::toScene(l.square, height);
    auto* background = new QGraphicsPathItem;
    QPainterPath path;
    path.addRoundedRect(square, 10, 10);
    background->setPath(path);
    background->setPen(Qt::NoPen);
    background->setBrush(QColor(0, 0, 0, 64));
    BoardStacking::setTag(background, kOverviewTag);
    scene->addItem(background);
    // Has to stay the first entry, since overviewSquare() takes the first item for the square.
    m_bidSequenceViews << background;
    // The centre would show through the overview; hideBidSequence() brings it back.
    if (TableCenterView* centre = m_table->views().center)
        centre->setVisible(false);

    static const char* const kLetters[4] = {"S", "W", "N", "E"};
    for (int i = 0; i < 4; ++i) {
        // The columns run S, W, N, E while seats count from North: i of 0, 1, 2, 3 gives seats 2,
        // 3, 0, 1, so that each letter gets the colour of its own seat.
        const qint64 seat = (i + 2) % 4;
        auto* letter = overviewText(
            L(QString::fromLatin1(kLetters[i])), UIDefs::boldFontOfSize(20),
            BridgeDisplay::colorForPlayerOnGreenBackground(seat, deal->vulnerability()).value_or(Qt::white));
        const QPointF c = TableSpace::toScene(QPointF(l.x0 + float(i) * l.step, l.lettersY), height);
        letter->setPos(c - letter->boundingRect().center());
        scene->addItem(letter);
        m_bidSequenceViews << letter;
    }
    const bool invert = m_table->link()->invertDead();
    static const char* const kNames[4] = {"North", "East", "South", "West"};
    // With y up, o is the square's lower edge. The width j also serves as the height, so the
    // places below rely on a square with equal sides.
    const qreal k = l.square.left(), o = l.square.top(), j = l.square.width();
    const QPointF centres[4] = {
        {k + j / 2, o + j + 16.5}, {k + j + 16.5, o + j / 2}, {k + j / 2, o - 8.5}, {k - 16.5, o + j / 2}};
    const qreal angles[4] = {0, -90, 0, 90};
    for (int i = 0; i < 4; ++i) {
        // i is the side of the square: top, right, bottom, left. Uninverted it is also the seat;
        // inverted, each name goes to the opposite side, so South stands at the top and West at
        // the right.
        const qint64 seat = invert ? (i + 2) % 4 : i;
        auto* name = overviewText(
            L(QString::fromLatin1(kNames[seat])), UIDefs::fontOfSize(25),
            BridgeDisplay::colorForPlayerOnGreenBackground(seat, deal->vulnerability()).value_or(Qt::white));
        // The side names are turned by a quarter, and turning about the item's own centre keeps
        // them on the point worked out for them; the default origin is the corner.
        name->setTransformOriginPoint(name->boundingRect().center());
        name->setPos(TableSpace::toScene(centres[i], height) - name->boundingRect().center());
        name->setRotation(TableSpace::toSceneAngle(angles[i]));
        scene->addItem(name);
        m_bidSequenceViews << name;
    }
    const QList<QVBidPtr>& bids = deal->playedBids();
    // Stops at the shorter list, so a call without a place in the layout is left out and not read
    // past the end.
    for (qsizetype i = 0; i < bids.size() && i < l.bids.size(); ++i) {
        auto* view = new BidItemX(QSizeF(callSize, callSize));
        view->setBorder(true);
        view->setBidAndUpdate(bids.at(i));
        view->setDisplayLargePass(false);
        view->setUserInteractionEnabled(true);
        view->showAlertIfNeeded();
        view->setCenter(TableSpace::toScene(l.bids.at(i), height));
        // One above the other overview items, so the calls lie over the background of the square.
        BoardStacking::setTag(view, kOverviewTag + 1);
        const quint64 index = quint64(i);
        // index is captured by value and stays right for its own call. With this as context the
        // connection ends when the viewer is destroyed.
        connect(view, &BidItemX::bidTouched, this,
                [this, index](BidItemX* touched) { m_table->showRegletteForBid(touched, index); });
        scene->addItem(view);
        m_bidSequenceViews << view;
        // A second list of the same pointers, without ownership: hideBidSequence() deletes them
        // through m_bidSequenceViews.
        m_viewerBids << view;
    }
    BoardStacking::sortByTag(scene);
}

// In scene coordinates, with y down, and an empty rectangle while the overview is not on show.
QRectF GameViewerController::overviewSquare() const {
    // The background goes in first.
    return m_bidSequenceViews.isEmpty() ? QRectF() : m_bidSequenceViews.first()->sceneBoundingRect();
}

// Deleting a graphics item also takes it out of its scene. m_viewerBids points to some of the same
// items, so both lists must be emptied together.
void GameViewerController::hideBidSequence() {
    qDeleteAll(m_bidSequenceViews);
    m_bidSequenceViews.clear();
    m_viewerBids.clear();
    if (TableCenterView* centre = m_table->views().center)
        centre->setVisible(true);
}

// ---- Trick list ----

void GameViewerController::showTricksViewer() {
    QWidget* container = m_table->views().right;
    // One list at a time: a second request leaves the open one in place.
    if (m_tricksViewerVC || !container || !m_viewerDeal)
        return;
    auto* viewer = new QVXTricksViewerViewController(container);
    viewer->setDeal(m_viewerDeal);
    viewer->setTable(m_table->link()->table());
    viewer->setPlayerID(m_table->link()->playerID());
    viewer->setInvertNS(m_table->link()->invertDead());
    QPointer<GameViewerController> self(this);
    // The list is a child of the container and may outlive this object, so its close button tests
    // the pointer first.
    viewer->setCloseBtnHandler([self](QVXRoundedButton*) {
        if (self)
            self->hideTricksViewer();
    });
    // Comes after the deal, table, player and orientation are set, so that the rows are built from
    // all four.
    viewer->reloadData();
    viewer->setGeometry(container->rect());
    viewer->show();
    viewer->raise();
    // Lets a resize of the container reach layout(), which stretches the list to fit.
    container->installEventFilter(this);
    m_tricksViewerVC = viewer;
    // The list opens on the trick on show.
    viewer->showTrickWithIndex(m_steps.isClaimStep() ? m_steps.total() : m_steps.step() - 1);
}

void GameViewerController::hideTricksViewer() {
    // The call can come from the list's own close button, so the list must live until that click
    // has been handled. The pointer is reset at once, which allows a new list to be opened right
    // away.
    if (m_tricksViewerVC)
        m_tricksViewerVC->deleteLater();
    m_tricksViewerVC = nullptr;
}

// ---- Conventions ----

void GameViewerController::showViewerConventionProfile() {
    if (!m_viewerConventionProfile)
        return;
    auto* popup = new QVXPopupBasic;
    popup->popoverBtnListAspect();
    popup->topBgHeight = 36;
    popup->titleStr = L(QStringLiteral("Conventions"));
    // The choice is made later, when the button may be gone with the felt; the guarded pointer
    // lets the handlers notice that and open nothing.
    QPointer<QVXRoundedButton> anchor(m_viewerConventionProfile);
    const DealPtr deal = m_table->link()->deal();
    const qint64 bidsProfile = deal ? deal->conventionProfil() : 0;
    const qint64 cardsProfile = deal ? deal->cardsConventionProfil() : 0;
    // The convention screens are opened by name; without them nothing opens. Each gets a manager of
    // its own on the deal's profile, read-only.
    // Read when the popover's choice is made: the session may have changed meanwhile.
    auto setupFor = [&core = m_table->services().core()](bool cards, qint64 profile) {
        ConventionManager& conventions = core.conventions();
        ConventionEditorSetup setup;
        setup.convName = cards ? conventions.getCardsConventionProfileNameWithId(profile)
                               : conventions.getBidsConventionProfileNameWithId(profile);
        setup.conventionProfile = profile;
        setup.cardsMode = cards;
        setup.btnCross = true;
        setup.closeHandler = [] { QVXPopupManager::sharedManager().closePopover(); };
        return setup;
    };
    auto open = [anchor, setupFor](bool cards, qint64 profile) {
        QVXPopupManager& manager = QVXPopupManager::sharedManager();
        const QString editorName = QStringLiteral("QVXAccountConventionEditorViewController");
        const QString name = cards ? editorName : QStringLiteral("QVXAccountConventionGroups");
        // The choice popover is closed before the tests, so it goes away even when no screen can
        // be opened in its place.
        manager.closePopover();
        if (!anchor || !ScreenFactory::isRegistered(name))
            return;
        ConventionEditorSetup setup = setupFor(cards, profile);
        // Cards go straight to the editor at group 0. Bids open the list of groups first, and a
        // click on a row there opens the editor on that row.
        if (cards)
            setup.groupIndex = 0;
        else
            setup.groupClicked = [anchor, setupFor, editorName, profile](int row) {
                if (!anchor || !ScreenFactory::isRegistered(editorName))
                    return;
                // A new setup is made at the click, so the profile name is read again at that
                // moment; the group list stays as it was.
                ConventionEditorSetup editor = setupFor(false, profile);
                editor.groupIndex = row;
                if (QVXViewController* screen = ScreenFactory::create(editorName, editor))
                    QVXPopupManager::sharedManager().showPopover(screen, anchor, false);
            };
        if (QVXViewController* screen = ScreenFactory::create(name, setup))
            manager.showPopover(screen, anchor, false);
    };
    // Both handlers carry their own copy of open and of the profile number, so they can run after
    // this method has returned and still use the profiles the deal had when the popover opened.
    popup->btnStaticDatas = {
        QVXPopupButtonData::make(
            L(QStringLiteral("bidsConventions")),
            [open, bidsProfile](QVXRoundedButton*) { open(false, bidsProfile); }, QVColors::orange()),
        QVXPopupButtonData::make(
            L(QStringLiteral("cardsConventions")),
            [open, cardsProfile](QVXRoundedButton*) { open(true, cardsProfile); }, QVColors::orange())};
    QVXPopupManager::sharedManager().showPopover(popup, m_viewerConventionProfile, false);
}

} // namespace qv
