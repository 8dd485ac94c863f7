/*
 * Arranges segment buttons in a row, marks one as selected and reports clicks to a delegate. A
 * click goes through btnSelected, which updates the selection before calling
 * segmentedValueChanged, so the new index is already stored when the delegate runs;
 * setSelectedIndex alone does not notify. The order of m_buttons gives each button its tag, its
 * position and its place in layoutSegments.
 */
#include "ui/kit/QVXTintedSegmentedControl.h"

#include "ui/kit/QVXTintedSegmentButton.h"
#include "ui/kit/UIDefs.h"

#include <cmath>

namespace qv {

QVXTintedSegmentedControl::QVXTintedSegmentedControl(QWidget* parent)
    : QWidget(parent)
    , m_font(UIDefs::buttonFontVerySmall()) {
    setAttribute(Qt::WA_TranslucentBackground);
}

QVXTintedSegmentedControlDelegate* QVXTintedSegmentedControl::delegate() const {
    // A null guard for a QObject delegate means the object is gone, so the stale pointer is not
    // returned. A delegate of another kind cannot be watched and must outlive its use here.
    if (m_delegateIsObject && !m_delegateGuard)
        return nullptr;
    return m_delegate;
}

void QVXTintedSegmentedControl::setDelegate(QVXTintedSegmentedControlDelegate* delegate) {
    m_delegate = delegate;
    // Casts across from the interface to QObject; the result is null for a null delegate or one
    // that is not a QObject.
    auto* object = dynamic_cast<QObject*>(delegate);
    m_delegateIsObject = object != nullptr;
    m_delegateGuard = object;
}

void QVXTintedSegmentedControl::addButtonWithTitle(const QString& title) {
    auto* button = new QVXTintedSegmentButton(this);
    button->setFont(m_font);
    button->setTxtColor(m_textColor);
    if (m_color)
        button->setColor(*m_color);
    button->setCornerRadius(m_cornerRadius);
    button->setGreenParenthesis(m_greenParenthesis);
    button->setText(title);
    // Taken before the append, so the tag equals the button's index.
    button->setTag(int(m_buttons.size()));
    connect(button, &QAbstractButton::clicked, this, [this, button] { btnSelected(button); });
    m_buttons.append(button);
    button->show();
    // The former last button becomes a middle one, so the whole row is reassigned. setPosition
    // does not repaint; layoutSegments must follow because it updates every button.
    updateButtonPositions();
    layoutSegments();
    updateGeometry();
}

void QVXTintedSegmentedControl::updateTitleButton(const QString& title, qint64 index) {
    if (QVXTintedSegmentButton* button = buttonWithIndex(index)) {
        button->setText(title);
        button->update();
        layoutSegments();
        updateGeometry();
    }
}

void QVXTintedSegmentedControl::setSelectedIndex(qint64 index) {
    // An index outside the row, such as -1, deselects every button and is still stored.
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons.at(i)->setSelected(i == index);
    m_selectedIndex = index;
}

QVXTintedSegmentButton* QVXTintedSegmentedControl::buttonWithIndex(qint64 index) const {
    return index >= 0 && index < m_buttons.size() ? m_buttons.at(index) : nullptr;
}

void QVXTintedSegmentedControl::reset() {
    for (QVXTintedSegmentButton* button : std::as_const(m_buttons)) {
        button->hide();
        // Deletion waits for the event loop, so a button can still finish emitting clicked if the
        // delegate calls reset() during it. Hiding removes it from view at once.
        button->deleteLater();
    }
    m_buttons.clear();
    updateGeometry();
}

void QVXTintedSegmentedControl::btnSelected(QVXTintedSegmentButton* button) {
    if (!m_userInteractionEnabled)
        return;
    setSelectedIndex(m_buttons.indexOf(button));
    if (QVXTintedSegmentedControlDelegate* d = delegate())
        d->segmentedValueChanged(this);
}

void QVXTintedSegmentedControl::updateButtonPositions() {
    const qsizetype n = m_buttons.size();
    for (qsizetype i = 0; i < n; ++i) {
        int position = QVXTintedSegmentButton::Middle;
        // A lone button stays Middle and, with tag 0, gets a closed square outline.
        if (n > 1 && i == 0)
            position = QVXTintedSegmentButton::First;
        else if (n > 1 && i == n - 1)
            position = QVXTintedSegmentButton::Last;
        m_buttons.at(i)->setPosition(position);
    }
}

void QVXTintedSegmentedControl::layoutSegments() {
    if (m_buttons.isEmpty())
        return;
    const int n = int(m_buttons.size());
    const float w = std::floor(float(width()) / float(n));
    int widest = 0;
    for (const QVXTintedSegmentButton* b : std::as_const(m_buttons))
        widest = qMax(widest, b->minimumSizeHint().width());
    // Equal widths are used when the widest title fits: three segments in 200 get 66 each, leaving
    // 2 free at the right.
    if (float(widest) <= w) {
        for (int i = 0; i < n; ++i) {
            m_buttons.at(i)->setGeometry(int(float(i) * w), 0, int(w), height());
            m_buttons.at(i)->update();
        }
        return;
    }
    // Otherwise each segment gets its own minimum plus an equal share of the rest: minimums 40, 90
    // and 40 in 200 leave 30, giving widths 50, 100 and 50. With too little room the share is 0
    // and the row runs past the right edge.
    const int spare = qMax(0, width() - minimumSizeHint().width()) / n;
    int x = 0;
    for (QVXTintedSegmentButton* b : std::as_const(m_buttons)) {
        const int segment = b->minimumSizeHint().width() + spare;
        b->setGeometry(x, 0, segment, height());
        b->update();
        x += segment;
    }
}

QSize QVXTintedSegmentedControl::sizeHint() const {
    int w = 0, h = 0;
    for (const QVXTintedSegmentButton* b : m_buttons) {
        w = qMax(w, b->sizeHint().width());
        h = qMax(h, b->sizeHint().height());
    }
    // Widest hint times count, so at this width the equal layout applies. An empty control still
    // asks for 60 by 24.
    return {qMax(60, w * int(m_buttons.size())), qMax(24, h)};
}

QSize QVXTintedSegmentedControl::minimumSizeHint() const {
    int w = 0;
    for (const QVXTintedSegmentButton* b : m_buttons)
        w += b->minimumSizeHint().width();
    return {w, 0};
}

void QVXTintedSegmentedControl::resizeEvent(QResizeEvent*) {
    layoutSegments();
}

} // namespace qv
