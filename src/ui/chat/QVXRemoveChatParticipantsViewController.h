#pragma once

#include "records/ChatRoom.h"
#include "ui/shell/QVXViewController.h"

class QLabel;
class QTableWidget;

namespace qv {

class QVXChatUserCell;
struct RemoveChatParticipantsSetup;

// The participants of a group room, each removable after a confirmation. The server's answer
// replaces the room, so the list always shows the room as the server last returned it.
class QVXRemoveChatParticipantsViewController : public QVXViewController {
    Q_OBJECT
public:
    static inline const QString kScreenClass = QStringLiteral("QVXRemoveChatParticipantsViewController");

    explicit QVXRemoveChatParticipantsViewController(const RemoveChatParticipantsSetup& setup,
                                                     QWidget* parent = nullptr);
    QString screenClass() const override { return kScreenClass; }

    const ChatRoomPtr& chatroom() const { return m_chatroom; }
    void setChatroom(const ChatRoomPtr& room);

    int numberOfRows() const;
    // The filled row of that participant.
    QVXChatUserCell* rowView(int row) const;
    // Asks before removing that row's participant; the row is never selected.
    void confirmRemoval(int row);
    void updateParticipantCount();

    QWidget* headerView() const { return m_headerView; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QTableWidget* tableview() const { return m_tableview; }
    QLabel* numParticipantLabel() const { return m_numParticipantLabel; }

protected:
    void initView() override;

private:
    void reloadData();
    void removeParticipant(const QVPlayerLightPtr& player);

    ChatRoomPtr m_chatroom;
    QWidget* m_headerView = nullptr;
    QLabel* m_titleLabel = nullptr;
    QTableWidget* m_tableview = nullptr;
    QLabel* m_numParticipantLabel = nullptr;
};

} // namespace qv
