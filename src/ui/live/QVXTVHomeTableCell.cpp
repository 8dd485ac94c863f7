/*
 * Lays out a broadcast table as a three-row grid: room and watcher count on top, then a line for
 * North-South and one for East-West, each led by a round mark. setup turns the table into texts
 * and decides which line gets the home colour; markColor reads the colours back from the marks.
 */
#include "ui/live/QVXTVHomeTableCell.h"

#include "live/LiveHomeTexts.h"
#include "ui/kit/QVColors.h"
#include "ui/live/LiveHomeStyle.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace qv {

namespace {

// A round colour mark.
class Mark : public QWidget {
public:
    explicit Mark(QWidget* parent, const char* name)
        : QWidget(parent) {
        setObjectName(QLatin1String(name));
        setFixedSize(10, 10);
    }
    // Assigning the colour does not repaint, so the writer has to call update() afterwards.
    QColor color;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        // A radius of 5 on the fixed 10 by 10 square makes a full circle.
        p.drawRoundedRect(rect(), 5, 5);
    }
};

} // namespace

QVXTVHomeTableCell::QVXTVHomeTableCell(QWidget* parent)
    : QVXTableCellView(parent) {
    setMarginLeft(16);
    const QColor text = QVColors::textOnBackground();
    m_roomType = LiveHomeStyle::label(this, "roomType", true, text);
    m_nbVisitors = LiveHomeStyle::label(this, "nbVisitors", false, text, Qt::AlignRight | Qt::AlignVCenter);
    m_teamNS = LiveHomeStyle::label(this, "teamNS", false, text);
    m_teamEW = LiveHomeStyle::label(this, "teamEW", false, text);
    // The header knows the marks as QWidget because Mark is local here; the casts in setup and
    // markColor hold as long as both are created as Mark.
    m_v1 = new Mark(this, "v1");
    m_v2 = new Mark(this, "v2");

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(32, 8, 16, 8);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    grid->addWidget(m_roomType, 0, 0, 1, 2);
    grid->addWidget(m_nbVisitors, 0, 2);
    grid->addWidget(m_v1, 1, 0);
    grid->addWidget(m_teamNS, 1, 1, 1, 2);
    grid->addWidget(m_v2, 2, 0);
    grid->addWidget(m_teamEW, 2, 1, 1, 2);
    grid->setColumnStretch(1, 1);
}

void QVXTVHomeTableCell::setup(const QVTVTable& table, const QVTVMatch* match) {
    m_roomType->setText(LiveHomeTexts::roomText(table.roomType()));
    m_nbVisitors->setText(QString::number(table.nbWatchers()));
    m_teamNS->setText(
        LiveHomeTexts::seatsLine(QStringLiteral("NS"), table.playerNorth(), table.playerSouth()));
    m_teamEW->setText(LiveHomeTexts::seatsLine(QStringLiteral("EW"), table.playerEast(), table.playerWest()));
    // match may be null, as in the controller's measuring. When homeSitsEastWest returns true, the
    // North-South mark gets the away colour and the East-West mark the home colour.
    const bool swapped = LiveHomeTexts::homeSitsEastWest(table, match);
    static_cast<Mark*>(m_v1)->color = swapped ? LiveHomeStyle::awayColor() : LiveHomeStyle::homeColor();
    static_cast<Mark*>(m_v2)->color = swapped ? LiveHomeStyle::homeColor() : LiveHomeStyle::awayColor();
    m_v1->update();
    m_v2->update();
}

QColor QVXTVHomeTableCell::markColor(int line) const {
    return static_cast<const Mark*>(line == 0 ? m_v1 : m_v2)->color;
}

QSize QVXTVHomeTableCell::sizeHint() const {
    return layout()->sizeHint();
}

} // namespace qv
