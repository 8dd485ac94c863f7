/*
 * Centres one button and paints a translucent band with a shadow strip above it. setShown is the
 * single switch: it sets the height, the button's state and the flag that paintEvent tests, so a
 * hidden bar may keep its space but paints nothing.
 */
#include "ui/settings/ConventionValidateBar.h"

#include "platform/Localization.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>

namespace qv {

namespace {
constexpr int kShadow = 8; // the bar's shadow falls on the list above it
}

ConventionValidateBar::ConventionValidateBar(QWidget* parent)
    : QWidget(parent)
    , m_button(new QVXRoundedButton(QRect(0, 0, 240, 56), this)) {
    m_button->setTitle(L(QStringLiteral("Valider")));
    m_button->setFont(UIDefs::boldFontOfSize(24));
    m_button->setTitleColor(Qt::white);
    m_button->setColor(QVColors::green());
    m_button->setShadowColor(QVColors::green());
    m_button->setFixedSize(240, 56);
    auto* row = new QHBoxLayout(this);
    // The top margin leaves out the shadow strip, so the button is centred in the band: at height
    // 88 the band has 80 pixels and the 56-pixel button starts at 20.
    row->setContentsMargins(16, kShadow, 16, 0);
    row->addStretch(1);
    row->addWidget(m_button, 0, Qt::AlignVCenter);
    row->addStretch(1);
}

void ConventionValidateBar::setShown(bool shown, int shownHeight, int hiddenHeight) {
    m_shown = shown;
    // Fixing the height also sets the maximum, which barHeight() reads back.
    setFixedHeight(shown ? shownHeight : hiddenHeight);
    m_button->setEnabled(shown);
    m_button->setVisible(shown);
    update();
}

void ConventionValidateBar::paintEvent(QPaintEvent*) {
    if (!m_shown)
        return;
    QPainter p(this);
    QLinearGradient shadow(0, 0, 0, kShadow);
    shadow.setColorAt(0, QColor(0, 0, 0, 0));
    // The strip darkens from clear at the top to an alpha of 60 where the band begins.
    shadow.setColorAt(1, QColor(0, 0, 0, 60));
    p.fillRect(QRect(0, 0, width(), kShadow), shadow);
    QColor fill = QVColors::textOnBackground();
    fill.setAlphaF(0.5);
    p.fillRect(QRect(0, kShadow, width(), height() - kShadow), fill);
}

} // namespace qv
