#include "ui/live/QVXTVRankingCell.h"

#include "live/LivePanelRules.h"
#include "ui/kit/FlagViewX.h"
#include "ui/kit/QVColors.h"
#include "ui/live/LivePanelKit.h"

#include <QHBoxLayout>
#include <QLabel>

namespace qv {

QVXTVRankingCell::QVXTVRankingCell(const QString& identifier, QWidget* parent)
    : QVXTableCellView(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 0, 6, 1);
    layout->setSpacing(8);
    const QColor& color = QVColors::textOnBackground();
    if (identifier == QLatin1String("RankCell")) {
        m_rank = LivePanelKit::label(this, 14, color);
        layout->addWidget(m_rank, 1);
    } else if (identifier == QLatin1String("NameCell")) {
        m_flag = new FlagViewX(this);
        m_flag->setFixedSize(25, 18);
        layout->addWidget(m_flag);
        m_name = LivePanelKit::nameLabel(this, 14, color, false, Qt::AlignLeft);
        layout->addWidget(m_name, 1);
    } else if (identifier == QLatin1String("TotalCell")) {
        m_total = LivePanelKit::label(this, 14, color, false, Qt::AlignRight);
        layout->addWidget(m_total, 1);
    }
}

void QVXTVRankingCell::fill(const QVTVRanking& ranking) {
    if (m_rank)
        m_rank->setText(QString::number(ranking.rank()));
    if (m_name)
        m_name->setText(ranking.teamName().value_or(QString()));
    // When rankingTotal gives no text, the label keeps what it showed before.
    if (m_total)
        if (const std::optional<QString> text =
                LivePanelRules::rankingTotal(ranking.typeScore(), ranking.totalScore()))
            m_total->setText(*text);
    if (m_flag) {
        // Without a country code the flag is hidden, and the layout gives a hidden widget's space
        // to the name.
        m_flag->setVisible(ranking.countryCode().has_value());
        if (ranking.countryCode())
            m_flag->setFlag(*ranking.countryCode());
    }
}

} // namespace qv
