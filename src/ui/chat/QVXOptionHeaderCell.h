#pragma once

#include "records/ChatRoom.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;

namespace qv {

class EditProfileTextfieldField;
class QVXChatOptionsViewController;
class QVXURLAvatarView;

// The head of a room's options: the room's picture, its name (a label, an administrator's rename
// control, or the field of a group being made) and, for whoever may change it, the picture button.
// The picture button and a click on the picture open the picture menu.
class QVXOptionHeaderCell : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPictureSide = 80;

    explicit QVXOptionHeaderCell(QVXChatOptionsViewController* parentVC, QWidget* parent = nullptr);

    // Fills the row for the room; a picture chosen and not yet the room's shows in its place.
    void configure(const ChatRoomPtr& room, const QImage& selected);

    // The picture menu beside the sender: a file to choose, and with a picture, its removal.
    void showPhotoMenu(QWidget* sender);
    void choosePhoto();

    QVXURLAvatarView* avatar() const { return m_avatar; }
    // The picture's name when an icon stands for it ("icon-photo-big", "icon-group2"...), else empty.
    QString iconName() const { return m_iconName; }
    QPushButton* editBtn() const { return m_editBtn; }
    QLabel* nameLabel() const { return m_nameLabel; }
    QPushButton* renameBtn() const { return m_renameBtn; }
    EditProfileTextfieldField* editField() const { return m_editField; }

private:
    void showIcon(const QString& name);

    QPointer<QVXChatOptionsViewController> m_parentVC;
    ChatRoomPtr m_chatroom;
    QVXURLAvatarView* m_avatar = nullptr;
    QPushButton* m_editBtn = nullptr;
    QLabel* m_nameLabel = nullptr;
    QPushButton* m_renameBtn = nullptr;
    EditProfileTextfieldField* m_editField = nullptr;
    QString m_iconName;
};

} // namespace qv
