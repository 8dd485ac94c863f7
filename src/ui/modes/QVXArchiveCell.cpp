/*
 * An archive list row with centred text, a badge and an image, painted over an optional row
 * colour. Selection changes only the text colour here; the row colour is set separately.
 */
#include "ui/modes/QVXArchiveCell.h"

#include "ui/kit/QVColors.h"
#include "ui/kit/QVXBadgeView.h"
#include "ui/kit/UIDefs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace qv {

QVXArchiveCell::QVXArchiveCell(QWidget* parent)
    : QVXTableCellView(parent)
    , m_text(new QLabel(this))
    , m_image(new QLabel(this))
    , m_badge(new QVXBadgeView(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 8, 0);
    row->setSpacing(6);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setFont(UIDefs::fontOfSize(16));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setMinimumWidth(0);
    // Ignored drops the text's own width from the layout, so a long title can't widen the row; the
    // stretch gives it the space the badge and image leave.
    m_text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_badge->setNumMax(9);
    m_badge->setColor(QVColors::red());
    m_badge->setFontSize(16);
    m_badge->setFixedSize(28, 28);
    m_image->setFixedSize(22, 22);
    row->addWidget(m_text, 1);
    row->addWidget(m_badge);
    row->addWidget(m_image);
    setTxtColor(std::nullopt);
}

void QVXArchiveCell::setRowColor(const QColor& color) {
    m_rowColor = color;
    update();
}

// No colour means the resting text colour, which is how deselecting restores it.
void QVXArchiveCell::setTxtColor(const std::optional<QColor>& color) {
    QVXTableCellView::setTxtColor(color);
    QPalette palette = m_text->palette();
    palette.setColor(QPalette::WindowText, color.value_or(QVColors::textOnBackground()));
    m_text->setPalette(palette);
}

void QVXArchiveCell::setRowSelected(bool selected) {
    setTxtColor(selected ? std::optional<QColor>(Qt::white) : std::nullopt);
}

void QVXArchiveCell::paintEvent(QPaintEvent* event) {
    // A fully transparent colour means no fill; otherwise it is painted first, beneath the base
    // class's drawing.
    if (m_rowColor.alpha() > 0) {
        QPainter p(this);
        p.fillRect(rect(), m_rowColor);
    }
    QVXTableCellView::paintEvent(event);
}

} // namespace qv
