#pragma once

#include "records/ChatRoom.h"
#include "records/QVPlayerLight.h"
#include "ui/chat/ChatPlayerSearch.h"
#include "ui/shell/QVXViewController.h"

#include <QList>

#include <optional>

class QLabel;
class QTableWidget;
class QTimer;

namespace qv {

class FocusRingTextfield;
class QVXChatUserCell;
class QVXClickView;

// Where the player starts a conversation: the suggested players while the search is empty, else
// the players whose nickname matches; a click opens the private chat with that player back on the
// chat screen, and the group row starts making a group chat.
class QVXNewChatViewController : public QVXViewController {
    Q_OBJECT
public:
    static inline const QString kScreenClass = QStringLiteral("QVXNewChatViewController");
    static constexpr int kColumnMaxWidth = 640;

    explicit QVXNewChatViewController(QWidget* parent = nullptr);
    QString screenClass() const override { return kScreenClass; }

    void viewWillAppear() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;

    // The suggestions for an empty text, else the nickname search of the text as typed.
    void search();
    // A row's player: the room with that player is looked up, then opened.
    void shouldSelectRow(int row);
    void openChat(const ChatRoomPtr& room, const QVPlayerLightPtr& player);
    void openGroupChat();

    int numberOfRows() const;
    QVXChatUserCell* rowView(int row) const;
    const std::optional<QList<QVPlayerLightPtr>>& players() const { return m_players; }
    QWidget* headerView() const { return m_headerView; }
    QLabel* titleLabel() const { return m_titleLabel; }
    FocusRingTextfield* searchField() const { return m_searchField; }
    QTableWidget* tableview() const { return m_tableview; }
    QVXClickView* newGroupChatView() const { return m_newGroupChatView; }
    QLabel* newGroupChatLabel() const { return m_newGroupChatLabel; }
    QTimer* timer() const { return m_timer; }

protected:
    void initView() override;

private:
    void showPlayers(const QList<QVPlayerLightPtr>& players);
    QWidget* separator();

    QWidget* m_headerView = nullptr;
    QLabel* m_titleLabel = nullptr;
    FocusRingTextfield* m_searchField = nullptr;
    QTableWidget* m_tableview = nullptr;
    QVXClickView* m_newGroupChatView = nullptr;
    QLabel* m_newGroupChatLabel = nullptr;
    QLabel* m_newGroupChatIcon = nullptr;
    std::optional<QList<QVPlayerLightPtr>> m_players;
    QTimer* m_timer = nullptr;
    ChatPlayerSearch m_search;
    // A room lookup is on its way: further clicks wait, so the screen steps back once.
    bool m_opening = false;
};

} // namespace qv
