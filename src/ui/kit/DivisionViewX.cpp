/*
 * Paints a division's badge as a square picture centred in a see-through widget. setDivision works
 * out the picture's name and keeps it; paintEvent asks TeamArt for that name at the current size,
 * and an empty name paints nothing.
 */
#include "ui/kit/DivisionViewX.h"

#include "teams/DivisionCodes.h"
#include "ui/kit/TeamArt.h"

#include <QPainter>

namespace qv {

DivisionViewX::DivisionViewX(QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void DivisionViewX::setDivision(const QString& division) {
    m_division = division;
    // With the digit 3 the name is "division3w" in the white form and "division3" otherwise.
    m_imageName = QStringLiteral("division%1%2")
                      .arg(DivisionCodes::imageDigit(division))
                      .arg(m_white ? QStringLiteral("w") : QString());
    update();
}

void DivisionViewX::clear() {
    m_division.clear();
    m_imageName.clear();
    update();
}

QString DivisionViewX::titleForDivision(const QString& division) {
    return DivisionCodes::titleForDivision(division);
}

QString DivisionViewX::numberForDivision(const QString& division) {
    return DivisionCodes::numberForDivision(division);
}

void DivisionViewX::paintEvent(QPaintEvent*) {
    if (m_imageName.isEmpty())
        return;
    const int side = std::min(width(), height());
    // A widget of 60 by 40 gives a side of 40, placed at x 10 and y 0.
    const QRect square((width() - side) / 2, (height() - side) / 2, side, side);
    QPainter p(this);
    p.drawPixmap(square, TeamArt::named(m_imageName, QSizeF(side, side)));
}

} // namespace qv
