/*
 * Fills a one-line profile row from a value or a country code, and passes the user's edits on to
 * the hosting screen. Filling goes through setText, which doesn't emit textEdited, so only typing
 * reaches the limit check and the host. The title has to be set before a value is shown, since the
 * row takes its floating title from it. When editing ends, the host is asked to save.
 */
#include "ui/kit/EditProfileTextfieldField.h"

#include "community/ProfileFormRules.h"
#include "model/LocaleText.h"
#include "ui/kit/EditProfileHost.h"
#include "ui/kit/FlagViewX.h"
#include "ui/kit/FocusRingTextfield.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"

#include <QAction>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace qv {

namespace {
constexpr qreal kFlagWidth = 24;
constexpr qreal kFlagHeight = 480.0 / 31.0;
} // namespace

EditProfileTextfieldField::EditProfileTextfieldField(QWidget* parent)
    : QVXEditProfileField(parent) {
    m_textfield = new FocusRingTextfield(this);
    m_textfield->setFrame(false);
    m_textfield->setFont(UIDefs::fontOfSize(16));
    ViewUtils::setPaletteColor(m_textfield, QPalette::Text, QVColors::textOnBackground());
    column()->addWidget(m_textfield);
    // Only the user's edits: filling the row is no change to report.
    connect(m_textfield, &QLineEdit::textEdited, this, &EditProfileTextfieldField::textDidChange);
    connect(m_textfield, &QLineEdit::editingFinished, this, &EditProfileTextfieldField::saveOnEndEditing);
}

void EditProfileTextfieldField::setTitleString(const std::optional<QString>& title) {
    m_titleString = title;
    if (!title)
        return;
    this->title()->setText(*title);
    m_textfield->setPlaceholderText(*title);
}

void EditProfileTextfieldField::showValue(const std::optional<QString>& value) {
    // A limit note left from earlier typing doesn't belong to the new value.
    showLimitNote(false, 0);
    if (m_flag)
        m_flag->setVisible(false);
    // Without a title string even a real value ends in the empty state below.
    if (value && !value->isEmpty() && m_titleString) {
        // With hideText on, the field holds the mask and not the value, so anyone reading
        // textfield() gets the mask. The flag must be set before this call to take effect.
        m_textfield->setText(m_hideText ? ProfileFormRules::kPasswordMask : *value);
        setFilledTitle(true);
        title()->setText(*m_titleString);
        return;
    }
    m_textfield->clear();
    setFilledTitle(false);
    title()->clear();
}

void EditProfileTextfieldField::showCountry(const std::optional<QString>& code) {
    // The code "00" stands for no country and empties the row like a missing one.
    if (!code || code->isEmpty() || *code == QLatin1String("00")) {
        if (m_flag)
            m_flag->setVisible(false);
        m_textfield->clear();
        setFilledTitle(false);
        title()->clear();
        return;
    }
    QString text;
    if (const std::optional<QString> name = LocaleText::localizedCountryName(code)) {
        const QPixmap flag = FlagViewX::imageForCountry(*code);
        if (!flag.isNull()) {
            // The action is made when the first flag is needed, then hidden and reused, so the
            // field never collects several icons.
            if (!m_flag)
                m_flag = m_textfield->addAction(QIcon(), QLineEdit::LeadingPosition);
            // The box rounds to 24 by 15 and is multiplied by the pixmap's pixel ratio, giving 48
            // by 30 at ratio 2. Ignoring the aspect ratio gives all flags the same box.
            m_flag->setIcon(
                QIcon(flag.scaled(QSizeF(kFlagWidth, kFlagHeight).toSize() * flag.devicePixelRatio(),
                                  Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
            m_flag->setVisible(true);
        } else if (m_flag) {
            m_flag->setVisible(false);
        }
        text = *name;
    } else if (m_flag) {
        m_flag->setVisible(false);
    }
    // A code with no known name still counts as filled: the title floats while the text stays
    // empty.
    setFilledTitle(true);
    // An empty row cleared its title; a filled one names it, as every filled row does.
    if (m_titleString)
        title()->setText(*m_titleString);
    m_textfield->setText(text);
}

bool EditProfileTextfieldField::showsFlag() const {
    return m_flag && m_flag->isVisible();
}

void EditProfileTextfieldField::textDidChange() {
    EditProfileHost* host = parentVC();
    const qsizetype limit = host ? host->singleLineLimit() : ProfileFormRules::kSingleLineLimit;
    const QString text = m_textfield->text();
    if (text.size() > limit) {
        // setText moves the cursor to the end, so its place is saved and then bounded by the new
        // length. If 50 characters are cut to 45, a cursor at 50 lands at 45 and one at 10 stays
        // put. The blocker hides this correction from listeners to the field's other signals.
        const int cursor = m_textfield->cursorPosition();
        const QSignalBlocker quiet(m_textfield);
        m_textfield->setText(ProfileFormRules::limited(text, limit));
        m_textfield->setCursorPosition(std::min<int>(cursor, int(m_textfield->text().size())));
    }
    // Measured after the cut, and with blanks counted, so the note appears as soon as the text
    // exactly fills the limit.
    showLimitNote(m_textfield->text().size() >= limit, limit);
    if (host)
        host->chatNameChanged(m_textfield->text().trimmed(), false);
}

void EditProfileTextfieldField::saveOnEndEditing() {
    // A row without a host saves nothing.
    if (EditProfileHost* host = parentVC())
        host->saveProfile(false, {});
}

} // namespace qv
