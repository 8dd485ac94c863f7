/*
 * Centres a wrapping label between two equal stretches and asks for a size that grows with its
 * text. The constructor without a frame delegates to the other one with 300 by 60.
 */
#include "ui/kit/NoResultViewX.h"

#include "ui/kit/UIDefs.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qv {

NoResultViewX::NoResultViewX(QWidget* parent)
    : NoResultViewX(QRect(0, 0, 300, 60), parent) {}

NoResultViewX::NoResultViewX(const QRect& frame, QWidget* parent)
    : QWidget(parent) {
    setGeometry(QRect(QPoint(0, 0), frame.size()));
    m_message = new QLabel(this);
    m_message->setFont(UIDefs::fontOfSize(15));
    QPalette pal = m_message->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    m_message->setPalette(pal);
    m_message->setAlignment(Qt::AlignCenter);
    // Markup in a message is shown as typed, not interpreted.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setTextInteractionFlags(Qt::NoTextInteraction);
    // A long text wraps instead of widening the view.
    m_message->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    layout->addWidget(m_message);
    layout->addStretch(1);
}

QSize NoResultViewX::sizeHint() const {
    // A label hint of 20 gives a height of 60, and one of 85 gives 85.
    return {300, qMax(60, m_message->sizeHint().height())};
}

} // namespace qv
