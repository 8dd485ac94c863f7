#include "ui/live/QVXTVBoardViewController.h"

#include "live/LiveViewerCore.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "ui/kit/BidViewX.h"
#include "ui/kit/BridgeDisplay.h"
#include "ui/kit/FlagViewX.h"
#include "ui/kit/ImageRegistry.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXHelper.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/live/LiveTextField.h"
#include "ui/live/QVTVDealAuction.h"
#include "ui/live/QVXBidSequenceViewController.h"
#include "ui/live/QVXTVCardBigSymbol.h"
#include "ui/live/QVXTVCardSymbol.h"
#include "ui/live/QVXTVCoreViewController.h"
#include "ui/live/QVXTVHandCards.h"
#include "ui/live/QVXTVHandDiagram.h"
#include "ui/live/QVXTVVulnerabilityView.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/QVXPopupButtonData.h"
#include "ui/table/QVXPopupBidsSequenceViewController.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <iostream>

namespace qv {

namespace {

const QColor kFelt = QColor(47, 68, 3);
const char* const kFadeDelay = "fadeDelay";
const QStringList kWindowNotifications{
    QStringLiteral("kWindowDidResize"), QStringLiteral("kWindowWillLiveResize"),
    QStringLiteral("kWindowDidLiveResize"), QStringLiteral("kNotifWindowDidExitFullScreen"),
    QStringLiteral("kNotifWindowDidEnterFullScreen")};

QTextCharFormat charFormat(const QFont& font, const QColor& color) {
    QTextCharFormat format;
    format.setFont(font);
    format.setForeground(color);
    return format;
}

// The small played card: the symbol on a white card with rounded corners.
class PlayedCardSymbol : public QVXTVCardSymbol {
public:
    explicit PlayedCardSymbol(QWidget* parent)
        : QVXTVCardSymbol(parent) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawRoundedRect(QRectF(rect()), 5, 5);
        }
        QVXTVCardSymbol::paintEvent(event);
    }
};

// A team: flag and name, the name cut at the tail to the room it has.
class TeamButton : public QPushButton {
public:
    explicit TeamButton(QWidget* parent)
        : QPushButton(parent) {
        setFlat(true);
        setFocusPolicy(Qt::NoFocus);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setStyleSheet(
            QStringLiteral("QPushButton{border:none;background:transparent;color:%1;text-align:left;}")
                .arg(QVColors::textOnBackground().name()));
    }
    const QString& title() const { return m_title; }
    void setTitle(const QString& title) {
        m_title = title;
        elide();
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QPushButton::resizeEvent(event);
        elide();
    }

private:
    void elide() {
        const int iconRoom = icon().isNull() ? 0 : iconSize().width() + 8;
        setText(fontMetrics().elidedText(m_title, Qt::ElideRight, std::max(0, width() - iconRoom - 8)));
    }
    QString m_title;
};

QPushButton* navigationButton(QWidget* parent, const QString& text) {
    auto* button = new QPushButton(text, parent);
    button->setFont(UIDefs::boldFontOfSize(16));
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(40, 31);
    button->setStyleSheet(
        QStringLiteral("QPushButton{color:white;background:rgba(255,255,255,40);border:1px solid "
                       "white;border-radius:5px;}"
                       "QPushButton:disabled{color:rgba(255,255,255,90);border-color:rgba(255,"
                       "255,255,90);}"));
    return button;
}

void setAlpha(QWidget* view, double alpha) {
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect());
    if (alpha >= 1.0) {
        if (effect)
            view->setGraphicsEffect(nullptr);
        return;
    }
    if (!effect) {
        effect = new QGraphicsOpacityEffect(view);
        view->setGraphicsEffect(effect);
    }
    effect->setOpacity(alpha);
}

} // namespace

QVXTVBoardViewController::QVXTVBoardViewController(QWidget* parent)
    : QVXViewController(parent)
    , m_topFont(UIDefs::fontOfSize(16))
    , m_topBoldFont(UIDefs::boldFontOfSize(16)) {
    m_collectTimer.setSingleShot(true);
    connect(&m_collectTimer, &QTimer::timeout, this, &QVXTVBoardViewController::collectPlayedCards);
}

QVXTVBoardViewController::~QVXTVBoardViewController() {
    std::cout << "QVXTVBoardVC deinit" << std::endl;
    m_collectTimer.stop();
    ++m_fadeGeneration;
    m_hands.clear();
    m_playedCards.clear();
    m_deal.reset();
    m_table.reset();
}

QVXTVCoreViewController* QVXTVBoardViewController::coreVc() const {
    return m_coreVc;
}

void QVXTVBoardViewController::setCoreVc(QVXTVCoreViewController* core) {
    m_coreVc = core;
}

void QVXTVBoardViewController::initView() {
    setAutoFillBackground(true);
    ViewUtils::setPaletteColor(this, QPalette::Window, kFelt);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // ---- Top bar ----
    m_topBg = new QWidget(this);
    m_topBg->setAutoFillBackground(true);
    ViewUtils::setPaletteColor(m_topBg, QPalette::Window, QVColors::lightBackground());
    auto* top = new QHBoxLayout(m_topBg);
    top->setContentsMargins(8, 6, 8, 6);
    top->setSpacing(8);
    column->addWidget(m_topBg);

    m_closeBtn = new QVXRoundedButton(m_topBg);
    m_closeBtn->setObjectName(QStringLiteral("closeBtn"));
    m_closeBtn->setColor(QVColors::mediumGrey());
    m_closeBtn->setDrawShadow(false);
    m_closeBtn->setRadius(5);
    m_closeBtn->setImage(QVXHelper::ipMaskedImage(
        ImageRegistry::named(QStringLiteral("croix"), QSizeF(18, 18)), QVColors::textOnBackground()));
    m_closeBtn->setImagePosition(QVXRoundedButton::ImagePosition::ImageOnly);
    m_closeBtn->setFixedSize(36, 36);
    m_closeBtn->setClickHandler([this](QVXRoundedButton*) { onclose(); });
    top->addWidget(m_closeBtn);

    for (int i = 0; i < 2; ++i) {
        auto* team = new TeamButton(m_topBg);
        team->setFont(m_topBoldFont);
        m_teams[size_t(i)] = team;
        auto* score = new QLabel(m_topBg);
        score->setTextFormat(Qt::PlainText);
        score->setAlignment(Qt::AlignCenter);
        score->setFont(m_topBoldFont);
        score->setAutoFillBackground(true);
        ViewUtils::setPaletteColor(score, QPalette::Window, QVColors::mediumGrey());
        ViewUtils::setPaletteColor(score, QPalette::WindowText, QVColors::textOnBackground());
        score->setMinimumWidth(52);
        score->setContentsMargins(6, 2, 6, 2);
        score->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        m_scoreTeams[size_t(i)] = score;
        auto* separator = new QWidget(m_topBg);
        separator->setFixedWidth(1);
        separator->setAutoFillBackground(true);
        ViewUtils::setPaletteColor(separator, QPalette::Window, QVColors::mediumGrey());
        m_topSeparators[size_t(i)] = separator;
    }

    // The contract, and the other table's result; a click opens the auction of that table.
    m_thisContractView = new QWidget(m_topBg);
    m_thisContractView->setCursor(Qt::PointingHandCursor);
    m_thisContractView->installEventFilter(this);
    auto* contract = new QVBoxLayout(m_thisContractView);
    contract->setContentsMargins(4, 0, 4, 0);
    contract->setSpacing(0);
    m_contractLabel1 = new QLabel(m_thisContractView);
    m_contractLabel1->setTextFormat(Qt::PlainText);
    m_contractLabel1->setAlignment(Qt::AlignCenter);
    m_contractLabel1->setText(L(QStringLiteral("Contract")).trimmed());
    m_contractLabel1->setFont(m_topFont);
    ViewUtils::setPaletteColor(m_contractLabel1, QPalette::WindowText, QVColors::textOnBackground());
    m_contractLabel2 = new LiveTextField(m_thisContractView);
    contract->addWidget(m_contractLabel1);
    contract->addWidget(m_contractLabel2, 0, Qt::AlignHCenter);

    m_otherTableView = new QWidget(m_topBg);
    m_otherTableView->setCursor(Qt::PointingHandCursor);
    m_otherTableView->installEventFilter(this);
    auto* other = new QHBoxLayout(m_otherTableView);
    other->setContentsMargins(0, 0, 0, 0);
    other->setSpacing(8);
    other->addWidget(m_topSeparators[1]);
    auto* otherText = new QVBoxLayout;
    otherText->setSpacing(0);
    m_otherTableLabel1 = new QLabel(m_otherTableView);
    m_otherTableLabel1->setTextFormat(Qt::PlainText);
    m_otherTableLabel1->setAlignment(Qt::AlignCenter);
    m_otherTableLabel1->setFont(m_topFont);
    ViewUtils::setPaletteColor(m_otherTableLabel1, QPalette::WindowText, QVColors::textOnBackground());
    m_otherTableLabel2 = new LiveTextField(m_otherTableView);
    otherText->addWidget(m_otherTableLabel1);
    otherText->addWidget(m_otherTableLabel2, 0, Qt::AlignHCenter);
    other->addLayout(otherText, 1);

    top->addWidget(m_teams[0], 2);
    top->addWidget(m_scoreTeams[0]);
    top->addWidget(m_topSeparators[0]);
    top->addWidget(m_thisContractView, 1);
    top->addWidget(m_otherTableView, 1);
    top->addWidget(m_scoreTeams[1]);
    top->addWidget(m_teams[1], 2);

    // ---- Playing area ----
    m_boardView = new QWidget(this);
    column->addWidget(m_boardView, 1);

    m_centerView = new QWidget(m_boardView);
    m_centerView->setAutoFillBackground(true);
    ViewUtils::setPaletteColor(m_centerView, QPalette::Window, kFelt.darker(118));
    auto* centre = new QVBoxLayout(m_centerView);
    centre->setContentsMargins(0, 0, 0, 0);

    for (qint64 seat = 0; seat < 4; ++seat) {
        auto* marker = new QVXTVVulnerabilityView(m_boardView);
        marker->setPlayerPosition(seat);
        m_vul[size_t(seat)] = marker;
    }

    m_dealView = new QWidget(m_boardView);
    m_dealView->setObjectName(QStringLiteral("dealView"));
    m_dealView->setAttribute(Qt::WA_StyledBackground);
    m_dealView->setStyleSheet(QStringLiteral("#dealView{border:1px solid white;background:transparent;}"));
    auto* dealBox = new QHBoxLayout(m_dealView);
    dealBox->setContentsMargins(10, 4, 10, 4);
    m_dealLabel = new QLabel(m_dealView);
    m_dealLabel->setTextFormat(Qt::PlainText);
    m_dealLabel->setAlignment(Qt::AlignCenter);
    m_dealLabel->setFont(UIDefs::boldFontOfSize(16));
    ViewUtils::setPaletteColor(m_dealLabel, QPalette::WindowText, Qt::white);
    dealBox->addWidget(m_dealLabel);
    m_dealView->hide();

    m_tricksLabel = new LiveTextField(m_boardView);

    m_navigation = new QWidget(m_boardView);
    auto* navigation = new QHBoxLayout(m_navigation);
    navigation->setContentsMargins(0, 0, 0, 0);
    navigation->setSpacing(6);
    m_btnBack = navigationButton(m_navigation, QStringLiteral("<"));
    m_btnForward = navigationButton(m_navigation, QStringLiteral(">"));
    navigation->addWidget(m_btnBack);
    navigation->addWidget(m_btnForward);
    // The viewer may go before the board: each press asks the pointer first.
    connect(m_btnBack, &QPushButton::clicked, this, [this] {
        if (m_coreVc)
            m_coreVc->onBack();
    });
    connect(m_btnForward, &QPushButton::clicked, this, [this] {
        if (m_coreVc)
            m_coreVc->onNext();
    });

    m_btnDirect = new QVXRoundedButton(m_boardView);
    m_btnDirect->setObjectName(QStringLiteral("btnDirect"));
    m_btnDirect->setColor(QVColors::red());
    m_btnDirect->setDrawShadow(false);
    m_btnDirect->setCommon(true);
    m_btnDirect->setTitleColor(Qt::white);
    m_btnDirect->setFont(UIDefs::fontOfSize(15));
    m_btnDirect->setTitle(L(QStringLiteral("backToLive")));
    m_btnDirect->setClickHandler([this](QVXRoundedButton*) {
        if (m_coreVc)
            m_coreVc->goLive();
    });
    layoutBtnDirect();
    for (QWidget* button : {static_cast<QWidget*>(m_btnBack), static_cast<QWidget*>(m_btnForward),
                            static_cast<QWidget*>(m_btnDirect)})
        button->hide();

    m_msgBg = new QWidget(m_boardView);
    m_msgBg->setObjectName(QStringLiteral("msgBg"));
    m_msgBg->setAttribute(Qt::WA_StyledBackground);
    m_msgBg->setStyleSheet(QStringLiteral("#msgBg{background:rgba(0,0,0,128);border-radius:5px;}"));
    auto* message = new QHBoxLayout(m_msgBg);
    message->setContentsMargins(14, 10, 14, 10);
    m_msgLabel = new QLabel(m_msgBg);
    m_msgLabel->setTextFormat(Qt::PlainText);
    m_msgLabel->setWordWrap(true);
    m_msgLabel->setAlignment(Qt::AlignCenter);
    m_msgLabel->setFont(UIDefs::boldFontOfSize(14));
    ViewUtils::setPaletteColor(m_msgLabel, QPalette::WindowText, Qt::white);
    message->addWidget(m_msgLabel);
    m_msgBg->hide();

    m_bidSequenceVc = new QVXBidSequenceViewController(this);
    m_bidSequenceVc->hide();
    m_bidSequenceVc->setBidViewDelegate(this, [this](BidViewX* view) { bidTouched(view); });
    m_bidSequenceVc->setTextColor(QColor::fromRgbF(1, 1, 1, 1));

    // One table or none: no other table to show.
    const LiveViewerCore* core = m_coreVc ? m_coreVc->core() : nullptr;
    if (!core || !core->match() || core->match()->tables().size() <= 1) {
        m_otherTableView->setFixedWidth(0);
        m_otherTableView->hide();
        m_topSeparators[1]->hide();
    }

    m_boardView->installEventFilter(this);
    loadDisplaySettings();
    buildHands();
    updateContract();
    updateTricks(m_deal);
}

void QVXTVBoardViewController::layoutBtnDirect() {
    const QString title = m_btnDirect->text();
    const QFontMetricsF metrics(m_btnDirect->font());
    const QRectF wrapped = metrics.boundingRect(QRectF(0, 0, kBtnDirectW, 1e6), Qt::TextWordWrap, title);
    m_btnDirectH = LiveBoardRules::backToLiveHeight(metrics.horizontalAdvance(title), wrapped.size());
    m_btnDirect->setFixedSize(int(kBtnDirectW), int(std::ceil(m_btnDirectH)));
}

// ---- Lifecycle ----

void QVXTVBoardViewController::viewWillAppear() {
    QVXViewController::viewWillAppear();
    loadViewIfNeeded();
    auto& center = NotificationCenter::defaultCenter();
    for (const QString& name : kWindowNotifications)
        center.removeObserver(this, name);
    const auto relayout = [this](const Notification&) { windowResized(); };
    center.addObserver(kWindowNotifications[0], this, relayout);
    center.addObserver(kWindowNotifications[1], this, [this](const Notification&) { windowWillResize(); });
    center.addObserver(kWindowNotifications[2], this, [this](const Notification&) { windowDidResize(); });
    center.addObserver(kWindowNotifications[3], this, relayout);
    center.addObserver(kWindowNotifications[4], this, relayout);
}

void QVXTVBoardViewController::viewDidAppear() {
    QVXViewController::viewDidAppear();
    windowResized();
    setTable(m_table);
    showDeal(m_deal);
}

void QVXTVBoardViewController::viewWillDisappear() {
    QVXViewController::viewWillDisappear();
    // The board comes back after a restore or any new showing: only what runs is stopped.
    stopCollectTimer();
    stopFades();
}

void QVXTVBoardViewController::windowWillResize() {
    m_resizing = true;
}

void QVXTVBoardViewController::windowDidResize() {
    m_resizing = false;
    windowResized();
}

bool QVXTVBoardViewController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_boardView && event->type() == QEvent::Resize) {
        layoutBoard();
    } else if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == m_thisContractView)
            onThisContract(m_thisContractView);
        else if (watched == m_otherTableView)
            onOtherContract(m_otherTableView);
    }
    return QVXViewController::eventFilter(watched, event);
}

// ---- Deal display ----

void QVXTVBoardViewController::loadDisplaySettings() {
    const UserDefaults& defaults = UserDefaults::standard();
    m_displayType = LiveBoardRules::displayType(defaults.objectForKey(qvtvDisplayTypeKey));
    m_displayPlayedCards =
        LiveBoardRules::displayPlayedCards(defaults.objectForKey(qvtvDisplayPlayedCardsKey));
}

void QVXTVBoardViewController::clearHands() {
    qDeleteAll(m_hands);
    m_hands.clear();
    removeBidSequence();
    for (QWidget* child : m_centerView->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        delete child;
}

void QVXTVBoardViewController::buildHands() {
    clearHands();
    for (qint64 seat = 0; seat < 4; ++seat) {
        QVXTVHandBase* hand = m_displayType == QVXTVLiveDisplayType::cards
                                  ? static_cast<QVXTVHandBase*>(new QVXTVHandCards(m_boardView))
                                  : new QVXTVHandDiagram(m_boardView);
        hand->setPlayerPosition(seat);
        hand->setDisplayPlayedCards(m_displayPlayedCards);
        hand->buildViews();
        m_hands << hand;
    }
    for (QVXTVHandBase* hand : std::as_const(m_hands)) {
        hand->setCenterView(m_centerView);
        hand->show();
    }
    layoutBoard();
}

void QVXTVBoardViewController::layoutBoard() {
    if (!m_boardView || !m_msgBg)
        return;
    const QSizeF board = m_boardView->size();
    m_centerViewSize = LiveBoardRules::centerSide(board, m_displayType);
    const int side = int(std::lround(m_centerViewSize));
    const QRect centre(int(std::lround((board.width() - side) / 2)),
                       int(std::lround((board.height() - side) / 2)), side, side);
    m_centerView->setGeometry(centre);

    // The markers frame the centre, just outside it.
    const int band = std::clamp(side / 24, 4, 7);
    const QRect frame = centre.adjusted(-band - 1, -band - 1, band + 1, band + 1);
    m_vul[0]->setGeometry(frame.left(), frame.top(), frame.width(), band);
    m_vul[1]->setGeometry(frame.right() - band + 1, frame.top(), band, frame.height());
    m_vul[2]->setGeometry(frame.left(), frame.bottom() - band + 1, frame.width(), band);
    m_vul[3]->setGeometry(frame.left(), frame.top(), band, frame.height());

    for (qsizetype i = 0; i < m_hands.size(); ++i) {
        QVXTVHandBase* hand = m_hands[i];
        hand->refreshSizes();
        const QRectF at =
            LiveBoardRules::handFrame(i, m_displayType, board, QRectF(centre), QSizeF(hand->sizeHint()));
        hand->setGeometry(at.toAlignedRect().intersected(m_boardView->rect()));
    }
    for (QVXTVCardSymbolBase* view : std::as_const(m_playedCards))
        if (view->card())
            view->setGeometry(
                LiveBoardRules::playedCardFrame(view->card()->player(), m_displayType, board, QRectF(centre))
                    .toRect());

    m_dealView->adjustSize();
    m_dealView->move(10, 10);
    const QSize tricks = m_tricksLabel->sizeHint();
    m_tricksLabel->setGeometry(int(board.width()) - tricks.width() - 12, 10, tricks.width(), tricks.height());
    m_navigation->adjustSize();
    m_navigation->move(10, int(board.height()) - m_navigation->height() - 10);
    m_btnDirect->move(int(board.width()) - m_btnDirect->width() - 10,
                      int(board.height()) - m_btnDirect->height() - 10);
    const int messageWidth = std::min(int(board.width()) - 40, std::max(side + 60, 260));
    m_msgBg->setFixedWidth(std::max(0, messageWidth));
    m_msgBg->adjustSize();
    m_msgBg->move(int(board.width() - m_msgBg->width()) / 2, int(board.height() - m_msgBg->height()) / 2);
    for (QWidget* front :
         {m_dealView, static_cast<QWidget*>(m_tricksLabel), m_navigation, static_cast<QWidget*>(m_btnDirect)})
        front->raise();
    if (!m_msgBg->isHidden())
        m_msgBg->raise();
}

void QVXTVBoardViewController::windowResized() {
    std::cout << "QVXTVBoardVC windowResized" << std::endl;
    if (!isViewLoaded())
        return;
    layoutBoard();
    showPlayedCards(m_deal);
}

void QVXTVBoardViewController::setTable(const QVTVTablePtr& table) {
    if (!isViewLoaded())
        return;
    if (table && m_hands.size() == 4) {
        m_table = table;
        const std::array<QVTVPlayerPtr, 4> players{table->playerNorth(), table->playerEast(),
                                                   table->playerSouth(), table->playerWest()};
        for (size_t i = 0; i < 4; ++i)
            m_hands[qsizetype(i)]->display(players[i]);
        showTeam(0, table->teamNS());
        showTeam(1, table->teamEW());
        layoutBoard();
        return;
    }
    if (m_hands.size() == 4)
        for (QVXTVHandBase* hand : std::as_const(m_hands))
            hand->display(QVTVPlayerPtr());
    for (int i = 0; i < 2; ++i) {
        clearTeam(i);
        m_scoreTeams[size_t(i)]->setText(QStringLiteral("?"));
    }
}

QString QVXTVBoardViewController::teamTitle(int team) const {
    return static_cast<const TeamButton*>(m_teams[size_t(team)])->title();
}

void QVXTVBoardViewController::clearTeam(int index) {
    auto* button = static_cast<TeamButton*>(m_teams[size_t(index)]);
    button->setIcon(QIcon());
    button->setTitle(QString());
}

void QVXTVBoardViewController::showTeam(int index, const QVTVTeamPtr& team) {
    if (!team) {
        clearTeam(index);
        return;
    }
    auto* button = static_cast<TeamButton*>(m_teams[size_t(index)]);
    const QString code = team->countryCode();
    if (code.isEmpty() || code == QLatin1String("00")) {
        button->setIcon(QIcon());
    } else {
        const double h = QFontMetricsF(m_topBoldFont).height();
        const QSizeF size(h, 0.7 * h);
        button->setIcon(QIcon(QVXHelper::imageResize(FlagViewX::imageForCountry(code), size)));
        button->setIconSize(size.toSize());
    }
    button->setTitle(team->name());
    m_scoreTeams[size_t(index)]->setText(LiveBoardRules::teamScore(team->totalScore()));
}

void QVXTVBoardViewController::showDeal(const QVTVDealPtr& deal) {
    if (!isViewLoaded())
        return;
    m_deal = deal;
    updateBidSequence(deal);
    updateContract();
    const LiveViewerCore* core = m_coreVc ? m_coreVc->core() : nullptr;
    const QVTVTablePtr table = core ? core->table() : m_table;
    const bool waiting = table && table->liveStatus() == QVTVStatus::waiting;
    for (qsizetype i = 0; i < m_hands.size(); ++i)
        m_hands[i]->display(deal ? deal->hands()[size_t(i)] : HandPtr(), !waiting);
    setVulnerability(deal ? deal->vulnerability() : std::nullopt);
    layoutBoard();
    updateCurrentPlayer(deal ? deal->currentPlayer() : std::nullopt);
    updateTricks(deal);
    showPlayedCards(deal);
}

void QVXTVBoardViewController::setVulnerability(const std::optional<QString>& letter) {
    const std::array<bool, 4> vulnerable = LiveBoardRules::vulnerableSeats(letter);
    for (size_t i = 0; i < 4; ++i) {
        m_vul[i]->setColor(vulnerable[i] ? QVColors::red() : QVColors::lightBackground());
        m_vul[i]->update();
    }
}

void QVXTVBoardViewController::showPlayedCards(const QVTVDealPtr& deal) {
    qDeleteAll(m_playedCards);
    m_playedCards.clear();
    if (!deal || deal->claimStep() != -1)
        return;
    const QList<CardPtr>& trick = !deal->currentTrick().isEmpty() ? deal->currentTrick()
                                  : !deal->tricks().isEmpty()     ? deal->tricks().last()
                                                                  : deal->currentTrick();
    int k = 0;
    for (qsizetype i = 0; i < trick.size(); ++i) {
        QVXTVCardSymbolBase* view = makePlayedCardView(trick[i], m_displayType, i == 0);
        if (!view)
            continue;
        setAlpha(view, 0.0);
        if (m_resizing)
            view->setProperty(kFadeDelay, -1);
        else
            fadeIn(view, k * kStaggerMs);
        ++k;
    }
}

QVXTVCardSymbolBase* QVXTVBoardViewController::makePlayedCardView(const CardPtr& card,
                                                                  QVXTVLiveDisplayType type, bool isFirst) {
    if (!card || !m_boardView)
        return nullptr;
    QVXTVCardSymbolBase* view = nullptr;
    if (type == QVXTVLiveDisplayType::diagram) {
        view = new PlayedCardSymbol(m_boardView);
        view->setHighlighted(isFirst);
    } else {
        view = new QVXTVCardBigSymbol(m_boardView);
    }
    m_playedCards << view;
    view->showCard(card);
    view->setGeometry(LiveBoardRules::playedCardFrame(card->player(), type, m_boardView->size(),
                                                      QRectF(m_centerView->geometry()))
                          .toRect());
    view->show();
    view->raise();
    if (!m_msgBg->isHidden())
        m_msgBg->raise();
    return view;
}

void QVXTVBoardViewController::fadeIn(QVXTVCardSymbolBase* view, int delayMs) {
    view->setProperty(kFadeDelay, delayMs);
    const QPointer<QVXTVBoardViewController> self(this);
    const quint64 generation = m_fadeGeneration;
    // The card is the timer's context: a card gone before its turn never fades in.
    QTimer::singleShot(delayMs, view, [self, view, generation] {
        if (!self || self->m_fadeGeneration != generation)
            return;
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect());
        if (!effect)
            return;
        auto* fade = new QPropertyAnimation(effect, "opacity", view);
        fade->setDuration(kFadeMs);
        fade->setEndValue(1.0);
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

void QVXTVBoardViewController::stopFades() {
    ++m_fadeGeneration;
    for (QVXTVCardSymbolBase* view : std::as_const(m_playedCards))
        for (QPropertyAnimation* fade : view->findChildren<QPropertyAnimation*>())
            fade->stop();
}

int QVXTVBoardViewController::fadeDelay(const QVXTVCardSymbolBase* view) const {
    const QVariant delay = view ? view->property(kFadeDelay) : QVariant();
    return delay.isValid() ? delay.toInt() : -1;
}

double QVXTVBoardViewController::opacity(const QVXTVCardSymbolBase* view) const {
    const auto* effect = view ? qobject_cast<const QGraphicsOpacityEffect*>(view->graphicsEffect()) : nullptr;
    return effect ? effect->opacity() : 1.0;
}

void QVXTVBoardViewController::playCard(const CardPtr& card) {
    if (!card || !isViewLoaded())
        return;
    stopCollectTimer();
    if (m_deal) {
        if (!m_deal->playedCards().isEmpty() && m_deal->contract()) {
            updateContract();
            updateBidSequence(m_deal);
            updateTricks(m_deal);
        }
        // The card opens a trick: the last one leaves at once.
        if (m_deal->currentTrick().size() == 1)
            collectPlayedCards();
    }
    updateCurrentPlayer(card->player());
    const bool first = m_playedCards.isEmpty();
    QVXTVCardSymbolBase* view = makePlayedCardView(card, m_displayType, first);
    if (!view)
        return;
    setAlpha(view, 0.0);
    fadeIn(view, 0);
}

void QVXTVBoardViewController::scheduleTrickCollection(double seconds) {
    stopCollectTimer();
    if (m_deal)
        updateCurrentPlayer(m_deal->currentPlayer());
    m_collectTimer.start(int(std::lround(seconds * 1000)));
}

void QVXTVBoardViewController::collectPlayedCards() {
    stopCollectTimer();
    qDeleteAll(m_playedCards);
    m_playedCards.clear();
    if (m_deal)
        updateCurrentPlayer(m_deal->currentPlayer());
}

void QVXTVBoardViewController::stopCollectTimer() {
    m_collectTimer.stop();
}

void QVXTVBoardViewController::updateCurrentPlayer(std::optional<qint64> seat) {
    for (qsizetype i = 0; i < m_hands.size(); ++i)
        m_hands[i]->highlight(seat && *seat == i);
}

void QVXTVBoardViewController::setCardsVisible(bool visible) {
    for (QVXTVHandBase* hand : std::as_const(m_hands))
        hand->display(visible);
}

void QVXTVBoardViewController::placeBidSequence() {
    if (!m_bidSequenceVc)
        return;
    if (m_bidSequenceVc->parentWidget() != m_centerView) {
        m_bidSequenceVc->setParent(m_centerView);
        m_centerView->layout()->addWidget(m_bidSequenceVc);
    }
    m_bidSequenceVc->show();
}

void QVXTVBoardViewController::removeBidSequence() {
    if (!m_bidSequenceVc || m_bidSequenceVc->parentWidget() != m_centerView)
        return;
    m_centerView->layout()->removeWidget(m_bidSequenceVc);
    // Parked on the board, hidden: the popover of this table's auction still reads it.
    m_bidSequenceVc->hide();
    m_bidSequenceVc->setParent(this);
}

void QVXTVBoardViewController::updateBidSequence(const QVTVDealPtr& deal) {
    if (!m_bidSequenceVc)
        return;
    if (!deal || m_hands.size() != 4) {
        removeBidSequence();
        return;
    }
    if (deal->playedCards().isEmpty())
        placeBidSequence();
    else
        removeBidSequence();
    const auto* shown = dynamic_cast<const QVTVDealAuction*>(m_bidSequenceVc->qvtvDeal().get());
    if (shown && shown->qvtvDeal() == deal)
        m_bidSequenceVc->update(true);
    else
        m_bidSequenceVc->setQvtvDeal(std::make_shared<QVTVDealAuction>(deal));
}

void QVXTVBoardViewController::reloadDisplay() {
    loadDisplaySettings();
    windowResized();
    buildHands();
    layoutBoard();
    setTable(m_table);
    showDeal(m_deal);
}

// ---- Texts ----

void QVXTVBoardViewController::updateContract() {
    if (!isViewLoaded())
        return;
    const QTextCharFormat boldTop = charFormat(m_topBoldFont, QVColors::textOnBackground());
    AttributedText text;
    if (!m_deal)
        text = AttributedText(QStringLiteral("-"), boldTop);
    else if (m_deal->contract())
        text = BridgeDisplay::toAttrString(*m_deal->contract(), boldTop, QStringLiteral(" "));
    else
        text = AttributedText(L(QStringLiteral("ongoingMaj")), boldTop);
    text.setAlignment(Qt::AlignCenter);
    m_contractLabel2->setAttributedText(text);
    // The contract is never cut: the team names give way.
    m_contractLabel2->setMinimumWidth(m_contractLabel2->sizeHint().width());
    if (m_deal && m_hands.size() == 4)
        for (QVXTVHandBase* hand : std::as_const(m_hands)) {
            hand->setContract(m_deal->contract());
            hand->refreshCards();
        }
}

void QVXTVBoardViewController::updateTricks(const QVTVDealPtr& deal) {
    if (!isViewLoaded())
        return;
    const LiveBoardRules::TricksText tricks = LiveBoardRules::tricksText(deal.get());
    AttributedText text(tricks.caption + QLatin1Char('\n'), charFormat(m_topFont, Qt::white));
    text.append(tricks.counts, charFormat(m_topBoldFont, Qt::white));
    m_tricksLabel->setAttributedText(text);
    const QSize size = m_tricksLabel->sizeHint();
    m_tricksLabel->setGeometry(m_boardView->width() - size.width() - 12, 10, size.width(), size.height());
}

void QVXTVBoardViewController::updateOtherTable() {
    if (!isViewLoaded())
        return;
    LiveViewerCore* core = m_coreVc ? m_coreVc->core() : nullptr;
    const qsizetype tables = core && core->match() ? core->match()->tables().size() : 0;
    const LiveOtherTableResult result =
        core && m_deal ? core->otherTableResult(m_deal->dealIndex()) : LiveOtherTableResult();
    const LiveBoardRules::OtherTableText other = LiveBoardRules::otherTableText(tables, m_deal.get(), result);
    m_otherTableLabel1->setText(other.title);
    const QTextCharFormat plain = charFormat(m_topFont, QVColors::textOnBackground());
    const QTextCharFormat bold = charFormat(m_topBoldFont, QVColors::textOnBackground());
    AttributedText line;
    for (const LiveBoardRules::Piece& piece : other.pieces) {
        switch (piece.kind) {
        case LiveBoardRules::Piece::Kind::plain:
            line.append(piece.text, plain);
            break;
        case LiveBoardRules::Piece::Kind::bold:
            line.append(piece.text, bold);
            break;
        case LiveBoardRules::Piece::Kind::contract:
            if (piece.contract)
                line.append(BridgeDisplay::toAttrString(*piece.contract, bold, QStringLiteral("  ")));
            break;
        }
    }
    line.setAlignment(Qt::AlignCenter);
    m_otherTableLabel2->setAttributedText(line);
    m_otherTableLabel2->setMinimumWidth(m_otherTableLabel2->sizeHint().width());
}

void QVXTVBoardViewController::showMessage(const std::optional<QString>& message) {
    if (!isViewLoaded())
        return;
    m_msgLabel->setText(message.value_or(QString()));
    if (!message || message->isEmpty()) {
        m_msgBg->hide();
        return;
    }
    m_msgBg->show();
    layoutBoard();
    m_msgBg->raise();
}

void QVXTVBoardViewController::setDealLabel(const QString& text) {
    if (!isViewLoaded())
        return;
    m_dealLabel->setText(text.trimmed());
    m_dealView->setVisible(!text.trimmed().isEmpty());
    m_dealView->adjustSize();
    m_dealView->move(10, 10);
}

void QVXTVBoardViewController::setNavigationButtons(const LiveNavigationButtons& buttons) {
    if (!isViewLoaded())
        return;
    const std::array<std::pair<QWidget*, LiveButtonState>, 3> states{
        {{m_btnDirect, buttons.live}, {m_btnBack, buttons.back}, {m_btnForward, buttons.forward}}};
    for (const auto& [button, state] : states) {
        button->setVisible(state.shown);
        button->setEnabled(state.enabled);
        setAlpha(button, state.alpha);
    }
    m_navigation->setVisible(buttons.back.shown || buttons.forward.shown);
    if (buttons.live.shown)
        m_btnDirect->raise();
}

// ---- Popups ----

void QVXTVBoardViewController::bidTouched(BidViewX* view) {
    bidClicked(view ? view->bid() : nullptr);
}

void QVXTVBoardViewController::bidClicked(const QVBidPtr& bid) {
    if (bid && bid->isAlert() && bid->alertComment())
        showAlert(bid);
}

void QVXTVBoardViewController::showAlert(const QVBidPtr& bid) {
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

QVXPopupBidsSequenceViewController* QVXTVBoardViewController::openAuction(const QString& title) {
    auto* holder = new QVXViewController;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* popup = new QVXPopupBidsSequenceViewController(holder);
    popup->setTxtTitle(title);
    popup->setTxtColor(QVColors::textOnBackground());
    layout->addWidget(popup);
    holder->resize(popup->sizeHint());
    m_popover = popup;
    return popup;
}

void QVXTVBoardViewController::onThisContract(QWidget* sender) {
    QVXPopupBidsSequenceViewController* popup = openAuction(L(QStringLiteral("thisTableBidSequence")));
    if (const AuctionSourcePtr deal = m_bidSequenceVc ? m_bidSequenceVc->qvtvDeal() : nullptr) {
        const QPointer<QVXTVBoardViewController> self(this);
        popup->loadGameVC([self](const QVBidPtr& bid) {
            if (self)
                self->bidClicked(bid);
        });
        popup->loadDeal(deal);
    }
    showAuction(popup, sender);
}

void QVXTVBoardViewController::onOtherContract(QWidget* sender) {
    if (!m_deal)
        return;
    LiveViewerCore* core = m_coreVc ? m_coreVc->core() : nullptr;
    const LiveOtherTableResult result =
        core ? core->otherTableResult(m_deal->dealIndex()) : LiveOtherTableResult();
    auto other = std::make_shared<QVTVDeal>();
    other->setDealer(m_deal->dealer());
    other->setVulnerability(m_deal->vulnerability());
    other->setContract(result.contract);
    other->setPlayedBids(result.bids);
    QVXPopupBidsSequenceViewController* popup = openAuction(L(QStringLiteral("otherTableBidSequence")));
    popup->loadDeal(std::make_shared<QVTVDealAuction>(other));
    const QPointer<QVXTVBoardViewController> self(this);
    popup->loadBoardVC([self](const QVBidPtr& bid) {
        if (self)
            self->bidClicked(bid);
    });
    showAuction(popup, sender);
}

void QVXTVBoardViewController::showAuction(QVXPopupBidsSequenceViewController* popup, QWidget* sender) {
    auto* holder = static_cast<QVXViewController*>(popup->parentWidget());
    if (!sender) {
        delete holder;
        return;
    }
    QVXMainWindowController::wController().showPopover(holder, sender, false);
}

void QVXTVBoardViewController::onclose() {
    QVXMainWindowController::wController().showMain();
}

} // namespace qv
