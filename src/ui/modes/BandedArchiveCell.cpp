/*
 * Base for archive rows that paint a coloured band behind their columns. A subclass makes its
 * labels with textColumn and hands them once to layOutColumns, which adds the arrow; showSelected
 * then switches text colour, arrow and band together.
 */
#include "ui/modes/BandedArchiveCell.h"

#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/ModesArt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace qv {

BandedArchiveCell::BandedArchiveCell(QWidget* parent)
    : QVXTableCellView(parent)
    , m_imageView(new QLabel(this)) {
    // Lets mouse events pass through the row to the widget beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_imageView->setObjectName(QStringLiteral("imageView"));
    m_imageView->setFixedSize(24, 24);
}

QLabel* BandedArchiveCell::textColumn(const char* name) {
    auto* label = new QLabel(this);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setFont(UIDefs::fontOfSize(16));
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(20);
    return label;
}

// Call once per cell, since a widget takes only one layout. A missing stretch counts as 1: three
// columns with stretches 2 and 3 get 2, 3 and 1.
void BandedArchiveCell::layOutColumns(const QList<QWidget*>& columns, const QList<int>& stretches) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(6);
    for (qsizetype i = 0; i < columns.size(); ++i)
        row->addWidget(columns.at(i), stretches.value(i, 1));
    row->addWidget(m_imageView);
}

void BandedArchiveCell::colourTexts(const QList<QLabel*>& labels, const QColor& color) {
    for (QLabel* label : labels) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, color);
        label->setPalette(palette);
    }
}

void BandedArchiveCell::setBand(const std::optional<QColor>& color) {
    m_band = color;
    update();
}

// Keeps the colour, so the band returns when the row is deselected.
void BandedArchiveCell::setBandHidden(bool hidden) {
    m_bandHidden = hidden;
    update();
}

void BandedArchiveCell::showSelected(bool selected) {
    setTxtColor(selected ? QColor(Qt::white) : QVColors::textOnBackground());
    m_imageView->setPixmap(ModesArt::named(
        selected ? QStringLiteral("arrow-forward") : QStringLiteral("arrow-forward-grey"), QSizeF(24, 24)));
    // The running row's own band gives way to the selection.
    setBandHidden(selected);
}

void BandedArchiveCell::paintEvent(QPaintEvent* event) {
    // The band goes down before the base class paints, so it can't cover that drawing. bandShown
    // also guarantees that m_band holds a colour.
    if (bandShown()) {
        QPainter p(this);
        p.fillRect(rect(), *m_band);
    }
    QVXTableCellView::paintEvent(event);
}

} // namespace qv
