#pragma once

#include "chat/QVChatControllerDelegate.h"
#include "records/ChatRoom.h"
#include "ui/shell/QVXViewController.h"

#include <QList>

#include <optional>

class QTableWidget;
class QTimer;

namespace qv {

class FocusRingTextfield;
class QVXChatMainViewController;
class QVXChatroomCell;
class QVXMultilineTextField;
class QVXRoundedButton;

// The left column of the chat: the player's rooms in the chat controller's order, a search field
// and the new-chat button. It keeps no rooms of its own beyond the rows shown: the controller owns
// the cache and pages, and the list redraws from it at each report. The room chosen goes to the
// main screen beside it.
class QVXChatroomsViewController : public QVXViewController, public QVChatControllerDelegate {
    Q_OBJECT
public:
    static inline const QString kScreenClass = QStringLiteral("QVXChatroomsViewController");
    static constexpr int kSearchDelayMs = 500;

    explicit QVXChatroomsViewController(QWidget* parent = nullptr);
    QString screenClass() const override { return kScreenClass; }

    QVXChatMainViewController* parentVC() const { return m_parentVC; }
    void setParentVC(QVXChatMainViewController* parent) { m_parentVC = parent; }

    void viewWillAppear() override;

    // Rebuilds the rows from the controller; the room given is the one to select and show.
    void reloadChatrooms(const ChatRoomPtr& room = nullptr);
    bool isSearching() const;
    bool isScrolledToBottom() const;
    void loadMoreChatrooms();
    // The search of the typed text; runs kSearchDelayMs after the last keystroke.
    void search();
    std::optional<int> indexOfChatroom(const QString& chatroomID) const;
    int numberOfRows() const;
    QVXChatroomCell* cellAt(int row) const;
    // A row chosen by the player: its room goes to the conversation.
    void shouldSelectRow(int row);
    void onNewChat();

    // ---- Reports of the chat controller ----
    void chatroomsDidChange(const ChatRoomPtr& focusedChatroom) override;
    void chatroomDidChange(const ChatRoomPtr& chatroom) override;
    void chatroomReceivedMessage(const QString& chatroomID, const ChatMessagePtr& message) override;

    FocusRingTextfield* searchField() const { return m_searchField; }
    QTableWidget* tableview() const { return m_tableview; }
    QVXRoundedButton* btn() const { return m_btn; }
    QVXMultilineTextField* noResult() const { return m_noResult; }
    QTimer* timer() const { return m_timer; }
    bool loading() const { return m_loading; }
    const std::optional<QList<ChatRoomPtr>>& chatrooms() const { return m_chatrooms; }
    // The row selected, or -1.
    int selectedRow() const;

protected:
    void initView() override;

private:
    void reloadTable();
    void scrollViewDidScroll();
    void showInParent(const ChatRoomPtr& room);

    // The main screen owns the list, so it outlives it.
    QVXChatMainViewController* m_parentVC = nullptr;
    FocusRingTextfield* m_searchField = nullptr;
    QTableWidget* m_tableview = nullptr;
    QVXRoundedButton* m_btn = nullptr;
    QTimer* m_timer = nullptr;
    bool m_loading = false;
    std::optional<QList<ChatRoomPtr>> m_chatrooms;
    QVXMultilineTextField* m_noResult = nullptr;
};

} // namespace qv
