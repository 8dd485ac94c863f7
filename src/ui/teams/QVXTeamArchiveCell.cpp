/*
 * Shows one tour of a team's archive in five columns of equal stretch. configure turns the record
 * into texts and picks the background by whether the tour is finished; paintEvent fills the row
 * with that colour before the base class paints.
 */
#include "ui/teams/QVXTeamArchiveCell.h"

#include "model/NumberFormat.h"
#include "platform/Localization.h"
#include "records/TeamPeriod.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXHelper.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/teams/TeamResultLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace qv {

namespace {

// Plain text keeps Qt from reading a value as rich text.
QLabel* column(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(UIDefs::fontOfSize(16));
    ViewUtils::setPaletteColor(label, QPalette::WindowText, QVColors::textOnBackground());
    return label;
}

} // namespace

QVXTeamArchiveCell::QVXTeamArchiveCell(QWidget* parent)
    : QVXTableCellView(parent)
    , m_lblPeriod(column(this))
    , m_lblTour(column(this))
    , m_lblResult(new TeamResultLabel(this))
    , m_lblRank(column(this))
    , m_lblPoints(column(this)) {
    setSeparatorColor(QVColors::outlineGrey());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 10, 0);
    // The element type is spelled out because the labels are of two classes and share only a base.
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_lblPeriod, m_lblTour, m_lblResult, m_lblRank, m_lblPoints})
        row->addWidget(w, 1);
}

void QVXTeamArchiveCell::configure(const TournamentArchive& archive) {
    if (const auto& id = archive.teamPeriodID()) {
        const TeamPeriod::Decoded d = TeamPeriod::decodePeriodID(*id);
        m_lblPeriod->setText(TeamPeriod::periodName(d.year, d.month, d.weekday, d.isDay));
    } else {
        // An archive without a period id has nothing to decode.
        m_lblPeriod->setText(QStringLiteral("?"));
    }
    // The result is formatted text, so it carries its own font and colour, the same as those of
    // the plain columns.
    QTextCharFormat format;
    format.setFont(UIDefs::fontOfSize(16));
    format.setForeground(QVColors::textOnBackground());
    m_lblResult->setText(
        QVXHelper::attrStringForResult(archive.result(), archive.resultType(), format, 1.0f));
    m_lblPoints->setText(formatInt(qint64(archive.teamPoints())));
    m_lblTour->setText(QString::number(archive.tourID()));
    // A finished tour with rank 3 among 50 players reads "3 / 50", and rank -1 gives a dash. While
    // the tour runs, the rank is not read at all.
    if (archive.isFinished()) {
        m_lblRank->setText(archive.rank() == -1
                               ? QStringLiteral("-")
                               : QStringLiteral("%1 / %2").arg(formatInt(qint64(archive.rank())),
                                                               formatInt(qint64(archive.nbPlayers()))));
        m_background = Qt::white;
    } else {
        m_lblRank->setText(L(QStringLiteral("inProgress")));
        m_background = QVColors::lightBackground();
    }
    // Changing the stored colour does not repaint by itself, and the label texts may be unchanged.
    update();
}

// The inner block ends the painter before the base is called, as Qt allows only one active painter
// on a widget at a time.
void QVXTeamArchiveCell::paintEvent(QPaintEvent* event) {
    {
        QPainter p(this);
        p.fillRect(rect(), m_background);
    }
    QVXTableCellView::paintEvent(event);
}

} // namespace qv
