/*
 * Draws one menu row as a styled label and an optional arrow over a flat background, and turns a
 * left-button release inside it into clicked(). Both children let mouse events through, so the
 * whole row acts as one target.
 */
#include "ui/community/QVXCommunityMenuCell.h"

#include "ui/kit/AttributedLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace qv {

QVXCommunityMenuCell::QVXCommunityMenuCell(QWidget* parent)
    : QVXTableCellView(parent)
    , m_label(new AttributedLabel(this))
    , m_arrow(new QLabel(this)) {
    m_label->setObjectName(QStringLiteral("textField"));
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_arrow->setObjectName(QStringLiteral("arrow"));
    m_arrow->setFixedSize(16, 16);
    m_arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(6);
    row->addWidget(m_label, 1, Qt::AlignVCenter);
    row->addWidget(m_arrow, 0, Qt::AlignVCenter);
}

void QVXCommunityMenuCell::setText(const AttributedText& text) {
    m_label->setText(text);
}

const AttributedText& QVXCommunityMenuCell::text() const {
    return m_label->text();
}

void QVXCommunityMenuCell::setArrow(const QPixmap& arrow) {
    m_arrow->setPixmap(arrow);
    m_arrow->setVisible(!arrow.isNull());
}

bool QVXCommunityMenuCell::hasArrow() const {
    // isHidden() tells only whether the arrow itself was hidden, so the answer is right even
    // before the window is shown; isVisible() would be false then.
    return !m_arrow->isHidden();
}

void QVXCommunityMenuCell::setBackground(const QColor& color) {
    m_background = color;
    update();
}

void QVXCommunityMenuCell::paintEvent(QPaintEvent* event) {
    {
        // The inner scope ends this painter before the base class paints the same widget on top of
        // the fill.
        QPainter p(this);
        p.fillRect(rect(), m_background);
    }
    QVXTableCellView::paintEvent(event);
}

void QVXCommunityMenuCell::mouseReleaseEvent(QMouseEvent* event) {
    // A press that is dragged out of the row and released there is no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    QVXTableCellView::mouseReleaseEvent(event);
}

} // namespace qv
