#pragma once

#include "records/ChatRoom.h"
#include "records/QVPlayerLight.h"
#include "ui/kit/QVXTableViewCell.h"

#include <QPointer>

class QLabel;
class QPushButton;

namespace qv {

class InsetButton;
class QVXCheckToggleButton;
class QVXURLAvatarView;
class QVXViewController;

// One participant of a chat room: avatar with its online mark, nickname, for an administrator a
// green badge, and one accessory on the right. Made in two kinds, each with its own identifier;
// the owner picks the administrator kind for the room's administrators.
class QVXChatUserCell : public QVXTableViewCell {
    Q_OBJECT
public:
    enum class Kind { ordinary, administrator };
    // remove: the red cross of the rows that take a player out.
    enum class QVXChatUserCellAccessoryType { none, toggle, arrow, remove };
    using AccessoryType = QVXChatUserCellAccessoryType;

    static inline const QString kIdentifier = QStringLiteral("QVXChatUserCell");
    static inline const QString kAdminIdentifier = QStringLiteral("QVXChatUserAdminCell");
    static constexpr int kHeight = 50;

    explicit QVXChatUserCell(Kind kind = Kind::ordinary, QWidget* parent = nullptr);

    static QString identifier(Kind kind) {
        return kind == Kind::administrator ? kAdminIdentifier : kIdentifier;
    }
    // The kind of the row of that player in the room.
    static Kind kindFor(const ChatRoomPtr& room, qint64 playerID);
    Kind kind() const { return m_kind; }

    // Shows the player; the toggle state counts only for a toggle row, so owners set the type first.
    void configure(const QVPlayerLightPtr& player, bool toggleState = false);

    const QVPlayerLightPtr& player() const { return m_player; }
    QVXViewController* parentVC() const { return m_parentVC; }
    void setParentVC(QVXViewController* screen) { m_parentVC = screen; }
    AccessoryType type() const { return m_type; }
    void setType(AccessoryType type);
    bool enableAdminEdition() const { return m_enableAdminEdition; }
    void setEnableAdminEdition(bool enable);

    QVXURLAvatarView* avatar() const { return m_avatar; }
    QLabel* pseudo() const { return m_pseudo; }
    // Null in the ordinary kind.
    InsetButton* administratorBtn() const { return m_administratorBtn; }
    QPushButton* deleteBtn() const { return m_deleteBtn; }
    QVXCheckToggleButton* toggle() const { return m_toggle; }
    QLabel* rightImage() const { return m_rightImage; }
    // The name of the picture the accessory shows, empty before a type showed one.
    QString rightImageName() const { return m_rightImageName; }

    // Asks the owning options screen to take the player out of the administrators; with any other
    // owner nothing happens.
    void onRemoveFromAdmins();

    QSize sizeHint() const override { return {400, kHeight}; }

Q_SIGNALS:
    // The options screen answers with its own confirmation and call.
    void removeFromAdminsRequested(const QVPlayerLightPtr& player);
    // A click on the row outside its buttons.
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setBadgeTitle(Qt::Alignment alignment);

    Kind m_kind;
    QVPlayerLightPtr m_player;
    QPointer<QVXViewController> m_parentVC;
    QVXURLAvatarView* m_avatar = nullptr;
    QLabel* m_pseudo = nullptr;
    InsetButton* m_administratorBtn = nullptr;
    QPushButton* m_deleteBtn = nullptr;
    QVXCheckToggleButton* m_toggle = nullptr;
    QLabel* m_rightImage = nullptr;
    QString m_rightImageName;
    AccessoryType m_type = AccessoryType::arrow;
    bool m_enableAdminEdition = false;
    // The press landed on the row itself: a release after a press on its toggle is no row click.
    bool m_pressed = false;
};

} // namespace qv
