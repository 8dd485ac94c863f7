/*
 * Draws one result line for a member or for the whole team, in a tour or a period layout fixed at
 * construction. The setters first call showWho() for the identity and the background, then fill
 * the figures with texts prepared by TeamResultRows. Widths come from one table of numbers and are
 * chosen again on each resize, while the name takes the room that is left. The setter has to match
 * the layout, since the labels of the other layout do not exist.
 */
#include "ui/teams/QVXTeamTourCell.h"

#include "platform/Localization.h"
#include "records/TeamPlayer.h"
#include "teams/TeamResultRows.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXAvatarView.h"
#include "ui/kit/QVXPlayerPseudo.h"
#include "ui/kit/TeamArt.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace qv {

namespace {

// Used both for the avatar widget and for the team icon drawn in it, so that the two sizes agree.
constexpr int kAvatarSide = 40;
constexpr int kMargin = 10;
constexpr int kSpacing = 6;

} // namespace

// Plain text format shows a figure literally, even if it contains markup characters. The parent
// owns the label.
QLabel* QVXTeamTourCell::figureLabel(QWidget* parent, int width, const QFont& font) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(font);
    label->setFixedWidth(width);
    ViewUtils::setPaletteColor(label, QPalette::WindowText, QVColors::textOnBackground());
    return label;
}

// Gives five widths for a tour and four for a period, in the order of the labels; the constructor
// reads them by index, so the counts must hold. A tour's figures take 340 in all, or 296 when
// compact; a period's take 320, or 278.
QList<int> QVXTeamTourCell::figureWidths(bool tourMode, bool compact) {
    // Result, rank, points, then group and played deals, or played tours.
    if (compact)
        return tourMode ? QList<int>{76, 62, 48, 46, 64} : QList<int>{76, 62, 70, 70};
    return tourMode ? QList<int>{90, 70, 55, 50, 75} : QList<int>{90, 70, 80, 80};
}

// A row 639 wide gets the compact widths, one of 640 the full ones. The loop ends with the shorter
// list and skips null labels, so a caller may pass labels that its layout lacks.
void QVXTeamTourCell::fitFigures(const QList<QLabel*>& labels, bool tourMode, int rowWidth) {
    const QList<int> widths = figureWidths(tourMode, rowWidth < kCompactWidth);
    for (qsizetype i = 0; i < labels.size() && i < widths.size(); ++i)
        if (labels.at(i) && labels.at(i)->width() != widths.at(i))
            labels.at(i)->setFixedWidth(widths.at(i));
}

void QVXTeamTourCell::resizeEvent(QResizeEvent* event) {
    QVXTableCellView::resizeEvent(event);
    // The fourth place is the group or the played tours. For a period the fifth label is null, and
    // it is not reached, as there are only four widths.
    fitFigures({m_result, m_rank, m_points, m_tourMode ? m_group : m_playedTour, m_playedDeals}, m_tourMode,
               width());
}

QVXTeamTourCell::QVXTeamTourCell(bool tourMode, QWidget* parent)
    : QVXTableCellView(parent)
    , m_avatar(new QVXAvatarView(this))
    , m_label(new QVXPlayerPseudo(this)) {
    const QFont font = UIDefs::lightFontOfSize(16);
    m_tourMode = tourMode;
    m_avatar->setFixedSize(kAvatarSide, kAvatarSide);
    m_label->setFont(font);
    // The figures keep their columns; a long pseudo is cut short.
    m_label->setMinimumWidth(40);
    // With the Ignored policy the length of the name does not count in the layout: the label gets
    // the remaining width through its stretch of 1, down to the minimum of 40.
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The name's width also changes when the row is laid out again with the same text, so its
    // resize events are watched to keep the tooltip right.
    m_label->installEventFilter(this);
    ViewUtils::setPaletteColor(m_label, QPalette::WindowText, QVColors::textOnBackground());
    // Starts with the full widths; resizeEvent() narrows them once the row's real width is known.
    const QList<int> widths = figureWidths(tourMode);
    m_result = figureLabel(this, widths.at(0), font);
    m_rank = figureLabel(this, widths.at(1), font);
    m_points = figureLabel(this, widths.at(2), font);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kMargin, 0, kMargin, 0);
    row->setSpacing(kSpacing);
    row->addWidget(m_avatar);
    row->addWidget(m_label, 1);
    row->addWidget(m_result);
    row->addWidget(m_rank);
    row->addWidget(m_points);
    // Only the labels of the chosen layout are made. The others stay null, which is why the
    // setters test them.
    if (tourMode) {
        m_group = figureLabel(this, widths.at(3), font);
        m_playedDeals = figureLabel(this, widths.at(4), font);
        row->addWidget(m_group);
        row->addWidget(m_playedDeals);
    } else {
        m_playedTour = figureLabel(this, widths.at(3), font);
        row->addWidget(m_playedTour);
    }
}

// A null player means the line of the team itself. Both branches set the text, the country, the
// link and the captain's mark, so a cell that changes from member to team does not keep those of
// the member.
void QVXTeamTourCell::showWho(const TeamPlayerPtr& player, const QString& teamName) {
    m_background = player ? QColor(Qt::white) : QVColors::lightBackground();
    update();
    if (player) {
        // A player without an ID is passed on as -1, here and to the name label.
        m_avatar->setPlayerID(player->playerID().value_or(-1), player->avatar());
        m_avatar->setConnected(player->connected());
        m_avatar->setCountryCode(player->countryCode());
        m_label->setText(player->pseudo());
        m_label->setPlayerID(player->playerID().value_or(-1));
        m_label->setClickable(true);
        m_label->setCaptain(player->captain());
        followNameWidth();
        return;
    }
    m_avatar->setImage(TeamArt::named(QStringLiteral("icon-teamplayer"), QSizeF(kAvatarSide, kAvatarSide)));
    m_avatar->setCountryCode(std::nullopt);
    m_label->setText(teamName);
    m_label->setClickable(false);
    m_label->setCaptain(false);
    followNameWidth();
}

bool QVXTeamTourCell::eventFilter(QObject* watched, QEvent* event) {
    // The event is only observed: it still goes to the base class, and the label handles its own
    // resize.
    if (watched == m_label && event->type() == QEvent::Resize)
        followNameWidth();
    return QVXTableCellView::eventFilter(watched, event);
}

// A name cut short is whole in the tooltip. The captain's mark is drawn whole, never cut.
void QVXTeamTourCell::followNameWidth() {
    const bool cut = !m_label->hasCaptainMark() && m_label->shownText() != m_label->text();
    const QString tip = cut ? m_label->text() : QString();
    // Touched only on a real change, since setToolTip() sends an event to the label each time.
    if (m_label->toolTip() != tip)
        m_label->setToolTip(tip);
}

void QVXTeamTourCell::paintEvent(QPaintEvent* event) {
    // The painter is a temporary that ends with this statement, so it is no longer active on the
    // widget when the base class paints over the background.
    QPainter(this).fillRect(rect(), m_background);
    QVXTableCellView::paintEvent(event);
}

void QVXTeamTourCell::setTourResult(const TourResult& result, const QString& teamName) {
    showWho(result.player(), teamName);
    const TeamResultRows::Line line = TeamResultRows::tourLine(result, teamName);
    m_result->setText(line.result);
    m_rank->setText(line.rank);
    m_points->setText(line.points);
    // A value missing from the line becomes an empty text, which also wipes the figure of an
    // earlier result.
    if (m_group)
        m_group->setText(line.group.value_or(QString()));
    if (m_playedDeals)
        m_playedDeals->setText(line.playedDeals.value_or(QString()));
}

// Works as setTourResult() does, but with the period's line and its single extra figure, the
// played tours.
void QVXTeamTourCell::setPeriodResult(const PeriodResult& result, const QString& teamName) {
    showWho(result.player(), teamName);
    const TeamResultRows::Line line = TeamResultRows::periodLine(result, teamName);
    m_result->setText(line.result);
    m_rank->setText(line.rank);
    m_points->setText(line.points);
    if (m_playedTour)
        m_playedTour->setText(line.playedTour.value_or(QString()));
}

} // namespace qv
