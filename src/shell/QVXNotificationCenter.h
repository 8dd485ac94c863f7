#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace qv {

// One notice banner to show: one line of plain text with bold runs, a colour by type, an icon by
// category or a player's avatar, and what a click runs.
struct Notice {
    struct Run {
        qsizetype start = 0;
        qsizetype length = 0;
    };

    QPointer<QObject> parent; // none: the window's content
    qint64 type = 0;
    QString title;
    QList<Run> bold;
    qint64 backgroundType = 0;
    qint64 category = 0;
    double hideInterval = 2.0; // seconds after sliding in; 0 or less: until clicked
    // Absent: a click only hides the banner. Present, even doing nothing: a click also drops
    // the waiting notices.
    std::function<void()> action;
    qint64 playerID = -1;
    bool hasAvatar = false;
    // Notices of one thread (a chat room's messages) coalesce: a new one takes the place of the
    // one of its thread still waiting. Empty: never coalesced.
    QString thread;

    // The first place the text occurs in the title, as a bold run; nothing when it does not occur.
    void boldFirst(const QString& text);
};

// Draws the banners; installed by the window.
class NoticePresenter {
public:
    virtual ~NoticePresenter() = default;
    virtual bool screenIsGame() const = 0;
    // Builds the banner and slides it in; it reports its end through notificationDidDisappear.
    virtual void present(const Notice& notice) = 0;
    // No banner left: what made room for them goes back.
    virtual void noticesEnded() = 0;
};

// The queue of notice banners: one banner at a time, the next shown once the last has slid out.
class QVXNotificationCenter : public QObject {
    Q_OBJECT
public:
    static QVXNotificationCenter& sharedCenter();
    // Tests: drops the instance.
    static void resetShared();

    QVXNotificationCenter() = default;

    NoticePresenter* presenter() const { return m_presenter; }
    void setPresenter(NoticePresenter* presenter) { m_presenter = presenter; }

    // Without showOnTable the notice is dropped while the card table is the current screen.
    void showNotice(const Notice& notice, bool showOnTable = true);
    // Banners already on screen stay and hide as planned.
    void cancelAllNotifications() { m_queue.clear(); }
    void showQueuedNotification();
    void notificationDidDisappear();

    bool displayingNotification() const { return m_displaying; }
    qsizetype queueSize() const { return m_queue.size(); }

private:
    NoticePresenter* m_presenter = nullptr;
    QList<Notice> m_queue;
    bool m_displaying = false;
};

} // namespace qv
