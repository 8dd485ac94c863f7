/*
 * Builds and runs a form with which the player proposes a new club to a federation. Edits in the
 * text fields and a pick in the country list both lead to checkFields, which alone decides whether
 * the send button is enabled once the form is built. The picked country lives in
 * m_selectedCountry, apart from the row highlighted in the list, and stays at kNoCountry until the
 * player picks. Sending goes through ClubService; on success the created club is stored in the
 * core and a popup leads back to the previous screen.
 */
#include "ui/federations/QVXSuggestClubViewController.h"

#include "calls/ClubService.h"
#include "federations/FederationRules.h"
#include "model/EnvInfo.h"
#include "model/LocaleText.h"
#include "platform/ActivityToken.h"
#include "platform/Localization.h"
#include "records/PlayerInfo.h"
#include "session/QVCore.h"
#include "ui/federations/FederationViews.h"
#include "ui/federations/QVXFederationViewController.h"
#include "ui/kit/ComboBoxExtensions.h"
#include "ui/kit/ComboListInWindow.h"
#include "ui/kit/FocusRingTextfield.h"
#include "ui/kit/FormWheelGuard.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/SuggestClubSetup.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

namespace {

constexpr int kFormWidth = 520;
constexpr int kFieldHeight = 32;

// Appends the mark that the subtitle's note on mandatory fields refers to; the optional email,
// phone and contact fields use the bare text.
QString required(const char* key) {
    return L(QLatin1String(key)) + QStringLiteral(" *");
}

void colourText(QLineEdit* field, const QColor& color) {
    ViewUtils::setPaletteColor(field, QPalette::Text, color);
}

} // namespace

QVXSuggestClubViewController::QVXSuggestClubViewController(const SuggestClubSetup& setup, QWidget* parent)
    : QVXViewController(parent)
    , m_federation(setup.federation)
    , m_selectedCountry(FederationRules::kNoCountry) {}

void QVXSuggestClubViewController::initView() {
    setAutoFillBackground(true);
    ViewUtils::setPaletteColor(this, QPalette::Window, QVColors::lightBackground());
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    m_header = new QWidget(this);
    m_header->setAutoFillBackground(true);
    ViewUtils::setPaletteColor(m_header, QPalette::Window, QVColors::darkBlue());
    m_header->setFixedHeight(QVXFederationViewController::kHeaderHeight);
    root->addWidget(m_header);

    // The content widget has no parent until setWidget hands it to the scroll area, which then
    // owns it. As it resizes with the area, the two equal stretches keep the fixed-width form in
    // the middle.
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* contentView = new QWidget;
    contentView->setAutoFillBackground(true);
    ViewUtils::setPaletteColor(contentView, QPalette::Window, QVColors::lightBackground());
    auto* centre = new QHBoxLayout(contentView);
    auto* form = new QVBoxLayout;
    form->setSpacing(10);
    centre->addStretch(1);
    centre->addLayout(form);
    centre->addStretch(1);
    scroll->setWidget(contentView);
    root->addWidget(scroll, 1);

    m_titleLabel =
        FederationViews::label(contentView, UIDefs::boldFontOfSize(16), L(QStringLiteral("suggestClub")));
    m_subtitleLabel = FederationViews::label(contentView, UIDefs::fontOfSize(14),
                                             L(QStringLiteral("suggestClubSubtitle")) + QLatin1Char('\n') +
                                                 L(QStringLiteral("mandatoryFields")));
    m_subtitleLabel->setWordWrap(true);
    m_titleLabel->setFixedWidth(kFormWidth);
    m_subtitleLabel->setFixedWidth(kFormWidth);
    form->addSpacing(20);
    form->addWidget(m_titleLabel);
    form->addWidget(m_subtitleLabel);
    form->addSpacing(6);

    // Adds each field to the form as it is created, so the order of the calls below is the order
    // on screen.
    const auto field = [&](const QString& placeholder) {
        auto* f = new FocusRingTextfield(contentView);
        f->setFixedSize(kFormWidth, kFieldHeight);
        f->setFont(UIDefs::fontOfSize(14));
        colourText(f, QVColors::textOnBackground());
        ViewUtils::setPaletteColor(f, QPalette::Base, QVColors::lightBackground());
        f->setPlaceholderText(placeholder);
        form->addWidget(f);
        return f;
    };
    m_name = field(required("clubName"));
    m_address = field(required("address"));
    m_city = field(required("town"));
    m_zipCode = field(required("zipcode"));
    m_state = field(required("state"));

    auto* countryRow = new QHBoxLayout;
    countryRow->setSpacing(4);
    m_country = new FocusRingTextfield(contentView);
    // The row adds up to the width of the other fields: 480 for this field, 4 of spacing and 36
    // for the arrow make 520.
    m_country->setFixedSize(kFormWidth - 40, kFieldHeight);
    m_country->setFont(UIDefs::fontOfSize(14));
    m_country->setReadOnly(true);
    ViewUtils::setPaletteColor(m_country, QPalette::Base, QVColors::lightBackground());
    // The prompt is real text in the placeholder colour, not a placeholder. onCountryBox replaces
    // it and switches to the normal text colour, and checkFields never reads this field, so the
    // prompt cannot pass for an answer.
    m_country->setText(required("Country"));
    colourText(m_country, QVColors::textPlaceholder());
    m_countryComboBox = new QComboBox(contentView);
    m_countryComboBox->setFixedSize(36, kFieldHeight);
    m_countryComboBox->view()->setMinimumWidth(kFormWidth - 40);
    // Only the arrow shows here; the picked country is read in the field beside it.
    ViewUtils::setPaletteColor(m_countryComboBox, QPalette::ButtonText, Qt::transparent);
    ViewUtils::setPaletteColor(m_countryComboBox, QPalette::Text, Qt::transparent);
    ViewUtils::setPaletteColor(m_countryComboBox->view(), QPalette::Text, QVColors::textOnBackground());
    // The list opens under the field it fills, inside the window.
    ComboListInWindow::install(m_countryComboBox, m_country);
    FormWheelGuard::install(m_countryComboBox);
    countryRow->addWidget(m_country);
    countryRow->addWidget(m_countryComboBox);
    form->addLayout(countryRow);

    m_email = field(L(QStringLiteral("clubEmail")));
    m_phone = field(L(QStringLiteral("phoneNumber")));
    m_contact = field(L(QStringLiteral("clubContact")));

    m_validateBtn = new QVXRoundedButton(QRect(0, 0, 200, 40), contentView);
    m_validateBtn->setColor(QVColors::green());
    m_validateBtn->setTitle(L(QStringLiteral("validateSuggestion")));
    m_validateBtn->setTitleColor(Qt::white);
    // The title plus 60 sets the width, with 220 as the least: a title 140 wide gives 220, one 200
    // wide gives 260.
    m_validateBtn->setFixedSize(
        std::max(220, QFontMetrics(UIDefs::boldFontOfSize(17)).horizontalAdvance(m_validateBtn->text()) + 60),
        40);
    // Nothing is filled in yet. The fields are connected further down, once the button exists,
    // because checkFields uses it.
    m_validateBtn->setEnabled(false);
    form->addSpacing(10);
    form->addWidget(m_validateBtn, 0, Qt::AlignHCenter);
    form->addStretch(1);

    for (FocusRingTextfield* f : {m_name, m_address, m_city, m_zipCode, m_state, m_email, m_phone, m_contact})
        connect(f, &QLineEdit::textChanged, this, &QVXSuggestClubViewController::checkFields);
    // The activated signal comes only from a choice by the user, so filling the list and setting
    // its index in setupCountries does not count as a pick.
    connect(m_countryComboBox, &QComboBox::activated, this, &QVXSuggestClubViewController::onCountryBox);
    connect(m_validateBtn, &QAbstractButton::clicked, this, &QVXSuggestClubViewController::onValidate);
    // The handler is stored in another widget, so it holds a guarded pointer and does nothing to
    // the list once the combo box is gone.
    const QPointer<QComboBox> combo(m_countryComboBox);
    m_country->setFirstResponderHandler([combo](FocusRingTextfield*) {
        QVXPopupManager::sharedManager().closePopover();
        if (combo)
            ComboBoxExtensions::setExpanded(combo, true);
    });
    // Chains the fields in the order they are shown. The country field takes part, but its arrow
    // box is not put in the chain.
    QWidget* previous = m_name;
    for (QWidget* next : std::initializer_list<QWidget*>{m_address, m_city, m_zipCode, m_state, m_country,
                                                         m_email, m_phone, m_contact}) {
        setTabOrder(previous, next);
        previous = next;
    }
    setupCountries();
}

// Fills the list and highlights a likely country: the federation's own, else the one in the
// player's profile. The row number of an entry is its index in m_sortedCountryCodes, which
// onCountryBox relies on, so both must be filled together and in the same order.
void QVXSuggestClubViewController::setupCountries() {
    m_countryComboBox->setFont(UIDefs::fontOfSize(16));
    m_countryComboBox->clear();
    m_sortedCountryCodes = EnvInfo::getSortedCountryCodes(&LocaleText::countryName);
    // A code without a name still gets an empty row; skipping it would shift the rows after it
    // against the codes.
    for (const QString& code : std::as_const(m_sortedCountryCodes))
        m_countryComboBox->addItem(LocaleText::countryName(code).value_or(QString()));
    // Only highlighted: nothing is picked until the player picks.
    qsizetype at = -1;
    if (m_federation && m_federation->countryCode())
        at = m_sortedCountryCodes.indexOf(*m_federation->countryCode());
    // Reached when the federation is missing or has no country, and also when its code is not in
    // the list.
    if (at < 0) {
        const PlayerInfoPtr player = QVCore::sharedCore().player();
        if (player && player->profile())
            at = m_sortedCountryCodes.indexOf(player->profile()->countryCode());
    }
    // If neither country was found the index is still -1, which leaves the combo box without a
    // current row.
    m_countryComboBox->setCurrentIndex(int(at));
}

// Turns the chosen row into a country code. m_selectedCountry has to be set before checkFields,
// which reads it to decide on the button.
void QVXSuggestClubViewController::onCountryBox(int index) {
    if (index < 0 || index >= m_sortedCountryCodes.size())
        return;
    m_selectedCountry = m_sortedCountryCodes.at(index);
    checkFields();
    showCountry(m_selectedCountry);
    colourText(m_country, QVColors::textOnBackground());
}

// Shows a country's name in the read-only field, or clears it for an empty code or kNoCountry. A
// code without a name also leaves the field blank.
void QVXSuggestClubViewController::showCountry(const QString& code) {
    if (code.isEmpty() || code == FederationRules::kNoCountry) {
        m_country->clear();
        return;
    }
    m_country->setAlignment(Qt::AlignCenter);
    m_country->setText(LocaleText::countryName(code).value_or(QString()));
}

// Passes the five mandatory texts and the picked country to the rules. Email, phone and contact
// also trigger this check but have no part in its result.
void QVXSuggestClubViewController::checkFields() {
    m_validateBtn->setEnabled(FederationRules::canSendClub(
        {m_name->text(), m_address->text(), m_city->text(), m_zipCode->text(), m_state->text()},
        m_selectedCountry));
    m_validateBtn->update();
}

// Copies the form into a request and sends it. Without a federation there is no one to send it to,
// so nothing happens.
void QVXSuggestClubViewController::onValidate() {
    if (!m_federation)
        return;
    ClubService::NewClub club;
    club.federationID = m_federation->ID().value_or(QString());
    club.name = m_name->text();
    club.address = m_address->text();
    club.city = m_city->text();
    club.zipCode = m_zipCode->text();
    club.region = m_state->text();
    club.country = m_selectedCountry;
    club.email = m_email->text();
    club.phoneNumber = m_phone->text();
    club.contactName = m_contact->text();
    // The token is shared with the reply callback, which releases it first, before any early
    // return, so the activity ends on success, on failure and when the screen has gone.
    const auto hold = std::make_shared<ActivityToken>(QVXMainWindowController::wController().holdActivity());
    const QPointer<QVXSuggestClubViewController> self(this);
    ClubService(QVCore::sharedCore().coreServer())
        .insertClub(club, [self, hold](const ClubPtr& created, const ErrorPtr& error) {
            hold->release();
            if (!self)
                return;
            // No club in the reply means failure: the error is passed on and the form stays as it
            // was, ready for another try.
            if (!created) {
                QVXMainWindowController::wController().handleError(error);
                return;
            }
            QVCore::sharedCore().setClub(created);
            QVXPopupManager::sharedManager().showInfoPopup(L(QStringLiteral("suggestClubOkTitle")),
                                                           L(QStringLiteral("suggestClubOkMessage")),
                                                           L(QStringLiteral("Ok")), [self] {
                                                               // The popup can be answered after this screen is
                                                               // gone, so the pointer is tested a second time.
                                                               if (!self)
                                                                   return;
                                                               if (MainScreen* main = mainScreenFor(self))
                                                                   main->showPrevious();
                                                           });
        });
}

} // namespace qv
