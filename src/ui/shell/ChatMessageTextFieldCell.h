#pragma once

#include <QRectF>

namespace qv {

// The geometry of a message text: inset from the left by a fixed padding for drawing, selecting
// and editing. The screens read the padding from a bare cell when they measure message widths.
class ChatMessageTextFieldCell {
public:
    static constexpr qreal kPadding = 2.0;

    qreal padding() const { return m_padding; }
    // The padding taken once on the left; the right edge stays.
    QRectF insetRect(const QRectF& bounds) const {
        return {bounds.x() + m_padding, bounds.y(), bounds.width() - m_padding, bounds.height()};
    }

private:
    qreal m_padding = kPadding;
};

} // namespace qv
