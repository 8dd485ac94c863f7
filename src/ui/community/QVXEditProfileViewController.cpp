/*
 * Builds the player's profile form and keeps it in step with the session's player record. initView
 * lays out the rows once and ties them to their editors through focus; updateFields then copies
 * the record into them whenever the screen appears or new data is taken over. Free text is read
 * back only by saveProfile, which runs on leaving the screen and after a gender or birth date
 * choice, and sends the whole profile. E-mail, password, pseudo and federation are edited in
 * screens of their own, and the picture goes to the server by a separate call. Server answers can
 * come after the editor is gone, so the callbacks hold it through a QPointer and test it before
 * use.
 */
#include "ui/community/QVXEditProfileViewController.h"

#include "calls/PlayerService.h"
#include "community/ProfileFormRules.h"
#include "model/EnvInfo.h"
#include "model/LocaleText.h"
#include "platform/ActivityToken.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "records/Club.h"
#include "records/Federation.h"
#include "session/QVCache.h"
#include "session/QVCore.h"
#include "session/SessionPlayers.h"
#include "session/SessionRef.h"
#include "session/StoredAccounts.h"
#include "ui/community/EditProfileTextfieldComboField.h"
#include "ui/community/EditProfileTextviewField.h"
#include "ui/kit/AvatarJpeg.h"
#include "ui/kit/ComboBoxExtensions.h"
#include "ui/kit/EditProfileTextfieldField.h"
#include "ui/kit/FileOpenPanel.h"
#include "ui/kit/FocusRingComboBox.h"
#include "ui/kit/FocusRingTextView.h"
#include "ui/kit/FocusRingTextfield.h"
#include "ui/kit/KitShell.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXAvatarView.h"
#include "ui/kit/QVXPopupDatePicker.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/UINotifications.h"
#include "ui/kit/ViewUtils.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/QVXChoosePseudoViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/QVXPopupButtonData.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/QVXPromptEmailViewController.h"
#include "ui/shell/QVXPromptPasswordViewController.h"
#include "ui/shell/ScreenFactory.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qv {

namespace {

QVXMainWindowController& wc() {
    return QVXMainWindowController::wController();
}

// Does nothing when the screen is not inside a main screen.
void goBack(QWidget* screen) {
    if (MainScreen* main = mainScreenFor(screen))
        main->showPrevious();
}

// The row fills the given container and gets the editor in both roles of setParentVC. Template,
// since the form mixes plain text, combo and text view rows that need the same wiring.
template <typename Row> Row* makeRow(QWidget* container, QVXEditProfileViewController* host) {
    auto* row = new Row;
    row->fillContainer(container);
    row->setParentVC(host, host);
    return row;
}

// For rows whose value is chosen, not typed: the text can't be edited and a small down triangle is
// shown as the icon. The field still takes focus, which is what opens the chooser.
void readOnly(EditProfileTextfieldField* row) {
    row->textfield()->setReadOnly(true);
    row->icon()->setText(QStringLiteral("\u25BE"));
    row->icon()->show();
}

} // namespace

QVXEditProfileViewController::QVXEditProfileViewController(QWidget* parent)
    : QVXViewController(parent) {}

// Returns a box whose vertical layout holds only the bold title so far; container() appends the
// rows below it.
QWidget* QVXEditProfileViewController::section(QWidget* parent, const QString& titleKey) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* title = new QLabel(L(titleKey), box);
    title->setTextFormat(Qt::PlainText);
    title->setFont(UIDefs::boldFontOfSize(16));
    ViewUtils::setPaletteColor(title, QPalette::WindowText, QVColors::textOnBackground());
    column->addWidget(title);
    return box;
}

// The argument must come from section(), since its layout is used without a check. Rows appear in
// the order of these calls. 48 is a minimum, so a caller may ask for more, as the description row
// does.
QWidget* QVXEditProfileViewController::container(QWidget* section) {
    auto* view = new QWidget(section);
    view->setMinimumHeight(48);
    section->layout()->addWidget(view);
    return view;
}

// The header with the picture stays fixed at the top and only the form below it scrolls. Fills in
// no player data: that is left to updateFields, which can run again and again on the same rows.
void QVXEditProfileViewController::initView() {
    setAutoFillBackground(true);
    ViewUtils::setPaletteColor(this, QPalette::Window, QVColors::lightBackground());
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto* header = new QWidget(this);
    header->setAutoFillBackground(true);
    ViewUtils::setPaletteColor(header, QPalette::Window, QVColors::darkBlue());
    header->setFixedHeight(140);
    auto* headerRow = new QVBoxLayout(header);
    m_avatar = new QVXAvatarView(header);
    m_avatar->setFixedSize(100, 100);
    m_avatar->setClickable(false);
    m_avatar->setDontShowBorder(true);
    headerRow->addWidget(m_avatar, 0, Qt::AlignCenter);
    // A child of the avatar rather than of the header, so it lies over the picture. Its geometry
    // is in avatar coordinates: 74 + 26 = 100, so the half-transparent strip covers the bottom
    // edge of the 100 by 100 picture across its full width.
    m_editAvatarBtn = new QVXRoundedButton(m_avatar);
    m_editAvatarBtn->setTitle(L(QStringLiteral("Edit")) + QLatin1Char(' '));
    m_editAvatarBtn->setFont(UIDefs::fontOfSize(15));
    m_editAvatarBtn->setTitleColor(Qt::white);
    m_editAvatarBtn->setColor(QColor(0, 0, 0, 128));
    m_editAvatarBtn->setRadius(0);
    m_editAvatarBtn->setDrawShadow(false);
    m_editAvatarBtn->setGeometry(0, 74, 100, 26);
    connect(m_editAvatarBtn, &QAbstractButton::clicked, this, &QVXEditProfileViewController::onPhoto);
    root->addWidget(header);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the form follow the width of the scroll area instead of keeping its own size.
    scroll->setWidgetResizable(true);
    auto* content = new QWidget(scroll);
    content->setAutoFillBackground(true);
    ViewUtils::setPaletteColor(content, QPalette::Window, QVColors::lightBackground());
    auto* form = new QVBoxLayout(content);
    form->setContentsMargins(40, 20, 40, 30);
    form->setSpacing(24);
    scroll->setWidget(content);
    root->addWidget(scroll, 1);

    QWidget* connection = section(content, QStringLiteral("connectionInfos"));
    QWidget* personal = section(content, QStringLiteral("personalInfos"));
    QWidget* federation = section(content, QStringLiteral("federationAndClub"));
    for (QWidget* box : {connection, personal, federation})
        form->addWidget(box);
    // Spare height goes below the last section, so that the sections are not pulled apart in a
    // tall window.
    form->addStretch(1);

    m_pseudoField = makeRow<EditProfileTextfieldField>(container(connection), this);
    // The containers of the e-mail and password rows are kept as members because updateFields
    // hides them as a whole; the other containers are not needed again.
    m_emailView = container(connection);
    m_emailField = makeRow<EditProfileTextfieldField>(m_emailView, this);
    m_passwordView = container(connection);
    m_passwordField = makeRow<EditProfileTextfieldField>(m_passwordView, this);
    m_passwordField->setHideText(true);
    m_nameField = makeRow<EditProfileTextfieldField>(container(personal), this);
    m_firstNameField = makeRow<EditProfileTextfieldField>(container(personal), this);
    m_genreField = makeRow<EditProfileTextfieldField>(container(personal), this);
    m_countryField = makeRow<EditProfileTextfieldComboField>(container(personal), this);
    m_countryField->fillCountryList(EnvInfo::sharedEnvInfo().getCountryArray(), EnvInfo::getCountryCode());
    m_cityField = makeRow<EditProfileTextfieldField>(container(personal), this);
    m_birthDateField = makeRow<EditProfileTextfieldField>(container(personal), this);
    QWidget* about = container(personal);
    // Raises the 48 set by container(), to leave room for several lines of text.
    about->setMinimumHeight(110);
    m_descriptionField = makeRow<EditProfileTextviewField>(about, this);
    m_federationField = makeRow<EditProfileTextfieldField>(container(federation), this);
    m_clubField = makeRow<EditProfileTextfieldField>(container(federation), this);

    const std::pair<EditProfileTextfieldField*, const char*> titles[] = {
        {m_nameField, "lastName"},     {m_firstNameField, "firstName"},
        {m_genreField, "gender"},      {m_birthDateField, "birthday"},
        {m_cityField, "town"},         {m_countryField, "Country"},
        {m_pseudoField, "Pseudo"},     {m_emailField, "e-mail"},
        {m_passwordField, "Password"}, {m_federationField, "federation"},
        {m_clubField, "club"}};
    for (const auto& [row, key] : titles)
        row->setTitleString(L(QLatin1String(key)));
    m_descriptionField->title()->setText(L(QStringLiteral("About me")));
    // The cast is needed because the braced list must have a single element type, and the country
    // row is of a derived class.
    for (EditProfileTextfieldField* row :
         {m_birthDateField, static_cast<EditProfileTextfieldField*>(m_countryField), m_genreField})
        readOnly(row);

    // The handlers hold the editor weakly: a row outlives no editor, but a queued focus may.
    const QPointer<QVXEditProfileViewController> self(this);
    // Ties a row to a method of the editor that runs when the row's field takes focus. The rows
    // that need the field itself or more than one step set their handlers separately below; the
    // pseudo row gets its handler in updateFields.
    const auto on = [self](EditProfileTextfieldField* row, void (QVXEditProfileViewController::*action)()) {
        row->textfield()->setFirstResponderHandler([self, action](FocusRingTextfield*) {
            if (self)
                (self->*action)();
        });
    };
    on(m_emailField, &QVXEditProfileViewController::editEmail);
    on(m_passwordField, &QVXEditProfileViewController::editPassword);
    on(m_genreField, &QVXEditProfileViewController::chooseGender);
    on(m_federationField, &QVXEditProfileViewController::showFederation);
    on(m_clubField, &QVXEditProfileViewController::showFederation);
    m_birthDateField->textfield()->setFirstResponderHandler([self](FocusRingTextfield* field) {
        if (self)
            self->showBirthDatePicker(field);
    });
    m_countryField->textfield()->setFirstResponderHandler([self](FocusRingTextfield*) {
        if (!self)
            return;
        // Another row's popover, such as the birth date picker, may still be open; it is closed
        // before the country list unfolds.
        QVXPopupManager::sharedManager().closePopover();
        ComboBoxExtensions::setExpanded(self->m_countryField->combo(), true);
    });
}

// Takes the record afresh each time, since it may have changed while the screen was hidden.
// Without a player or a profile there is nothing to edit, and the previous screen comes back.
void QVXEditProfileViewController::viewWillAppear() {
    QVXViewController::viewWillAppear();
    m_playerInfo = QVCore::sharedCore().playerInfo();
    m_profile = m_playerInfo ? m_playerInfo->profile() : nullptr;
    if (m_playerInfo && m_profile)
        updateFields();
    else
        goBack(this);
}

// Typed names, town and description have no save button or handler of their own here; leaving the
// screen is what sends them. No activity is shown, and the answer may arrive after the editor is
// deleted, which saveProfile allows for.
void QVXEditProfileViewController::viewWillDisappear() {
    QVXViewController::viewWillDisappear();
    saveProfile(false, {});
}

// Rereads the player from the session, so a caller with a new record must put it there first, as
// updateAvatar does. A missing profile is left to updateFields, which then goes back.
void QVXEditProfileViewController::refesh() {
    m_playerInfo = QVCore::sharedCore().playerInfo();
    m_profile = m_playerInfo ? m_playerInfo->profile() : nullptr;
    updateFields();
}

QString QVXEditProfileViewController::birthDateText(const QDateTime& date) const {
    return LocaleText::mediumDate(date.toLocalTime().date());
}

// Copies the record into the rows. Runs on appearing, after an accepted save and from refesh, so
// it can come while the player is typing; fill protects the plain text rows in that case and the
// description has the same test of its own.
void QVXEditProfileViewController::updateFields() {
    // The rows are used below without null checks, so the view has to exist even when the call
    // comes before the screen was shown.
    loadViewIfNeeded();
    if (!m_playerInfo || !m_profile) {
        goBack(this);
        return;
    }
    const PlayerInfo& info = *m_playerInfo;
    const PlayerProfile& profile = *m_profile;
    // The row being typed in keeps its text: the next save sends it.
    const auto fill = [](EditProfileTextfieldField* row, const std::optional<QString>& value) {
        if (!row->textfield()->hasFocus())
            row->showValue(value);
    };
    m_avatar->setPlayerID(info.playerID(), profile.hasPhoto());

    fill(m_pseudoField, info.pseudo());
    // When the pseudo may not be changed, the row is read-only and Tab skips it, but ClickFocus
    // still lets a click focus it. That click runs editPseudo, which explains the refusal; with no
    // focus at all the player would get no answer.
    const bool mayChange = info.pseudoChange();
    m_pseudoField->icon()->setVisible(mayChange);
    m_pseudoField->textfield()->setReadOnly(!mayChange);
    m_pseudoField->textfield()->setFocusPolicy(mayChange ? Qt::StrongFocus : Qt::ClickFocus);
    const QPointer<QVXEditProfileViewController> self(this);
    m_pseudoField->textfield()->setFirstResponderHandler([self](FocusRingTextfield*) {
        if (self)
            self->editPseudo();
    });

    // Only their prompts change these two, and a closing prompt hands the focus back to its row.
    m_emailField->showValue(info.hasEmail() ? info.email() : std::nullopt);
    // A fixed mark: the stored password never reaches the form.
    m_passwordField->showValue(info.hasPassword() ? std::optional<QString>(ProfileFormRules::kPasswordMask)
                                                  : std::nullopt);
    fill(m_nameField, profile.lastName());
    fill(m_firstNameField, profile.firstName());
    // genderKey gives the key of a localized text. An empty key means no gender to show and must
    // not go through the lookup.
    const QString gender = ProfileFormRules::genderKey(qint32(profile.sex()));
    m_genreField->showValue(gender.isEmpty() ? QString() : L(gender));
    // The order matters: the date is dereferenced only after isNoBirthDate has ruled out a missing
    // one, so that test must keep answering true for an empty optional.
    m_birthDateField->showValue(ProfileFormRules::isNoBirthDate(profile.birthDate())
                                    ? std::nullopt
                                    : std::optional<QString>(birthDateText(*profile.birthDate())));
    fill(m_cityField, profile.town());
    m_countryField->showCountry(profile.countryCode());
    if (!m_descriptionField->textView()->hasFocus())
        m_descriptionField->showText(profile.playerDescription());

    const FederationPtr federation = QVCore::sharedCore().federation();
    const std::optional<QString> federationText =
        federation ? ProfileFormRules::federationText(federation->shortName(), federation->name())
                   : std::nullopt;
    m_federationField->showValue(federationText);
    const ClubPtr club = QVCore::sharedCore().club();
    // A club is shown only next to a federation text. With a club set but no federation, both rows
    // are empty. The pending label is passed along for clubText to use with the validated state.
    m_clubField->showValue(federationText && club
                               ? ProfileFormRules::clubText(club->name(), club->validated(),
                                                            L(QStringLiteral("pendingValidation")))
                               : std::nullopt);

    // An account signed in with Apple shows neither e-mail nor password row. Hiding the
    // containers, not just the rows, makes the layout close the gap. Without stored accounts both
    // rows stay visible.
    const StoredAccounts* accounts = QVCore::sharedCore().accounts();
    const bool apple = accounts && accounts->isLoggedWithApple();
    m_emailView->setVisible(!apple);
    m_passwordView->setVisible(!apple);
}

// Writes the typed texts into the session's profile and sends that whole profile, so fields set
// just before the call, such as the birth date, go with it. With no profile or before the form is
// built it returns at once, without running completion. Otherwise completion runs after the
// answer, whether the save succeeded or not, and even if the editor is gone.
void QVXEditProfileViewController::saveProfile(bool showActivity, std::function<void()> completion) {
    // Taken from the session rather than from m_playerInfo, which may be older.
    const std::shared_ptr<const PlayerInfo> info = QVCore::sharedCore().playerInfo();
    const PlayerProfilePtr profile = info ? info->profile() : nullptr;
    if (!profile || !m_nameField)
        return;
    profile->setLastName(m_nameField->textfield()->text());
    profile->setFirstName(m_firstNameField->textfield()->text());
    // Goes through flattenedDescription, unlike the other texts, because this row is a multi-line
    // text view.
    profile->setPlayerDescription(
        ProfileFormRules::flattenedDescription(m_descriptionField->textView()->toPlainText()));
    profile->setTown(m_cityField->textfield()->text());
    m_needsSave = false;
    ActivityToken token;
    // Held only on request; saves made in passing, on leaving or after a choice, stay silent. The
    // callback releases it before anything else.
    if (showActivity)
        token = wc().holdActivity();
    // Numbers the saves so that only the newest answer touches the form. With saves 4 and 5 under
    // way, the answer to 4 finds m_saveGeneration at 5 and is ignored, error included; the answer
    // to 5 is applied. Otherwise a late answer could put older values back into the rows.
    const quint64 generation = ++m_saveGeneration;
    const QPointer<QVXEditProfileViewController> self(this);
    QVCore::sharedCore().players().setPlayerProfile(
        *profile,
        [self, generation, token, completion](const PlayerInfoPtr& answer, const ErrorPtr& error) mutable {
            token.release();
            // The answer replaces the editor's record before updateFields, which reads the members
            // and not the answer.
            if (self && generation == self->m_saveGeneration) {
                if (answer) {
                    self->m_playerInfo = answer;
                    self->m_profile = answer->profile();
                    self->updateFields();
                } else {
                    wc().handleError(error);
                }
            } else if (!self && !answer) {
                // The save made on leaving often ends up here: the editor is gone, but the player
                // should still learn that the changes were not stored. A success needs nothing
                // more.
                wc().handleError(error);
            }
            if (completion)
                completion();
        });
}

// Runs when the e-mail row takes focus. The address is changed by the prompt, never in the row
// itself.
void QVXEditProfileViewController::editEmail() {
    const std::shared_ptr<const PlayerInfo> info = QVCore::sharedCore().playerInfo();
    if (!info)
        return;
    // Captures nothing, so it can be copied into the password prompt's handler and run after this
    // method has returned. The old address is filled in only for a change.
    const auto emailPrompt = [](const std::optional<QString>& mail, bool change) {
        auto* prompt = new QVXPromptEmailViewController;
        prompt->setType(change ? PromptEmailType::changeEmail : PromptEmailType::addEmail);
        if (change)
            prompt->setInitMail(mail);
        wc().showPopup(prompt);
    };
    // 3 adds a first address, 4 changes the present one directly, and any other result asks for
    // the password first and opens the change prompt only once that is validated.
    switch (ProfileFormRules::emailPromptType(info->hasEmail(), info->hasPassword())) {
    case 3:
        emailPrompt(std::nullopt, false);
        return;
    case 4:
        emailPrompt(info->email(), true);
        return;
    default: {
        auto* prompt = new QVXPromptPasswordViewController;
        prompt->setType(PromptPasswordType::passwordNeededToChangeEmail);
        // Keeps the player record alive until the password is validated; the address shown then is
        // the one from that record.
        prompt->setValidateHandler([info, emailPrompt] { emailPrompt(info->email(), true); });
        wc().showPopup(prompt);
        return;
    }
    }
}

// The same prompt class serves both cases: editing when a password exists, adding one when there
// is none.
void QVXEditProfileViewController::editPassword() {
    const std::shared_ptr<const PlayerInfo> info = QVCore::sharedCore().playerInfo();
    if (!info)
        return;
    auto* prompt = new QVXPromptPasswordViewController;
    prompt->setType(info->hasPassword() ? PromptPasswordType::editPassword : PromptPasswordType::addPassword);
    wc().showPopup(prompt);
}

// Asks the session again whether a change is allowed instead of relying on the row's state, which
// dates from the last updateFields.
void QVXEditProfileViewController::editPseudo() {
    const std::shared_ptr<const PlayerInfo> info = QVCore::sharedCore().playerInfo();
    if (!info)
        return;
    if (!info->pseudoChange()) {
        // The handler runs on taking focus, so the row gives it up here; a further click can then
        // bring the notice again.
        m_pseudoField->textfield()->clearFocus();
        QVXPopupManager::sharedManager().showInfoPopup(L(QStringLiteral("Warning")),
                                                       L(QStringLiteral("pseudoModifNotAllowed")),
                                                       L(QStringLiteral("Close")), {});
        return;
    }
    auto* screen = new QVXChoosePseudoViewController;
    screen->setType(info->hasPseudo() ? ChoosePseudoType::change : ChoosePseudoType::choose);
    screen->setShowCloseBtn(true);
    // Popups still stacked are dropped first, so that none of them comes back when the pseudo
    // screen closes.
    wc().clearPopupStack();
    wc().showPopup(screen, true);
}

void QVXEditProfileViewController::chooseGender() {
    const QPointer<QVXEditProfileViewController> self(this);
    // Shared by both buttons. Closing the popup is outside the test, so it goes away even when the
    // editor or its profile no longer exists.
    const auto choose = [self](qint64 sex) {
        if (self && self->m_profile) {
            self->m_profile->setSex(sex);
            self->saveProfile(false, {});
        }
        QVXPopupManager::sharedManager().closePopup();
    };
    // 1 is stored for the first label, female, and 2 for the second, male. updateFields turns the
    // same numbers back into text through genderKey, so the two places must agree.
    QVXPopupManager::sharedManager().showChoicePopup(
        L(QStringLiteral("gender")), QString(), L(QStringLiteral("gender_female_label")),
        L(QStringLiteral("gender_male_label")), [choose] { choose(1); }, [choose] { choose(2); });
}

// Opens a full screen, not a popup, for both the federation and the club row. It is created by its
// class name through ScreenFactory.
void QVXEditProfileViewController::showFederation() {
    if (MainScreen* main = mainScreenFor(this))
        main->showViewController(ScreenFactory::create(QStringLiteral("QVXFederationViewController")));
}

// The sender is the field the popover is attached to. The picker starts at the stored birth date
// if there is one, and is bounded by earliestBirthDate and the present moment.
void QVXEditProfileViewController::showBirthDatePicker(QWidget* sender) {
    auto* picker = new QVXPopupDatePicker;
    const std::shared_ptr<const PlayerInfo> info = QVCore::sharedCore().playerInfo();
    if (info && info->profile() && info->profile()->birthDate())
        picker->setPickerDateValue(info->profile()->birthDate());
    picker->setMinDate(ProfileFormRules::earliestBirthDate());
    picker->setMaxDate(QDateTime::currentDateTimeUtc());
    const QPointer<QVXEditProfileViewController> self(this);
    picker->setHandler([self](QCalendarWidget* calendar) {
        // Read again when a day is picked: the player record may have been replaced since the
        // picker opened, and the date has to go into the one saveProfile will send.
        const std::shared_ptr<const PlayerInfo> info = QVCore::sharedCore().playerInfo();
        if (calendar && self && info && info->profile()) {
            // Only the day counts, so it is stored as midnight UTC: picking 17 May 1990 gives
            // 1990-05-17 00:00 UTC whatever the computer's time zone.
            const QDateTime date(calendar->selectedDate(), QTime(0, 0), Qt::UTC);
            info->profile()->setBirthDate(date);
            // Shown at once, without waiting for the server's answer to the save.
            self->m_birthDateField->showValue(self->birthDateText(date));
            self->saveProfile(false, {});
        }
        QVXPopupManager::sharedManager().closePopover();
    });
    // Without an installed shell nothing takes over the picker, so it is deleted here.
    if (const auto shell = KitShell::installed())
        shell->showPopover(picker, sender, false);
    else
        delete picker;
}

// Offers two ways to the same method: a file chosen by the player, or no picture at all, which
// updateAvatar takes as removal.
void QVXEditProfileViewController::onPhoto() {
    auto* popup = new QVXPopupBasic;
    popup->popoverBtnListAspect();
    const QPointer<QVXEditProfileViewController> self(this);
    popup->btnStaticDatas = {QVXPopupButtonData::make(
                                 L(QStringLiteral("Photo library")),
                                 [self](QVXRoundedButton*) {
                                     // The popover is closed before the file panel opens, and also
                                     // when the editor is gone.
                                     QVXPopupManager::sharedManager().closePopover();
                                     if (self)
                                         self->choosePhotoFromLibrary();
                                 },
                                 QVColors::buttonGrey()),
                             QVXPopupButtonData::make(
                                 L(QStringLiteral("remove my picture")),
                                 [self](QVXRoundedButton*) {
                                     QVXPopupManager::sharedManager().closePopover();
                                     if (self)
                                         self->updateAvatar(std::nullopt);
                                 },
                                 QVColors::red())};
    QVXPopupManager::sharedManager().showPopover(popup, m_editAvatarBtn, false);
}

// Both a cancelled panel and a file that does not load as a picture end here quietly, leaving the
// present picture as it is. They must not reach updateAvatar as an empty value, since that means
// removal.
void QVXEditProfileViewController::choosePhotoFromLibrary() {
    const std::optional<QString> path = FileOpenPanel::chooseFile(
        this, {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("bmp")});
    if (!path)
        return;
    QImage picture;
    if (!picture.load(*path))
        return;
    updateAvatar(picture);
}

// Uploads a new picture, or removes the present one when image is empty. The two differ only
// before the request: removal sends no JPEG and leaves the cache alone until the answer.
void QVXEditProfileViewController::updateAvatar(const std::optional<QImage>& image) {
    QVCore& core = QVCore::sharedCore();
    const PlayerInfoPtr player = core.player();
    if (!player)
        return;
    const qint64 playerID = player->playerID();
    std::optional<QByteArray> jpeg;
    if (image) {
        // A picture that can't be encoded stops here; going on with an empty jpeg would ask for
        // removal instead.
        jpeg = AvatarJpeg::fromImage(*image);
        if (!jpeg)
            return;
        // The cache gets the picture before the server has answered, decoded from the very bytes
        // being sent, so it matches the upload and not the original file. If the request fails,
        // the entry is cleared again below.
        core.cache().cacheAvatar(QImage::fromData(*jpeg, "JPEG"), playerID);
    }
    const QPointer<QVXEditProfileViewController> self(this);
    // The answer belongs to the session that asked. The callback tests this reference and leaves
    // everything untouched if the session no longer exists.
    const SessionRef session(&core);
    ActivityToken token = wc().holdActivity();
    PlayerService(core.coreServer())
        .setPlayerAvatarWithImage(
            jpeg, [self, session, playerID, token](const PlayerInfoPtr& info, const ErrorPtr& error) mutable {
                // Comes before the session test, so the activity ends on every path, early returns
                // included.
                token.release();
                if (!session)
                    return;
                QVCore& core = *session.data();
                if (!info) {
                    // The server kept the old picture: so does the cache.
                    core.cache().clearAvatar(playerID);
                    if (self)
                        wc().handleError(error);
                    return;
                }
                // Has to precede refesh, which reads the player from the session. The record and
                // the notification are handled without the editor, so the new picture is announced
                // even after the screen was closed.
                core.setPlayerInfo(info);
                // Taken from the server's answer, not from what was sent; it is false after a
                // removal or when the answer has no profile.
                const bool hasAvatar = info->profile() && info->profile()->hasPhoto();
                NotificationCenter::defaultCenter().post(
                    kPlayerAvatarChanged, nullptr,
                    {{QStringLiteral("playerID"), QVariant::fromValue<qint64>(playerID)},
                     {QStringLiteral("hasAvatar"), hasAvatar}});
                if (self)
                    self->refesh();
            });
}

} // namespace qv
