/*
 * Builds a small white card with a title, a sentence naming the opponent and a close button,
 * stacked in one column. The constructor stores the pseudo and loads the view; from then on the
 * only action is closing, which goes through the shared popup manager.
 */
#include "ui/duels/QVXBravoViewController.h"

#include "platform/Localization.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/QVXPopupManager.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qv {

QVXBravoViewController::QVXBravoViewController(const QString& pseudo, QWidget* parent)
    : QVXViewController(parent)
    , m_pseudo(pseudo) {
    // The pseudo must already be stored here, because initView() puts it into the message.
    loadViewIfNeeded();
}

void QVXBravoViewController::initView() {
    setLayerColor(Qt::white);
    setCornerRadius(5);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(14);
    // Both labels share this set-up and differ only in font and colour. Word wrap lets a long
    // pseudo run over several lines.
    const auto label = [this](const QFont& font, const QColor& color) {
        auto* l = new QLabel(this);
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        l->setFont(font);
        QPalette palette = l->palette();
        palette.setColor(QPalette::WindowText, color);
        l->setPalette(palette);
        return l;
    };
    m_titleLabel = label(UIDefs::boldFontOfSize(20), QVColors::orange());
    m_titleLabel->setText(L(QStringLiteral("Felicitations")));
    // The opponent's pseudo is plain text inside our own sentence.
    m_messageLabel = label(UIDefs::fontOfSize(16), QVColors::textOnBackground());
    m_messageLabel->setText(LF(QStringLiteral("DuelWinAgainst"), m_pseudo));
    m_closeBtn = new QVXRoundedButton(this);
    m_closeBtn->setColor(QVColors::red());
    m_closeBtn->setTitleColor(Qt::white);
    m_closeBtn->setFont(UIDefs::buttonFontMedium());
    m_closeBtn->setTitle(L(QStringLiteral("Close")));
    m_closeBtn->setCommon(true);
    m_closeBtn->setMinimumSize(140, 40);
    m_closeBtn->setClickHandler([this](QVXRoundedButton*) { onClose(); });
    column->addWidget(m_titleLabel);
    // The stretch of 1 gives the message all the spare height, so the title stays at the top and
    // the button at the bottom.
    column->addWidget(m_messageLabel, 1);
    column->addWidget(m_closeBtn, 0, Qt::AlignHCenter);
}

void QVXBravoViewController::onClose() {
    QVXPopupManager::sharedManager().closePopup();
}

} // namespace qv
