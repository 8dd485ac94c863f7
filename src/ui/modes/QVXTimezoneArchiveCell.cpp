/*
 * Builds one archive row from three text columns and a result figure. The result's type and value
 * are only stored by their setters; refresh turns them into formatted text, so it has to run after
 * they change.
 */
#include "ui/modes/QVXTimezoneArchiveCell.h"

#include "ui/kit/QVColors.h"
#include "ui/kit/QVXHelper.h"
#include "ui/kit/UIDefs.h"
#include "ui/modes/ResultFigureLabel.h"

#include <QLabel>

namespace qv {

const QList<int>& QVXTimezoneArchiveCell::columnStretches() {
    static const QList<int> stretches{3, 2, 2, 2};
    return stretches;
}

QVXTimezoneArchiveCell::QVXTimezoneArchiveCell(QWidget* parent)
    : BandedArchiveCell(parent)
    , m_zone(textColumn("zone"))
    , m_date(textColumn("date"))
    , m_rank(textColumn("rank"))
    , m_result(new ResultFigureLabel(this)) {
    m_result->setObjectName(QStringLiteral("result"));
    layOutColumns({m_zone, m_date, m_rank, m_result}, columnStretches());
    // Runs refresh for the first time, which touches the four column widgets, so it must stay
    // after their creation.
    setTxtColor(std::nullopt);
}

void QVXTimezoneArchiveCell::setTxtColor(const std::optional<QColor>& color) {
    QVXTableCellView::setTxtColor(color);
    refresh();
}

void QVXTimezoneArchiveCell::refresh() {
    // Without a colour of its own the row uses the standard text colour, for the labels and the
    // result alike.
    const QColor color = txtColor().value_or(QVColors::textOnBackground());
    colourTexts({m_zone, m_date, m_rank}, color);
    QTextCharFormat format;
    format.setFont(UIDefs::fontOfSize(16));
    format.setForeground(color);
    m_result->setAttributedText(QVXHelper::attrStringForResult(m_numResult, m_type, format, 1.0f));
    update();
}

} // namespace qv
