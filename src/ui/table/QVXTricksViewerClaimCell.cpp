/*
 * Shows one centred, wrapping line of plain text as a row of the trick list, keeping names joined
 * by a slash on one line.
 */
#include "ui/table/QVXTricksViewerClaimCell.h"

#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"

#include <QHBoxLayout>
#include <QLabel>

namespace qv {

QVXTricksViewerClaimCell::QVXTricksViewerClaimCell(QWidget* parent)
    : QVXTableCellView(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    m_label = new QLabel(this);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    m_label->setFont(UIDefs::fontOfSize(16));
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, QVColors::textOnBackground());
    m_label->setPalette(palette);
    layout->addWidget(m_label);
}

void QVXTricksViewerClaimCell::setText(const QString& text) {
    // A word joiner after the slash takes away the break the line breaker allows there.
    QString glued = text;
    glued.replace(u'/', QStringLiteral(u"/\u2060"));
    // The label's text now differs from the argument wherever there was a slash, so comparing
    // label()->text() with the original fails. Spaces still allow a break.
    m_label->setText(glued);
}

} // namespace qv
