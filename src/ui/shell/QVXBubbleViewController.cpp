/*
 * Builds a message bubble with a confirming button and routes both the button and a press on the
 * bubble into one closing path. initView() reads the compact flag and the message once, so both
 * have to be set before it runs. When the bubble has appeared, a waiting handler is called a
 * single time.
 */
#include "ui/shell/QVXBubbleViewController.h"

#include "platform/Localization.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/QVXPopupManager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace qv {

QVXBubbleViewController::QVXBubbleViewController(QWidget* parent)
    : QVXViewController(parent) {}

void QVXBubbleViewController::initView() {
    setLayerColor(Qt::white);
    // The cast gives both branches a common type, without which the conditional would not compile.
    QBoxLayout* layout = m_compact ? static_cast<QBoxLayout*>(new QHBoxLayout(this)) : new QVBoxLayout(this);
    layout->setContentsMargins(14, m_compact ? 6 : 12, m_compact ? 8 : 14, m_compact ? 6 : 12);
    layout->setSpacing(m_compact ? 12 : 10);

    m_bubbleLabel = new QLabel(this);
    m_bubbleLabel->setTextFormat(Qt::PlainText);
    m_bubbleLabel->setWordWrap(true);
    // In compact form the minimum set below is the text's width plus 2, capped by this maximum:
    // 250 gives 252, while 600 gives 400 and wraps.
    m_bubbleLabel->setMaximumWidth(m_compact ? 400 : 320);
    m_bubbleLabel->setFont(UIDefs::fontOfSize(16));
    QPalette palette = m_bubbleLabel->palette();
    palette.setColor(QPalette::WindowText, QVColors::textOnBackground());
    m_bubbleLabel->setPalette(palette);
    if (!m_message.isEmpty())
        m_bubbleLabel->setText(m_message);
    // A short message on one line, a longer one on as few as the width allows.
    if (m_compact)
        m_bubbleLabel->setMinimumWidth(
            std::min(m_bubbleLabel->maximumWidth(),
                     m_bubbleLabel->fontMetrics().horizontalAdvance(m_bubbleLabel->text()) + 2));
    layout->addWidget(m_bubbleLabel);

    m_okButton = new QVXRoundedButton(this);
    m_okButton->setColor(QVColors::green());
    m_okButton->setText(L(QStringLiteral("Ok")));
    m_okButton->setTitleColor(Qt::white);
    m_okButton->setFont(UIDefs::buttonFontSmall());
    // Measured with the button's own font and text, so both must be set before this.
    m_okButton->setMinimumSize(QFontMetrics(m_okButton->font()).horizontalAdvance(m_okButton->text()) + 40,
                               32);
    connect(m_okButton, &QAbstractButton::clicked, this, &QVXBubbleViewController::onClose);
    if (m_compact) {
        // Keeps the button 32 high when the message beside it wraps to several lines.
        m_okButton->setMaximumHeight(m_okButton->minimumHeight());
        layout->addWidget(m_okButton, 0, Qt::AlignVCenter);
        return;
    }
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(m_okButton);
    layout->addLayout(row);
}

// A closer that has been set replaces the popup manager's closing; the two never both run.
void QVXBubbleViewController::onClose() {
    if (m_closer)
        m_closer();
    else
        QVXPopupManager::sharedManager().closeBubble();
}

void QVXBubbleViewController::viewDidAppear() {
    QVXViewController::viewDidAppear();
    // The handler is taken out before it is called, so appearing again does not repeat it.
    if (const auto shown = std::exchange(m_shown, {}))
        shown();
}

void QVXBubbleViewController::mousePressEvent(QMouseEvent* event) {
    QVXViewController::mousePressEvent(event);
    onClose();
}

} // namespace qv
