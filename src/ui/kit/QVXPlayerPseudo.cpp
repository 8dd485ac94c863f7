/*
 * Shows a name in one of two modes, told apart by m_attributed. Without it the label is plain and
 * gets an ellipsis when too narrow; with it, a picture and the name are measured and drawn from
 * the attributed text. A press opens the player's profile through the installed shell.
 */
#include "ui/kit/QVXPlayerPseudo.h"

#include "ui/kit/ImageRegistry.h"
#include "ui/kit/KitShell.h"

#include <QMouseEvent>
#include <QPainter>

namespace qv {

namespace {
const QSizeF kCaptainSize(21, 21);
}

QVXPlayerPseudo::QVXPlayerPseudo(QWidget* parent)
    : QLabel(parent) {
    setTextFormat(Qt::PlainText);
}

// QLabel::setText() isn't virtual, so a call through a QLabel pointer bypasses this one and leaves
// an old mark in place.
void QVXPlayerPseudo::setText(const QString& text) {
    m_attributed.reset();
    QLabel::setText(text);
    updateGeometry();
    update();
}

void QVXPlayerPseudo::setCaptain(bool captain) {
    if (!captain)
        return;
    // The font, colour, text and alignment are copied now. Changing them later doesn't alter the
    // mark until setCaptain(true) is called again.
    QTextCharFormat format;
    format.setFont(font());
    format.setForeground(palette().color(foregroundRole()));
    AttributedText marked;
    marked.appendCenteredImage(ImageRegistry::named(QStringLiteral("icon-capitaine"), kCaptainSize),
                               kCaptainSize, 0, format);
    marked.append(QStringLiteral(" %1").arg(text()), format);
    marked.setAlignment(alignment() & Qt::AlignHorizontal_Mask);
    m_attributed = std::move(marked);
    updateGeometry();
    update();
}

QSize QVXPlayerPseudo::sizeHint() const {
    if (!m_attributed)
        return QLabel::sizeHint();
    const QMargins m = contentsMargins();
    const QSizeF s = m_attributed->size();
    return QSize(qCeil(s.width()) + m.left() + m.right(), qCeil(s.height()) + m.top() + m.bottom());
}

QSize QVXPlayerPseudo::minimumSizeHint() const {
    // A marked label asks for its full size as its minimum, since the marked text isn't elided
    // here.
    return m_attributed ? sizeHint() : QLabel::minimumSizeHint();
}

QString QVXPlayerPseudo::shownText() const {
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

void QVXPlayerPseudo::paintEvent(QPaintEvent* event) {
    if (!m_attributed) {
        const QString shown = shownText();
        if (shown == text()) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter p(this);
        p.setPen(palette().color(foregroundRole()));
        p.drawText(contentsRect(), int(alignment()), shown);
        return;
    }
    QPainter p(this);
    const QRectF area = contentsRect();
    // The height is taken at the width available, then placed by hand: 24 high in an area of 40,
    // centred, it starts 8 below the top.
    const qreal h = m_attributed->size(area.width()).height();
    qreal top = area.top();
    if (alignment() & Qt::AlignVCenter)
        top += (area.height() - h) / 2;
    else if (alignment() & Qt::AlignBottom)
        top += area.height() - h;
    m_attributed->draw(p, QRectF(area.left(), top, area.width(), h));
}

void QVXPlayerPseudo::mousePressEvent(QMouseEvent* event) {
    QLabel::mousePressEvent(event);
    // A player ID of -1 means that no player is set, so there is no profile to open.
    if (!m_clickable || m_playerID == -1)
        return;
    event->accept();
    if (const auto shell = KitShell::installed())
        shell->showProfile(m_playerID);
}

} // namespace qv
