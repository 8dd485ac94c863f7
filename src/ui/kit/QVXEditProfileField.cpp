/*
 * Builds the frame shared by the form's rows: a column with the title line on top, and an icon to
 * its right. The column is left open for a subclass to add its control below the title. The limit
 * note and the icon start hidden, and the title's height and margin go through setFilledTitle from
 * the start.
 */
#include "ui/kit/QVXEditProfileField.h"

#include "platform/Localization.h"

#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qv {

QVXEditProfileField::QVXEditProfileField(QWidget* parent)
    : FocusRingView(parent) {
    setAutoFillBackground(true);
    ViewUtils::setPaletteColor(this, QPalette::Window, Qt::white);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 8, 4);
    m_column = new QVBoxLayout;
    m_column->setSpacing(0);
    m_title = new QLabel(this);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(UIDefs::fontOfSize(10));
    ViewUtils::setPaletteColor(m_title, QPalette::WindowText, QVColors::textPlaceholder2());
    m_limitNote = new QLabel(this);
    m_limitNote->setTextFormat(Qt::PlainText);
    m_limitNote->setFont(UIDefs::fontOfSize(10));
    ViewUtils::setPaletteColor(m_limitNote, QPalette::WindowText, QVColors::textPlaceholder2());
    m_limitNote->hide();
    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(6);
    titleLine->addWidget(m_title, 1);
    titleLine->addWidget(m_limitNote, 0, Qt::AlignRight | Qt::AlignTop);
    m_column->addLayout(titleLine);
    row->addLayout(m_column, 1);
    m_icon = new QLabel(this);
    m_icon->hide();
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    setFilledTitle(false);
}

void QVXEditProfileField::fillContainer(QWidget* container) {
    if (!container)
        return;
    setParent(container);
    auto* layout = container->layout();
    if (!layout) {
        layout = new QVBoxLayout(container);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(this);
    // setParent hides a widget, so it has to be shown again.
    show();
}

void QVXEditProfileField::setParentVC(EditProfileHost* host, QObject* object) {
    // The plain pointer is read through parentVC(), which first checks the weak one beside it, so
    // both must name the same object.
    m_host = host;
    m_hostObject = object;
}

void QVXEditProfileField::showLimitNote(bool atLimit, qsizetype limit) {
    if (atLimit)
        m_limitNote->setText(LF(QStringLiteral("profileFieldLimit"), qint64(limit)));
    m_limitNote->setVisible(atLimit);
}

void QVXEditProfileField::setFilledTitle(bool filled) {
    m_titleTop = filled ? 2 : 0;
    m_titleHeight = filled ? 14 : 12;
    // Title and note share one height. With the margin the line takes 2 + 14 = 16 when filled and
    // 12 when empty.
    m_title->setFixedHeight(m_titleHeight);
    m_limitNote->setFixedHeight(m_titleHeight);
    m_column->setContentsMargins(0, m_titleTop, 0, 0);
}

} // namespace qv
