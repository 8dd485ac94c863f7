#pragma once

#include "live/LiveViewerCore.h"
#include "platform/ActivityToken.h"
#include "ui/live/LiveBarHost.h"
#include "ui/live/LivePanelHost.h"
#include "ui/live/QVXTVBoardViewController.h"
#include "ui/live/QVXVideoPlayerViewController.h"
#include "ui/shell/LiveViewerSetup.h"
#include "ui/shell/QVXViewController.h"

#include <QPointer>

#include <optional>

namespace qv {

class CoreServer;
class QVXChatRoomContainerViewController;
class QVXTVViewController;

// The live viewer: one broadcast table, live or in replay, on the live board, with the side bar
// (the video above the bar's panels) beside it. The engine (LiveViewerCore) loads, takes in and
// replays the table; the viewer is its screen and hands what it shows to the board, the bar and the
// video player. The viewer makes its bar with the bar's panels unless another bar is set
// (setBarWidget); the bar and its panels reach the viewer through LiveBarHost and LivePanelHost.
class QVXTVCoreViewController : public QVXViewController,
                                public LiveViewerObserver,
                                public LiveBarHost,
                                public LivePanelHost {
    Q_OBJECT
public:
    static inline const QString kScreenClass = QStringLiteral("QVXTVCoreViewController");
    // Share of the window's width the side bar takes.
    static constexpr double kSideBarProportion = 0.3;
    // Width over height of the video area.
    static constexpr double kVideoRatio = 16.0 / 9.0;

    // server: the session's when none is given.
    explicit QVXTVCoreViewController(const LiveViewerSetup& setup = {}, QWidget* parent = nullptr,
                                     CoreServer* server = nullptr);
    ~QVXTVCoreViewController() override;
    static void registerScreen();
    QString screenClass() const override { return kScreenClass; }
    bool readsAgainWhenServerBack() const override { return true; }

    LiveViewerCore* core() const override { return m_core; }
    // The viewer's own bar, or none when another widget was set in its place.
    QVXTVBarViewController* bar() const override;
    QVXTVBoardViewController* game() const { return m_game; }
    QVXVideoPlayerViewController* videoPlayer() const { return m_videoPlayer; }
    QWidget* barWidget() const { return m_bar; }
    // The bar's view goes into the bar container, edge to edge, and follows the viewer's appearance.
    void setBarWidget(QWidget* bar);

    QWidget* globalContainer() const { return m_globalContainer; }
    QWidget* gameContainer() const { return m_gameContainer; }
    QWidget* sideBarContainer() const { return m_sideBarContainer; }
    QWidget* videoPlayerContainer() const { return m_videoPlayerContainer; }
    QWidget* barContainer() const { return m_barContainer; }
    // Whether the video area follows its ratio (true) or is collapsed to height 0.
    bool videoAreaShown() const { return m_videoAreaShown; }

    // The commentary container shown by the comments panel; the viewer never owns it.
    QVXChatRoomContainerViewController* chatRoomContainerVC() const;
    void setChatRoomContainerVC(QVXChatRoomContainerViewController* container);

    void viewWillAppear() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;
    void viewDidDisappear() override;

    // ---- What the bar and its panels call ----
    void loadTable(const QString& tableID, qint64 dealIndex) override {
        m_core->loadTable(tableID, dealIndex);
    }
    void showDeal(qint64 dealIndex) override { m_core->showDeal(dealIndex); }
    void toggleVideo() override { m_core->toggleVideo(); }
    void switchToOtherTable() override { m_core->switchToOtherTable(); }
    void reloadBoard() override { m_core->reloadBoard(); }
    void clearBids() override { clearBidSequence(); }
    void clearChatRoomContainer() override { setChatRoomContainerVC(nullptr); }
    void setButtonsEnabled(bool enabled) override;
    void setChatRoomContainer(QVXChatRoomContainerViewController* container) override {
        setChatRoomContainerVC(container);
    }
    // Empties the board's bidding grid (a deal is about to be shown from the start).
    void clearBidSequence();
    void goLive() { m_core->goLive(); }
    void onBack() { m_core->onBack(); }
    void onNext() { m_core->onNext(); }
    // Reads the followed table's video id and the user's switch.
    void updateVideoPlayer();

    void embedChild(QWidget* child, QWidget* container);
    void removeChild(QWidget* child);

    // ---- As the engine's screen ----
    void setTable(const QVTVTablePtr& table) override;
    void showDeal(const QVTVDealPtr& deal) override;
    void updateBidSequence(const QVTVDealPtr& deal) override;
    void updateCurrentPlayer(std::optional<qint64> player) override;
    void playCard(const CardPtr& card) override;
    void scheduleTrickCollection(double seconds) override;
    void showMessage(const std::optional<QString>& message) override;
    void updateOtherTable() override;
    void updateContract() override;
    void updateTricks(const QVTVDealPtr& deal) override;
    void setCardsVisible(bool visible) override;
    void setDealLabel(const QString& text) override;
    void reloadDisplay() override;
    void setNavigationButtons(const LiveNavigationButtons& buttons) override;
    void refreshPanel() override;
    void refreshDebugPanel() override;
    void tableLoaded() override;
    void showActivityOverlay() override;
    void hideActivityOverlay() override;
    void handleError(const ErrorPtr& error) override;
    void showMain() override;
    void updateVideoPlayer(const std::optional<QString>& videoId, bool visible) override;
    void updateChat(qint64 start, qint64 end, qint64 focus) override;

protected:
    void initView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QVXTVViewController* makePanel(int tag);
    void setVideoAreaShown(bool shown);
    void layoutSideBar();
    void forwardAppearance(bool appearing);

    LiveViewerCore* m_core = nullptr;
    QPointer<QVXTVBoardViewController> m_game;
    QPointer<QVXVideoPlayerViewController> m_videoPlayer;
    QPointer<QWidget> m_bar;
    QPointer<QVXChatRoomContainerViewController> m_chatRoomContainerVC;
    std::optional<ActivityToken> m_activity;
    bool m_videoAreaShown = false;
    bool m_started = false;

    QWidget* m_globalContainer = nullptr;
    QWidget* m_gameContainer = nullptr;
    QWidget* m_sideBarContainer = nullptr;
    QWidget* m_sideBarShadow = nullptr;
    QWidget* m_videoPlayerContainer = nullptr;
    QWidget* m_barContainer = nullptr;
};

} // namespace qv
