/*
 * Builds a row of a radio picture and a wrapping text, whose look depends on one flag. The
 * constructor ends with setChosen(false), so a new row has its colours and picture at once. The
 * cell handles no clicks itself: its user calls setChosen.
 */
#include "ui/duels/DealSettingsCell.h"

#include "ui/kit/ImageRegistry.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"

#include <QHBoxLayout>
#include <QLabel>

namespace qv {

DealSettingsCell::DealSettingsCell(const QString& text, QWidget* parent)
    : QWidget(parent) {
    // The style sheet selects by this name, which keeps the fill and border off the child labels.
    setObjectName(QStringLiteral("dealSettingsCell"));
    // A QWidget subclass needs this attribute to paint a style sheet background.
    setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 4, 10, 4);
    row->setSpacing(8);
    m_radio = new QLabel(this);
    m_radio->setFixedSize(16, 16);
    m_label = new QLabel(this);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setFont(UIDefs::fontOfSize(14));
    m_label->setText(text);
    // A long criterion takes a second line in a narrow list.
    m_label->setWordWrap(true);
    m_label->setMinimumWidth(0);
    // The ignored width lets the layout make the label narrower than its text, so that it wraps.
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_radio);
    row->addWidget(m_label, 1);
    setMinimumHeight(34);
    setChosen(false);
}

void DealSettingsCell::setChosen(bool chosen) {
    m_chosen = chosen;
    // The separator is the cell's lower border; the fill marks the chosen row.
    setStyleSheet(QStringLiteral("#dealSettingsCell { background: %1; border-bottom: 1px solid %2; }")
                      .arg((chosen ? QVColors::green() : QColor(Qt::white)).name(),
                           QVColors::QVColorLightGrey().name()));
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, chosen ? QColor(Qt::white) : QVColors::textOnBackground());
    m_label->setPalette(palette);
    m_radio->setPixmap(ImageRegistry::named(chosen ? QStringLiteral("radio-on") : QStringLiteral("radio-off"),
                                            QSizeF(16, 16)));
}

} // namespace qv
