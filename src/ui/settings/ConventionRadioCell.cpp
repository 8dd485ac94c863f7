/*
 * Lays out a mark and, beside it, a column of title, optional description and optional button.
 * setChosen switches the mark, the text colours and the background together, and the constructor
 * ends with it, so a new row starts unchosen. A caller that wants another background must set it
 * after setChosen, which overwrites it.
 */
#include "ui/settings/ConventionRadioCell.h"

#include "platform/Localization.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXMultilineTextField.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/settings/ConventionLook.h"
#include "ui/settings/SettingsArt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qv {

namespace {

constexpr int kRadioSide = 22;

} // namespace

ConventionRadioCell::ConventionRadioCell(const QString& identifier, const QString& title,
                                         const std::optional<QString>& desc, bool withButton, QWidget* parent)
    : ConventionCell(parent)
    , m_identifier(identifier)
    , m_radio(new QLabel(this))
    , m_title(new QVXMultilineTextField(this)) {
    m_radio->setFixedSize(kRadioSide, kRadioSide);
    m_title->setText(title);
    m_title->setFont(UIDefs::fontOfSize(16));
    // The mark and the texts go through passClicks; the button further down does not, as it takes
    // a click handler of its own.
    passClicks(m_radio);
    passClicks(m_title);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(12);
    row->addWidget(m_radio, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_title);
    // A missing and an empty description both leave m_desc null, so no blank label takes up room
    // and setChosen has to check the pointer.
    if (desc && !desc->isEmpty()) {
        m_desc = new QLabel(*desc, this);
        m_desc->setTextFormat(Qt::PlainText);
        m_desc->setWordWrap(true);
        m_desc->setFont(UIDefs::fontOfSize(14));
        passClicks(m_desc);
        texts->addWidget(m_desc);
    }
    if (withButton) {
        m_button = new QVXRoundedButton(QRect(0, 0, 120, 28), this);
        m_button->setTitle(L(QStringLiteral("EditConventions")));
        m_button->setFont(UIDefs::buttonFontMedium());
        m_button->setTitleColor(Qt::white);
        m_button->setColor(QVColors::buttonGrey());
        m_button->setShadowColor(QVColors::buttonGrey());
        // Comes after the title and font are set and before width() is read; the fixed size then
        // keeps the layout from stretching the button.
        m_button->titleAutoWidth();
        m_button->setFixedSize(m_button->width(), 28);
        texts->addSpacing(6);
        texts->addWidget(m_button, 0, Qt::AlignLeft);
    }
    row->addLayout(texts, 1);
    setSeparatorColor(Qt::transparent);
    // Must follow the creation of the labels, since it colours the title and, if there is one, the
    // description.
    setChosen(false);
}

void ConventionRadioCell::setBoldTitle(bool bold) {
    m_title->setFont(bold ? UIDefs::boldFontOfSize(16) : UIDefs::fontOfSize(16));
}

void ConventionRadioCell::setChosen(bool chosen, const QString& otherRadio) {
    // The given mark counts only for an unchosen row: false with "radio-on" shows that mark but
    // keeps the dark texts and clear background, while true ignores it.
    m_radioImage = chosen ? QStringLiteral("radio-on") : otherRadio;
    m_radio->setPixmap(SettingsArt::named(m_radioImage, QSizeF(kRadioSide, kRadioSide)));
    const QColor text = chosen ? QColor(Qt::white) : QVColors::textOnBackground();
    ConventionLook::setTextColor(m_title, text);
    if (m_desc)
        ConventionLook::setTextColor(m_desc, text);
    setBackground(chosen ? QVColors::green() : QColor(Qt::transparent));
}

QSize ConventionRadioCell::sizeHint() const {
    return {300, layout()->sizeHint().height()};
}

} // namespace qv
