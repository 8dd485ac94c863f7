/*
 * A form screen for a new club, with text fields for its details, a combo box for the country and
 * a button to confirm. It keeps the federation and the chosen country beside raw pointers to its
 * widgets, and the getters hand those pointers out as they are. The pointers start null, so a
 * getter read before the widgets are created returns null.
 */
#pragma once

#include "records/Federation.h"
#include "ui/shell/QVXViewController.h"

#include <QStringList>

class QComboBox;
class QLabel;
class QScrollArea;

namespace qv {

// These classes appear here only as pointers, so a file that calls into the widgets must include
// their own headers.
class FocusRingTextfield;
class QVXRoundedButton;
struct SuggestClubSetup;

// The form in which the player proposes a club the federation's list lacks. Sent only with the
// five required texts and a picked country; the server's new club becomes the player's.
class QVXSuggestClubViewController : public QVXViewController {
    Q_OBJECT
public:
    // Inline gives the program a single instance, which screenClass() returns too. It is built
    // during static initialisation, so another static's initialiser must not rely on it.
    static inline const QString kScreenClass = QStringLiteral("QVXSuggestClubViewController");

    explicit QVXSuggestClubViewController(const SuggestClubSetup& setup, QWidget* parent = nullptr);
    QString screenClass() const override { return kScreenClass; }

    // This getter and the next two return references into the controller; copy the value if it
    // must outlive the screen.
    const FederationPtr& federation() const { return m_federation; }
    const QString& selectedCountry() const { return m_selectedCountry; }
    const QStringList& sortedCountryCodes() const { return m_sortedCountryCodes; }

    FocusRingTextfield* nameTextfield() const { return m_name; }
    FocusRingTextfield* addressTextfield() const { return m_address; }
    FocusRingTextfield* cityTextfield() const { return m_city; }
    FocusRingTextfield* zipCodeTextfield() const { return m_zipCode; }
    FocusRingTextfield* stateTextfield() const { return m_state; }
    FocusRingTextfield* countryTextfield() const { return m_country; }
    FocusRingTextfield* emailTextfield() const { return m_email; }
    FocusRingTextfield* phoneTextfield() const { return m_phone; }
    FocusRingTextfield* contactTextfield() const { return m_contact; }
    QComboBox* countryComboBox() const { return m_countryComboBox; }
    QVXRoundedButton* validateBtn() const { return m_validateBtn; }

    void checkFields();
    void onCountryBox(int index);
    void onValidate();

protected:
    void initView() override;

private:
    void setupCountries();
    void showCountry(const QString& code);

    FederationPtr m_federation;
    QString m_selectedCountry;
    QStringList m_sortedCountryCodes;
    QWidget* m_header = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_subtitleLabel = nullptr;
    FocusRingTextfield* m_name = nullptr;
    FocusRingTextfield* m_address = nullptr;
    FocusRingTextfield* m_city = nullptr;
    FocusRingTextfield* m_zipCode = nullptr;
    FocusRingTextfield* m_state = nullptr;
    FocusRingTextfield* m_country = nullptr;
    FocusRingTextfield* m_email = nullptr;
    FocusRingTextfield* m_phone = nullptr;
    FocusRingTextfield* m_contact = nullptr;
    QComboBox* m_countryComboBox = nullptr;
    QVXRoundedButton* m_validateBtn = nullptr;
};

} // namespace qv
