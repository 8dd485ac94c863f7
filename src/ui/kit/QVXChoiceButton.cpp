#include "ui/kit/QVXChoiceButton.h"

#include "ui/kit/QVColors.h"

namespace qv {

QVXChoiceButton::QVXChoiceButton(QWidget* parent)
    : QVXFlatButton(parent) {
    setTextColor(QVColors::darkBlue());
    setShowBottomBorder(false);
}

void QVXChoiceButton::selectChoice(qint64 index) {
    m_selectedIndex = index;
    if (m_choices && index >= 0 && index < m_choices->size())
        setText(m_choices->at(index));
}

void QVXChoiceButton::onClick() {
    // An empty list counts as no list: there is nothing to step to.
    if (!m_choices || m_choices->isEmpty())
        return;
    selectChoice((m_selectedIndex + 1) % m_choices->size());
    if (m_handler)
        m_handler(m_selectedIndex);
}

} // namespace qv
