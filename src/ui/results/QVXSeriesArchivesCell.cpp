/*
 * Draws one row that can switch between two looks, a tournament line and a coloured period header.
 * The constructor creates the widgets of both looks in one horizontal layout, and the two
 * configure methods show one set and hide the other, so a cell can be configured again and again
 * as the list changes. Both end by choosing the background colour, which paintEvent fills in
 * beneath whatever the base class paints.
 */
#include "ui/results/QVXSeriesArchivesCell.h"

#include "model/BridgeHelper.h"
#include "model/NumberFormat.h"
#include "platform/Localization.h"
#include "results/DateSkeleton.h"
#include "ui/kit/ListTable.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"

#include <QHBoxLayout>
#include <QPainter>

namespace qv {

namespace {

QLabel* field(QWidget* parent, const QFont& font, const QColor& color, Qt::Alignment alignment) {
    auto* label = new QLabel(parent);
    // Plain text keeps markup characters in a label's text from being read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setAlignment(alignment | Qt::AlignVCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

} // namespace

QVXSeriesArchivesCell::QVXSeriesArchivesCell(QWidget* parent)
    : QVXTableCellView(parent)
    , m_background(Qt::white) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 10, 0);
    row->setSpacing(12);
    const QColor text = QVColors::textOnBackground();
    m_serie = new BidViewX(this);
    m_serie->setObjectName(QStringLiteral("serie"));
    m_serie->setFixedSize(36, 36);
    m_dateLabel = field(this, UIDefs::fontOfSize(16), text, Qt::AlignLeft);
    m_dateLabel->setObjectName(QStringLiteral("dateLabel"));
    m_resultLabel = field(this, UIDefs::fontOfSize(16), text, Qt::AlignRight);
    m_resultLabel->setObjectName(QStringLiteral("resultLabel"));
    m_rankLabel = field(this, UIDefs::fontOfSize(16), text, Qt::AlignRight);
    m_rankLabel->setObjectName(QStringLiteral("rankLabel"));
    m_arrow = new QLabel(this);
    m_arrow->setObjectName(QStringLiteral("arrow"));
    m_arrow->setPixmap(ListTable::chevron(16, 2));
    m_arrow->setFixedWidth(20);
    m_periodLabel = field(this, UIDefs::boldFontOfSize(18), Qt::white, Qt::AlignLeft);
    m_periodLabel->setObjectName(QStringLiteral("periodLabel"));
    // Inside a table the palette gives way to the view's; the style sheet holds.
    m_periodLabel->setStyleSheet(QStringLiteral("color: white;"));
    // An explicit minimum replaces the one QLabel derives from its text, so in a narrow row the
    // date gives way while the result and rank keep their fixed widths.
    m_dateLabel->setMinimumWidth(1);
    m_resultLabel->setFixedWidth(120);
    m_rankLabel->setFixedWidth(160);
    row->addWidget(m_serie);
    row->addWidget(m_dateLabel, 1);
    row->addWidget(m_resultLabel);
    row->addWidget(m_rankLabel);
    row->addWidget(m_arrow);
    // The date and the period title both stretch, but a configured cell hides one of them, and a
    // hidden widget takes no room in the layout; the visible one gets all the spare width.
    row->addWidget(m_periodLabel, 1);
}

void QVXSeriesArchivesCell::setBackground(const QColor& color) {
    m_background = color;
    update();
}

void QVXSeriesArchivesCell::configureWithArchive(const TournamentArchive& archive) {
    // The cell may have been a period header before, so the visibility of each widget is set anew.
    for (QWidget* view :
         std::initializer_list<QWidget*>{m_serie, m_dateLabel, m_rankLabel, m_resultLabel, m_arrow})
        view->show();
    m_periodLabel->hide();
    m_serie->displaySerie(archive.name());
    m_dateLabel->setText(DateSkeleton::format(archive.date(), QStringLiteral("MMMd")));
    // A missing list and an empty one both count as not played, and the result is then a dash.
    const bool played = archive.listPlayedDeals() && !archive.listPlayedDeals()->isEmpty();
    m_resultLabel->setText(played ? BridgeHelper::stringForResult(archive.result(), archive.resultType())
                                  : QStringLiteral("-"));
    if (archive.isFinished()) {
        // A rank of -1 means there is none to show. Rank 12 among 340 players reads "12 / 340".
        m_rankLabel->setText(archive.rank() == -1 ? QStringLiteral("-")
                                                  : QStringLiteral("%1 / %2").arg(
                                                        formatGroupedNumber(archive.rank()),
                                                        formatGroupedNumber(qint64(archive.nbPlayers()))));
        setBackground(Qt::white);
    } else {
        m_rankLabel->setText(L(QStringLiteral("inProgress")));
        setBackground(QVColors::QVColorMainGreenLight());
    }
}

void QVXSeriesArchivesCell::configureWithPeriod(const QVXArchivePeriod& period) {
    for (QWidget* view :
         std::initializer_list<QWidget*>{m_serie, m_dateLabel, m_rankLabel, m_resultLabel, m_arrow})
        view->hide();
    m_periodLabel->show();
    m_periodLabel->setText(period.title.value_or(QString()));
    setBackground(QVColors::green());
}

void QVXSeriesArchivesCell::paintEvent(QPaintEvent* event) {
    {
        // The inner scope ends this painter before the base class paints, since a widget can have
        // only one active painter at a time.
        QPainter p(this);
        p.fillRect(rect(), m_background);
    }
    QVXTableCellView::paintEvent(event);
}

} // namespace qv
