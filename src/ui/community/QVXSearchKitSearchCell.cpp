#include "ui/community/QVXSearchKitSearchCell.h"

#include "ui/kit/QVXAvatarView.h"
#include "ui/kit/QVXPlayerPseudo.h"
#include "ui/kit/QVXRoundedButton.h"

#include <QFontMetricsF>
#include <QLabel>

#include <algorithm>
#include <cmath>

namespace qv {

namespace {
constexpr int kAvatarSide = 44;
constexpr int kButtonHeight = 26;
constexpr int kLineHeight = 20;
} // namespace

QVXSearchKitSearchCell::QVXSearchKitSearchCell(QWidget* parent)
    : QVXTableViewCell(parent) {
    m_avatar = new QVXAvatarView(this);
    // A name longer than the row's room ends in an ellipsis instead of being cut mid-letter; the
    // row, not the name, opens the profile.
    auto* pseudo = new QVXPlayerPseudo(this);
    pseudo->setClickable(false);
    m_pseudo = pseudo;
    m_descr = new QLabel(this);
    for (QLabel* line : {m_pseudo, m_descr}) {
        line->setTextFormat(Qt::PlainText);
        line->setTextInteractionFlags(Qt::NoTextInteraction);
    }
    m_button = new QVXRoundedButton(this);
    setMinimumHeight(kHeight);
}

void QVXSearchKitSearchCell::setPseudoCenterY(int offset) {
    m_pseudoCenterY = offset;
    place();
}

void QVXSearchKitSearchCell::resizeEvent(QResizeEvent* event) {
    QVXTableViewCell::resizeEvent(event);
    place();
}

void QVXSearchKitSearchCell::place() {
    const int middle = height() / 2;
    m_avatar->setGeometry(12, middle - kAvatarSide / 2, kAvatarSide, kAvatarSide);
    int buttonWidth = std::max(80, m_button->sizeHint().width());
    const int right = width() - 12;
    // Gaps kept small so that at 800 x 600 a name of a robot's length still reads whole.
    const int textLeft = 12 + kAvatarSide + 8;
    // A name short of room takes it from the button's padding, down to its title between round ends.
    if (!m_button->isHidden()) {
        const int snug =
            QFontMetrics(m_button->font()).horizontalAdvance(m_button->title()) + kButtonHeight + 8;
        // Whole pixels past the name's own width: the label cuts a name exactly as wide as itself.
        const int name =
            int(std::ceil(QFontMetricsF(m_pseudo->font()).horizontalAdvance(m_pseudo->text()))) + 1;
        const int lacking = name - (right - buttonWidth - 6 - textLeft);
        if (lacking > 0)
            buttonWidth = std::max(std::min(snug, buttonWidth), buttonWidth - lacking);
    }
    m_button->setGeometry(right - buttonWidth, middle - kButtonHeight / 2, buttonWidth, kButtonHeight);
    // A hidden button leaves its room to the text.
    const int textRight = m_button->isHidden() ? right : right - buttonWidth - 6;
    const int textWidth = std::max(0, textRight - textLeft);
    m_pseudo->setGeometry(textLeft, middle - m_pseudoCenterY - kLineHeight / 2, textWidth, kLineHeight);
    m_descr->setGeometry(textLeft, middle + 10 - kLineHeight / 2 + 4, textWidth, kLineHeight);
}

} // namespace qv
