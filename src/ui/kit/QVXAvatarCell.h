#pragma once

#include "ui/kit/QVXTableViewCell.h"

#include <QPointer>

namespace qv {

class QVXAvatarView;

// A list cell known by the one view it holds: a player's avatar.
class QVXAvatarCell : public QVXTableViewCell {
    Q_OBJECT
public:
    explicit QVXAvatarCell(QWidget* parent = nullptr);

    QVXAvatarView* avatar() const;
    void setAvatar(QVXAvatarView* view);

private:
    QPointer<QVXAvatarView> m_avatar;
};

} // namespace qv
