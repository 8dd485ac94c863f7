#include "ui/live/QVXTVGameViewController.h"

#include "game/TableSpace.h"
#include "live/LiveViewerCore.h"
#include "model/BridgeHelper.h"
#include "model/BridgeUtils.h"
#include "platform/Localization.h"
#include "ui/kit/BidViewX.h"
#include "ui/kit/BridgeDisplay.h"
#include "ui/kit/FlagViewX.h"
#include "ui/kit/PlayerSettingsSource.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/live/LiveTextField.h"
#include "ui/live/QVTVDealAuction.h"
#include "ui/live/QVXBidSequenceViewController.h"
#include "ui/live/QVXTVHand.h"
#include "ui/live/QVXTVTableCenter.h"
#include "ui/shell/QVXClickView.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/QVXPopupButtonData.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/table/BidSequenceViewX.h"
#include "ui/table/CardView.h"
#include "ui/table/QVXPopupBidsSequenceViewController.h"

#include <QGraphicsEffect>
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
// Layers of the felt: the lines and the centre, then the cards on the table, then the name buttons.
constexpr double kCentreLayer = 99;
constexpr double kHandLayer = 0;
constexpr double kBidLayer = 50;
constexpr double kPlayedLayer = 100;
constexpr double kNameLayer = 999;
constexpr double kPlaySeconds = 0.25;
constexpr int kTrickStaggerMs = 300;
constexpr int kFadeMs = 150;
const QColor kLineColor = QColor::fromRgbF(0.37f, 0.52f, 0.04f);

QLabel* whiteLabel(QWidget* parent, const QFont& font) {
    auto* label = new QLabel(parent);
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
    m_bidSequenceBgView->installEventFilter(this);
    m_bidSequenceLabel->installEventFilter(this);
    column->addWidget(m_bidSequenceBgView, 1);
    column->addStretch(0);
    row->addWidget(panel);

    for (qint64 seat = 0; seat < 4; ++seat)
        m_hands.push_back(std::make_unique<QVXTVHand>(seat, this));
    m_collectTimer.setSingleShot(true);
    connect(&m_collectTimer, &QTimer::timeout, this, &QVXTVGameViewController::collectPlayedCards);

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

QSizeF QVXTVGameViewController::feltSize() const {
    return m_gameContainer ? QSizeF(m_gameContainer->viewport()->size()) : QSizeF();
}

QPointF QVXTVGameViewController::tableCenterPoint() const {
    const QSizeF felt = feltSize();
    return LiveTableSizes::tableCenterPoint(felt.width(), felt.height());
}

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

void QVXTVGameViewController::sortGameSubviews() {
    for (const auto& hand : m_hands)
        for (qsizetype i = 0; i < hand->cardviews().size(); ++i)
            hand->cardviews()[i]->setZValue(kHandLayer + double(i) / 100);
}

void QVXTVGameViewController::showSeatDecorations(bool show, bool /*animated*/) {
    const double alpha = show ? 1 : 0;
    m_lineTop->setOpacity(alpha);
    m_lineBottom->setOpacity(alpha);
    for (QGraphicsProxyWidget* item : m_playerNameItems)
        item->setOpacity(alpha);
}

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
        m_lineTop->setRect(toScene(QRectF(rect.x() - kOffset, rect.y() - 1, rect.width() + 2 * kOffset, 1)));
        m_lineTop->setVisible(hasCards);
        centre = {std::round(rect.center().x()), rect.top() - h / 2};
        break;
    case 2:
        m_lineBottom->setRect(
            toScene(QRectF(rect.x() - kOffset, rect.y() - 1, rect.width() + 2 * kOffset, 1)));
        m_lineBottom->setVisible(hasCards);
        centre = {std::round(rect.center().x()), rect.bottom() + h / 2};
        break;
    case 1:
        centre = {rect.left() - h / 2, std::round(rect.center().y())};
        break;
    default:
        centre = {rect.right() + h / 2, std::round(rect.center().y())};
        break;
    }
    item->setTransformOriginPoint(w / 2, h / 2);
    if (rotate || seat % 2 == 0)
        item->setRotation(seat == 1   ? TableSpace::toSceneAngle(-90)
                          : seat == 3 ? TableSpace::toSceneAngle(90)
                                      : 0);
    const QPointF scene = TableSpace::toScene(centre, feltSize().height());
    item->setPos(scene - QPointF(w / 2, h / 2));
    showSeatDecorations(true, animated);
}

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
    const bool noFlag = !value || code.isEmpty() || code == QLatin1String("00");
    flag->setFixedWidth(noFlag ? 0 : 25);
    flag->setFlag(value && !code.isEmpty() ? code : QStringLiteral("00"));
    m_pairLabels[size_t(team)]->setText(value ? value->name() : QStringLiteral("?"));
    m_scoreLabels[size_t(team)]->setText(value ? LiveTableSizes::teamTotal(value->totalScore())
                                               : QStringLiteral("?"));
}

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

void QVXTVGameViewController::displayDeal(const QVTVDealPtr& deal, bool animated) {
    loadViewIfNeeded();
    m_deal = deal;
    const QVTVTablePtr& table = m_coreVC ? m_coreVC->table() : m_table;
    const bool faceDown = !table || table->liveStatus() == QVTVStatus::waiting;
    for (qint64 seat = 0; seat < 4; ++seat) {
        m_hands[size_t(seat)]->setHand(deal ? deal->players()[size_t(seat)] : nullptr, faceDown);
        layoutHand(seat, animated, true);
    }
    updateBidSequencePanel();
    if (m_centre) {
        m_centre->setDeal(deal);
        m_centre->layoutTable();
        m_centre->setFocusPlayer(deal ? deal->currentPlayer() : std::nullopt);
        m_centre->updatePoints();
    }
    layoutBids();
    displayPlayedCards(deal);
}

void QVXTVGameViewController::clearPlayedCards() {
    qDeleteAll(m_playedCards);
    m_playedCards.clear();
}

void QVXTVGameViewController::displayPlayedCards(const QVTVDealPtr& deal) {
    clearPlayedCards();
    if (!deal || deal->claimStep() != -1)
        return;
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

void QVXTVGameViewController::playCard(const CardPtr& card) {
    if (!card)
        return;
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
    if (m_centre)
        m_centre->setFocusPlayer(card->player());
    QVXTVHand* seatHand = hand(card->player());
    CardView* view = seatHand ? seatHand->cardView(*card) : nullptr;
    if (!view)
        return;
    moveCardViewToTable(view, seatHand);
    layoutHand(card->player(), true, false);
}

void QVXTVGameViewController::moveCardViewToTable(CardView* view, QVXTVHand* seatHand) {
    view->maskBottom(false, 1.0);
    seatHand->removeCardView(view);
    view->setZValue(kPlayedLayer + double(m_playedCards.size()));
    m_playedCards << view;
    sortGameSubviews();
    const auto target = view->card() ? tableTarget(*view->card()) : std::nullopt;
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

void QVXTVGameViewController::scheduleCollect(double seconds) {
    m_collectTimer.stop();
    if (m_deal)
        focusPlayer(m_deal->currentPlayer());
    m_collectTimer.start(int(seconds * 1000));
}

void QVXTVGameViewController::collectPlayedCards() {
    m_collectTimer.stop();
    clearPlayedCards();
    if (m_deal)
        focusPlayer(m_deal->currentPlayer());
}

void QVXTVGameViewController::focusPlayer(std::optional<qint64> seat) {
    if (!m_collectTimer.isActive() && m_centre)
        m_centre->setFocusPlayer(seat);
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

QGraphicsItem* QVXTVGameViewController::bidItem(qsizetype index) const {
    return index >= 0 && index < m_bidViews.size() ? m_bidViews[index]->graphicsProxyWidget() : nullptr;
}

void QVXTVGameViewController::layoutBids() {
    qDeleteAll(m_bidViews);
    m_bidViews.clear();
    if (m_deal && m_deal->playedCards().isEmpty()) {
        const int b = int(bidSize());
        for (const QVBidPtr& bid : m_deal->playedBids()) {
            auto* view = new BidViewX;
            view->resize(b, b);
            view->setBidAndUpdate(bid);
            view->showAlertIfNeeded();
            QGraphicsProxyWidget* item = m_scene->addWidget(view);
            item->setZValue(kBidLayer);
            connect(view, &BidViewX::bidTouched, this, &QVXTVGameViewController::bidTouched);
            m_bidViews << view;
        }
        replaceBidViews();
    }
    updateBidSequencePanel();
}

void QVXTVGameViewController::replaceBidViews() {
    if (!m_deal || !m_deal->playedCards().isEmpty() || !m_centre)
        return;
    const double b = bidSize();
    const double o = m_centre->offset();
    const QRectF R = tableCenterFrame();
    const double half = std::round(b / 2);
    std::array<qint64, 4> counters{};
    for (BidViewX* view : std::as_const(m_bidViews)) {
        const QVBidPtr bid = view->bid();
        const qint64 seat = bid ? bid->player() : -1;
        if (seat < 0 || seat > 3)
            continue;
        const double k = double(counters[size_t(seat)]++);
        const double L = seat % 2 == 0 ? R.width() : R.height();
        const double step = LiveTableSizes::bidStep(b, o, L, m_deal->numberOfBids(seat));
        // y up, R.bottom() being the upper edge. The turned images of East and West sit beside the
        // centre, their first one at its upper (East) or lower (West) corner.
        QPointF centre;
        double angle = 0;
        switch (seat) {
        case 0:
            centre = {R.left() + o + half + k * step, R.bottom() + half};
            break;
        case 1:
            centre = {R.right() + half, R.bottom() - o - half - k * step};
            angle = -90;
            break;
        case 2:
            centre = {R.left() + o + half + k * step, R.top() - half};
            break;
        default:
            centre = {R.left() - half, R.top() + o + half + k * step};
            angle = 90;
            break;
        }
        view->resize(int(b), int(b));
        QGraphicsProxyWidget* item = view->graphicsProxyWidget();
        item->setTransformOriginPoint(b / 2, b / 2);
        item->setRotation(TableSpace::toSceneAngle(angle));
        item->setPos(TableSpace::toScene(centre, feltSize().height()) - QPointF(b / 2, b / 2));
    }
}

void QVXTVGameViewController::updateBidSequence(const QVTVDealPtr& deal) {
    if (deal != m_deal)
        return;
    layoutBids();
}

void QVXTVGameViewController::updateContract() {
    if (!m_centre)
        return;
    m_centre->layoutTable();
    m_centre->updatePoints();
}

void QVXTVGameViewController::updateTricks(const QVTVDealPtr& deal) {
    if (m_centre && deal == m_deal)
        m_centre->updatePoints();
}

void QVXTVGameViewController::setNavigationButtons(const LiveNavigationButtons& buttons) {
    const std::array<std::pair<QPushButton*, LiveButtonState>, 3> states{
        {{m_btnDirect, buttons.live}, {m_btnBack, buttons.back}, {m_btnForward, buttons.forward}}};
    for (const auto& [button, state] : states) {
        button->setVisible(state.shown);
        button->setEnabled(state.enabled);
    }
}

void QVXTVGameViewController::bidTouched(BidViewX* view) {
    const QVBidPtr bid = view ? view->bid() : nullptr;
    if (bid && bid->isAlert() && bid->alertComment() && !bid->alertComment()->isEmpty())
        showAlertExplanation(bid);
}

void QVXTVGameViewController::showAlertExplanation(const QVBidPtr& bid) {
    auto* popup = new QVXPopupBasic;
    popup->titleStr = L(QStringLiteral("Alert"));
    popup->explStr = bid->alertComment().value_or(QString());
    popup->explAlignment = 2;
    popup->btnDatas = {QVXPopupButtonData::make(
        L(QStringLiteral("Close")),
        [](QVXRoundedButton*) { QVXMainWindowController::wController().closePopup(); },
        QVColors::buttonGrey())};
    m_alertPopup = popup;
    QVXMainWindowController::wController().showPopupCenteredOn(popup, this);
}

void QVXTVGameViewController::updateBidSequencePanel() {
    if (m_deal) {
        m_bidSequenceVC->setQvtvDeal(std::make_shared<QVTVDealAuction>(m_deal));
        m_bidSequenceBgView->show();
    } else {
        m_bidSequenceVC->setQvtvDeal(nullptr);
        m_bidSequenceBgView->hide();
        m_bidSequenceBgView->installEventFilter(this);
        m_bidSequenceLabel->installEventFilter(this);
    }
}

void QVXTVGameViewController::showCardFaces(bool faces) {
    for (const auto& hand : m_hands)
        hand->showCardFaces(faces);
}

void QVXTVGameViewController::viewWillAppear() {
    QVXViewController::viewWillAppear();
}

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

bool QVXTVGameViewController::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == m_bidSequenceBgView || watched == m_bidSequenceLabel) &&
        event->type() == QEvent::MouseButtonPress) {
        showBidSequencePopup(m_bidSequenceLabel, false);
        return true;
    }
    return QVXViewController::eventFilter(watched, event);
}

void QVXTVGameViewController::resizeEvent(QResizeEvent* event) {
    QVXViewController::resizeEvent(event);
    if (isViewLoaded())
        windowResized();
}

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

// ---- The other table ----

void QVXTVGameViewController::buildOtherTablePanel(QWidget* panel) {
    const QFont bold = UIDefs::boldFontOfSize(14);
    const auto darkLabel = [&bold](QWidget* parent, Qt::Alignment alignment) {
        auto* label = new QLabel(parent);
        label->setTextFormat(Qt::PlainText);
        label->setFont(bold);
        label->setAlignment(alignment);
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, QVColors::textOnBackground());
        label->setPalette(p);
        return label;
    };
    const auto whiteBackground = [](QWidget* view) {
        view->setAutoFillBackground(true);
        QPalette p = view->palette();
        p.setColor(QPalette::Window, Qt::white);
        view->setPalette(p);
    };

    m_otherTableView = new QWidget(panel);
    m_otherTableView->setObjectName(QStringLiteral("otherTable"));
    m_otherTableView->setAttribute(Qt::WA_StyledBackground);
    m_otherTableView->setStyleSheet(
        QStringLiteral("#otherTable{border:1px solid white;border-radius:5px;background:transparent;}"));
    auto* column = new QVBoxLayout(m_otherTableView);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(1);

    // The handlers hold the screen without keeping it alive.
    QPointer<QVXTVGameViewController> self(this);
    m_otherTableTopView = new QVXClickView(m_otherTableView);
    whiteBackground(m_otherTableTopView);
    m_otherTableTopView->setCursor(Qt::PointingHandCursor);
    auto* top = new QVBoxLayout(m_otherTableTopView);
    top->setContentsMargins(6, 4, 6, 4);
    m_otherTableTopLabel = darkLabel(m_otherTableTopView, Qt::AlignCenter);
    m_otherTableTopLabel->setText(L(QStringLiteral("gotToOtherTable")));
    m_otherTableTopLabel->setWordWrap(true);
    top->addWidget(m_otherTableTopLabel);
    m_otherTableTopView->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_otherTableTopView->setFixedHeight(top->sizeHint().height());
    m_otherTableTopView->setHandler([self] {
        if (!self)
            return;
        self->m_bidSequenceVC->clearBids();
        if (self->m_coreVC)
            self->m_coreVC->switchToOtherTable();
    });
    column->addWidget(m_otherTableTopView);

    m_otherTableContractBackground = new QWidget(m_otherTableView);
    whiteBackground(m_otherTableContractBackground);
    auto* contract = new QHBoxLayout(m_otherTableContractBackground);
    contract->setContentsMargins(6, 2, 6, 2);
    contract->setSpacing(8);
    m_otherTableBidView = new BidViewX(m_otherTableContractBackground);
    m_otherTableBidView->setFixedSize(40, 40);
    m_otherTableDeclarer = darkLabel(m_otherTableContractBackground, Qt::AlignCenter);
    m_otherTableLead = new LiveTextField(m_otherTableContractBackground);
    m_otherTableTricks = darkLabel(m_otherTableContractBackground, Qt::AlignCenter);
    m_otherTableScore = darkLabel(m_otherTableContractBackground, Qt::AlignRight | Qt::AlignVCenter);
    m_otherTableNoResult = darkLabel(m_otherTableContractBackground, Qt::AlignCenter);
    m_otherTableNoResult->setText(L(QStringLiteral("unplayed")));
    m_otherTableNoResult->setMinimumHeight(40);
    contract->addWidget(m_otherTableBidView);
    contract->addWidget(m_otherTableDeclarer);
    contract->addWidget(m_otherTableLead);
    contract->addWidget(m_otherTableTricks);
    contract->addWidget(m_otherTableScore, 1);
    contract->addWidget(m_otherTableNoResult, 1);
    column->addWidget(m_otherTableContractBackground);

    m_otherTableBottomView = new QVXClickView(m_otherTableView);
    whiteBackground(m_otherTableBottomView);
    m_otherTableBottomView->setCursor(Qt::PointingHandCursor);
    m_otherTableBottomView->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* bottom = new QHBoxLayout(m_otherTableBottomView);
    bottom->setContentsMargins(6, 0, 6, 0);
    m_otherTableBottomLabel = darkLabel(m_otherTableBottomView, Qt::AlignCenter);
    m_otherTableBottomLabel->setText(L(QStringLiteral("otherTableBids")));
    m_otherTableBottomLabel->setWordWrap(true);
    m_otherTableBottomBtn = new QPushButton(QStringLiteral("\u25B8"), m_otherTableBottomView);
    m_otherTableBottomBtn->setFlat(true);
    m_otherTableBottomBtn->setCursor(Qt::PointingHandCursor);
    m_otherTableBottomBtn->setFixedWidth(24);
    m_otherTableBottomBtn->setStyleSheet(
        QStringLiteral("QPushButton{border:none;color:%1;}").arg(QVColors::textOnBackground().name()));
    m_otherTableBottomBtn->hide();
    bottom->addWidget(m_otherTableBottomLabel, 1);
    bottom->addWidget(m_otherTableBottomBtn);
    m_otherTableBottomView->setHandler([self] {
        if (self)
            self->showOtherTableBidSequencePopup();
    });
    connect(m_otherTableBottomBtn, &QPushButton::clicked, this,
            &QVXTVGameViewController::showOtherTableBidSequencePopup);
    column->addWidget(m_otherTableBottomView);

    m_otherTableBidSequenceView = new BidSequenceViewX(this);
    m_otherTableBidSequenceView->hide();
    setOtherTableBottomCollapsed(true);
    m_otherTableView->hide();
}

void QVXTVGameViewController::setOtherTableBottomCollapsed(bool collapsed) {
    m_otherTableBottomCollapsed = collapsed;
    auto* bottom = static_cast<QHBoxLayout*>(m_otherTableBottomView->layout());
    const int spacing = collapsed ? 0 : 4;
    bottom->setContentsMargins(6, spacing, 6, spacing);
    m_otherTableBottomLabel->setMaximumHeight(collapsed ? 0 : QWIDGETSIZE_MAX);
    const int line =
        std::max(m_otherTableBottomLabel->sizeHint().height(), m_otherTableBottomBtn->sizeHint().height());
    m_otherTableBottomView->setFixedHeight(collapsed ? 0 : line + 2 * spacing);
}

void QVXTVGameViewController::setOtherTableBidHeight(int height) {
    m_otherTableBidView->setFixedHeight(height);
}

void QVXTVGameViewController::refreshOtherTable() {
    loadViewIfNeeded();
    m_otherTableBidSequenceView->clear();
    const QVTVMatchPtr match = m_coreVC ? m_coreVC->match() : nullptr;
    if (!match || match->tables().size() < 2) {
        m_otherTableView->hide();
        return;
    }
    const std::array<QWidget*, 5> resultFields{m_otherTableBidView, m_otherTableDeclarer, m_otherTableLead,
                                               m_otherTableTricks, m_otherTableScore};
    if (!m_deal) {
        for (QWidget* field : resultFields)
            field->hide();
        m_otherTableNoResult->show();
        m_otherTableNoResult->clear();
        m_otherTableBottomBtn->hide();
        setOtherTableBottomCollapsed(true);
        return;
    }
    const LiveOtherTableResult result = m_coreVC->otherTableResult(m_deal->dealIndex());
    setOtherTableBidHeight(40);
    setOtherTableBottomCollapsed(false);
    m_otherTableView->show();

    if (!result.score && result.bids.isEmpty()) {
        // Not begun there.
        m_otherTableBidView->hide();
        setOtherTableBidHeight(0);
        for (QWidget* field : resultFields)
            field->hide();
        m_otherTableBottomBtn->hide();
        setOtherTableBottomCollapsed(true);
        m_otherTableNoResult->setText(L(QStringLiteral("unplayed")));
        m_otherTableNoResult->show();
        return;
    }
    if (!result.score) {
        // Under way there.
        if (result.contract) {
            m_otherTableBidView->displayContract(*result.contract);
            m_otherTableBidView->show();
        } else {
            m_otherTableBidView->reset();
            m_otherTableBidView->hide();
            setOtherTableBidHeight(0);
            m_otherTableDeclarer->clear();
        }
        m_otherTableBottomBtn->show();
        m_otherTableNoResult->setText(L(QStringLiteral("ongoingMaj")));
        m_otherTableNoResult->show();
        for (QWidget* field : std::array<QWidget*, 4>{m_otherTableDeclarer, m_otherTableLead,
                                                      m_otherTableTricks, m_otherTableScore})
            field->hide();
    } else {
        const QVTVScore& score = *result.score;
        for (QWidget* field : resultFields)
            field->show();
        m_otherTableNoResult->hide();
        m_otherTableBottomBtn->show();
        if (const std::optional<Contract>& contract = score.contract()) {
            m_otherTableBidView->displayContract(*contract);
            m_otherTableDeclarer->setText(
                BridgeUtils::letterForPlayer(contract->declarant()).value_or(QString()));
            m_otherTableTricks->setText(BridgeHelper::GetStringForNbLev(score.nbTricks(), *contract));
        } else {
            m_otherTableBidView->reset();
            m_otherTableDeclarer->clear();
            m_otherTableTricks->clear();
        }
        std::optional<AttributedText> lead =
            score.lead() ? BridgeDisplay::stringForEntame(score.lead(), 14) : std::nullopt;
        if (lead) {
            QTextCharFormat format;
            format.setFont(UIDefs::boldFontOfSize(14));
            format.setForeground(QVColors::textOnBackground());
            lead->addFormat(format);
        }
        m_otherTableLead->setAttributedText(lead.value_or(AttributedText()));
        m_otherTableScore->setText(QString::number(score.score()));
    }

    // The other table's auction, for its popup.
    auto deal = std::make_shared<QVTVDeal>();
    deal->setDealer(m_deal->dealer());
    deal->setVulnerability(m_deal->vulnerability());
    deal->setPlayedBids(result.bids);
    m_otherTableBidSequenceView->setQvtvDeal(std::make_shared<QVTVDealAuction>(deal));
    m_otherTableBidSequenceView->update(true);
}

void QVXTVGameViewController::showOtherTableBidSequencePopup() {
    auto* holder = new QVXViewController;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* popup = new QVXPopupBidsSequenceViewController(holder);
    if (const AuctionSourcePtr deal = m_otherTableBidSequenceView->qvtvDeal()) {
        popup->loadGameVC([](const QVBidPtr&) {});
        popup->loadDeal(deal);
    }
    layout->addWidget(popup);
    m_popover = popup;
    QVXMainWindowController::wController().showPopover(holder, m_otherTableBottomBtn, false);
}

} // namespace qv
