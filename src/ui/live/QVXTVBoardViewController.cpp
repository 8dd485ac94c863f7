/*
 * Builds the live viewer's playing board and handles its clicks: a top bar with teams, scores and
 * contracts, and below it the felt with seat markers, tricks, messages and navigation. The widgets
 * are made in initView, so methods that touch them need a loaded view; viewWillAppear then
 * subscribes to window changes and viewDidAppear shows the held table and deal again. Navigation
 * presses go out to the viewer through m_coreVc, and the states of those buttons come back in
 * through setNavigationButtons. Clicks on the two contract views arrive in eventFilter and open an
 * auction in a popover, where a touched bid leads to the same alert popup as on the board.
 */
#include "ui/live/QVXTVBoardViewController.h"

#include "live/LiveViewerCore.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "ui/kit/BidViewX.h"
#include "ui/kit/BridgeDisplay.h"
#include "ui/kit/ConsoleLog.h"
#include "ui/kit/FlagViewX.h"
#include "ui/kit/ImageRegistry.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXHelper.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/UINotifications.h"
#include "ui/kit/ViewUtils.h"
#include "ui/live/LiveTextField.h"
#include "ui/live/QVTVDealAuction.h"
#include "ui/live/QVXTVCardBigSymbol.h"
#include "ui/live/QVXTVCardSymbol.h"
#include "ui/live/QVXTVCoreViewController.h"
#include "ui/live/QVXTVHandDiagram.h"
#include "ui/live/QVXTVVulnerabilityView.h"
#include "ui/shell/QVXBidSequenceViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/QVXPopupButtonData.h"
#include "ui/table/QVXPopupBidsSequenceViewController.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

const QColor kFelt = QColor(47, 68, 3);
// The order matters: viewWillAppear picks the handler for each name by its index here, so a name
// added or moved must be matched there.
const QStringList kWindowNotifications{kWindowDidResize, kWindowWillLiveResize, kWindowDidLiveResize,
                                       kNotifWindowDidExitFullScreen, kNotifWindowDidEnterFullScreen};

// A team: flag and name, the name cut at the tail to the room it has. Each asks for its whole name,
// so that a short name leaves the other team what it does not need; when the bar is short of room
// both give way alike, but neither below a name of seven letters.
class TeamButton : public QPushButton {
public:
    explicit TeamButton(QWidget* parent)
        : QPushButton(parent) {
        setFlat(true);
        setFocusPolicy(Qt::NoFocus);
        // A push button's own policy would refuse to go below sizeHint; Preferred lets the layout
        // squeeze it down to minimumSizeHint, which is what makes the names give way.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        setStyleSheet(
            QStringLiteral("QPushButton{border:none;background:transparent;color:%1;text-align:left;}")
                .arg(QVColors::textOnBackground().name()));
    }
    // The whole name, whereas text() holds what elide left of it.
    const QString& title() const { return m_title; }
    // Cuts the name to the present width at once, then has the layout ask sizeHint again. If that
    // brings a new width, resizeEvent cuts the name afresh from m_title, so a name shortened
    // earlier grows back when there is room.
    void setTitle(const QString& title) {
        m_title = title;
        elide();
        updateGeometry();
    }
    // Measured on m_title and not on the shown text; otherwise a cut name would ask for less room
    // and never get its full width back. With a flag 20 wide and a name 100 wide it asks for 20 +
    // 4 + 100 + 1 = 125 points.
    QSize sizeHint() const override {
        // A point over the advance: eliding cuts a text that fills its room to the last point.
        return {iconRoom() + fontMetrics().horizontalAdvance(m_title) + 1, QPushButton::sizeHint().height()};
    }
    QSize minimumSizeHint() const override {
        // Seven average letters beside the flag: with a flag 20 wide and letters averaging 9, that
        // is 24 + 63 = 87 points. The smaller of this and sizeHint is returned, so a short name
        // that asks for only 60 also has 60 as its minimum and is never given empty room by force.
        const int least = iconRoom() + 7 * fontMetrics().averageCharWidth();
        return {std::min(sizeHint().width(), least), QPushButton::minimumSizeHint().height()};
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QPushButton::resizeEvent(event);
        elide();
    }

private:
    // The style draws the flag, then the title 4 points after it, with no margin of its own.
    int iconRoom() const { return icon().isNull() ? 0 : iconSize().width() + 4; }
    // The name gets what the flag leaves: at a width of 100 with a flag 20 wide, 76 points. The
    // lower bound of 0 covers a button narrower than its flag, as before its first layout. The new
    // text does not change the width sizeHint asks for, so eliding inside resizeEvent does not
    // start a chain of resizes.
    void elide() {
        setText(fontMetrics().elidedText(m_title, Qt::ElideRight, std::max(0, width() - iconRoom())));
    }
    QString m_title;
};

// Returns the button unconnected and owned by its parent. The style sheet replaces the platform's
// look, so it must also spell out the disabled state.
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

} // namespace

// Only the fonts and the timer are ready after construction; the widget pointers are filled by
// initView.
QVXTVBoardViewController::QVXTVBoardViewController(QWidget* parent)
    : QVXViewController(parent)
    , m_topFont(UIDefs::fontOfSize(16))
    , m_topBoldFont(UIDefs::boldFontOfSize(16)) {
    // Each start leads to one call of collectPlayedCards at most, and stopping the timer cancels
    // it.
    m_collectTimer.setSingleShot(true);
    connect(&m_collectTimer, &QTimer::timeout, this, &QVXTVBoardViewController::collectPlayedCards);
}

QVXTVBoardViewController::~QVXTVBoardViewController() {
    ConsoleLog::line(QStringLiteral("QVXTVBoardVC deinit"));
    m_collectTimer.stop();
    ++m_fadeGeneration;
    m_hands.clear();
    m_playedCards.clear();
    m_deal.reset();
    m_table.reset();
}

// Reuses the view's opacity effect if it has one. At full opacity the effect is removed instead of
// being set to 1, so the widget paints directly again and not through an offscreen image; an
// effect of another kind is then left alone. Below 1, installing a new effect makes the widget
// delete whatever effect it had. The view owns the effect, so nothing is freed here.
void QVXTVBoardViewController::setAlpha(QWidget* view, double alpha) {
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

QVXTVCoreViewController* QVXTVBoardViewController::coreVc() const {
    return m_coreVc;
}

// Set this before the view loads: initView reads the match through it to decide whether the other
// table gets room in the top bar. The navigation buttons, by contrast, look the pointer up at each
// press.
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
    // Tight: in the smallest window every point between the pieces is taken from the teams' names.
    top->setSpacing(4);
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
    // As the board's other buttons: the keyboard never lands on it, so no key closes the viewer.
    m_closeBtn->setFocusPolicy(Qt::NoFocus);
    m_closeBtn->setClickHandler([this](QVXRoundedButton*) { onclose(); });
    top->addWidget(m_closeBtn);

    // The pieces are made in pairs here but placed further down, mirrored around the contracts:
    // name then score on the left, score then name on the right.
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
        score->setMinimumWidth(36);
        score->setContentsMargins(6, 2, 6, 2);
        // Fixed keeps the score at the width of its text, 36 at least, so that a lack of room
        // falls on the names; Expanding makes the grey plate fill the height of the bar.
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
    // A plain widget has no clicked signal, so the mouse release is caught in eventFilter.
    m_thisContractView->installEventFilter(this);
    auto* contract = new QVBoxLayout(m_thisContractView);
    // The bar's spacing keeps it apart from its neighbours.
    contract->setContentsMargins(0, 0, 0, 0);
    contract->setSpacing(0);
    m_contractLabel1 = new QLabel(m_thisContractView);
    m_contractLabel1->setTextFormat(Qt::PlainText);
    m_contractLabel1->setAlignment(Qt::AlignCenter);
    m_contractLabel1->setText(L(QStringLiteral("Contract")).trimmed());
    m_contractLabel1->setFont(m_topFont);
    ViewUtils::setPaletteColor(m_contractLabel1, QPalette::WindowText, QVColors::textOnBackground());
    m_contractLabel2 = new LiveTextField(m_thisContractView);
    // The contract and the other table's result stay whole; the teams' names give way to them.
    m_contractLabel2->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    contract->addWidget(m_contractLabel1);
    contract->addWidget(m_contractLabel2, 0, Qt::AlignHCenter);

    m_otherTableView = new QWidget(m_topBg);
    m_otherTableView->setCursor(Qt::PointingHandCursor);
    m_otherTableView->installEventFilter(this);
    auto* other = new QHBoxLayout(m_otherTableView);
    other->setContentsMargins(0, 0, 0, 0);
    other->setSpacing(8);
    // Adding it here moves the separator from the bar into the other table's view, so it comes and
    // goes with that view.
    other->addWidget(m_topSeparators[1]);
    auto* otherText = new QVBoxLayout;
    otherText->setSpacing(0);
    m_otherTableLabel1 = new QLabel(m_otherTableView);
    m_otherTableLabel1->setTextFormat(Qt::PlainText);
    m_otherTableLabel1->setAlignment(Qt::AlignCenter);
    m_otherTableLabel1->setFont(m_topFont);
    ViewUtils::setPaletteColor(m_otherTableLabel1, QPalette::WindowText, QVColors::textOnBackground());
    m_otherTableLabel2 = new LiveTextField(m_otherTableView);
    m_otherTableLabel2->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    otherText->addWidget(m_otherTableLabel1);
    otherText->addWidget(m_otherTableLabel2, 0, Qt::AlignHCenter);
    other->addLayout(otherText, 1);

    // The teams take the room their names need, no more: what is left goes to the middle.
    top->addWidget(m_teams[0]);
    top->addWidget(m_scoreTeams[0]);
    top->addWidget(m_topSeparators[0]);
    top->addWidget(m_thisContractView, 1);
    top->addWidget(m_otherTableView, 1);
    top->addWidget(m_scoreTeams[1]);
    top->addWidget(m_teams[1]);

    // ---- Playing area ----
    m_boardView = new QWidget(this);
    column->addWidget(m_boardView, 1);

    m_centerView = new QWidget(m_boardView);
    m_centerView->setAutoFillBackground(true);
    ViewUtils::setPaletteColor(m_centerView, QPalette::Window, kFelt.darker(118));
    auto* centre = new QVBoxLayout(m_centerView);
    centre->setContentsMargins(0, 0, 0, 0);

    // The index in m_vul is also the position given to the marker, so the two must stay in step.
    for (qint64 seat = 0; seat < 4; ++seat) {
        auto* marker = new QVXTVVulnerabilityView(m_boardView);
        marker->setPlayerPosition(seat);
        m_vul[size_t(seat)] = marker;
    }

    m_dealView = new QWidget(m_boardView);
    m_dealView->setObjectName(QStringLiteral("dealView"));
    m_dealView->setAttribute(Qt::WA_StyledBackground);
    // The rule selects by object name so that the border stays off the label inside, which a bare
    // rule would frame as well. The message background below does the same.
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
    // Must follow the font and the title, since the size is measured from both; call it again if
    // either changes.
    layoutBtnDirect();
    // setNavigationButtons shows them once their states are known. The casts give the mixed list a
    // single element type.
    for (QWidget* button : {static_cast<QWidget*>(m_btnBack), static_cast<QWidget*>(m_btnForward),
                            static_cast<QWidget*>(m_btnDirect)})
        button->hide();

    m_msgBg = new QWidget(m_boardView);
    m_msgBg->setObjectName(QStringLiteral("msgBg"));
    m_msgBg->setAttribute(Qt::WA_StyledBackground);
    m_msgBg->setStyleSheet(QStringLiteral("#msgBg{background:rgba(0,0,0,128);border-radius:5px;}"));
    auto* message = new QHBoxLayout(m_msgBg);
    message->setContentsMargins(10, 8, 10, 8);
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
    // Bids touched on the board join those touched in the popups at bidClicked, so an alert is
    // explained the same way from either place.
    m_bidSequenceVc->setBidViewDelegate(this, [this](BidViewX* view) { bidTouched(view); });
    m_bidSequenceVc->setTextColor(QColor::fromRgbF(1, 1, 1, 1));

    // One table or none: no other table to show.
    const LiveViewerCore* core = m_coreVc ? m_coreVc->core() : nullptr;
    if (!core || !core->match() || core->match()->tables().size() <= 1) {
        m_otherTableView->setFixedWidth(0);
        m_otherTableView->hide();
        m_topSeparators[1]->hide();
    }

    // Installed only now that the markers, labels, buttons and auction view exist: from here on a
    // resize of the playing area runs layoutBoard, which could otherwise meet null pointers.
    m_boardView->installEventFilter(this);
    loadDisplaySettings();
    buildHands();
    updateContract();
    updateTricks(m_deal);
}

// Fixes the button's size from its title. A size hint of 1.3 times kBtnDirectW is taken as it is,
// a smaller one than kBtnDirectW is raised to it, and one of 2.6 times is cut to twice, where the
// title has to wrap. The height then comes from the title's full length and its wrapped size.
void QVXTVBoardViewController::layoutBtnDirect() {
    const QString title = m_btnDirect->text();
    const QFontMetricsF metrics(m_btnDirect->font());
    // Wide enough for its title beside its round ends, up to twice its width; a longer title wraps.
    const double width = std::clamp(double(m_btnDirect->sizeHint().width()), kBtnDirectW, 2 * kBtnDirectW);
    // The huge height sets no limit, so the rectangle returned is as tall as the wrapped lines
    // need at this width.
    const QRectF wrapped = metrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, title);
    m_btnDirectH = LiveBoardRules::backToLiveHeight(metrics.horizontalAdvance(title), wrapped.size());
    // Rounded up, because a fraction of a point lost in the conversion to int could clip the
    // title.
    m_btnDirect->setFixedSize(int(std::ceil(width)), int(std::ceil(m_btnDirectH)));
}

// ---- Lifecycle ----

void QVXTVBoardViewController::viewWillAppear() {
    QVXViewController::viewWillAppear();
    loadViewIfNeeded();
    auto& center = NotificationCenter::defaultCenter();
    // viewWillDisappear does not unsubscribe, so the old handlers are dropped first; otherwise a
    // second showing would add another set beside them.
    for (const QString& name : kWindowNotifications)
        center.removeObserver(this, name);
    // A plain resize and both full-screen changes lay the board out at once, while the two
    // live-resize names also switch m_resizing on and off.
    const auto relayout = [this](const Notification&) { windowResized(); };
    center.addObserver(kWindowNotifications[0], this, relayout);
    center.addObserver(kWindowNotifications[1], this, [this](const Notification&) { windowWillResize(); });
    center.addObserver(kWindowNotifications[2], this, [this](const Notification&) { windowDidResize(); });
    center.addObserver(kWindowNotifications[3], this, relayout);
    center.addObserver(kWindowNotifications[4], this, relayout);
}

void QVXTVBoardViewController::viewDidAppear() {
    QVXViewController::viewDidAppear();
    // The board takes its size first, then is handed again the table and deal it already holds.
    // This matters when it comes back after viewWillDisappear, which stopped its timer and fades
    // midway.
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
    // Cleared before the layout, so that the closing pass no longer sees a resize in progress.
    m_resizing = false;
    windowResized();
}

// Watches the playing area for resizes and the two contract views for clicks. The filter runs
// before the widget handles the event, but a widget already has its new geometry when its resize
// event is sent, so layoutBoard reads the right size. The event is passed on to the base class in
// every case.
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

// ---- Teams ----

QString QVXTVBoardViewController::teamTitle(int team) const {
    // The cast holds because initView puts a TeamButton in both slots. The view must be loaded and
    // team must be 0 or 1.
    return static_cast<const TeamButton*>(m_teams[size_t(team)])->title();
}

// With neither flag nor name the button asks for 0 + 0 + 1 = 1 point, so its room goes to the rest
// of the bar.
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
    // The code "00" counts as no country, like an empty one: without an icon, iconRoom is 0 and
    // the name starts at the left edge.
    if (code.isEmpty() || code == QLatin1String("00")) {
        button->setIcon(QIcon());
    } else {
        // The flag is sized from the line height of the title font, h wide and 0.7 h high: a
        // height of 20 gives 20 by 14.
        const double h = QFontMetricsF(m_topBoldFont).height();
        const QSizeF size(h, 0.7 * h);
        button->setIcon(QIcon(QVXHelper::imageResize(FlagViewX::imageForCountry(code), size)));
        button->setIconSize(size.toSize());
    }
    // Comes after the icon, because setTitle cuts the name to the room the icon leaves; the other
    // way round it would be measured against the previous team's flag.
    button->setTitle(team->name());
    m_scoreTeams[size_t(index)]->setText(LiveBoardRules::teamScore(team->totalScore()));
}

void QVXTVBoardViewController::setNavigationButtons(const LiveNavigationButtons& buttons) {
    // Until initView has run there are no buttons to set. A state given then is dropped, not kept,
    // so the caller has to send it again once the view is loaded.
    if (!isViewLoaded())
        return;
    const std::array<std::pair<QWidget*, LiveButtonState>, 3> states{
        {{m_btnDirect, buttons.live}, {m_btnBack, buttons.back}, {m_btnForward, buttons.forward}}};
    for (const auto& [button, state] : states) {
        button->setVisible(state.shown);
        button->setEnabled(state.enabled);
        setAlpha(button, state.alpha);
    }
    // The row follows its buttons: it shows if at least one of them does, and hides when both are
    // gone. It is placed after that, when its visibility is settled.
    m_navigation->setVisible(buttons.back.shown || buttons.forward.shown);
    placeNavigation();
    if (buttons.live.shown)
        m_btnDirect->raise();
}

// ---- Popups ----

void QVXTVBoardViewController::bidTouched(BidViewX* view) {
    // A null view becomes a null bid, which bidClicked ignores.
    bidClicked(view ? view->bid() : nullptr);
}

// The one gate for bids touched on the board and in both auction popups. It takes both the alert
// mark and a comment to open the popup; a bid without either does nothing.
void QVXTVBoardViewController::bidClicked(const QVBidPtr& bid) {
    if (bid && bid->isAlert() && bid->alertComment())
        showAlert(bid);
}

void QVXTVBoardViewController::showAlert(const QVBidPtr& bid) {
    auto* popup = new QVXPopupBasic;
    popup->titleStr = L(QStringLiteral("Alert"));
    popup->explStr = bid->alertComment().value_or(QString());
    popup->explAlignment = 2;
    // The close handler captures nothing of the board, so it works even if the board goes while
    // the popup is open.
    popup->btnDatas = {QVXPopupButtonData::make(
        L(QStringLiteral("Close")),
        [](QVXRoundedButton*) { QVXMainWindowController::wController().closePopup(); },
        QVColors::buttonGrey())};
    m_alertPopup = popup;
    QVXMainWindowController::wController().showPopupCenteredOn(popup, this);
}

// Prepares the auction popup inside a holder without showing it. The caller loads the auction and
// must then pass the popup to showAuction, which either presents the holder or deletes it; until
// then nobody else owns it.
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
    // The auction comes from the bid view on the board. If that has no deal, the popup still
    // opens, with its title alone.
    if (const AuctionSourcePtr deal = m_bidSequenceVc ? m_bidSequenceVc->qvtvDeal() : nullptr) {
        // The popup may outlive the board, so the callback holds a guarded pointer and does
        // nothing once the board is gone. The other table's popup does the same.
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
    // Without a viewer or its core, an empty result stands in, and the popup opens with no bids
    // from the other table.
    const LiveOtherTableResult result =
        core ? core->otherTableResult(m_deal->dealIndex()) : LiveOtherTableResult();
    // A temporary deal made for the popup. Both tables play the same deal, so dealer and
    // vulnerability come from this one, and only the contract and the bids from the other table.
    // It lives as long as the shared pointers to it.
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
    // Valid only for a popup made by openAuction, whose parent is the holder.
    auto* holder = static_cast<QVXViewController*>(popup->parentWidget());
    // With no widget to anchor the popover to, the holder is deleted here, and the popup goes with
    // it as its child.
    if (!sender) {
        delete holder;
        return;
    }
    QVXMainWindowController::wController().showPopover(holder, sender, false);
}

void QVXTVBoardViewController::onclose() {
    // Only asks the window to go back to its main view; the board does not delete itself here.
    QVXMainWindowController::wController().showMain();
}

} // namespace qv
