/*
 * Lays out one author's row from left to right: avatar, flag, name, badge and arrow. It holds no
 * author data; the list's controller fills the parts and opens or closes the badge and arrow by
 * changing their widths.
 */
#include "ui/modes/QVXCommentedDealsCellView.h"

#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"

#include <QHBoxLayout>

namespace qv {

QVXCommentedDealsCellView::QVXCommentedDealsCellView(QWidget* parent)
    : QVXTableCellView(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 0, 0);
    row->setSpacing(10);
    m_avatar = new QVXAvatarView(this);
    m_avatar->setObjectName(QStringLiteral("avatar"));
    m_avatar->setFixedSize(38, 38);
    // The avatar takes no clicks of its own, as a click in the row is meant to select the author.
    m_avatar->setClickable(false);
    m_flag = new FlagViewX(this);
    m_flag->setObjectName(QStringLiteral("flag"));
    m_flag->setFixedSize(24, 17);
    m_name = new QVXMultilineTextField(this);
    m_name->setObjectName(QStringLiteral("name"));
    m_name->setTextFormat(Qt::PlainText);
    m_name->setFont(UIDefs::fontOfSize(16));
    // An explicit minimum of 1 replaces the label's own minimum width, so a long name can be
    // squeezed instead of widening the row beyond the list.
    m_name->setMinimumWidth(1);
    QPalette palette = m_name->palette();
    palette.setColor(QPalette::WindowText, QVColors::textOnBackground());
    m_name->setPalette(palette);
    m_badge = new QVXBadgeView(this);
    m_badge->setObjectName(QStringLiteral("badge"));
    m_badge->setColor(QVColors::red());
    m_badge->setNumMax(9);
    // The badge starts with no width, so it takes no room until setBadgeWidth opens it.
    m_badge->setFixedSize(0, 20);
    m_imageView = new QLabel(this);
    m_imageView->setObjectName(QStringLiteral("imageView"));
    m_imageView->setAlignment(Qt::AlignCenter);
    m_imageView->setFixedWidth(0);
    row->addWidget(m_avatar, 0, Qt::AlignVCenter);
    row->addWidget(m_flag, 0, Qt::AlignVCenter);
    row->addWidget(m_name, 1, Qt::AlignVCenter);
    row->addWidget(m_badge, 0, Qt::AlignVCenter);
    row->addWidget(m_imageView, 0, Qt::AlignVCenter);
}

} // namespace qv
