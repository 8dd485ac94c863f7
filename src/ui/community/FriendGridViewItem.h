#pragma once

#include "records/QVPlayerLight.h"

#include <QWidget>

class QLabel;
class QGraphicsOpacityEffect;

namespace qv {

class QVXAvatarView;

// A card of the friends grid: the avatar with the pseudo under it.
class FriendGridViewItem : public QWidget {
    Q_OBJECT
public:
    explicit FriendGridViewItem(QWidget* parent = nullptr);

    // Shows the player; the flag only when asked for.
    virtual void fill(const QVPlayerLightPtr& player, const QColor& textColor, bool displayFlag);
    const QVPlayerLightPtr& player() const { return m_player; }
    QVXAvatarView* avatar() const { return m_avatar; }
    QLabel* texte() const { return m_texte; }
    qreal pseudoOpacity() const;

protected:
    QVPlayerLightPtr m_player;
    QVXAvatarView* m_avatar = nullptr;
    QLabel* m_texte = nullptr;
    QGraphicsOpacityEffect* m_texteOpacity = nullptr;
};

} // namespace qv
