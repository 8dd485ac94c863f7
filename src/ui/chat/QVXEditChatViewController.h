#pragma once

#include "records/ChatRoom.h"
#include "records/QVPlayerLight.h"
#include "ui/chat/ChatPlayerSearch.h"
#include "ui/shell/EditChatSetup.h"
#include "ui/shell/QVXViewController.h"

#include <QList>

#include <optional>

class QLabel;
class QListWidget;
class QTableWidget;
class QTimer;

namespace qv {

class FocusRingTextfield;
class QVChatEditItemCell;
class QVXChatUserCell;
class QVXRoundedButton;

// Who is in a group chat: the members of a new group, more participants of a group, or more
// administrators among its participants. Players are picked in the table; the grid shows the
// group's people with the members it already had first.
class QVXEditChatViewController : public QVXViewController {
    Q_OBJECT
public:
    using Mode = EditChatSetup::QVXEditChatScreenMode;
    static inline const QString kScreenClass = QStringLiteral("QVXEditChatViewController");
    static constexpr int kColumnMaxWidth = 640;

    explicit QVXEditChatViewController(const EditChatSetup& setup, QWidget* parent = nullptr);
    QString screenClass() const override { return kScreenClass; }

    void viewWillAppear() override;
    void viewWillDisappear() override;

    void search();
    void toggleRow(int row);
    void addPlayer(const QVPlayerLightPtr& player);
    void removePlayer(const QVPlayerLightPtr& player);
    bool isSelected(const QVPlayerLightPtr& player) const;
    bool isOriginal(const QVPlayerLightPtr& player) const;
    void validate();

    Mode mode() const { return m_mode; }
    const ChatRoomPtr& chatroom() const { return m_chatroom; }
    const QList<QVPlayerLightPtr>& originalPlayers() const { return m_originalPlayers; }
    const QList<QVPlayerLightPtr>& selectedPlayers() const { return m_selectedPlayers; }
    const std::optional<QList<QVPlayerLightPtr>>& searchResult() const { return m_searchResult; }

    QLabel* titleLabel() const { return m_titleLabel; }
    FocusRingTextfield* searchField() const { return m_searchField; }
    QTableWidget* tableview() const { return m_tableview; }
    QLabel* usersLabel() const { return m_usersLabel; }
    QVXRoundedButton* validateButton() const { return m_validateButton; }
    QListWidget* gridView() const { return m_gridView; }
    QTimer* timer() const { return m_timer; }
    QVXChatUserCell* rowView(int row) const;
    QVChatEditItemCell* gridItem(int index) const;

protected:
    void initView() override;

private:
    void reloadTable();
    void reloadGrid();
    void updateCounts();
    void showPlayers(const QList<QVPlayerLightPtr>& players);

    ChatRoomPtr m_chatroom;
    Mode m_mode;
    QList<QVPlayerLightPtr> m_originalPlayers;
    QList<QVPlayerLightPtr> m_selectedPlayers;
    std::optional<QList<QVPlayerLightPtr>> m_searchResult;
    QTimer* m_timer = nullptr;
    ChatPlayerSearch m_search;
    // A change is on its way to the server: Validate waits for its answer.
    bool m_sending = false;

    QLabel* m_titleLabel = nullptr;
    QLabel* m_selectUsersLabel = nullptr;
    FocusRingTextfield* m_searchField = nullptr;
    QTableWidget* m_tableview = nullptr;
    QLabel* m_usersLabel = nullptr;
    QVXRoundedButton* m_validateButton = nullptr;
    QListWidget* m_gridView = nullptr;
};

} // namespace qv
