#include "ui/live/QVXTVHeaderResultCell.h"

#include "live/LivePanelRules.h"
#include "ui/kit/FlagViewX.h"
#include "ui/kit/QVColors.h"
#include "ui/live/LivePanelKit.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

namespace qv {

namespace {

QLabel* scoreLabel(QWidget* parent, const QColor& background) {
    QLabel* l = LivePanelKit::label(parent, 14, Qt::white, true);
    l->setAutoFillBackground(true);
    QPalette palette = l->palette();
    palette.setColor(QPalette::Window, background);
    l->setPalette(palette);
    l->setMinimumWidth(44);
    l->setContentsMargins(6, 2, 6, 2);
    return l;
}

} // namespace

QVXTVHeaderResultCell::QVXTVHeaderResultCell(QWidget* parent)
    : QWidget(parent) {
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 4, 0, 4);
    auto* band = new QFrame(this);
    band->setFrameShape(QFrame::Box);
    band->setLineWidth(1);
    band->setAutoFillBackground(true);
    QPalette palette = band->palette();
    palette.setColor(QPalette::Window, QVColors::lightBackground());
    palette.setColor(QPalette::WindowText, QVColors::outlineGrey());
    band->setPalette(palette);
    m_separator = band;
    outer->addWidget(m_separator);
    auto* layout = new QHBoxLayout(m_separator);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(6);
    const QColor& text = QVColors::textOnBackground();
    m_flag1 = new FlagViewX(m_separator);
    m_flag1->setFixedSize(kFlagWidth, 18);
    m_name1 = LivePanelKit::label(m_separator, 14, text, true, Qt::AlignLeft);
    m_score1 = scoreLabel(m_separator, QVColors::blue());
    m_flag2 = new FlagViewX(m_separator);
    m_flag2->setFixedSize(kFlagWidth, 18);
    m_name2 = LivePanelKit::label(m_separator, 14, text, true, Qt::AlignRight);
    m_score2 = scoreLabel(m_separator, QVColors::orange());
    layout->addWidget(m_flag1);
    layout->addWidget(m_name1, 1);
    layout->addWidget(m_score1);
    layout->addSpacing(6);
    layout->addWidget(m_score2);
    layout->addWidget(m_name2, 1);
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
}

} // namespace qv
