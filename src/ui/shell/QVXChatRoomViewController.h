#pragma once

#include "chat/ChatListBuilder.h"
#include "chat/ChatReadMarks.h"
#include "chat/ChatRoomRows.h"
#include "chat/ChatroomInterval.h"
#include "chat/MessageIDAndDate.h"
#include "platform/NotificationCenter.h"
#include "records/ChatMessage.h"
#include "server/Error.h"
#include "ui/shell/ChatMessageTable.h"
#include "ui/shell/QVXViewController.h"

#include <QFont>
#include <QHash>
#include <QPointer>

#include <chrono>
#include <functional>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTimer;
class QGraphicsOpacityEffect;
class QPropertyAnimation;

namespace qv {

class ChatRoomHost;
class QVXActivityIndicator;
class QVXRoundedButton;

// One chat room of a tournament (comments on its deals) or the commentary room of a live
// broadcast, inside the container that lists the rooms. Tournament rooms load page by page from
// the newest; live rooms load a window of message IDs.
class QVXChatRoomViewController : public QVXViewController {
    Q_OBJECT
public:
    static inline const QString kScreenClass = QStringLiteral("QVXChatRoomViewController");
    // Also the step of paging: the next page is asked for at the number of messages held, so 50
    // held means offset 50.
    static constexpr qint64 kPageSize = 50;
    static constexpr int kSpinnerSide = 45;
    // A pull past the top of the list counts beyond this many points.
    static constexpr qreal kPullDistance = 10;
    // Each wheel event starts this delay again, so a pull by wheel lasts until no event has come
    // for 150 ms.
    static constexpr std::chrono::milliseconds kWheelEndDelay{150};
    static constexpr std::chrono::milliseconds kFadeDuration{250};
    static constexpr int kNewMessagesMargin = 20;
    static constexpr int kTitleGap = 10;

    using Completion = std::function<void()>;

    explicit QVXChatRoomViewController(ChatRoomHost* host, QWidget* parent = nullptr);
    ~QVXChatRoomViewController() override;
    QString screenClass() const override { return kScreenClass; }

    // ---- Set-up, before the view loads ----
    ChatRoomHost* host() const;
    qreal inputHeightMax() const { return m_inputHeightMax; }
    void setInputHeightMax(qreal height) { m_inputHeightMax = height; }
    const std::optional<QFont>& titleFont() const { return m_titleFont; }
    void setTitleFont(const QFont& font) { m_titleFont = font; }
    void setChatroomName(const QString& name) { m_chatroomName = name; }
    const std::optional<ChatroomInterval>& interval() const { return m_interval; }
    // Stores the window without loading anything; updateInterval stores it and also loads or
    // scrolls.
    void setInterval(const std::optional<ChatroomInterval>& interval) { m_interval = interval; }

    void viewWillAppear() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;

    // ---- Rooms and pages ----
    void loadChatroom(const QString& chatroomID, const QString& chatroomName, bool initial);
    // Does nothing, and does not run completion, when a load is already out, no room is set, or
    // there is neither an interval nor a host.
    void loadPage(qint64 offset, bool initial, Completion completion = {});
    bool canLoadMore() const;
    void updateInterval(const std::optional<ChatroomInterval>& interval);
    void scrollToEvent(qint64 focus);
    void reloadNewestMessages(qint64 count);
    void handleReceivedMessage(const Notification& notification);
    void markMessageDeleted(const ChatMessagePtr& message);
    void clearMessages();

    // ---- The list ----
    void reloadMessages();
    void updateTitle();
    void updateSendButton();
    void windowResized();
    void scrollToLastRow();
    bool isAtBottom() const;
    // Counts the messages loaded so far, so unread ones on older pages not yet fetched are missing
    // from it.
    qint64 unreadCount() const;
    int numberOfRows() const;
    // Not const: measuring a player's message also records the list width, which can lead to a
    // second pass.
    qreal heightOfRow(int row);
    QWidget* rowView(int row) const;
    // The row heights and looks for the list's width.
    ChatRoomRows rowRules() const;

    // ---- Pulls past the top ----
    void scrollViewDidLiveScroll(qreal pulled);
    void scrollViewDidEndLiveScroll();
    // The pull's spinner goes and the next pull may ask again.
    void stopPaging();
    // The room's entry in Messages, when it has one, counts what this screen counts.
    void noteUnreadInMessages(qint64 unread);

    // ---- Composing ----
    void sendMessage();
    void resizeInput();
    bool sending() const { return m_sending; }

    // ---- New messages ----
    void showNewMessagesButton(qint64 count);
    void hideNewMessageBtn();
    void onNewMessage();
    std::chrono::milliseconds newMessagesHideDelay() const { return m_newMessagesHideDelay; }
    void setNewMessagesHideDelay(std::chrono::milliseconds delay) { m_newMessagesHideDelay = delay; }

    // ---- Read marks ----
    void restartReadTimers();
    void stopReadTimers();
    void checkMessageRead();
    void checkMessageReadAndSend();
    void noteMessageRead(const MessageIDAndDate& marker);
    void sendReadMark(const QString& messageID, const QDateTime& date);
    ChatMessagePtr lastShownMessage() const;
    bool readTimersActive() const;
    void setReadCheckDelay(std::chrono::milliseconds delay) { m_readCheckDelay = delay; }

    // ---- History ----
    // Asks before the player's view of the room starts afresh.
    void clearWithSender();
    void resetHistory();

    // ---- State ----
    const std::optional<QString>& chatroomID() const { return m_chatroomID; }
    const std::optional<QString>& chatroomName() const { return m_chatroomName; }
    // No value means nothing has come in since the room was set; an empty hash means the room is
    // loaded and has no messages. handleAnswer tells a first page from a later one by this.
    const std::optional<QHash<QString, ChatMessagePtr>>& messages() const { return m_messages; }
    const std::optional<QList<ChatSectionPtr>>& data() const { return m_data; }
    const std::optional<QList<ChatRow>>& bubbleData() const { return m_bubbleData; }
    bool loading() const { return m_loading; }
    bool needUpdate() const { return m_needUpdate; }
    qint64 nbTotalMessage() const { return m_nbTotalMessage; }
    qint64 myPlayerID() const { return m_myPlayerID; }
    bool showTitle() const { return m_showTitle; }
    const std::optional<MessageIDAndDate>& lastMessageRead() const { return m_lastMessageRead; }
    const std::optional<QDateTime>& lastMessageReadDate() const { return m_lastMessageReadDate; }

    // ---- Views ----
    QLabel* titleLabel() const { return m_titleLabel; }
    QTableWidget* tableView() const { return m_tableView; }
    QLabel* noResult() const { return m_noResult; }
    QWidget* inputZone() const { return m_inputZone; }
    QPlainTextEdit* textView() const { return m_textView; }
    QVXRoundedButton* sendBtn() const { return m_sendBtn; }
    QPushButton* clearBtn() const { return m_clearBtn; }
    QPushButton* newMessagesBtn() const { return m_newMessagesBtn; }
    qreal newMessagesBtnOpacity() const;
    QVXActivityIndicator* indicator() const { return m_indicator; }
    int tableViewTop() const { return m_tableViewTop; }

protected:
    void initView() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void appear();
    void disappear();
    void rebuild();
    void merge(const QList<ChatMessagePtr>& list);
    void handleAnswer(const std::optional<QList<ChatMessagePtr>>& page, qint64 totalSize,
                      const ErrorPtr& error, bool initial, const Completion& completion);
    Completion focusCompletion();
    QWidget* makeRowView(int row);
    QString sectionText(const ChatSection& section) const;
    void trackContentWidth();
    void lastRowShown();
    qreal listWidth() const;
    void scrollToRow(int row);
    void fadeNewMessagesButton(qreal to, std::function<void()> done);
    // The list's overlay stays while any of its calls is out.
    void holdListOverlay();
    void releaseListOverlay();
    // The room's own unsent text in the input, what it held until now staying with its room.
    void restoreDraft(const QString& key);

    // Set-up
    ChatRoomHost* m_host = nullptr;
    QPointer<QObject> m_hostObject;
    qint64 m_myPlayerID = -1;
    qreal m_inputHeightMax = 300;
    std::optional<QFont> m_titleFont;
    std::optional<ChatroomInterval> m_interval;

    // Room
    std::optional<QString> m_chatroomID;
    std::optional<QString> m_chatroomName;
    std::optional<QHash<QString, ChatMessagePtr>> m_messages;
    std::optional<QList<ChatSectionPtr>> m_data;
    std::optional<QList<ChatRow>> m_bubbleData;
    bool m_needUpdate = false;
    bool m_loading = false;
    // Counts the rooms shown; an answer keeps the count it was asked under.
    quint64 m_roomGeneration = 0;
    qint64 m_nbTotalMessage = -1;
    bool m_showTitle = true;
    qreal m_tmpScrollViewWidth = 0;
    bool m_needUpdateFame = false;
    bool m_reloading = false;
    bool m_sending = false;
    int m_listBusy = 0;
    // Whose draft the input holds; empty while the input is being refilled.
    QString m_draftKey;

    // Read marks
    std::optional<MessageIDAndDate> m_lastMessageRead;
    // Updated when the server accepts a mark; compared with m_lastMessageRead to decide whether
    // another mark has to be sent.
    std::optional<QDateTime> m_lastMessageReadDate;
    QTimer* m_readTimer = nullptr;
    QTimer* m_readTimer2 = nullptr;
    std::chrono::milliseconds m_readCheckDelay = chatReadCheckDelay;

    // Pulls
    qreal m_pulled = 0;
    // Viewport y of the mouse press; empty when no press is being followed.
    std::optional<int> m_dragStart;
    QTimer* m_wheelEndTimer = nullptr;

    // Appearance
    bool m_appeared = false;
    std::chrono::milliseconds m_newMessagesHideDelay{5000};
    QTimer* m_newMessagesHideTimer = nullptr;

    // Views
    QLabel* m_titleLabel = nullptr;
    QWidget* m_titleRow = nullptr;
    QPushButton* m_clearBtn = nullptr;
    ChatMessageTable* m_tableView = nullptr;
    int m_tableViewTop = kTitleGap;
    QWidget* m_titleGap = nullptr;
    QLabel* m_noResult = nullptr;
    QWidget* m_inputZone = nullptr;
    QPlainTextEdit* m_textView = nullptr;
    QVXRoundedButton* m_sendBtn = nullptr;
    QPushButton* m_newMessagesBtn = nullptr;
    QGraphicsOpacityEffect* m_newMessagesOpacity = nullptr;
    QPropertyAnimation* m_newMessagesFade = nullptr;
    QVXActivityIndicator* m_indicator = nullptr;
};

} // namespace qv
