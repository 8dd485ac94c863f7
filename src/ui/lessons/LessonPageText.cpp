#include "ui/lessons/LessonPageText.h"

#include <QPainter>

#include <cmath>

namespace qv {

LessonPageText::LessonPageText(QWidget* parent)
    : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void LessonPageText::setText(const AttributedText& text) {
    m_text = text;
    updateGeometry();
    update();
}

int LessonPageText::heightForWidth(int width) const {
    return int(std::ceil(m_text.size(width).height()));
}

QSize LessonPageText::sizeHint() const {
    const int w = width() > 0 ? width() : 560;
    return {w, heightForWidth(w)};
}

void LessonPageText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    m_text.draw(painter, rect());
}

} // namespace qv
