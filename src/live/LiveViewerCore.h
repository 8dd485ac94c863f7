#pragma once

#include "chat/ChatroomInterval.h"
#include "live/LiveViewerObserver.h"
#include "live/QVTVCoreData.h"
#include "platform/ActivityToken.h"
#include "platform/NotificationCenter.h"
#include "records/QVTVLiveEvent.h"
#include "records/QVTVMatch.h"
#include "records/QVTVScore.h"
#include "records/QVTVTable.h"
#include "server/CoreServer.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <optional>

namespace qv {

inline const QString kNotifQVTVTableChanged = QStringLiteral("QVTV_table_changed");
inline const QString kNotifQVTVVideoIDChanged = QStringLiteral("QVTV_VideoID_changed");

// The result of one deal at the other table of the match.
struct LiveOtherTableResult {
    QVTVScorePtr score;
    QList<QVBidPtr> bids;
    std::optional<Contract> contract;
};

// The engine of the live viewer, without widgets: it loads a broadcast table and subscribes to it,
// takes in the live events of the match, replays the table's steps into the shown state and moves
// between live mode and replay. Everything runs on the main thread; what it shows goes to a
// LiveViewerObserver, which the screen installs while it is on screen.
class LiveViewerCore : public QObject {
    Q_OBJECT

protected:
    // `event()` below is the broadcast being followed; QObject's handler keeps its name too.
    using QObject::event;

public:
    explicit LiveViewerCore(CoreServer& server = CoreServer::shared(), QObject* parent = nullptr);
    ~LiveViewerCore() override;

    const QVTVLiveEventPtr& event() const { return m_event; }
    void setEvent(const QVTVLiveEventPtr& v) { m_event = v; }
    const QVTVMatchPtr& match() const { return m_match; }
    void setMatch(const QVTVMatchPtr& v) { m_match = v; }
    const QVTVTablePtr& table() const { return m_table; }
    void setTable(const QVTVTablePtr& v) { m_table = v; }
    bool canComment() const { return m_canComment; }
    const QStringList& languages() const { return m_languages; }
    bool isLive() const { return m_isLive; }
    bool videoPlayerVisible() const { return m_videoPlayerVisible; }
    // The table's video; an empty id is none.
    std::optional<QString> videoId() const;
    const std::optional<ChatroomInterval>& chatroomInterval() const { return m_chatroomInterval; }
    QVTVCoreData& coreData() { return m_coreData; }
    bool isTimerActive() const { return m_timer.isActive(); }
    // The delay between appearing and loading the table.
    void setLoadDelay(int ms) { m_loadDelayMs = ms; }

    // ---- Appearance ----

    // The screen appeared: intake starts and the table loads after the load delay.
    void start(LiveViewerObserver* observer);
    // The screen went away: intake stops, the table is unsubscribed and the timer stopped; events,
    // queues and state are kept for the next appearance.
    void stop();
    LiveViewerObserver* observer() const { return m_observer; }
    // A screen destroyed before the engine lets go of it; the engine runs on without a screen.
    void detach(const LiveViewerObserver* observer) {
        if (m_observer == observer)
            m_observer = nullptr;
    }

    // ---- Intake ----

    // Observer of kNotifQVTVEvent: the event is handled later on the main queue, in notification order.
    void eventReceived(const Notification& notification);
    void handleEvent(const QVTVGameEventPtr& event, EventQueue& queue);
    // True when a stored step was replaced by a newer version, and for CHATROOM (never stored).
    bool addEvent(const QVTVGameEventPtr& event, EventQueue& queue);
    void sortQueue(EventQueue& queue);

    // ---- Replay ----

    void processEvent(const QVTVGameEventPtr& event, GameState& state, bool display);
    // A fresh state from the table's steps with ids from..to; the shown state is not changed.
    GameStatePtr replayState(const QString& tableID, qint64 from, qint64 to);
    void displayState(const GameStatePtr& state);
    void updateDealLabel();
    LiveOtherTableResult otherTableResult(std::optional<qint64> dealIndex);

    // ---- Loading and deal jumps ----

    // Also known as openTable.
    void loadTable(const QString& tableID, qint64 dealIndex);
    void loadTableEvents(const QString& tableID, qint64 dealIndex);
    void handleLoadAnswer(const QString& tableID, qint64 dealIndex,
                          const std::optional<QList<QVTVGameEventPtr>>& events, bool commentator,
                          const QVTVMatchPtr& match, const std::optional<QStringList>& languages,
                          const ErrorPtr& error);
    void firstDisplay(qint64 dealIndex);
    // Also known as showOtherTable.
    void switchToOtherTable();
    void liveTick();
    void showDeal(qint64 dealIndex);
    void showFirstDeal();
    std::optional<qint64> firstDealIndex();
    void goLive() { setLive(true); }

    // ---- Navigation ----

    void setLive(bool live);
    void updateNavigationButtons();
    LiveNavigationButtons navigationButtons();
    void onBack();
    void onNext();
    void toggleVideo();
    void updateVideoPlayer();
    void reloadBoard();
    void updateChat(qint64 start, qint64 end, qint64 focus);
    // Leaves the viewer for the main screen.
    void showMain();

private:
    // Observer of the event channel: a table followed while the channel could not reach the
    // server is asked for again once it does, which subscribes to it anew.
    void connectionChanged();
    QString tableID() const;
    EventQueue& tableQueue();
    QVTVStatus tableStatus() const;
    void hideOverlay();
    void jumpToDeal(qint64 dealIndex);
    void setChatFromDeal(const GameStatePtr& state, const QVTVGameEventPtr& start,
                         const QVTVGameEventPtr& target);

    CoreServer& m_server;
    LiveViewerObserver* m_observer = nullptr;
    // The table the viewer asked the server to stream to it, until it lets it go.
    std::optional<QString> m_subscribed;
    QVTVCoreData m_coreData;
    QVTVLiveEventPtr m_event;
    QVTVMatchPtr m_match;
    QVTVTablePtr m_table;
    bool m_canComment = false;
    QStringList m_languages;
    bool m_isLive = true;
    bool m_videoPlayerVisible = true;
    std::optional<ChatroomInterval> m_chatroomInterval;
    QTimer m_timer;
    QTimer m_loadTimer;
    int m_loadDelayMs = 300;
    // Only the latest load's answer is applied.
    quint64 m_loadSerial = 0;
    bool m_overlayShown = false;
    bool m_started = false;
    // The connection was lost while the table was followed: steps may have been missed.
    bool m_connectionLost = false;
    // Watching the table is activity: the session is not ended under the viewer.
    ActivityToken m_watching;
};

} // namespace qv
