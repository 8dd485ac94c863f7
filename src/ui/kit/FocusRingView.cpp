/*
 * Shows one field's focus as a coloured frame around it. Fields call reportFocus() from their
 * paint code, which passes the state to the direct parent; setFocused() picks the ring or the thin
 * border and stores it as the shown state, and a child widget kept on top paints from that. A
 * press that reaches the container goes the other way and hands the focus to the fields inside.
 */
#include "ui/kit/FocusRingView.h"

#include "ui/kit/FocusRingComboBox.h"
#include "ui/kit/FocusRingSecureTextfield.h"
#include "ui/kit/FocusRingTextfield.h"
#include "ui/kit/QVColors.h"

#include <QChildEvent>
#include <QPainter>
#include <QPainterPath>

namespace qv {

// Drawn above the field, as a layer border would be, so that a field filling the container does not
// hide it.
class FocusRingView::Border : public QWidget {
public:
    explicit Border(FocusRingView* owner)
        : QWidget(owner)
        , m_owner(owner) {
        // The overlay covers the whole container, so without this it would swallow the clicks
        // meant for the field.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!m_owner->m_hasBorder || m_owner->m_shownWidth <= 0)
            return;
        const qreal w = m_owner->m_shownWidth;
        const QRectF outer = rect();
        QPainterPath ring;
        ring.setFillRule(Qt::OddEvenFill);
        ring.addRect(outer);
        // With the odd-even rule the inner rectangle becomes a hole: a width of 3 in 100 by 40
        // leaves a frame around an open 94 by 34.
        ring.addRect(outer.adjusted(w, w, -w, -w));
        QPainter p(this);
        p.fillPath(ring, m_owner->m_shownColor);
    }

private:
    FocusRingView* m_owner;
};

FocusRingView::FocusRingView(QWidget* parent)
    : QWidget(parent)
    , m_focusRingColor(QVColors::BlueFocus())
    , m_borderColor(QVColors::outlineGrey()) {
    m_border = new Border(this);
    m_border->setGeometry(rect());
}

void FocusRingView::setFocused(bool focused) {
    const qreal width = focused ? m_focusRingWidth : m_borderWidth;
    const QColor color = focused ? m_focusRingColor : m_borderColor;
    // Repainting the see-through overlay repaints the field under it, which reports again; an
    // unchanged state has to stop here or the painting would go on without end.
    if (m_hasBorder && width == m_shownWidth && color == m_shownColor)
        return;
    m_hasBorder = true;
    m_shownWidth = width;
    m_shownColor = color;
    m_border->raise();
    m_border->update();
}

void FocusRingView::reportFocus(QWidget* field, bool focused) {
    if (auto* container = qobject_cast<FocusRingView*>(field ? field->parentWidget() : nullptr))
        container->setFocused(focused);
}

void FocusRingView::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    // A click in the margin focuses the field, handler included; text views are not examined.
    for (QObject* child : children()) {
        if (auto* field = qobject_cast<FocusRingTextfield*>(child)) {
            if (field->isEditableOrSelectable())
                field->becomeFirstResponder();
        } else if (auto* secure = qobject_cast<FocusRingSecureTextfield*>(child)) {
            if (secure->isEditableOrSelectable())
                secure->becomeFirstResponder();
        } else if (auto* combo = qobject_cast<FocusRingComboBox*>(child)) {
            if (combo->isEditableOrSelectable())
                combo->becomeFirstResponder();
        }
    }
}

void FocusRingView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_border->setGeometry(rect());
}

void FocusRingView::childEvent(QChildEvent* event) {
    QWidget::childEvent(event);
    // The overlay's own arrival comes here from the constructor while m_border is still null.
    if (event->added() && m_border && event->child() != m_border)
        m_border->raise();
}

} // namespace qv
