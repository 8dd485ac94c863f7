#include "ui/settings/SettingsChoiceCell.h"

#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"

#include <QFontMetrics>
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
    // What the button's frame adds around its text.
    m_button->setText(QStringLiteral(" x ▼  "));
    m_buttonFrame =
        m_button->sizeHint() - m_button->fontMetrics().size(Qt::TextShowMnemonic, m_button->text());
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

QString SettingsChoiceCell::buttonText(int width) const {
    // The value gives way to the title on a narrow page: at most 60% of the row, wrapped at its
    // words onto as many lines as it needs; a word wider than that stands alone on its line.
    const int room = width > 0 ? width * 3 / 5 : 400;
    const QFontMetrics metrics = m_button->fontMetrics();
    const int reserved = metrics.horizontalAdvance(QStringLiteral("  ▼  ")) + 16;
    const int lineWidth = qMax(room - reserved, 20);
    QStringList lines;
    for (const QString& word : m_value.split(u' ', Qt::SkipEmptyParts)) {
        if (!lines.isEmpty() && metrics.horizontalAdvance(lines.last() + u' ' + word) <= lineWidth)
            lines.last() += u' ' + word;
        else
            lines.append(word);
    }
    // Set as plain text: a button would read an ampersand as a shortcut mark.
    QString shown = QStringLiteral(" %1 ▼  ").arg(lines.join(u'\n'));
    return shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

int SettingsChoiceCell::heightForWidth(int width) const {
    // The button as it will read at that width, beside the title in the room it leaves.
    const QFontMetrics metrics = m_button->fontMetrics();
    const QSize text = metrics.size(Qt::TextShowMnemonic, buttonText(width));
    const QSize button = text + m_buttonFrame;
    const QMargins margins = row()->contentsMargins();
    const int titleWidth =
        qMax(1, width - margins.left() - margins.right() - row()->spacing() - button.width());
    const int content = qMax(button.height(), title()->heightForWidth(titleWidth));
    return qMax(minimumHeight(), content + margins.top() + margins.bottom());
}

void SettingsChoiceCell::showValue() {
    m_button->setText(buttonText(width()));
}

void SettingsChoiceCell::open() {
    if (m_opener)
        m_opener(m_button);
}

} // namespace qv
