#include "ui/modes/QVXTimezoneArchiveCell.h"

#include "ui/kit/QVColors.h"
#include "ui/kit/QVXHelper.h"
#include "ui/kit/UIDefs.h"
#include "ui/modes/ModesArt.h"
#include "ui/modes/ResultFigureLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace qv {

namespace {

QLabel* cellLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setFont(UIDefs::fontOfSize(16));
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(20);
    return label;
}

} // namespace

const QList<int>& QVXTimezoneArchiveCell::columnStretches() {
    static const QList<int> stretches{3, 2, 2, 2};
    return stretches;
}

QVXTimezoneArchiveCell::QVXTimezoneArchiveCell(QWidget* parent)
    : QVXTableCellView(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_zone = cellLabel(this, "zone");
    m_date = cellLabel(this, "date");
    m_rank = cellLabel(this, "rank");
    m_result = new ResultFigureLabel(this);
    m_result->setObjectName(QStringLiteral("result"));
    m_imageView = new QLabel(this);
    m_imageView->setObjectName(QStringLiteral("imageView"));
    m_imageView->setFixedSize(24, 24);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(6);
    const QList<int>& stretch = columnStretches();
    row->addWidget(m_zone, stretch.at(0));
    row->addWidget(m_date, stretch.at(1));
    row->addWidget(m_rank, stretch.at(2));
    row->addWidget(m_result, stretch.at(3));
    row->addWidget(m_imageView);
    setTxtColor(std::nullopt);
}

void QVXTimezoneArchiveCell::setTxtColor(const std::optional<QColor>& color) {
    QVXTableCellView::setTxtColor(color);
    refresh();
}

void QVXTimezoneArchiveCell::refresh() {
    const QColor color = txtColor().value_or(QVColors::textOnBackground());
    for (QLabel* label : {m_zone, m_date, m_rank}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, color);
        label->setPalette(palette);
    }
    QTextCharFormat format;
    format.setFont(UIDefs::fontOfSize(16));
    format.setForeground(color);
    m_result->setAttributedText(QVXHelper::attrStringForResult(m_numResult, m_type, format, 1.0f));
    update();
}

void QVXTimezoneArchiveCell::setBand(const std::optional<QColor>& color) {
    m_band = color;
    update();
}

void QVXTimezoneArchiveCell::setBandHidden(bool hidden) {
    m_bandHidden = hidden;
    update();
}

void QVXTimezoneArchiveCell::paintEvent(QPaintEvent* event) {
    if (bandShown()) {
        QPainter p(this);
        p.fillRect(rect(), *m_band);
    }
    QVXTableCellView::paintEvent(event);
}

} // namespace qv
