/*
 * Multi-line editor that paints its text first, then reports its focus to the surrounding
 * FocusRingView, and last lays the placeholder over the empty page. Painting is the regular
 * report; a lasting loss of focus is reported early, without waiting for the next paint.
 */
#include "ui/kit/FocusRingTextView.h"

#include "ui/kit/FocusRingView.h"
#include "ui/kit/QVColors.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <limits>

namespace qv {

FocusRingTextView::FocusRingTextView(QWidget* parent)
    : QTextEdit(parent) {}

void FocusRingTextView::updateFocusRing(bool focused) {
    FocusRingView::reportFocus(this, focused);
}

QRectF FocusRingTextView::placeholderRect(const QSizeF& view, const QSizeF& text) {
    // Centres the text: 100 by 20 in a view of 300 by 200 starts at (100, 90).
    return {view.width() * 0.5 - text.width() * 0.5, view.height() * 0.5 - text.height() * 0.5, text.width(),
            text.height()};
}

void FocusRingTextView::paintEvent(QPaintEvent* event) {
    QTextEdit::paintEvent(event);
    if (isHidden())
        return;
    updateFocusRing(window()->focusWidget() == this);
    // Shown with or without the focus, as long as the text is blank.
    if (!toPlainText().trimmed().isEmpty() || m_placeholder.isEmpty())
        return;
    const QSizeF view = size();
    const int flags = Qt::AlignHCenter | Qt::TextWordWrap;
    const QFontMetricsF metrics(font());
    // The width limit makes long placeholders wrap, while the unbounded height lets all their
    // lines be measured.
    const QSizeF text =
        metrics
            .boundingRect(QRectF(0, 0, view.width(), std::numeric_limits<qreal>::max()), flags, m_placeholder)
            .size();
    QPainter p(viewport());
    p.setFont(font());
    p.setPen(QVColors::QVPlaceholderColor());
    p.drawText(placeholderRect(view, text), flags, m_placeholder);
}

void FocusRingTextView::focusOutEvent(QFocusEvent* event) {
    // Resigning turns the ring off at once.
    if (!FocusRingView::isTemporaryFocusChange(event->reason()))
        updateFocusRing(false);
    QTextEdit::focusOutEvent(event);
}

} // namespace qv
