#include "ui/live/QVXTVHeaderResultCell.h"

#include "live/LivePanelRules.h"
#include "ui/kit/FlagViewX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/live/LivePanelKit.h"
#include "ui/live/LiveScoreLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace qv {

namespace {

LiveScoreLabel* scoreLabel(QWidget* parent, const QColor& background) {
    auto* l = new LiveScoreLabel(UIDefs::boldFontOfSize(14), parent);
    l->setBackground(background);
    return l;
}

} // namespace

QVXTVHeaderResultCell::QVXTVHeaderResultCell(QWidget* parent)
    : QWidget(parent) {
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 4, 0, 4);
    // The band itself is painted by the row (paintEvent).
    m_separator = new QWidget(this);
    outer->addWidget(m_separator);
    auto* layout = new QHBoxLayout(m_separator);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(6);
    const QColor& text = QVColors::textOnBackground();
    m_flag1 = new FlagViewX(m_separator);
    m_flag1->setFixedSize(kFlagWidth, 18);
    m_name1 = LivePanelKit::nameLabel(m_separator, 14, text, true, Qt::AlignLeft);
    m_score1 = scoreLabel(m_separator, QVColors::blue());
    m_flag2 = new FlagViewX(m_separator);
    m_flag2->setFixedSize(kFlagWidth, 18);
    m_name2 = LivePanelKit::nameLabel(m_separator, 14, text, true, Qt::AlignRight);
    m_score2 = scoreLabel(m_separator, QVColors::orange());
    // Each team with its gain, home on the left, away on the right.
    layout->addWidget(m_flag1);
    layout->addWidget(m_name1);
    layout->addWidget(m_score1);
    layout->addStretch(1);
    layout->addWidget(m_score2);
    layout->addWidget(m_name2);
    layout->addWidget(m_flag2);
}

void QVXTVHeaderResultCell::setup(const QVTVMatchDealResult& m) {
    const auto side = [](const QVTVTeamPtr& team, FlagViewX* flag, QLabel* name) {
        const QString code = team ? team->countryCode() : QString();
        flag->setFixedWidth(team && team->hasCountry() ? kFlagWidth : 0);
        flag->setFlag(code);
        name->setText(team ? team->name() : QString());
    };
    side(m.teamHome(), m_flag1, m_name1);
    side(m.teamAway(), m_flag2, m_name2);
    const LivePanelRules::ScorePair scores = LivePanelRules::headerScores(m.resultHome(), m.resultAway());
    m_score1->setText(scores.score1);
    m_score1->setHidden(!scores.shown1);
    m_score2->setText(scores.score2);
    m_score2->setHidden(!scores.shown2);
    shareNames();
}

void QVXTVHeaderResultCell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    shareNames();
}

void QVXTVHeaderResultCell::shareNames() {
    for (QLabel* name : {m_name1, m_name2})
        name->setMaximumWidth(QWIDGETSIZE_MAX);
    QLayout* band = m_separator->layout();
    band->invalidate();
    const QMargins outer = layout()->contentsMargins();
    const int excess = band->sizeHint().width() - (width() - outer.left() - outer.right());
    const int a = m_name1->sizeHint().width();
    const int b = m_name2->sizeHint().width();
    if (excess <= 0)
        return;
    const int room = std::max(0, a + b - excess);
    const int half = room / 2;
    const int first = a <= half ? a : b <= room - half ? room - b : half;
    m_name1->setMaximumWidth(first);
    m_name2->setMaximumWidth(room - first);
}

void QVXTVHeaderResultCell::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Half a pixel inwards keeps the one-pixel outline within the band: a band from 4 to 46 is
    // outlined from 4.5 to 45.5.
    const QRectF band = QRectF(m_separator->geometry()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.fillRect(band, QVColors::lightBackground());
    p.setPen(QPen(QVColors::outlineGrey(), 1));
    p.drawRect(band);
}

} // namespace qv
