#pragma once

#include "ui/kit/EditProfileTextfieldField.h"

#include <QStringList>

namespace qv {

class FocusRingComboBox;

// The country row: the single-line row with the list of countries by their names in the current
// locale. A choice writes the profile's country and saves it.
class EditProfileTextfieldComboField : public EditProfileTextfieldField {
    Q_OBJECT
public:
    explicit EditProfileTextfieldComboField(QWidget* parent = nullptr);

    FocusRingComboBox* combo() const { return m_combo; }
    const QStringList& sortedCountryCodes() const { return m_sortedCountryCodes; }

    // Names in plain code-point order (a later code with the same name wins); the locale's own
    // country selected.
    void fillCountryList(const QStringList& codes, const QString& localCountry);
    void countryChosen();

private:
    FocusRingComboBox* m_combo = nullptr;
    QStringList m_sortedCountryCodes;
};

} // namespace qv
