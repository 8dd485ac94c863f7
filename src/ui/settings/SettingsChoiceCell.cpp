#include "ui/settings/SettingsChoiceCell.h"

#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace qv {

SettingsChoiceCell::SettingsChoiceCell(const QString& title, const QString& value,
                                       std::function<void(QWidget*)> opener, QWidget* parent)
    : SettingsRowCell(title, parent)
    , m_button(new QPushButton(this))
    , m_opener(std::move(opener)) {
    m_button->setFont(UIDefs::fontOfSize(14));
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: rgb(235, 235, 235); "
                                           "border: 1px solid rgb(222, 222, 222); border-radius: 5px; "
                                           "padding: 4px 6px; }")
                                .arg(QVColors::buttonGrey().name()));
    connect(m_button, &QPushButton::clicked, this, [this] { open(); });
    setValueText(value);
    row()->addWidget(m_button);
}

void SettingsChoiceCell::setValueText(const QString& value) {
    m_value = value;
    showValue();
}

void SettingsChoiceCell::resizeEvent(QResizeEvent* event) {
    SettingsRowCell::resizeEvent(event);
    showValue();
}

void SettingsChoiceCell::showValue() {
    // The value gives way to the title on a narrow page: at most 60% of the row, cut at its end.
    const int room = width() > 0 ? width() * 3 / 5 : 400;
    const QString frame = QStringLiteral(" %1 ▼  ");
    const int reserved = m_button->fontMetrics().horizontalAdvance(frame.arg(QString())) + 16;
    const QString value =
        m_button->fontMetrics().elidedText(m_value, Qt::ElideRight, qMax(room - reserved, 20));
    // Set as plain text: a button would read an ampersand as a shortcut mark.
    QString shown = frame.arg(value);
    m_button->setText(shown.replace(QLatin1Char('&'), QStringLiteral("&&")));
}

void SettingsChoiceCell::open() {
    if (m_opener)
        m_opener(m_button);
}

} // namespace qv
