#include "ui/results/RankingLayout.h"

#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qv {

QVBoxLayout* RankingLayout::centredColumn(QWidget* screen, QWidget* column, int spacing) {
    auto* outer = new QHBoxLayout(screen);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addStretch();
    outer->addWidget(column);
    outer->addStretch();
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 14, 0, 10);
    v->setSpacing(spacing);
    return v;
}

QLabel* RankingLayout::title(QWidget* column, const QString& text) {
    auto* label = new QLabel(text, column);
    label->setFont(UIDefs::lightFontOfSize(22));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QVColors::textOnBackground());
    label->setPalette(palette);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QColor RankingLayout::categoryColor(qint64 categoryID) {
    const QColor* color = UIDefs::colorForCategory(categoryID, false);
    return categoryID == 0 ? QVColors::lightBackground() : color ? *color : QVColors::darkBlue();
}

} // namespace qv
