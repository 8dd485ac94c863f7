/*
 * Declares a screen with two roles: it is a view controller with its own room list and side bar,
 * and it is the ChatRoomHost that the room screen reads its settings from. Category, empty text,
 * title and input flags go down to the room through the const getters, while roomSentMessage and
 * updateUnreadCount carry news back up. hostObject() gives out the same object as a QObject, so a
 * holder of the interface can follow its lifetime. What ChatRoomsSetup decides sits apart from the
 * state that changes while the screen is in use.
 */
#pragma once

#include "chat/ChatroomInterval.h"
#include "records/ChatRoom.h"
#include "ui/shell/ChatRoomHost.h"
#include "ui/shell/ChatRoomsSetup.h"
#include "ui/shell/QVXViewController.h"

#include <QPointer>

#include <chrono>
#include <optional>

class QLabel;
class QPushButton;
class QTableWidget;
class QTimer;

namespace qv {

class QVXChatRoomViewController;
class QVXCoverButton;
class QVXRoundedButton;

// The rooms of one tournament, or the one commentary room of a live broadcast, beside the room
// shown. Keeps unread counts current (a refresh every 10 s and incoming messages), greys the rooms
// of deals not played yet, and gives moderators a trash mode.
class QVXChatRoomContainerViewController : public QVXViewController, public ChatRoomHost {
    Q_OBJECT
public:
    static inline const QString kScreenClass = QStringLiteral("QVXChatRoomContainerViewController");
    static constexpr int kSideBarWidth = 300;
    static constexpr int kListWidth = 300;
    static constexpr int kMinListWidth = 220;
    // What the room shown keeps before the list gives up its width: the input and its Send button.
    static constexpr int kMinRoomWidth = 420;
    // Needs no instance: the width follows from the band alone. By the constants around it, a full
    // list and the narrowest room take 300 + 420 = 720 together, and the narrowest list with that
    // room takes 220 + 420 = 640.
    static int listWidthFor(int bandWidth);
    static constexpr std::chrono::milliseconds kRefreshInterval{10000};
    static constexpr std::chrono::milliseconds kSideBarDuration{200};
    static constexpr int kBackButtonClearance = 110;

    explicit QVXChatRoomContainerViewController(const ChatRoomsSetup& setup, QWidget* parent = nullptr);
    ~QVXChatRoomContainerViewController() override;
    QString screenClass() const override { return kScreenClass; }

    // ---- What the room screen reads ----
    QObject* hostObject() override { return this; }
    // Read by the room at the moment of each send, not kept there.
    qint64 categoryID() const override { return m_categoryID; }
    // When empty, the room falls back on its own localized text. The room reads this while
    // building its views.
    std::optional<QString> noResultStr() const override { return m_noResultStr; }
    // True makes the room hide its whole title row and the gap below it, so the list starts at the
    // top.
    bool hideSubTitle() const override { return m_hideSubTitle; }
    // False makes the room hide its input zone when it appears.
    bool inputEnabled() const override { return m_inputEnabled; }
    bool showTrash() const override { return m_showTrash; }
    void roomSentMessage(const QString& chatroomID, const ChatMessagePtr& newest) override;
    std::optional<QString> tournamentID() const override { return m_tournamentID; }

    void viewWillAppear() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;

    // ---- Rooms ----
    const QList<ChatRoomPtr>& chatRooms() const { return m_chatRooms; }
    // Can be null, since the room is held through a QPointer.
    QVXChatRoomViewController* chatroomVC() const;
    qsizetype selectedIndex() const { return m_selectedIndex; }
    bool canModerate() const { return m_canModerate; }
    void reloadChatroomVC();
    void updateChatroomInterval(const std::optional<ChatroomInterval>& interval);
    void refresh();
    void selectChatroom(qsizetype index);
    void tableViewSelectionDidChange(int row);
    bool updateUnreadCount(const QString& chatroomID, qint64 count) override;
    void reloadRooms();
    qreal heightOfRow(int row) const;
    // Stores the value and does not touch m_refreshTimer, so a timer already running keeps the
    // interval it was started with.
    void setRefreshInterval(std::chrono::milliseconds interval) { m_refreshInterval = interval; }
    bool refreshing() const;

    // ---- Actions ----
    void onTrashButton();
    void showTrashHelp();
    void toggleSideBar();
    bool animating() const { return m_animating; }
    int scrollViewLeading() const { return m_scrollViewLeading; }
    int sideBarTrailing() const { return m_sideBarTrailing; }
    void setSideBarConstants(int scrollViewLeading, int sideBarTrailing);

    // ---- Views ----
    QLabel* titleLabel() const { return m_titleLabel; }
    QTableWidget* tableView() const { return m_tableView; }
    QWidget* contentView() const { return m_contentView; }
    QPushButton* trashButton() const { return m_trashButton; }
    QPushButton* helpButton() const { return m_helpBtn; }
    QWidget* newView() const { return m_newView; }
    QVXCoverButton* showSideBarBtn() const { return m_showSideBarBtn; }
    QWidget* sideBarView() const { return m_sideBarView; }

protected:
    void initView() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void appear();
    void disappear();
    QVXChatRoomViewController* createChatroomVC();
    void dropChatroomVC();

    // Set-up
    std::optional<QString> m_noResultStr;
    QList<ChatRoomPtr> m_chatRooms;
    bool m_canModerate = false;
    bool m_showTrash = false;
    bool m_hideMainTitle = false;
    bool m_hideSubTitle = false;
    bool m_inputEnabled = true;
    qsizetype m_selectedIndex = 0;
    std::optional<QString> m_initialChatRoom;
    std::optional<QString> m_chatName;
    qint64 m_categoryID = 0;
    // Starts at -1, which no count of deals can be, so 0 remains a real value.
    qint64 m_nbPlayedDeals = -1;
    std::optional<QString> m_tournamentID;
    qreal m_chatInputHeightMax = 300;
    std::optional<ChatroomInterval> m_chatroomInterval;

    // State
    QPointer<QVXChatRoomViewController> m_chatroomVC;
    // Null at first, so test it before use.
    QTimer* m_refreshTimer = nullptr;
    std::chrono::milliseconds m_refreshInterval = kRefreshInterval;
    bool m_appeared = false;
    bool m_animating = false;
    int m_scrollViewLeading = 0;
    // Starts at the full side bar width, 300, while the list's leading starts at 0.
    // setSideBarConstants takes both values together.
    int m_sideBarTrailing = kSideBarWidth;

    // Views
    QLabel* m_titleLabel = nullptr;
    QWidget* m_bgView = nullptr;
    QTableWidget* m_tableView = nullptr;
    QWidget* m_contentView = nullptr;
    QPushButton* m_trashButton = nullptr;
    QPushButton* m_helpBtn = nullptr;
    QWidget* m_newView = nullptr;
    QVXRoundedButton* m_newMessageBtn = nullptr;
    QVXCoverButton* m_showSideBarBtn = nullptr;
    QWidget* m_sideBarView = nullptr;
};

} // namespace qv
