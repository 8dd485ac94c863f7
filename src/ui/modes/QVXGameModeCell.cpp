/*
 * Arranges a card's icon, texts and marks on a background widget and works out the height the
 * wrapped texts need. The layout belongs to the background, so this widget answers heightForWidth
 * by asking that layout and passes its own size on in resizeEvent. The child widgets let mouse
 * presses through, which leaves the background to run the action.
 */
#include "ui/modes/QVXGameModeCell.h"

#include "modes/GameModeCatalog.h"
#include "platform/UserDefaults.h"
#include "ui/kit/QVXBadgeView.h"
#include "ui/modes/QVXGameModeBackground.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qv {

QVXGameModeCell::QVXGameModeCell(QWidget* parent)
    : QWidget(parent)
    , m_background(new QVXGameModeBackground(this))
    , m_icon(new QLabel(m_background))
    , m_titleTxt(new QLabel(m_background))
    , m_descrTxt(new QLabel(m_background))
    , m_imageNew(new QLabel(m_background))
    , m_badge(new QVXBadgeView(m_background)) {
    // No layout of its own, so that the height for a width is this widget's answer.
    setMinimumHeight(kMinHeight);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag a parent layout would not ask heightForWidth, and long texts could be cut
    // off.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    auto* row = new QHBoxLayout(m_background);
    // The bottom margin, 7 + 3 = 10, keeps the content clear of the shadow and the dark edge.
    row->setContentsMargins(0, 0, 18, QVXGameModeBackground::kShadowRoom + QVXGameModeBackground::kEdge);
    row->setSpacing(0);
    m_icon->setFixedWidth(QVXGameModeBackground::kIconBand);
    m_icon->setAlignment(Qt::AlignCenter);
    row->addWidget(m_icon);

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(22, 16, 8, 16);
    texts->setSpacing(6);
    m_titleTxt->setTextFormat(Qt::PlainText);
    m_titleTxt->setWordWrap(true);
    m_descrTxt->setTextFormat(Qt::PlainText);
    m_descrTxt->setWordWrap(true);
    m_descrTxt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    texts->addStretch();
    texts->addWidget(m_titleTxt);
    texts->addWidget(m_descrTxt);
    texts->addStretch();
    row->addLayout(texts, 1);

    auto* marks = new QVBoxLayout;
    marks->setContentsMargins(0, 14, 0, 0);
    marks->setSpacing(6);
    m_badge->setNumMax(9);
    m_badge->setFontSize(16);
    m_badge->setFixedSize(32, 32);
    m_imageNew->setFixedSize(40, 40);
    m_imageNew->hide();
    marks->addWidget(m_badge, 0, Qt::AlignHCenter);
    marks->addWidget(m_imageNew, 0, Qt::AlignHCenter);
    marks->addStretch();
    row->addLayout(marks);
    // Clicks on the texts and marks reach the card.
    for (QWidget* w :
         {static_cast<QWidget*>(m_icon), static_cast<QWidget*>(m_titleTxt), static_cast<QWidget*>(m_descrTxt),
          static_cast<QWidget*>(m_imageNew), static_cast<QWidget*>(m_badge)})
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void QVXGameModeCell::updateNewIcon(const std::optional<QStringList>& keys) {
    m_imageNew->setVisible(GameModeCatalog::showsNew(keys, UserDefaults::standard()));
}

// The layout's answer includes its margins. A need of 120 gives the minimum of 145, a need of 180
// gives 180.
int QVXGameModeCell::heightForWidth(int width) const {
    return qMax(kMinHeight, m_background->layout()->totalHeightForWidth(width));
}

void QVXGameModeCell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // No layout places the background, so it has to follow this widget's size here.
    m_background->setGeometry(rect());
}

QSize QVXGameModeCell::sizeHint() const {
    return {560, heightForWidth(560)};
}

} // namespace qv
