/*
 * Draws a bridge table on a graphics scene, with hands, centre and played cards, beside a panel
 * for the teams, navigation and auction. displayTable and displayDeal set the whole picture, while
 * playCard moves one card from its hand to the table and collectPlayedCards, directly or through
 * scheduleCollect, clears the trick away. Card views pass from the hands to m_playedCards, whose
 * clearing deletes them. Geometry is worked out with y pointing up and turned into scene
 * coordinates last. computeSizes and addTableCenter have to run before hands and cards can find
 * their right places.
 */
#include "ui/live/QVXTVGameViewController.h"

#include "game/TableSpace.h"
#include "live/LiveBoardRules.h"
#include "live/LiveViewerCore.h"
#include "platform/Localization.h"
#include "ui/kit/BridgeDisplay.h"
#include "ui/kit/FlagViewX.h"
#include "ui/kit/PlayerSettingsSource.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/live/QVTVDealAuction.h"
#include "ui/live/QVXTVHand.h"
#include "ui/live/QVXTVTableCenter.h"
#include "ui/shell/QVXBidSequenceViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/table/CardView.h"
#include "ui/table/QVXPopupBidsSequenceViewController.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace qv {

namespace {

constexpr int kPanelWidth = 240;
constexpr double kPlaySeconds = 0.25;
// A trick of four cards starts its fades at 0, 300, 600 and 900 ms, so the last card is fully
// visible after 1050 ms.
constexpr int kTrickStaggerMs = 300;
constexpr int kFadeMs = 150;
const QColor kLineColor = QColor::fromRgbF(0.37f, 0.52f, 0.04f);

QLabel* whiteLabel(QWidget* parent, const QFont& font) {
    auto* label = new QLabel(parent);
    // Plain text, so that a name with markup characters in it appears as it is.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(p);
    return label;
}

QPushButton* navigationButton(QWidget* parent, const QString& text) {
    auto* button = new QPushButton(text, parent);
    button->setFont(UIDefs::fontOfSize(14));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        QStringLiteral("QPushButton{color:white;background:rgba(255,255,255,40);border:1px solid "
                       "white;border-radius:4px;padding:4px 10px;}"
                       "QPushButton:disabled{color:rgba(255,255,255,90);border-color:rgba(255,"
                       "255,255,90);}"));
    return button;
}

} // namespace

QVXTVGameViewController::QVXTVGameViewController(const LiveTableViewSetup& setup, QWidget* parent)
    : QVXViewController(parent)
    , m_deal(setup.deal)
    , m_table(setup.table) {}

QVXTVGameViewController::~QVXTVGameViewController() {
    m_collectTimer.stop();
    // An engine that outlives the screen must not call into it any more.
    if (m_coreVC)
        m_coreVC->detach(this);
    // The hands delete their card views, which the scene would otherwise delete a second time.
    m_hands.clear();
}

void QVXTVGameViewController::registerScreen() {
    ScreenFactory::registerScreen<LiveTableViewSetup>(
        kScreenClass, [](const LiveTableViewSetup& setup) { return new QVXTVGameViewController(setup); });
}

// Makes the widgets and the scene items once. The centre is not among them, since it needs the
// felt's size and is added in viewDidAppear.
void QVXTVGameViewController::initView() {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QVColors::tapis());
    setPalette(p);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    m_scene = new QGraphicsScene(this);
    m_gameContainer = new QGraphicsView(m_scene, this);
    m_gameContainer->setFrameShape(QFrame::NoFrame);
    m_gameContainer->setBackgroundBrush(QVColors::tapis());
    m_gameContainer->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_gameContainer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_gameContainer->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // With the scene rectangle set to the viewport's size in computeSizes, this makes scene units
    // match viewport pixels, counted from the top left corner.
    m_gameContainer->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_gameContainer->setMinimumSize(300, 300);
    row->addWidget(m_gameContainer, 1);

    auto* panel = new QWidget(this);
    panel->setFixedWidth(kPanelWidth);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(10, 12, 12, 12);
    column->setSpacing(8);
    for (int team = 0; team < 2; ++team) {
        auto* line = new QHBoxLayout;
        line->setSpacing(6);
        m_flags[size_t(team)] = new FlagViewX(panel);
        m_flags[size_t(team)]->setFixedSize(25, 18);
        m_pairLabels[size_t(team)] = whiteLabel(panel, UIDefs::boldFontOfSize(14));
        // The label takes the width left over whatever its text, so a long name cannot push the
        // score out of the fixed-width panel.
        m_pairLabels[size_t(team)]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        m_scoreLabels[size_t(team)] = whiteLabel(panel, UIDefs::boldFontOfSize(14));
        m_scoreLabels[size_t(team)]->setAlignment(Qt::AlignCenter);
        m_scoreLabels[size_t(team)]->setMinimumWidth(40);
        m_scoreLabels[size_t(team)]->setStyleSheet(QStringLiteral("border:1px solid white;padding:2px 4px;"));
        line->addWidget(m_flags[size_t(team)]);
        line->addWidget(m_pairLabels[size_t(team)], 1);
        line->addWidget(m_scoreLabels[size_t(team)]);
        column->addLayout(line);
        m_flags[size_t(team)]->hide();
        m_pairLabels[size_t(team)]->hide();
        m_scoreLabels[size_t(team)]->hide();
    }

    auto* navigation = new QHBoxLayout;
    m_btnBack = navigationButton(panel, QStringLiteral("<"));
    m_btnForward = navigationButton(panel, QStringLiteral(">"));
    navigation->addWidget(m_btnBack);
    navigation->addWidget(m_btnForward);
    column->addLayout(navigation);
    m_btnDirect = navigationButton(panel, L(QStringLiteral("backToLive")));
    m_btnDirect->setStyleSheet(
        QStringLiteral("QPushButton{color:white;background:%1;border:none;border-radius:"
                       "4px;padding:4px 10px;min-height:23px;}")
            .arg(QVColors::red().name()));
    column->addWidget(m_btnDirect);
    buildOtherTablePanel(panel);
    column->addWidget(m_otherTableView);
    // The engine may end before the screen: each press asks the pointer first.
    connect(m_btnBack, &QPushButton::clicked, this, [this] {
        if (m_coreVC)
            m_coreVC->onBack();
    });
    connect(m_btnForward, &QPushButton::clicked, this, [this] {
        if (m_coreVC)
            m_coreVC->onNext();
    });
    connect(m_btnDirect, &QPushButton::clicked, this, [this] {
        if (m_coreVC)
            m_coreVC->goLive();
    });

    m_bidSequenceBgView = new QWidget(panel);
    m_bidSequenceBgView->setObjectName(QStringLiteral("bidSequenceBg"));
    m_bidSequenceBgView->setAttribute(Qt::WA_StyledBackground);
    m_bidSequenceBgView->setStyleSheet(
        QStringLiteral("#bidSequenceBg{border:1px solid white;border-radius:5px;background:transparent;}"));
    auto* auction = new QVBoxLayout(m_bidSequenceBgView);
    auction->setContentsMargins(1, 1, 1, 5);
    auction->setSpacing(0);
    m_bidSequenceLabel = new QLabel(L(QStringLiteral("Bids sequence")), m_bidSequenceBgView);
    m_bidSequenceLabel->setTextFormat(Qt::PlainText);
    m_bidSequenceLabel->setFont(UIDefs::boldFontOfSize(14));
    m_bidSequenceLabel->setAlignment(Qt::AlignCenter);
    m_bidSequenceLabel->setAutoFillBackground(true);
    QPalette labelPalette = m_bidSequenceLabel->palette();
    labelPalette.setColor(QPalette::Window, Qt::white);
    labelPalette.setColor(QPalette::WindowText, QVColors::textOnBackground());
    m_bidSequenceLabel->setPalette(labelPalette);
    auction->addWidget(m_bidSequenceLabel);
    m_bidSequenceVC = new QVXBidSequenceViewController(m_bidSequenceBgView);
    m_bidSequenceVC->setTextColor(QColor(Qt::white));
    auction->addWidget(m_bidSequenceVC, 1);
    m_bidSequenceBgView->hide();
    // Neither widget has a clicked signal, so eventFilter turns a press on the box or its title
    // into the popup.
    m_bidSequenceBgView->installEventFilter(this);
    m_bidSequenceLabel->installEventFilter(this);
    column->addWidget(m_bidSequenceBgView, 1);
    column->addStretch(0);
    row->addWidget(panel);

    // Seats run from 0 to 3 as north, east, south and west, the order displayTable uses for the
    // names; m_hands, m_playerNames and m_playerNameItems share that index.
    for (qint64 seat = 0; seat < 4; ++seat)
        m_hands.push_back(std::make_unique<QVXTVHand>(seat, this));
    m_collectTimer.setSingleShot(true);
    connect(&m_collectTimer, &QTimer::timeout, this, &QVXTVGameViewController::collectPlayedCards);

    // The scene owns both lines. They start empty and transparent, and get their place when the
    // hands of seats 0 and 2 are laid out.
    for (QGraphicsRectItem** line : {&m_lineTop, &m_lineBottom}) {
        *line = m_scene->addRect(QRectF(), Qt::NoPen, kLineColor);
        (*line)->setZValue(kCentreLayer);
        (*line)->setOpacity(0);
        auto* shadow = new QGraphicsDropShadowEffect;
        shadow->setColor(Qt::black);
        shadow->setOffset(0, 1);
        shadow->setBlurRadius(2);
        (*line)->setGraphicsEffect(shadow);
    }

    for (qint64 seat = 0; seat < 4; ++seat) {
        auto* button = new QPushButton;
        button->setFlat(true);
        button->setFont(UIDefs::fontOfSize(14));
        button->setAttribute(Qt::WA_TranslucentBackground);
        button->setStyleSheet(QStringLiteral("QPushButton{color:white;background:transparent;border:none;}"));
        button->setIconSize(QSize(int(kPlayerNameH), int(std::lround(kPlayerNameH * 0.7))));
        connect(button, &QPushButton::clicked, this, [] { qInfo("BTN PUSH"); });
        QGraphicsProxyWidget* item = m_scene->addWidget(button);
        item->setZValue(kNameLayer);
        item->setOpacity(0);
        m_playerNames[size_t(seat)] = button;
        m_playerNameItems[size_t(seat)] = item;
    }
}

QSizeF QVXTVGameViewController::cardSize() const {
    return CardView::cardSize();
}

QVXTVHand* QVXTVGameViewController::hand(qint64 seat) const {
    return seat >= 0 && seat < qint64(m_hands.size()) ? m_hands[size_t(seat)].get() : nullptr;
}

// The viewport's size, not the whole screen's: the side panel takes its own 240 pixels beside it.
// Empty before the view is loaded.
QSizeF QVXTVGameViewController::feltSize() const {
    return m_gameContainer ? QSizeF(m_gameContainer->viewport()->size()) : QSizeF();
}

QPointF QVXTVGameViewController::tableCenterPoint() const {
    const QSizeF felt = feltSize();
    return LiveTableSizes::tableCenterPoint(felt.width(), felt.height());
}

// A square around the centre point, still with y up. For a centre of (400, 300) and a side of 200
// it starts at (300, 200).
QRectF QVXTVGameViewController::tableCenterFrame() const {
    const QPointF c = tableCenterPoint();
    const double side = m_sizes.centerSide;
    return {c.x() - side / 2, c.y() - side / 2, side, side};
}

QRectF QVXTVGameViewController::toScene(const QRectF& rect) const {
    return TableSpace::toScene(rect, feltSize().height());
}

void QVXTVGameViewController::computeSizes() {
    m_sizes = LiveTableSizes::compute(width(), height());
    if (m_scene)
        m_scene->setSceneRect(QRectF(QPointF(0, 0), feltSize()));
}

// Creates the centre at the first call and just moves and resizes it afterwards, so it can run at
// each resize without making a second centre or connection. The layout is then left to the caller.
void QVXTVGameViewController::addTableCenter() {
    const QRectF frame = toScene(tableCenterFrame());
    if (m_centre) {
        m_centre->setSize(frame.size());
        m_centre->setPos(frame.topLeft());
        return;
    }
    m_centre = new QVXTVTableCenter(frame.size());
    m_centre->setPos(frame.topLeft());
    m_centre->setZValue(kCentreLayer);
    m_scene->addItem(m_centre);
    m_centre->layoutTable();
    connect(
        m_centre, &QVXTVTableCenter::contractClicked, this,
        [this](QGraphicsProxyWidget*, bool positionX) { showBidSequencePopup(m_gameContainer, positionX); });
}

void QVXTVGameViewController::showBidSequencePopup(QWidget* anchor, bool positionX) {
    auto* holder = new QVXViewController;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* popup = new QVXPopupBidsSequenceViewController(holder);
    popup->loadGameVC([](const QVBidPtr&) {});
    popup->loadDeal(std::make_shared<QVTVDealAuction>(m_deal));
    layout->addWidget(popup);
    m_popover = popup;
    QVXMainWindowController::wController().showPopover(holder, anchor, positionX);
}

// Later cards lie over earlier ones in steps of 0.01: in a hand of thirteen the last is 0.12 above
// the first, so a hand stays within one unit of kHandLayer.
void QVXTVGameViewController::sortGameSubviews() {
    for (const auto& hand : m_hands)
        for (qsizetype i = 0; i < hand->cardviews().size(); ++i)
            hand->cardviews()[i]->setZValue(kHandLayer + double(i) / 100);
}

// Works through opacity, apart from the visibility flags that displayTable sets on the names and
// placeSeatDecorations on the lines. An item has to pass both to be seen.
void QVXTVGameViewController::showSeatDecorations(bool show, bool /*animated*/) {
    const double alpha = show ? 1 : 0;
    m_lineTop->setOpacity(alpha);
    m_lineBottom->setOpacity(alpha);
    for (QGraphicsProxyWidget* item : m_playerNameItems)
        item->setOpacity(alpha);
}

// Puts the name beside the cards, on the side that faces the centre, and for seats 0 and 2 the
// line as well. rect is the area of the hand's cards with y up, so its top() is the lower edge and
// its bottom() the upper one. layoutHand passes this as its callback, so the decorations follow
// when the hand changes width.
void QVXTVGameViewController::placeSeatDecorations(qint64 seat, bool rotate, bool animated,
                                                   const QRectF& rect) {
    if (seat < 0 || seat > 3)
        return;
    QPushButton* button = m_playerNames[size_t(seat)];
    QGraphicsProxyWidget* item = m_playerNameItems[size_t(seat)];
    button->adjustSize();
    const double w = button->sizeHint().width() + 10;
    const double h = button->sizeHint().height();
    button->resize(int(w), int(h));
    // The centre's own margin; the lines reach that far past the cards.
    constexpr double kOffset = 15;
    const bool hasCards = !m_hands[size_t(seat)]->cardviews().isEmpty();
    QPointF centre; // y up
    switch (seat) {
    case 0:
        // For cards that start at x 100 and are 300 wide, the line starts at 85 and is 330 long.
        m_lineTop->setRect(toScene(QRectF(rect.x() - kOffset, rect.y() - 1, rect.width() + 2 * kOffset, 1)));
        m_lineTop->setVisible(hasCards);
        // Just under the north cards: with their lower edge at 500 and a button 30 high, the name
        // is centred at 485.
        centre = {std::round(rect.center().x()), rect.top() - h / 2};
        break;
    case 2:
        m_lineBottom->setRect(
            toScene(QRectF(rect.x() - kOffset, rect.y() - 1, rect.width() + 2 * kOffset, 1)));
        m_lineBottom->setVisible(hasCards);
        centre = {std::round(rect.center().x()), rect.bottom() + h / 2};
        break;
    case 1:
        // The side names are turned by a quarter, so the button's height is what counts across the
        // felt.
        centre = {rect.left() - h / 2, std::round(rect.center().y())};
        break;
    default:
        centre = {rect.right() + h / 2, std::round(rect.center().y())};
        break;
    }
    item->setTransformOriginPoint(w / 2, h / 2);
    // The names of seats 1 and 3 are turned only when asked, so relayouts with rotate false keep
    // the angle they have; seats 0 and 2 are upright in any case.
    if (rotate || seat % 2 == 0)
        item->setRotation(seat == 1   ? TableSpace::toSceneAngle(-90)
                          : seat == 3 ? TableSpace::toSceneAngle(90)
                                      : 0);
    const QPointF scene = TableSpace::toScene(centre, feltSize().height());
    // setPos wants the top left corner of the unrotated item. As the item turns about its middle,
    // its centre stays on the wanted point.
    item->setPos(scene - QPointF(w / 2, h / 2));
    showSeatDecorations(true, animated);
}

// seat must be 0 to 3, since it indexes m_hands directly. The hand reports the area of its cards
// through the callback, and the guarded pointer covers a screen that is gone by then.
void QVXTVGameViewController::layoutHand(qint64 seat, bool animated, bool rotate) {
    QPointer<QVXTVGameViewController> self(this);
    m_hands[size_t(seat)]->layoutCards(animated, [self, seat, rotate, animated](const QRectF& rect) {
        if (self)
            self->placeSeatDecorations(seat, rotate, animated, rect);
    });
}

void QVXTVGameViewController::showTeam(int team, const QVTVTeamPtr& value) {
    FlagViewX* flag = m_flags[size_t(team)];
    const QString code = value ? value->countryCode() : QString();
    // No team, no code and the code 00 all count as no flag. The flag's width then drops to 0, so
    // the name moves to the left.
    const bool noFlag = !value || code.isEmpty() || code == QLatin1String("00");
    flag->setFixedWidth(noFlag ? 0 : 25);
    flag->setFlag(value && !code.isEmpty() ? code : QStringLiteral("00"));
    m_pairLabels[size_t(team)]->setText(value ? value->name() : QStringLiteral("?"));
    m_scoreLabels[size_t(team)]->setText(value ? LiveTableSizes::teamTotal(value->totalScore())
                                               : QStringLiteral("?"));
}

// Without a table the names and the team fields are set to question marks and hidden, while
// m_table keeps the last table.
void QVXTVGameViewController::displayTable(const QVTVTablePtr& table) {
    loadViewIfNeeded();
    const std::array<QWidget*, 6> teamFields{m_flags[0], m_pairLabels[0], m_scoreLabels[0],
                                             m_flags[1], m_pairLabels[1], m_scoreLabels[1]};
    if (!table) {
        for (QPushButton* button : m_playerNames) {
            button->setText(QStringLiteral("?"));
            button->setIcon(QIcon());
        }
        showTeam(0, nullptr);
        showTeam(1, nullptr);
        for (QWidget* field : teamFields)
            field->hide();
        for (QGraphicsProxyWidget* item : m_playerNameItems)
            item->hide();
        return;
    }
    m_table = table;
    const std::array<QVTVPlayerPtr, 4> players{table->playerNorth(), table->playerEast(),
                                               table->playerSouth(), table->playerWest()};
    for (size_t seat = 0; seat < 4; ++seat) {
        QPushButton* button = m_playerNames[seat];
        const QVTVPlayerPtr& player = players[seat];
        button->setText(player ? player->name() : QStringLiteral("?"));
        const QString code = player ? player->countryCode() : QString();
        if (code.isEmpty() || code == QLatin1String("00"))
            button->setIcon(QIcon());
        else
            button->setIcon(QIcon(FlagViewX::imageForCountry(code)));
    }
    showTeam(0, table->teamNS());
    showTeam(1, table->teamEW());
    for (QWidget* field : teamFields)
        field->show();
    for (QGraphicsProxyWidget* item : m_playerNameItems)
        item->show();
    for (qint64 seat = 0; seat < 4; ++seat)
        layoutHand(seat, false, true);
}

// Redraws all that depends on the deal. A null deal is passed on as null hands and leaves no
// played cards.
void QVXTVGameViewController::displayDeal(const QVTVDealPtr& deal, bool animated) {
    loadViewIfNeeded();
    m_deal = deal;
    // The engine's table wins over the stored one, which serves when there is no engine. Cards lie
    // face down while the table waits or is unknown.
    const QVTVTablePtr& table = m_coreVC ? m_coreVC->table() : m_table;
    const bool faceDown = !table || table->liveStatus() == QVTVStatus::waiting;
    for (qint64 seat = 0; seat < 4; ++seat) {
        m_hands[size_t(seat)]->setHand(deal ? deal->players()[size_t(seat)] : nullptr, faceDown);
        layoutHand(seat, animated, true);
    }
    updateBidSequencePanel();
    // The centre is missing before the first appearance; viewDidAppear then calls this method
    // again with the deal kept in m_deal.
    if (m_centre) {
        m_centre->setDeal(deal);
        m_centre->layoutTable();
        m_centre->setFocusPlayer(
            LiveBoardRules::seatToPlay(deal.get(), deal ? deal->currentPlayer() : std::nullopt));
        m_centre->updatePoints();
    }
    layoutBids();
    displayPlayedCards(deal);
}

// The views in m_playedCards belong to this list, whether made by displayPlayedCards or taken from
// a hand. Deleting one also removes it from the scene.
void QVXTVGameViewController::clearPlayedCards() {
    qDeleteAll(m_playedCards);
    m_playedCards.clear();
}

void QVXTVGameViewController::displayPlayedCards(const QVTVDealPtr& deal) {
    clearPlayedCards();
    if (!deal || deal->claimStep() != -1)
        return;
    // Between two tricks the current one is empty, so the last complete one is shown: after five
    // full tricks with nothing led to the sixth, the fifth stays on the table.
    const QList<CardPtr> cards = !deal->currentTrick().isEmpty() ? deal->currentTrick()
                                 : deal->tricks().isEmpty()      ? QList<CardPtr>()
                                                                 : deal->tricks().last();
    const auto settings = PlayerSettingsSource::installed();
    const quint64 back = settings ? settings->cardBackIndex() : 0;
    int k = 0;
    for (const CardPtr& card : cards) {
        auto* view = new CardView(QRectF(QPointF(0, 0), cardSize()), card, back, false);
        view->setZValue(kPlayedLayer + double(m_playedCards.size()));
        m_scene->addItem(view);
        m_playedCards << view;
        view->setOpacity(0);
        // The card is the timer's context: a card gone before its turn never fades in.
        QTimer::singleShot(k++ * kTrickStaggerMs, view, [view] {
            auto* fade = new QPropertyAnimation(view, "opacity", view);
            fade->setDuration(kFadeMs);
            fade->setEndValue(1.0);
            fade->start(QAbstractAnimation::DeleteWhenStopped);
        });
    }
    // Moves the cards to their places without a duration while they are still transparent; the
    // timers above just fade them in.
    replacePlayedCards();
    if (m_centre && m_centre->centerMessage() && !m_centre->centerMessage()->toPlainText().isEmpty())
        for (CardView* view : std::as_const(m_playedCards))
            view->hide();
}

std::optional<LiveTableSizes::Target> QVXTVGameViewController::tableTarget(const Card& card) const {
    return LiveTableSizes::tableTarget(card.player(), tableCenterPoint(), m_sizes.centerSide);
}

void QVXTVGameViewController::replacePlayedCards() {
    QPointer<QVXTVGameViewController> self(this);
    for (CardView* view : std::as_const(m_playedCards)) {
        const auto target = view->card() ? tableTarget(*view->card()) : std::nullopt;
        if (!target)
            continue;
        view->animateMoveTo(TableSpace::toScene(target->centre, feltSize().height()), target->angle, 0, 0,
                            cardScale(), [self] {
                                if (!self)
                                    return;
                                for (qint64 seat = 0; seat < 4; ++seat)
                                    self->layoutHand(seat, false, false);
                            });
    }
}

// Expects the deal to contain the card already, so a current trick of one card means that this
// card opens it and that the views on the table belong to the trick before. A card with no view in
// its hand gets no further than the focus.
void QVXTVGameViewController::playCard(const CardPtr& card) {
    if (!card)
        return;
    // A collection still pending would otherwise sweep away the card about to be played.
    m_collectTimer.stop();
    if (m_deal) {
        if (!m_deal->playedCards().isEmpty() && m_deal->contract()) {
            relayoutTable();
            layoutBids();
            if (m_centre)
                m_centre->updatePoints();
        }
        // A new trick: the last one leaves the table before the card moves.
        if (m_deal->currentTrick().size() == 1)
            collectPlayedCards();
    }
    // Set after the collection, which puts the focus on the deal's current player.
    if (m_centre)
        m_centre->setFocusPlayer(card->player());
    QVXTVHand* seatHand = hand(card->player());
    CardView* view = seatHand ? seatHand->cardView(*card) : nullptr;
    if (!view)
        return;
    moveCardViewToTable(view, seatHand);
    layoutHand(card->player(), true, false);
}

// Takes the view over from the hand. It has to leave the hand before the hand is laid out again,
// or it would be placed among the cards once more. Its layer is read from the count before it is
// added: with two cards on the table it gets kPlayedLayer + 2.
void QVXTVGameViewController::moveCardViewToTable(CardView* view, QVXTVHand* seatHand) {
    view->maskBottom(false, 1.0);
    seatHand->removeCardView(view);
    view->setZValue(kPlayedLayer + double(m_playedCards.size()));
    m_playedCards << view;
    sortGameSubviews();
    const auto target = view->card() ? tableTarget(*view->card()) : std::nullopt;
    // Without a target the card does not move, but it is in m_playedCards already, so the next
    // collection removes it.
    if (!target)
        return;
    QPointer<QVXTVGameViewController> self(this);
    const qint64 seat = seatHand->playerPosition();
    const auto done = [self, seat] {
        if (self)
            self->layoutHand(seat, true, false);
    };
    const QPointF point = TableSpace::toScene(target->centre, feltSize().height());
    if (view->frontVisible())
        view->animateMoveTo(point, target->angle, kPlaySeconds, 0, cardScale(), done);
    else
        view->animateTurningAndMoveTo(point, target->angle, kPlaySeconds, 0, cardScale(), done);
}

// Leaves the trick on view for a while: 1.5 seconds start a timer of 1500 ms. The order matters,
// since focusPlayer does nothing while the timer runs: stopped, the timer lets this focus through,
// and once started it holds back later requests until the cards are gone.
void QVXTVGameViewController::scheduleCollect(double seconds) {
    m_collectTimer.stop();
    if (m_deal)
        focusPlayer(m_deal->currentPlayer());
    m_collectTimer.start(int(seconds * 1000));
}

// Runs from the timer or by a direct call. Stopping the timer also lets the focusPlayer call below
// take effect.
void QVXTVGameViewController::collectPlayedCards() {
    m_collectTimer.stop();
    clearPlayedCards();
    if (m_deal)
        focusPlayer(m_deal->currentPlayer());
}

// While a trick waits to be collected, requests are ignored; collectPlayedCards asks again
// afterwards.
void QVXTVGameViewController::focusPlayer(std::optional<qint64> seat) {
    if (!m_collectTimer.isActive() && m_centre)
        m_centre->setFocusPlayer(LiveBoardRules::seatToPlay(m_deal.get(), seat));
}

void QVXTVGameViewController::showCenterMessage(const std::optional<QString>& message) {
    if (m_centre)
        m_centre->setMessage(message);
    for (CardView* view : std::as_const(m_playedCards))
        view->setVisible(!message);
}

void QVXTVGameViewController::relayoutTable() {
    if (m_centre)
        m_centre->layoutTable();
    for (qint64 seat = 0; seat < 4; ++seat)
        layoutHand(seat, true, false);
}

void QVXTVGameViewController::showCardFaces(bool faces) {
    for (const auto& hand : m_hands)
        hand->showCardFaces(faces);
}

void QVXTVGameViewController::viewWillAppear() {
    QVXViewController::viewWillAppear();
}

// The sizes come before the centre, whose frame uses centerSide, and both before the hands and
// cards placed around it. When the screen comes back after a minimise, the same centre is used
// again.
void QVXTVGameViewController::viewDidAppear() {
    QVXViewController::viewDidAppear();
    computeSizes();
    addTableCenter();
    displayTable(m_table);
    displayDeal(m_deal, false);
}

void QVXTVGameViewController::viewWillDisappear() {
    QVXViewController::viewWillDisappear();
    // Minimising sends this too, and the screen comes back: moves end where they were going and
    // nothing is torn down before destruction.
    m_collectTimer.stop();
    for (const auto& hand : m_hands)
        for (CardView* view : hand->cardviews())
            view->finishAnimations();
    for (CardView* view : std::as_const(m_playedCards))
        view->finishAnimations();
}

// Returning true consumes the press. Left alone, a press on the title would go on to the box
// around it, which is watched too, and open a second popup.
bool QVXTVGameViewController::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == m_bidSequenceBgView || watched == m_bidSequenceLabel) &&
        event->type() == QEvent::MouseButtonPress) {
        showBidSequencePopup(m_bidSequenceLabel, false);
        return true;
    }
    return QVXViewController::eventFilter(watched, event);
}

// A resize can arrive before initView has made the scene, and is then ignored.
void QVXTVGameViewController::resizeEvent(QResizeEvent* event) {
    QVXViewController::resizeEvent(event);
    if (isViewLoaded())
        windowResized();
}

// Works out the sizes first, then puts everything that depends on them in place without animation.
// Before the first appearance there is no centre, and just the sizes are updated.
void QVXTVGameViewController::windowResized() {
    computeSizes();
    if (!m_centre)
        return;
    addTableCenter();
    m_centre->layoutTable();
    for (qint64 seat = 0; seat < 4; ++seat) {
        const QSizeF size = cardSize() * cardScale();
        for (CardView* view : m_hands[size_t(seat)]->cardviews())
            view->setSize(size);
        layoutHand(seat, false, false);
    }
    replaceBidViews();
    replacePlayedCards();
}

} // namespace qv
