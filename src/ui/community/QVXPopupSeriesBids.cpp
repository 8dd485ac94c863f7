/*
 * Builds a grid of flat badge buttons, one for each series code, and reports the one clicked. The
 * codes come from PlayerListRules in display order, and a button's position in that list is the
 * index picked() receives. The choice is stored before the owner's handler runs, so the handler
 * can read it from the popup it is passed.
 */
#include "ui/community/QVXPopupSeriesBids.h"

#include "community/PlayerListRules.h"
#include "ui/kit/BidViewX.h"

#include <QGridLayout>
#include <QPushButton>

namespace qv {

namespace {
constexpr int kColumns = 5;
constexpr int kSpacing = 6;
constexpr int kMargin = 10;
} // namespace

QVXPopupSeriesBids::QVXPopupSeriesBids(QWidget* parent)
    : QVXViewController(parent) {}

void QVXPopupSeriesBids::initView() {
    m_seriesCodes = PlayerListRules::seriesCodes();
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    grid->setSpacing(kSpacing);
    const QSize side(kBadgeSide, kBadgeSide);
    for (int i = 0; i < m_seriesCodes.size(); ++i) {
        const QString& code = m_seriesCodes.at(i);
        auto* button = new QPushButton(this);
        button->setObjectName(i == m_seriesCodes.size() - 1 ? QStringLiteral("btnSNO")
                                                            : QStringLiteral("btn") + code);
        button->setFlat(true);
        button->setFixedSize(side + QSize(4, 4));
        button->setIconSize(side);
        // Our badges are filled discs: tinting them whole would hide the series they name.
        button->setIcon(BidViewX::imageForSerie(code, QSizeF(side)));
        button->setToolTip(code);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QPushButton::clicked, this, [this, i] { picked(i); });
        grid->addWidget(button, i / kColumns, i % kColumns);
        m_buttons.append(button);
    }
}

// An index outside the list would give an empty string rather than fail, because value() is used
// instead of at().
void QVXPopupSeriesBids::picked(int index) {
    m_currentSerie = m_seriesCodes.value(index);
    if (m_btnHandler)
        m_btnHandler(this);
}

// Reads the codes from the rules, so it also works before initView() has filled m_seriesCodes.
// Rows round up: thirteen codes give (13 + 4) / 5 = 3 rows, hence 264 by 164.
QSize QVXPopupSeriesBids::sizeHint() const {
    const int cell = kBadgeSide + 4 + kSpacing;
    const int rows = (PlayerListRules::seriesCodes().size() + kColumns - 1) / kColumns;
    return {2 * kMargin + kColumns * cell - kSpacing, 2 * kMargin + rows * cell - kSpacing};
}

} // namespace qv
