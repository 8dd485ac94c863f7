#pragma once

#include <QColor>
#include <QWidget>

class QLabel;

namespace qv {

class QVXBadgeView;
class QVXURLAvatarView;

// A menu row: icon or the player's avatar, the title and a counter badge, over the row colour of
// the marked or unmarked row, with a one-point separator along its top.
class QVXMenuTableCellView : public QWidget {
    Q_OBJECT
public:
    explicit QVXMenuTableCellView(QWidget* parent = nullptr);

    double separatorLeftMargin = 0;
    double separatorRigthMargin = 0;
    bool hideSeparator = false;
    bool showAvatar = false;
    QColor separatorColor;

    QLabel* imageView() const { return m_image; }
    QLabel* textField() const { return m_text; }
    QVXBadgeView* badge() const { return m_badge; }
    QVXURLAvatarView* avatar() const { return m_avatar; }
    void setMarked(bool marked);
    bool isMarked() const { return m_marked; }

    QSize sizeHint() const override { return {230, 55}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_image;
    QLabel* m_text;
    QVXBadgeView* m_badge;
    QVXURLAvatarView* m_avatar;
    bool m_marked = false;
};

} // namespace qv
