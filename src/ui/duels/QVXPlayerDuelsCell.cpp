/*
 * Builds one cell of the duels table. The kind given to the constructor decides which child
 * widgets exist, so the accessors of the others return null, and a border cell has none at all.
 * The same kind later picks the size hint and whether a separator is painted.
 */
#include "ui/duels/QVXPlayerDuelsCell.h"

#include "platform/Localization.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXAvatarView.h"
#include "ui/kit/QVXPlayerPseudo.h"
#include "ui/kit/UIDefs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace qv {

namespace {

QLabel* label(QWidget* parent, float size) {
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setFont(UIDefs::fontOfSize(size));
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, QVColors::textOnBackground());
    l->setPalette(palette);
    return l;
}

} // namespace

QVXPlayerDuelsCell::QVXPlayerDuelsCell(Kind kind, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    switch (kind) {
    case Kind::all:
        m_text = label(this, 18);
        m_text->setText(L(QStringLiteral("All")));
        row->addWidget(m_text);
        break;
    case Kind::opponent:
        m_avatar = new QVXAvatarView(this);
        m_avatar->setFixedSize(48, 48);
        m_pseudo = new QVXPlayerPseudo(this);
        m_pseudo->setFont(UIDefs::fontOfSize(16));
        row->addWidget(m_avatar);
        // The stretch gives the pseudo all the width that the fixed 48-pixel avatar leaves.
        row->addWidget(m_pseudo, 1);
        break;
    case Kind::value:
        m_value = label(this, 30);
        m_value->setAlignment(Qt::AlignCenter);
        row->addWidget(m_value);
        break;
    case Kind::border:
        break;
    }
}

QSize QVXPlayerDuelsCell::sizeHint() const {
    switch (m_kind) {
    case Kind::border:
        return {12, 60};
    case Kind::all:
    case Kind::opponent:
        return {240, 60};
    case Kind::value:
        break;
    }
    return {120, 60};
}

// Draws a one-pixel line along the bottom edge, at y = 63 in a cell 64 high. Border cells skip it,
// so the separators begin at the second column.
void QVXPlayerDuelsCell::paintEvent(QPaintEvent*) {
    if (m_kind == Kind::border)
        return;
    QPainter p(this);
    p.fillRect(QRect(0, height() - 1, width(), 1), QVColors::averageGrey());
}

} // namespace qv
