/*
 * Lets the player pick a country by its localized name and writes the matching code to the edited
 * profile. The box in the row and the stored list of codes are filled in the same pass, so a row
 * index of one is valid in the other; they must be refilled together. A choice takes the code at
 * the chosen index, stores it in the profile, updates the shown text and then asks the host to
 * save.
 */
#include "ui/community/EditProfileTextfieldComboField.h"

#include "model/LocaleText.h"
#include "platform/Localization.h"
#include "ui/kit/ComboListInWindow.h"
#include "ui/kit/EditProfileHost.h"
#include "ui/kit/FocusRingComboBox.h"
#include "ui/kit/FocusRingTextfield.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"

#include <QMap>
#include <QVBoxLayout>

namespace qv {

EditProfileTextfieldComboField::EditProfileTextfieldComboField(QWidget* parent)
    : EditProfileTextfieldField(parent) {
    m_combo = new FocusRingComboBox(this);
    m_combo->setFont(UIDefs::fontOfSize(16));
    // The list opens from the field; the box itself takes no room.
    m_combo->setFixedHeight(0);
    column()->addWidget(m_combo);
    // Under the row, inside the window: the style would spread the long list over the screen.
    ComboListInWindow::install(m_combo, this);
    // The activated signal comes from the user's choice, not from setCurrentIndex, so filling the
    // list doesn't write to the profile.
    connect(m_combo, qOverload<int>(&QComboBox::activated), this,
            &EditProfileTextfieldComboField::countryChosen);
}

void EditProfileTextfieldComboField::fillCountryList(const QStringList& codes, const QString& localCountry) {
    m_combo->clear();
    m_sortedCountryCodes.clear();
    QMap<QString, QString> byName; // QString's order is the plain code-point order
    for (const QString& code : codes)
        if (const std::optional<QString> name = LocaleText::localizedCountryName(code))
            byName.insert(*name, code);
    for (auto it = byName.constBegin(); it != byName.constEnd(); ++it) {
        m_sortedCountryCodes << it.value();
        m_combo->addItem(it.key());
    }
    // A country that isn't in the list gives -1, which leaves the box without a selection instead
    // of on its first row.
    const qsizetype local = m_sortedCountryCodes.indexOf(localCountry);
    m_combo->setCurrentIndex(int(local));
}

void EditProfileTextfieldComboField::countryChosen() {
    EditProfileHost* host = parentVC();
    const int index = m_combo->currentIndex();
    if (!host || index < 0 || index >= m_sortedCountryCodes.size())
        return;
    const PlayerProfilePtr profile = host->editedProfile();
    if (!profile)
        return;
    profile->setCountryCode(m_sortedCountryCodes.at(index));
    // The code "00" is saved like the others, but shown as "not specified" instead of a country
    // name.
    if (profile->countryCode() != QLatin1String("00"))
        showCountry(profile->countryCode());
    else
        showValue(L(QStringLiteral("not specified")));
    host->saveProfile(false, {});
}

} // namespace qv
