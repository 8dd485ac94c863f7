/*
 * Shows a framed band that fills a spacer row; the style sheet is rebuilt on each colour change.
 */
#include "ui/private/QVXPTSeparatorCell.h"

#include "ui/kit/QVColors.h"

#include <QVBoxLayout>

namespace qv {

namespace {

// HexArgb keeps the alpha of the background, so a translucent colour stays translucent.
QString bandStyle(const QColor& background) {
    return QStringLiteral("#separator { border: 1px solid %1; background: %2; }")
        .arg(QVColors::outlineGrey().name(), background.name(QColor::HexArgb));
}

} // namespace

QVXPTSeparatorCell::QVXPTSeparatorCell(QWidget* parent)
    : QWidget(parent)
    , m_separator(new QWidget(this)) {
    m_separator->setObjectName(QStringLiteral("separator"));
    m_separator->setAttribute(Qt::WA_StyledBackground);
    // The rule selects by object name, so it needs the name set above.
    m_separator->setStyleSheet(bandStyle(QVColors::lightBackground()));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_separator);
}

void QVXPTSeparatorCell::setBgColor(const std::optional<QColor>& color) {
    m_bgColor = color;
    m_separator->setStyleSheet(bandStyle(color.value_or(QVColors::lightBackground())));
}

} // namespace qv
