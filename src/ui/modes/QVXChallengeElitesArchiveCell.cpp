#include "ui/modes/QVXChallengeElitesArchiveCell.h"

#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace qv {

const QList<int>& QVXChallengeElitesArchiveCell::columnStretches() {
    static const QList<int> stretches{1, 1, 1};
    return stretches;
}

QVXChallengeElitesArchiveCell::QVXChallengeElitesArchiveCell(QWidget* parent)
    : QVXTableCellView(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const auto make = [this](const char* name) {
        auto* label = new QLabel(this);
        label->setObjectName(QLatin1String(name));
        label->setTextFormat(Qt::PlainText);
        label->setFont(UIDefs::fontOfSize(16));
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumWidth(20);
        return label;
    };
    m_date = make("date");
    m_rank = make("rank");
    m_result = make("result");
    m_imageView = new QLabel(this);
    m_imageView->setObjectName(QStringLiteral("imageView"));
    m_imageView->setFixedSize(24, 24);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(6);
    const QList<int>& stretch = columnStretches();
    row->addWidget(m_date, stretch.at(0));
    row->addWidget(m_rank, stretch.at(1));
    row->addWidget(m_result, stretch.at(2));
    row->addWidget(m_imageView);
    setTxtColor(std::nullopt);
}

void QVXChallengeElitesArchiveCell::setTxtColor(const std::optional<QColor>& color) {
    QVXTableCellView::setTxtColor(color);
    const QColor text = color.value_or(QVColors::textOnBackground());
    for (QLabel* label : {m_date, m_rank, m_result}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, text);
        label->setPalette(palette);
    }
    update();
}

void QVXChallengeElitesArchiveCell::setBand(const std::optional<QColor>& color) {
    m_band = color;
    update();
}

void QVXChallengeElitesArchiveCell::setBandHidden(bool hidden) {
    m_bandHidden = hidden;
    update();
}

void QVXChallengeElitesArchiveCell::paintEvent(QPaintEvent* event) {
    if (bandShown()) {
        QPainter p(this);
        p.fillRect(rect(), *m_band);
    }
    QVXTableCellView::paintEvent(event);
}

} // namespace qv
