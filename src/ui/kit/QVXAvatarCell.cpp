/*
 * Holds the avatar view through a guarded pointer, which reads null once the view is destroyed.
 */
#include "ui/kit/QVXAvatarCell.h"

#include "ui/kit/QVXAvatarView.h"

namespace qv {

QVXAvatarCell::QVXAvatarCell(QWidget* parent)
    : QVXTableViewCell(parent) {}

QVXAvatarView* QVXAvatarCell::avatar() const {
    return m_avatar;
}

void QVXAvatarCell::setAvatar(QVXAvatarView* view) {
    m_avatar = view;
}

} // namespace qv
