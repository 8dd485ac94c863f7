#pragma once

#include <QStyledItemDelegate>

namespace qv {

// Draws one cell of the deal result's tables from its model's roles: the row's look (separator,
// own row in colour, shown deal with its arrow), then a bid picture, a badge, a styled text or the
// plain text, centred.
class DealResultCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum Role {
        ColoredBackgroundRole = Qt::UserRole + 1, // bool: the row in the selection colour
        SelectedRole,                             // bool: the shown row
        ArrowRole,                                // bool: this cell ends the shown row with an arrow
        SelectionColorRole,                       // QColor
        AttributedRole,                           // AttributedText, in place of the plain text
        BidFaceRole,                              // BidFace; none: no picture
        BadgeRole,                                // qint64 unread count
    };

    static constexpr int kMargin = 4;
    static constexpr int kPictureSide = 24;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace qv
