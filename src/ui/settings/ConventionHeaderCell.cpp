/*
 * Lays out a section header: a grey band across the top, then a bold title and an optional
 * description below it. The content is set once, in the constructor.
 */
#include "ui/settings/ConventionHeaderCell.h"

#include "ui/kit/QVColors.h"
#include "ui/kit/QVXMultilineTextField.h"
#include "ui/kit/UIDefs.h"
#include "ui/settings/ConventionLook.h"

#include <QVBoxLayout>

namespace qv {

ConventionHeaderCell::ConventionHeaderCell(const QString& title, const std::optional<QString>& desc,
                                           QWidget* parent)
    : ConventionCell(parent)
    , m_separator(new QWidget(this))
    , m_title(new QVXMultilineTextField(this)) {
    setBackground(Qt::white);
    // The band added below takes the place of the kit cell's separator.
    setDrawSeparator(false);
    m_separator->setFixedHeight(8);
    m_separator->setAutoFillBackground(true);
    m_separator->setStyleSheet(
        QStringLiteral("background: %1; border-top: 1px solid %2; border-bottom: 1px solid %2;")
            .arg(QVColors::lightBackground().name(), QVColors::outlineGrey().name()));
    m_title->setText(title);
    m_title->setFont(UIDefs::boldFontOfSize(16));
    ConventionLook::setTextColor(m_title, QVColors::textOnBackground());
    passClicks(m_title);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 6);
    column->setSpacing(4);
    // The column has no side margins, so the band runs edge to edge; the nested layout insets the
    // texts by 16.
    column->addWidget(m_separator);
    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(16, 2, 16, 0);
    texts->setSpacing(2);
    texts->addWidget(m_title);
    // Without a description no field is built; an empty string still adds one.
    if (desc) {
        m_desc = new QVXMultilineTextField(this);
        m_desc->setText(*desc);
        m_desc->setFont(UIDefs::fontOfSize(14));
        ConventionLook::setTextColor(m_desc, QVColors::textOnBackground());
        passClicks(m_desc);
        texts->addWidget(m_desc);
    }
    column->addLayout(texts);
}

QSize ConventionHeaderCell::sizeHint() const {
    // The height follows the texts through the layout, while the width is a fixed 300.
    return {300, layout()->sizeHint().height()};
}

} // namespace qv
