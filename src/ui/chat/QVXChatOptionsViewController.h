#pragma once

#include "chat/ChatOptionsRules.h"
#include "chat/QVChatController.h"
#include "chat/QVChatControllerDelegate.h"
#include "records/ChatRoom.h"
#include "records/QVPlayerLight.h"
#include "ui/chat/ChatOptionsPanel.h"
#include "ui/kit/EditProfileHost.h"
#include "ui/shell/QVXViewController.h"

#include <QImage>

#include <functional>

class QLabel;
class QPushButton;
class QTableWidget;

namespace qv {

class QVXOptionHeaderCell;
class QVXRoundedButton;

// A room's options: its name, the actions the player's rights allow (alerts, leave or delete, and
// for a group's administrator adding, removing and appointing), the count and the participants.
// Laid over a conversation, which closes it through the close handler.
class QVXChatOptionsViewController : public QVXViewController,
                                     public ChatOptionsPanel,
                                     public QVChatControllerDelegate,
                                     public EditProfileHost {
    Q_OBJECT
public:
    using Row = ChatOptionsRules::Row;

    explicit QVXChatOptionsViewController(QWidget* parent = nullptr);
    ~QVXChatOptionsViewController() override;
    QString screenClass() const override { return kScreenClass; }

    void setChatroom(const ChatRoomPtr& chatroom) override { m_chatroom = chatroom; }
    void setIsChatCreation(bool creation) override { m_isChatCreation = creation; }
    void setCloseHandler(std::function<void()> handler) override { m_closeHandler = std::move(handler); }

    const ChatRoomPtr& chatroom() const { return m_chatroom; }
    bool isAdmin() const { return m_isAdmin; }
    bool isChatCreation() const { return m_isChatCreation; }
    const QList<Row>& datas() const { return m_datas; }
    const QList<QVPlayerLightPtr>& participants() const { return m_participants; }

    void updateAdminState();
    void buildDatas();
    void reloadData();
    // Someone came or went: the count and the participants' rows follow the room.
    void reloadParticipants();
    int numberOfRows() const;
    QWidget* rowView(int row) const;
    // The action of a fixed row, as a click on it runs it.
    void clickRow(int row);
    void callCloseHandler();
    void confirmRemoveAdministrator(const QVPlayerLightPtr& player);
    // The room's new name; with `save`, sent to the server.
    void chatNameChanged(const std::optional<QString>& name, bool save);
    // The name field of a group being made.
    void chatNameChanged(const QString& trimmed, bool save) override {
        chatNameChanged(std::optional<QString>(trimmed), save);
    }
    qsizetype singleLineLimit() const override { return QVChatController::chatRoomNameMaxLength; }
    // Validate of a group being made: the room is created with its picture, if any.
    void createChat();
    // An administrator's rename popup.
    void askNewName();
    // The picture chosen for the room, or none to remove it; saved at once outside creation.
    void chatImageChanged(const QImage& image);
    const QImage& selectedImage() const { return m_selectedImage; }
    // The header row, when the table shows it.
    QVXOptionHeaderCell* header() const;

    void viewWillAppear() override;
    void viewDidAppear() override;
    void chatroomDidChange(const ChatRoomPtr& chatroom) override;

    QLabel* titleLabel() const { return m_titleLabel; }
    QPushButton* closeBtn() const { return m_closeBtn; }
    QTableWidget* tableView() const { return m_table; }
    QVXRoundedButton* validateButton() const { return m_validateButton; }

protected:
    void initView() override;

private:
    QWidget* makeRow(int row);
    void switchAlerts();
    void confirmLeaveChat();
    void offerBlock(const QVPlayerLightPtr& other);
    void openEditChat(bool administrators);
    void openRemoveParticipants();
    void saveChatName(const std::optional<QString>& previous);
    void saveChatImage();

    ChatRoomPtr m_chatroom;
    bool m_isAdmin = false;
    bool m_isChatCreation = false;
    QList<Row> m_datas;
    QList<QVPlayerLightPtr> m_participants;
    std::function<void()> m_closeHandler;
    QImage m_selectedImage;

    QLabel* m_titleLabel = nullptr;
    QPushButton* m_closeBtn = nullptr;
    QTableWidget* m_table = nullptr;
    QVXRoundedButton* m_validateButton = nullptr;
    // The room is being created: Validate waits for the answer.
    bool m_creating = false;
};

} // namespace qv
