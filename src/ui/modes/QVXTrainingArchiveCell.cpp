/*
 * Lays out date, result and rank as three equal columns with an arrow after them, and recolours
 * texts and arrow together in setTxtColor. The row's own colour is painted beneath what the base
 * cell draws.
 */
#include "ui/modes/QVXTrainingArchiveCell.h"

#include "model/BridgeHelper.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/ModeArt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace qv {

QVXTrainingArchiveCell::QVXTrainingArchiveCell(QWidget* parent)
    : QVXTableCellView(parent)
    , m_date(new QLabel(this))
    , m_result(new QLabel(this))
    , m_rank(new QLabel(this))
    , m_arrow(new QLabel(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 10, 0);
    for (QLabel* label : {m_date, m_result, m_rank}) {
        label->setTextFormat(Qt::PlainText);
        label->setFont(UIDefs::fontOfSize(16));
        label->setAlignment(Qt::AlignCenter);
        // With the width hint ignored and equal stretch, the columns share the width evenly
        // whatever their texts, so they line up from row to row.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(label, 1);
    }
    m_arrow->setFixedSize(22, 22);
    row->addWidget(m_arrow);
    // Comes last because it styles the labels and the arrow created above; no colour gives the
    // default text colour and the grey arrow.
    setTxtColor(std::nullopt);
}

void QVXTrainingArchiveCell::setResult(double result, qint64 type) {
    m_numResult = result;
    m_type = type;
    m_result->setText(BridgeHelper::stringForResult(result, type));
}

void QVXTrainingArchiveCell::setRowColor(const QColor& color) {
    m_rowColor = color;
    update();
}

void QVXTrainingArchiveCell::setTxtColor(const std::optional<QColor>& color) {
    QVXTableCellView::setTxtColor(color);
    const QColor c = color.value_or(QVColors::textOnBackground());
    for (QLabel* label : {m_date, m_result, m_rank}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, c);
        label->setPalette(palette);
    }
    m_arrow->setPixmap(ModeArt::named(
        color ? QStringLiteral("arrow-forward") : QStringLiteral("arrow-forward-grey"), QSizeF(22, 22)));
}

void QVXTrainingArchiveCell::paintEvent(QPaintEvent* event) {
    // The default transparent colour has alpha 0 and skips the fill, which otherwise has to
    // precede the base painting to stay under it.
    if (m_rowColor.alpha() > 0) {
        QPainter p(this);
        p.fillRect(rect(), m_rowColor);
    }
    QVXTableCellView::paintEvent(event);
}

} // namespace qv
