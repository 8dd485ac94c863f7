#include "ui/kit/AttributedLabel.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace qv {

AttributedLabel::AttributedLabel(QWidget* parent)
    : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void AttributedLabel::setText(const AttributedText& text) {
    m_text = text;
    updateGeometry();
    update();
}

int AttributedLabel::heightForWidth(int width) const {
    // A layout offers its own width even to a label it aligns at a narrower one.
    return int(std::ceil(m_text.size(std::min(width, maximumWidth())).height()));
}

QSize AttributedLabel::sizeHint() const {
    const int w = width() > 0 ? width() : 560;
    return {w, heightForWidth(w)};
}

void AttributedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    m_text.draw(painter, rect());
}

} // namespace qv
