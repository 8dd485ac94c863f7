#pragma once

#include "records/QVPlayerLight.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace qv {

class QVXURLAvatarView;

// One person of a group being put together: avatar, nickname, and for a picked player the cross
// that takes them out again. Members already in the group are shown faded.
class QVChatEditItemCell : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kSize{80, 70};

    explicit QVChatEditItemCell(QWidget* parent = nullptr);

    void configure(const QVPlayerLightPtr& player, bool removable);
    // Run with the item's player when its cross is clicked.
    void setDeleteHandler(std::function<void(const QVPlayerLightPtr&)> handler) {
        m_onDelete = std::move(handler);
    }
    void onDelete();

    const QVPlayerLightPtr& player() const { return m_player; }
    QVXURLAvatarView* avatar() const { return m_avatar; }
    QLabel* pseudo() const { return m_pseudo; }
    QPushButton* deleteBtn() const { return m_deleteBtn; }
    qreal avatarAlpha() const { return m_avatarAlpha; }

    QSize sizeHint() const override { return kSize; }

private:
    QVXURLAvatarView* m_avatar = nullptr;
    QLabel* m_pseudo = nullptr;
    QPushButton* m_deleteBtn = nullptr;
    QVPlayerLightPtr m_player;
    qreal m_avatarAlpha = 1.0;
    std::function<void(const QVPlayerLightPtr&)> m_onDelete;
};

} // namespace qv
