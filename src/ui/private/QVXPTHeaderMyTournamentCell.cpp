/*
 * Places a title and a round question button by hand, without a layout. setShowBtn chooses the
 * title's offset and the button's visibility, and relayout works out both positions from the
 * current size, also after every resize. A click on the button shows a popup whose text contains
 * the star picture.
 */
#include "ui/private/QVXPTHeaderMyTournamentCell.h"

#include "platform/Localization.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXHelper.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/private/PTArt.h"
#include "ui/shell/QVXPopupManager.h"

#include <QLabel>
#include <QPushButton>
#include <QTextBlockFormat>

namespace qv {

namespace {
constexpr int kButtonSide = 22;
constexpr int kGap = 8;
} // namespace

QVXPTHeaderMyTournamentCell::QVXPTHeaderMyTournamentCell(QWidget* parent)
    : QWidget(parent)
    , m_titleLabel(new QLabel(this))
    , m_questionButton(new QPushButton(QStringLiteral("?"), this)) {
    setAutoFillBackground(true);
    ViewUtils::setPaletteColor(this, QPalette::Window, Qt::white);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setFont(UIDefs::boldFontOfSize(16));
    ViewUtils::setPaletteColor(m_titleLabel, QPalette::WindowText, QVColors::textOnBackground());
    m_titleLabel->setText(L(QStringLiteral("YourPrivateTournaments")));
    m_questionButton->setObjectName(QStringLiteral("questionButton"));
    m_questionButton->setFont(UIDefs::fontOfSize(14));
    m_questionButton->setFixedSize(kButtonSide, kButtonSide);
    m_questionButton->setCursor(Qt::PointingHandCursor);
    // Half the side as radius makes the button a circle: 22 gives 11. The first argument fills
    // both uses of %1, the border and the text colour.
    m_questionButton->setStyleSheet(
        QStringLiteral(
            "QPushButton { border: 1px solid %1; border-radius: %2px; color: %1; background: white; "
            "padding: 0 0 2px 0; }")
            .arg(QVColors::textOnBackground().name())
            .arg(kButtonSide / 2));
    connect(m_questionButton, &QPushButton::clicked, this, &QVXPTHeaderMyTournamentCell::onQuestionButton);
    relayout();
}

void QVXPTHeaderMyTournamentCell::setShowBtn(bool show) {
    m_showBtn = show;
    // The offset must be set before relayout, which reads it to place both widgets.
    m_titleLabelCenterX = show ? -kTitleShift : 0;
    m_questionButton->setVisible(show);
    relayout();
}

// The button's place follows from the title's. At a width of 600 with a title 200 wide and an
// offset of -12, the title starts at 188 and the button at 188 + 200 + 8 = 396. Both are centred
// vertically.
void QVXPTHeaderMyTournamentCell::relayout() {
    const QSize title = m_titleLabel->sizeHint();
    const int x = (width() - title.width()) / 2 + m_titleLabelCenterX;
    m_titleLabel->setGeometry(x, (height() - title.height()) / 2, title.width(), title.height());
    m_questionButton->move(x + title.width() + kGap, (height() - kButtonSide) / 2);
}

void QVXPTHeaderMyTournamentCell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void QVXPTHeaderMyTournamentCell::onQuestionButton() {
    const QPixmap star = PTArt::named(QStringLiteral("star-plus"), QSizeF(30, 30));
    // The explanation is about the star, so without its picture no popup opens; the same holds if
    // the text cannot be composed.
    if (star.isNull())
        return;
    QTextCharFormat format;
    format.setFont(UIDefs::fontOfSize(20));
    format.setForeground(QVColors::textOnBackground());
    const auto message = QVXHelper::attributedString(L(QStringLiteral("FavoritesExpl")), star, format);
    if (!message)
        return;
    QVXPopupManager::sharedManager().showInfoPopup(L(QStringLiteral("YourPrivateTournaments")), *message,
                                                   L(QStringLiteral("Ok")), {});
}

} // namespace qv
