/*
 * Builds the panel once in initView and refills it in update from the values that
 * TeamPanelTexts::memberHeader derives from the championship data. Layouts place the badge, the
 * texts, the flag, the rank and the points. The arrow, the forecast badge and the dash lie in a
 * fixed box without a layout, where placeForecast positions the first two from the centre offsets
 * that update stores. When memberHeader gives nothing, the panel keeps what it already shows.
 */
#include "ui/teams/QVXTeamChampionshipMemberHeader.h"

#include "platform/Localization.h"
#include "teams/TeamPanelTexts.h"
#include "ui/kit/DivisionViewX.h"
#include "ui/kit/FlagViewX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXArrowView.h"
#include "ui/kit/ViewUtils.h"
#include "ui/teams/TeamPanelLabel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qv {

namespace {
// The box is 120 by 40, so its centre is (60, 20); a badge 36 pixels high centred there has its
// top at 20 - 18 = 2.
constexpr int kForecastWidth = 120;
constexpr int kForecastItem = 36;
constexpr int kForecastHeight = 40;
} // namespace

QVXTeamChampionshipMemberHeader::QVXTeamChampionshipMemberHeader(QWidget* parent)
    : QVXViewController(parent) {}

void QVXTeamChampionshipMemberHeader::initView() {
    m_bg = TeamPanelLabel::plate(this);

    auto* row = new QHBoxLayout(m_bg);
    row->setContentsMargins(20, 10, 20, 10);
    row->setSpacing(20);
    // The division and the period.
    auto* left = new QGridLayout;
    m_divisionView = new DivisionViewX(m_bg);
    m_divisionView->setFixedSize(50, 50);
    m_country = new FlagViewX(m_bg);
    m_country->setFixedSize(30, 20);
    m_divisionTitle = new TeamPanelLabel(18, {}, m_bg);
    m_periodLabel = new TeamPanelLabel(18, {}, m_bg);
    m_divisionTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_periodLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    left->addWidget(m_divisionView, 0, 0, 2, 1);
    left->addWidget(m_divisionTitle, 0, 1);
    left->addWidget(m_periodLabel, 1, 1);
    // The flag spans both text rows, like the badge in column 0, so it is centred against the two
    // lines together.
    left->addWidget(m_country, 0, 2, 2, 1, Qt::AlignVCenter);
    // The texts take the spare width first; the flag follows them.
    left->setColumnStretch(1, 1);
    m_periodLabel->setMinimumWidth(160);
    // The stretch factor of 1 sends the row's spare width to this block, while the value columns
    // are added without one.
    row->addLayout(left, 1);

    // Every value takes the forecast's height, so that the three titles stand on one line.
    const auto column = [this, row](const char* title, QWidget* value) {
        auto* box = new QVBoxLayout;
        box->setSpacing(4);
        auto* label = new TeamPanelLabel(12, L(QLatin1String(title)).toUpper(), m_bg);
        box->addWidget(label);
        value->setFixedHeight(kForecastHeight);
        box->addWidget(value, 0, Qt::AlignHCenter);
        row->addLayout(box);
        return label;
    };
    m_rank = new TeamPanelLabel(26, {}, m_bg);
    m_points = new TeamPanelLabel(26, {}, m_bg);
    m_rankTitle = column("Rank", m_rank);
    m_pointsTitle = column("points", m_points);
    // The forecast: an arrow beside the forecast badge, or "-" alone.
    m_forecast = new QWidget(m_bg);
    m_forecast->setFixedSize(kForecastWidth, kForecastHeight);
    m_trend = new QVXArrowView(m_forecast);
    m_trend->setColor(QColor(Qt::white));
    // The arrow is 36 - 12 = 24 pixels square. Its size has to be set by hand because m_forecast
    // has no layout.
    m_trend->resize(kForecastItem - 12, kForecastItem - 12);
    m_trendDivision = new DivisionViewX(m_forecast);
    m_trendDivision->setWhite(true);
    m_trendDivision->resize(kForecastItem, kForecastItem);
    m_noTrend = new TeamPanelLabel(26, QStringLiteral("-"), m_forecast);
    // The dash label fills the whole box, so placeForecast does not have to move it.
    m_noTrend->resize(kForecastWidth, kForecastHeight);
    m_trendTitle = column("forecast", m_forecast);
    // Both offsets are still 0 here, so the arrow and the badge share the centre until a full
    // header arrives.
    placeForecast();
}

void QVXTeamChampionshipMemberHeader::update(const TeamChampionshipData& data) {
    loadViewIfNeeded();
    const std::optional<TeamPanelTexts::MemberHeader> h = TeamPanelTexts::memberHeader(data);
    if (!h)
        return;
    m_divisionView->setDivision(h->division);
    m_country->setFlag(h->countryCode);
    m_divisionTitle->setText(h->divisionTitle);
    if (h->periodLabel)
        m_periodLabel->setText(*h->periodLabel);
    m_rank->setText(h->rank);
    m_points->setText(h->points);
    if (h->trendDivisionShown)
        m_trendDivision->setDivision(h->trendDivision);
    m_trendDivision->setVisible(h->trendDivisionShown);
    if (h->trendShown)
        m_trend->setTrend(h->trend);
    m_trend->setVisible(h->trendShown);
    m_noTrend->setVisible(h->noTrendShown);
    // A header that is not full leaves the offsets alone, and the arrow and the badge stay where
    // the last full one put them.
    if (h->full) {
        m_trendCenterX = h->trendCenterX;
        m_trendDivisionCenterX = h->trendDivisionCenterX;
    }
    placeForecast();
}

void QVXTeamChampionshipMemberHeader::resizeEvent(QResizeEvent* event) {
    QVXViewController::resizeEvent(event);
    // A resize can arrive before initView has run; the arrow and the badge that placeForecast uses
    // are null until then.
    if (m_forecast)
        placeForecast();
}

// Converts centre offsets to the top-left corners that move expects. With an offset of -20 the
// arrow's x is 60 - 20 - 12 = 28, and its y is 20 - 12 = 8.
void QVXTeamChampionshipMemberHeader::placeForecast() {
    const QPoint centre(kForecastWidth / 2, kForecastHeight / 2);
    m_trend->move(centre.x() + m_trendCenterX - m_trend->width() / 2, centre.y() - m_trend->height() / 2);
    m_trendDivision->move(centre.x() + m_trendDivisionCenterX - m_trendDivision->width() / 2,
                          centre.y() - m_trendDivision->height() / 2);
}

} // namespace qv
