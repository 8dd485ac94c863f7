/*
 * Lays out a live viewer with the board on the left and a side bar on the right, where a video
 * area sits above the tab bar, and connects these parts to a LiveViewerCore. initView() builds the
 * children, viewWillAppear() embeds them and viewDidAppear() starts the core with this object as
 * its screen. Most later methods pass a call on to the board, the bar or the video player.
 * viewWillDisappear() stops the core again. m_started records whether the core runs and also
 * decides whether a child that is swapped or removed gets appearance calls.
 */
#include "ui/live/QVXTVCoreViewController.h"

#include "live/LiveBarRules.h"
#include "live/LiveBoardRules.h"
#include "session/QVCore.h"
#include "ui/kit/ConsoleLog.h"
#include "ui/kit/PlainWidgets.h"
#include "ui/kit/QVXHelper.h"
#include "ui/live/QVXTVBarViewController.h"
#include "ui/live/QVXTVBoardViewController.h"
#include "ui/live/QVXTVCommentatorViewController.h"
#include "ui/live/QVXTVDebugViewController.h"
#include "ui/live/QVXTVSettingsViewController.h"
#include "ui/live/QVXVideoPlayerViewController.h"
#include "ui/shell/QVXBidSequenceViewController.h"
#include "ui/shell/QVXChatRoomContainerViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/ScreenFactory.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace qv {

namespace {

// The side bar's shadow on the board: black fading out over 6 points.
class SideBarShadow : public QWidget {
public:
    explicit SideBarShadow(QWidget* parent)
        : QWidget(parent) {
        // The strip lies over the edge of the board, so clicks have to pass through to it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedWidth(6);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // Clear at the left and darkest at the right, next to the side bar: 3 points in, the
        // opacity is 35 of 255.
        QLinearGradient shade(0, 0, width(), 0);
        shade.setColorAt(0, QColor(0, 0, 0, 0));
        shade.setColorAt(1, QColor(0, 0, 0, 70));
        p.fillRect(rect(), shade);
    }
};

// embedChild() adds children through the layout made here, so a container must not come without
// one.
QWidget* container(QWidget* parent) {
    auto* view = new QWidget(parent);
    PlainWidgets::paintBackground(view, Qt::white);
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return view;
}

CoreServer& sessionServer() {
    return QVCore::sharedCore().coreServer();
}

} // namespace

// Without a server of its own the viewer uses the session's. Event, match and table are set now
// because the board and the bar read the match as soon as their views load.
QVXTVCoreViewController::QVXTVCoreViewController(const LiveViewerSetup& setup, QWidget* parent,
                                                 CoreServer* server)
    : QVXViewController(parent)
    , m_core(new LiveViewerCore(server ? *server : sessionServer(), this)) {
    m_core->setEvent(setup.event);
    m_core->setMatch(setup.match);
    m_core->setTable(setup.table);
}

QVXTVCoreViewController::~QVXTVCoreViewController() {
    // The core stops first, while the children it reports to still exist.
    if (m_started)
        m_core->stop();
    // Cleared before the children are removed, so that removeChild() sends them no appearance
    // calls during the teardown.
    m_started = false;
    removeChild(m_game);
    removeChild(m_bar);
    removeChild(m_videoPlayer);
    m_game = nullptr;
    m_bar = nullptr;
    m_videoPlayer = nullptr;
    ConsoleLog::line(QStringLiteral("QVXTVCoreVC deinit"));
}

void QVXTVCoreViewController::registerScreen() {
    ScreenFactory::registerScreen<LiveViewerSetup>(
        kScreenClass, [](const LiveViewerSetup& setup) { return new QVXTVCoreViewController(setup); });
}

void QVXTVCoreViewController::initView() {
    PlainWidgets::paintBackground(this, Qt::white);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    m_globalContainer = new QWidget(this);
    PlainWidgets::paintBackground(m_globalContainer, Qt::white);
    root->addWidget(m_globalContainer);
    auto* row = new QHBoxLayout(m_globalContainer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    m_gameContainer = container(m_globalContainer);
    m_sideBarContainer = new QWidget(m_globalContainer);
    PlainWidgets::paintBackground(m_sideBarContainer, Qt::white);
    // The side bar keeps its share of the width whatever its content asks.
    m_gameContainer->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    m_sideBarContainer->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    // Layout stretches are whole numbers, so the share is turned into percent: 0.3 gives 70 to 30.
    // Rounding matters because 0.29 * 100 falls just short of 29 in floating point and would be
    // cut to 28.
    const int sideShare = int(std::lround(kSideBarProportion * 100));
    row->addWidget(m_gameContainer, 100 - sideShare);
    row->addWidget(m_sideBarContainer, sideShare);
    auto* side = new QVBoxLayout(m_sideBarContainer);
    side->setContentsMargins(0, 0, 0, 0);
    side->setSpacing(0);
    m_videoPlayerContainer = container(m_sideBarContainer);
    m_videoPlayerContainer->setFixedHeight(0);
    m_barContainer = container(m_sideBarContainer);
    side->addWidget(m_videoPlayerContainer);
    side->addWidget(m_barContainer, 1);
    // The video height and the place of the shadow follow from the side bar's geometry, so both
    // are worked out again whenever it changes.
    m_sideBarContainer->installEventFilter(this);
    // Kept out of the row layout, since it overlaps the board instead of taking width from it.
    m_sideBarShadow = new SideBarShadow(m_globalContainer);

    m_game = new QVXTVBoardViewController;
    // The board reads the match when its view loads.
    m_game->setCoreVc(this);
    m_videoPlayer = new QVXVideoPlayerViewController;
    // The engine's start on each appearance sets the video area; until then it stays collapsed.
    if (!m_bar) {
        auto* bar = new QVXTVBarViewController;
        // Before the bar's view loads: it reads the match and the developer flag then.
        bar->setCoreVC(this);
        bar->setPanelFactory([this](int tag) { return makePanel(tag); });
        m_bar = bar;
    }
}

// An unknown tag is treated as the video tag, which has no panel here, so the result is null. A
// panel is returned without a parent, and the caller has to take it over. It keeps this viewer as
// its host and must not outlive it.
QVXTVViewController* QVXTVCoreViewController::makePanel(int tag) {
    switch (barTagFromRawValue(tag).value_or(QVXTVBarBtnTags::video)) {
    case QVXTVBarBtnTags::comments:
        return new QVXTVCommentatorViewController(this);
    case QVXTVBarBtnTags::settings:
        return new QVXTVSettingsViewController(this);
    case QVXTVBarBtnTags::debug:
        return new QVXTVDebugViewController(this);
    default:
        return nullptr;
    }
}

// setBarWidget() accepts a widget of another kind. The cast then gives null, and the calls meant
// for the bar are skipped.
QVXTVBarViewController* QVXTVCoreViewController::bar() const {
    return qobject_cast<QVXTVBarViewController*>(m_bar.data());
}

void QVXTVCoreViewController::setButtonsEnabled(bool enabled) {
    if (QVXTVBarViewController* b = bar())
        b->setButtonsEnabled(enabled);
}

bool QVXTVCoreViewController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_sideBarContainer && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        layoutSideBar();
    return QVXViewController::eventFilter(watched, event);
}

// A shown video gets the height that fits the side bar's width: at a ratio of 16:9, a width of 320
// gives 180. A hidden one gets 0.
void QVXTVCoreViewController::layoutSideBar() {
    if (!m_sideBarContainer)
        return;
    const int height = m_videoAreaShown ? int(std::lround(m_sideBarContainer->width() / kVideoRatio)) : 0;
    // Setting the height starts a new layout pass, so it is skipped when nothing changes. The
    // minimum is compared too, because the actual height can lag behind the fixed one until the
    // layout has run.
    if (m_videoPlayerContainer->height() != height || m_videoPlayerContainer->minimumHeight() != height)
        m_videoPlayerContainer->setFixedHeight(height);
    const QRect bar = m_sideBarContainer->geometry();
    // The strip ends where the side bar begins: for a bar starting at 700 it covers 694 to 700.
    m_sideBarShadow->setGeometry(bar.left() - m_sideBarShadow->width(), bar.top(), m_sideBarShadow->width(),
                                 bar.height());
    m_sideBarShadow->raise();
}

void QVXTVCoreViewController::setVideoAreaShown(bool shown) {
    m_videoAreaShown = shown;
    layoutSideBar();
}

// The view is loaded first because initView() puts in a bar of its own, which is then replaced
// here. The old bar is taken out and deleted.
void QVXTVCoreViewController::setBarWidget(QWidget* bar) {
    loadViewIfNeeded();
    if (bar == m_bar)
        return;
    if (m_bar) {
        removeChild(m_bar);
        m_bar->deleteLater();
    }
    m_bar = bar;
    // Before the start the new bar is just kept; viewWillAppear() embeds it.
    if (bar && m_started)
        embedChild(bar, m_barContainer);
}

// ---- Appearance ----

void QVXTVCoreViewController::embedChild(QWidget* child, QWidget* container) {
    if (!child || !container)
        return;
    auto* screen = qobject_cast<QVXViewController*>(child);
    // Built before it shows, so that its views show with it.
    if (screen)
        screen->loadViewIfNeeded();
    // The children stay in their containers while the viewer is hidden, so on later appearances
    // they are just shown again.
    if (child->parentWidget() != container)
        container->layout()->addWidget(child);
    child->show();
    // Qt sends no appearance calls to a screen inside another: they are passed on here. The board
    // hears of its appearance from the viewer's own.
    if (screen) {
        screen->viewWillAppear();
        if (child != m_game)
            screen->viewDidAppear();
    }
}

// Takes the child out of its layout and hides it but leaves it alive with its parent; deleting it
// is up to the caller. Appearance calls go out only while the core runs.
void QVXTVCoreViewController::removeChild(QWidget* child) {
    if (!child)
        return;
    auto* screen = qobject_cast<QVXViewController*>(child);
    if (screen && m_started)
        screen->viewWillDisappear();
    if (QWidget* parent = child->parentWidget(); parent && parent->layout())
        parent->layout()->removeWidget(child);
    child->hide();
    if (screen && m_started)
        screen->viewDidDisappear();
}

void QVXTVCoreViewController::viewWillAppear() {
    QVXViewController::viewWillAppear();
    loadViewIfNeeded();
    const QVTVTablePtr& table = m_core->table();
    // The id is set before the player is embedded, so it is in place when the player hears that it
    // appears.
    if (m_videoPlayer && table && table->videoId())
        m_videoPlayer->setVideoID(table->videoId());
    embedChild(m_game, m_gameContainer);
    embedChild(m_bar, m_barContainer);
    embedChild(m_videoPlayer, m_videoPlayerContainer);
}

void QVXTVCoreViewController::viewDidAppear() {
    QVXViewController::viewDidAppear();
    if (m_game)
        m_game->viewDidAppear();
    // Observers, the video, the buttons, the bar's panel, and the load of the table a moment later.
    m_started = true;
    // m_started is already set, so a bar handed over while the core starts is embedded at once.
    m_core->start(this);
}

void QVXTVCoreViewController::viewWillDisappear() {
    QVXViewController::viewWillDisappear();
    // The core stops before the children hear that they disappear, and viewDidDisappear() tells
    // them the rest.
    if (m_started)
        m_core->stop();
    m_started = false;
    forwardAppearance(false);
}

void QVXTVCoreViewController::viewDidDisappear() {
    QVXViewController::viewDidDisappear();
    for (QWidget* child : {static_cast<QWidget*>(m_game), m_bar.data(), static_cast<QWidget*>(m_videoPlayer)})
        if (auto* screen = qobject_cast<QVXViewController*>(child))
            screen->viewDidDisappear();
}

void QVXTVCoreViewController::forwardAppearance(bool appearing) {
    for (QWidget* child :
         {static_cast<QWidget*>(m_game), m_bar.data(), static_cast<QWidget*>(m_videoPlayer)}) {
        // The cast also gives null for a null pointer, so children that are absent and widgets
        // that are no screens are both skipped.
        auto* screen = qobject_cast<QVXViewController*>(child);
        if (!screen)
            continue;
        if (appearing)
            screen->viewWillAppear();
        else
            screen->viewWillDisappear();
    }
}

QVXChatRoomContainerViewController* QVXTVCoreViewController::chatRoomContainerVC() const {
    return m_chatRoomContainerVC;
}

// With null, updateChat() has no receiver and does nothing.
void QVXTVCoreViewController::setChatRoomContainerVC(QVXChatRoomContainerViewController* container) {
    m_chatRoomContainerVC = container;
}

// ---- What the bar calls ----

void QVXTVCoreViewController::clearBidSequence() {
    if (m_game && m_game->bidSequenceVc())
        m_game->bidSequenceVc()->clearBids();
}

// Applies the core's present video state again through the overload that takes an id and a
// visibility.
void QVXTVCoreViewController::updateVideoPlayer() {
    updateVideoPlayer(m_core->videoId(), m_core->videoPlayerVisible());
}

// ---- As the engine's screen ----

void QVXTVCoreViewController::setTable(const QVTVTablePtr& table) {
    // The board exists from initView() until the destructor clears it. Outside that span this call
    // and the other ones passed to the board do nothing.
    if (m_game)
        m_game->setTable(table);
}

void QVXTVCoreViewController::showDeal(const QVTVDealPtr& deal) {
    if (m_game)
        m_game->showDeal(deal);
}

void QVXTVCoreViewController::updateBidSequence(const QVTVDealPtr& deal) {
    if (m_game)
        m_game->updateBidSequence(deal);
}

void QVXTVCoreViewController::updateCurrentPlayer(std::optional<qint64> player) {
    if (m_game)
        m_game->updateCurrentPlayer(player);
}

void QVXTVCoreViewController::playCard(const CardPtr& card) {
    if (m_game)
        m_game->playCard(card);
}

void QVXTVCoreViewController::scheduleTrickCollection(double seconds) {
    if (m_game)
        m_game->scheduleTrickCollection(seconds);
}

void QVXTVCoreViewController::showMessage(const std::optional<QString>& message) {
    if (m_game)
        m_game->showMessage(message);
}

void QVXTVCoreViewController::updateOtherTable() {
    if (m_game)
        m_game->updateOtherTable();
}

void QVXTVCoreViewController::updateContract() {
    if (m_game)
        m_game->updateContract();
}

void QVXTVCoreViewController::updateTricks(const QVTVDealPtr& deal) {
    if (m_game)
        m_game->updateTricks(deal);
}

void QVXTVCoreViewController::setCardsVisible(bool visible) {
    if (m_game)
        m_game->setCardsVisible(visible);
}

void QVXTVCoreViewController::setDealLabel(const QString& text) {
    if (m_game)
        m_game->setDealLabel(text);
}

void QVXTVCoreViewController::reloadDisplay() {
    if (m_game)
        m_game->reloadDisplay();
}

void QVXTVCoreViewController::setNavigationButtons(const LiveNavigationButtons& buttons) {
    if (m_game)
        m_game->setNavigationButtons(buttons);
}

void QVXTVCoreViewController::refreshPanel() {
    if (QVXTVBarViewController* b = bar())
        b->refreshPanel();
}

void QVXTVCoreViewController::refreshDebugPanel() {
    if (QVXTVBarViewController* b = bar())
        b->refreshDebugPanel();
}

void QVXTVCoreViewController::tableLoaded() {
    if (QVXTVBarViewController* b = bar())
        b->tableLoaded();
}

void QVXTVCoreViewController::showActivityOverlay() {
    // One hold is kept however often this is called, so holds do not add up: after two calls, a
    // single hideActivityOverlay() ends it.
    if (!m_activity)
        m_activity = QVXMainWindowController::wController().holdActivity();
}

void QVXTVCoreViewController::hideActivityOverlay() {
    if (!m_activity)
        return;
    m_activity->release();
    m_activity.reset();
}

void QVXTVCoreViewController::handleError(const ErrorPtr& error) {
    QVXMainWindowController::wController().handleError(error);
}

void QVXTVCoreViewController::showMain() {
    QVXMainWindowController::wController().showMain();
}

// There are three outcomes: a missing or invalid id stops the player and collapses the area, a
// valid id plays when visible, and a valid id that is hidden stops the player and clears its id.
void QVXTVCoreViewController::updateVideoPlayer(const std::optional<QString>& videoId, bool visible) {
    if (!m_videoPlayer)
        return;
    // An id that could change the page asked for is no video.
    const bool video = videoId && LiveBoardRules::isValidVideoID(*videoId);
    if (!video) {
        m_videoPlayer->stop();
        setVideoAreaShown(false);
        return;
    }
    if (visible) {
        // The same id is not set a second time, so a repeated update just calls play() again.
        if (m_videoPlayer->videoID() != videoId)
            m_videoPlayer->setVideoID(videoId);
        m_videoPlayer->play();
        setVideoAreaShown(true);
        return;
    }
    m_videoPlayer->stop();
    // With the id cleared, the comparison above finds a difference the next time the video is
    // shown, and the id is set afresh.
    m_videoPlayer->setVideoID(std::nullopt);
    setVideoAreaShown(false);
}

void QVXTVCoreViewController::updateChat(qint64 start, qint64 end, qint64 focus) {
    // Without a room on show the interval is dropped here. A room opened later asks the core for
    // its interval in showChatroom().
    if (!m_chatRoomContainerVC)
        return;
    ConsoleLog::line(QStringLiteral("updateChat %1 %2 %3").arg(start).arg(end).arg(focus));
    m_chatRoomContainerVC->updateChatroomInterval(ChatroomInterval{start, end, focus});
}

} // namespace qv
