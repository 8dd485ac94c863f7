/*
 * Lays out one archive row as three equal text columns on a banded cell. The stretches come from
 * one static list that the list's screen also reads for its legends, so changing them here moves
 * both.
 */
#include "ui/modes/QVXChallengeElitesArchiveCell.h"

#include "ui/kit/QVColors.h"

#include <QLabel>

namespace qv {

const QList<int>& QVXChallengeElitesArchiveCell::columnStretches() {
    static const QList<int> stretches{1, 1, 1};
    return stretches;
}

QVXChallengeElitesArchiveCell::QVXChallengeElitesArchiveCell(QWidget* parent)
    : BandedArchiveCell(parent)
    , m_date(textColumn("date"))
    , m_rank(textColumn("rank"))
    , m_result(textColumn("result")) {
    layOutColumns({m_date, m_rank, m_result}, columnStretches());
    setTxtColor(std::nullopt);
}

// Without a colour the texts return to the standard one, which is also how the constructor first
// colours them.
void QVXChallengeElitesArchiveCell::setTxtColor(const std::optional<QColor>& color) {
    QVXTableCellView::setTxtColor(color);
    colourTexts({m_date, m_rank, m_result}, color.value_or(QVColors::textOnBackground()));
    update();
}

} // namespace qv
