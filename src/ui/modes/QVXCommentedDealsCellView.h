#pragma once

#include "ui/kit/FlagViewX.h"
#include "ui/kit/QVXAvatarView.h"
#include "ui/kit/QVXBadgeView.h"
#include "ui/kit/QVXMultilineTextField.h"
#include "ui/kit/QVXTableCellView.h"

#include <QLabel>
#include <QPointer>

namespace qv {

// One author in the list: avatar, flag of the comments' language, name, a badge while a tournament
// waits and an arrow on the selected author.
class QVXCommentedDealsCellView : public QVXTableCellView {
    Q_OBJECT
public:
    static constexpr int kBadgeWidth = 20;
    static constexpr int kArrowWidth = 30;
    static constexpr int kNoArrowWidth = 5;

    explicit QVXCommentedDealsCellView(QWidget* parent = nullptr);

    QVXAvatarView* avatar() const { return m_avatar; }
    FlagViewX* flag() const { return m_flag; }
    QVXMultilineTextField* name() const { return m_name; }
    QVXBadgeView* badge() const { return m_badge; }
    QLabel* imageView() const { return m_imageView; }
    int badgeWidth() const { return m_badge->maximumWidth(); }
    void setBadgeWidth(int width) { m_badge->setFixedWidth(width); }
    int arrowWidth() const { return m_imageView->maximumWidth(); }
    void setArrowWidth(int width) { m_imageView->setFixedWidth(width); }

    QSize sizeHint() const override { return {300, 50}; }

private:
    QPointer<QVXAvatarView> m_avatar;
    QPointer<FlagViewX> m_flag;
    QPointer<QVXMultilineTextField> m_name;
    QPointer<QVXBadgeView> m_badge;
    QPointer<QLabel> m_imageView;
};

} // namespace qv
