/*
 * Builds and drives a popup that asks for an email address, in one of three modes held in m_type:
 * secure an account, add an address, or change an address with the password as confirmation.
 * initView creates the widgets for all modes, and configureForType then sets texts and visibility
 * before the popup appears. Edits lead to updateValidateButton, whose enabled state on m_btn gates
 * both the click and the Return key before onValidate runs. onValidate makes one of two service
 * calls depending on the mode, and the dismiss handler is either run on closing or passed on to
 * the prompt that follows.
 */
#include "ui/shell/QVXPromptEmailViewController.h"

#include "accounts/FacebookSignIn.h"
#include "accounts/PasswordRules.h"
#include "calls/PlayerService.h"
#include "model/CharacterSet.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "server/CoreServer.h"
#include "session/QVCore.h"
#include "ui/kit/AccountArt.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/UINotifications.h"
#include "ui/kit/ViewUtils.h"
#include "ui/shell/PromptSetup.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace qv {

namespace {

// The password given to confirm a change is wrong.
constexpr qint64 kInvalidPassword = 10126;

QVXMainWindowController& windowController() {
    return QVXMainWindowController::wController();
}

// Opens a screen built elsewhere by name, handing it a kind and a dismiss handler.
QVXViewController* makePrompt(const QString& screenClass, std::optional<int> type,
                              std::function<void()> dismiss) {
    // The screen is looked up by its registered name, so this code needs no include of its class.
    // A nullopt type leaves the choice of kind to the screen's own default.
    return ScreenFactory::create(screenClass, PromptSetup{type, std::move(dismiss)});
}

} // namespace

QVXPromptEmailViewController::QVXPromptEmailViewController(QWidget* parent)
    : AccountPopup(parent) {}

void QVXPromptEmailViewController::registerScreen() {
    // The lambda must accept the same PromptSetup that makePrompt passes, since that struct is how
    // a caller elsewhere hands over the mode and the handler.
    ScreenFactory::registerScreen<PromptSetup>(
        QStringLiteral("QVXPromptEmailViewController"), [](const PromptSetup& setup) {
            auto* screen = new QVXPromptEmailViewController();
            // Without a type the setter is not called, and the screen keeps the mode it was
            // constructed with.
            if (setup.type)
                screen->setTypeValue(*setup.type);
            screen->setDismissHandlerValue(QVariant::fromValue(setup.dismissHandler));
            return screen;
        });
}

bool QVXPromptEmailViewController::isValidEmail(const QString& text) {
    static const QRegularExpression rule(QRegularExpression::anchoredPattern(
        QStringLiteral("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,64}")));
    return rule.match(text).hasMatch();
}

QString QVXPromptEmailViewController::filterPassword(const QString& text) {
    // The cut from PasswordRules is applied first, then whatever is not alphanumeric is dropped
    // from the result, for example a hyphen or a space.
    return CharacterSet::removingCharacters(PasswordRules::cut(text),
                                            CharacterSet::alphanumericCharacters().inverted());
}

bool QVXPromptEmailViewController::isAlphanumeric(const QString& text) {
    return PasswordRules::isClean(text);
}

void QVXPromptEmailViewController::initView() {
    buildFrame();
    closeBtn()->setClickHandler([this](QVXRoundedButton*) { onClose(); });

    m_explLabel = textLabel(QStringLiteral("explLabel"), 18);
    m_explLabel->setTextFormat(Qt::RichText);
    body()->addWidget(m_explLabel);

    m_mailTxtField = new FocusRingTextfield(this);
    m_mailTxtField->setObjectName(QStringLiteral("mailTxtField"));
    m_mailBg = fieldRow(QStringLiteral("mailBg"), AccountArt::named(QStringLiteral("mail"), QSize(30, 30)),
                        m_mailTxtField);
    m_mailCheckImage = new QLabel(m_mailBg);
    m_mailCheckImage->setObjectName(QStringLiteral("mailCheckImage"));
    m_mailCheckImage->setFixedSize(26, 26);
    // The cast is unchecked: it relies on fieldRow giving the row a QHBoxLayout. A change of
    // layout type there would break this line and the password row below.
    static_cast<QHBoxLayout*>(m_mailBg->layout())->addWidget(m_mailCheckImage);
    body()->addWidget(m_mailBg);
    // The cross alone does not say why Validate stays off.
    m_mailHint = textLabel(QStringLiteral("mailHint"), 16);
    // A style sheet colour would win over the palette, so the sheet is cleared before the red is
    // set through the palette.
    m_mailHint->setStyleSheet(QString());
    m_mailHint->setText(L(QStringLiteral("formatEmail")));
    ViewUtils::setPaletteColor(m_mailHint, QPalette::WindowText, QVColors::red());
    m_mailHint->setVisible(false);
    body()->addWidget(m_mailHint);
    m_mailTxtField->installEventFilter(this);
    connect(m_mailTxtField, &QLineEdit::textEdited, this, [this] { updateValidateButton(); });

    m_passwordTxtField = new FocusRingSecureTextfield(this);
    m_passwordTxtField->setObjectName(QStringLiteral("passwordTxtField"));
    m_passwordTxtField->setEchoMode(QLineEdit::Password);
    m_passwordTxtField->setPlaceholderText(L(QStringLiteral("Password")));
    m_passwordBg = fieldRow(QStringLiteral("passwordBg"),
                            AccountArt::named(QStringLiteral("cadenas"), QSize(30, 30)), m_passwordTxtField);
    auto* row = static_cast<QHBoxLayout*>(m_passwordBg->layout());
    m_passwordTxtFieldInsecure = new FocusRingTextfield(m_passwordBg);
    m_passwordTxtFieldInsecure->setObjectName(QStringLiteral("passwordTxtFieldInsecure"));
    m_passwordTxtFieldInsecure->setPlaceholderText(L(QStringLiteral("Password")));
    m_passwordTxtFieldInsecure->setFont(UIDefs::fontOfSize(22));
    m_passwordTxtFieldInsecure->setFrame(false);
    m_passwordTxtFieldInsecure->setPalette(m_passwordTxtField->palette());
    // Both password fields share one row and take turns being visible. A hidden widget takes no
    // room in a layout, so the swap leaves the row looking like a single field.
    row->insertWidget(2, m_passwordTxtFieldInsecure, 1);
    m_seePasswordBtn = eyeButton(m_passwordBg, QStringLiteral("seePasswordBtn"));
    m_seePasswordBtn->setClickHandler([this](QVXRoundedButton*) { onSeePassword(); });
    body()->addWidget(m_passwordBg);
    for (QLineEdit* field : {static_cast<QLineEdit*>(m_passwordTxtField.data()),
                             static_cast<QLineEdit*>(m_passwordTxtFieldInsecure.data())}) {
        field->installEventFilter(this);
        // textEdited fires for user input but not for setText, so passwordChanged can write to
        // both fields without calling itself again.
        connect(field, &QLineEdit::textEdited, this, [this, field] { passwordChanged(field); });
    }
    // Until this call neither field has been hidden. It comes after the eye button is made because
    // it also sets that button's image, and it leaves focus alone while the view is being built.
    setPasswordVisible(m_showPassword, false);

    m_btn = validateButton();
    m_btn->setClickHandler([this](QVXRoundedButton*) { onValidate(); });
    body()->addSpacing(6);
    body()->addWidget(m_btn, 0, Qt::AlignHCenter);

    m_orRow = orRow();
    body()->addWidget(m_orRow);
    m_facebookLoginBtn = facebookButton();
    m_facebookLoginBtn->setClickHandler([this](QVXRoundedButton*) { onFacebookLogin(); });
    body()->addWidget(m_facebookLoginBtn);
}

void QVXPromptEmailViewController::viewWillAppear() {
    // configureForType dereferences widgets that initView creates, so the view has to be loaded
    // first.
    loadViewIfNeeded();
    configureForType();
}

void QVXPromptEmailViewController::configureForType() {
    setCloseVisible(true);
    switch (m_type) {
    case PromptEmailType::dontLoseAccount: {
        titleLabel()->setText(L(QStringLiteral("dontLooseYourAccount")));
        m_explLabel->setText(boldMarkupHtml(L(QStringLiteral("dontLooseYourAccountMessage"))));
        m_explLabel->setVisible(true);
        m_mailTxtField->setPlaceholderText(L(QStringLiteral("Login")));
        break;
    }
    case PromptEmailType::addEmail:
        titleLabel()->setText(L(QStringLiteral("addAnEmail")));
        m_mailTxtField->setPlaceholderText(L(QStringLiteral("Login")));
        break;
    case PromptEmailType::changeEmail:
        titleLabel()->setText(L(QStringLiteral("change my email address")));
        m_mailTxtField->setPlaceholderText(L(QStringLiteral("new email address")));
        // A stored address overwrites the field each time the popup appears. That is why
        // onValidate saves the typed text in m_initMail when a change fails.
        if (m_initMail)
            m_mailTxtField->setText(*m_initMail);
        break;
    }
    if (m_type != PromptEmailType::dontLoseAccount) {
        m_explLabel->clear();
        m_explLabel->setVisible(false);
    }
    m_passwordBg->setVisible(m_type == PromptEmailType::changeEmail);
    // Linking Facebook instead is offered where Facebook is set up.
    const bool facebook = m_type == PromptEmailType::dontLoseAccount && FacebookSignIn::available();
    m_orRow->setVisible(facebook);
    m_facebookLoginBtn->setVisible(facebook);
    m_facebookLoginBtn->setEnabled(facebook);
}

void QVXPromptEmailViewController::viewDidAppear() {
    m_mailTxtField->becomeFirstResponder();
}

void QVXPromptEmailViewController::viewWillDisappear() {
    // The cast gives null when there is no main view controller or it is of another class, and the
    // refresh below is then skipped.
    auto* main = qobject_cast<QVXMainViewController*>(QVXMainWindowController::vController());
    QVXViewController* current = main ? main->getCurrentViewController() : nullptr;
    if (current && current->screenClass() == QLatin1String("QVXEditProfileViewController"))
        current->showChangedData(false);
}

bool QVXPromptEmailViewController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == m_mailTxtField || watched == m_passwordTxtField ||
                                              watched == m_passwordTxtFieldInsecure)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Qt reports the main key as Key_Return and the keypad one as Key_Enter, so both are
        // tested.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (m_btn->isEnabled())
                onValidate();
            // The key is consumed even when Validate is disabled, so it goes no further than this
            // popup.
            return true;
        }
    }
    return AccountPopup::eventFilter(watched, event);
}

void QVXPromptEmailViewController::setPasswordVisible(bool show, bool focus) {
    // The flag is also read when a password is refused, to choose which of the two fields gets the
    // focus.
    m_showPassword = show;
    m_passwordTxtField->setVisible(!show);
    m_passwordTxtFieldInsecure->setVisible(show);
    if (focus && show)
        m_passwordTxtFieldInsecure->becomeFirstResponder();
    else if (focus)
        m_passwordTxtField->becomeFirstResponder();
    setEyeImage(m_seePasswordBtn, show);
}

void QVXPromptEmailViewController::passwordChanged(QLineEdit* field) {
    const QString kept = filterPassword(field->text());
    // setText moves the cursor to the end, so the field is rewritten just when the filter removed
    // something. Otherwise typing in the middle of the password would make the cursor jump.
    if (field->text() != kept)
        field->setText(kept);
    QLineEdit* other = field == m_passwordTxtField.data()
                           ? static_cast<QLineEdit*>(m_passwordTxtFieldInsecure)
                           : static_cast<QLineEdit*>(m_passwordTxtField);
    // Mirroring the text keeps the two fields equal, which lets the rest of the class read the
    // password from m_passwordTxtField whichever one is showing.
    other->setText(kept);
    updateValidateButton();
}

void QVXPromptEmailViewController::setCheckImage(const QString& name) {
    m_checkImageName = name;
    m_mailCheckImage->setPixmap(name.isEmpty() ? QPixmap() : AccountArt::named(name, QSize(26, 26)));
}

void QVXPromptEmailViewController::updateValidateButton() {
    const QString mail = m_mailTxtField->text().trimmed();
    const bool valid = !mail.isEmpty() && isValidEmail(mail);
    setCheckImage(mail.isEmpty() ? QString()
                  : valid        ? QStringLiteral("check-green")
                                 : QStringLiteral("cross-red"));
    m_mailHint->setVisible(!mail.isEmpty() && !valid);
    if (m_type != PromptEmailType::changeEmail) {
        m_btn->setEnabled(valid);
        return;
    }
    const QString password = m_passwordTxtField->text().trimmed();
    // Changing an address needs a valid mail and also a password that passes the character rule
    // and has at least m_minLengthPassword characters.
    m_btn->setEnabled(valid && isAlphanumeric(password) && password.size() >= m_minLengthPassword);
}

void QVXPromptEmailViewController::onValidate() {
    const QString mail = m_mailTxtField->text().trimmed();
    const QString password = m_passwordTxtField->text().trimmed();
    // The reply handlers hold this token and release it before they show a result or an error, so
    // the activity state does not outlast the call.
    ActivityToken busy = windowController().holdActivity();
    PlayerService players(QVCore::sharedCore().coreServer());
    if (m_type != PromptEmailType::changeEmail) {
        // The handler is copied so that the reply does not need this object, which may have been
        // closed by then.
        const std::function<void()> dismiss = m_dismissHandler;
        players.setCredentialsWithMail(
            mail, std::nullopt, std::nullopt,
            [dismiss, busy](const PlayerInfoPtr& player, const ErrorPtr& error) mutable {
                busy.release();
                if (!player) {
                    windowController().handleError(error, [] { windowController().showFirstPopup(); });
                    return;
                }
                // The player is stored before the opt-in opens, so that screen starts with the
                // updated account.
                QVCore::sharedCore().setPlayerInfo(player);
                // The opt-in runs the handler when it is done.
                windowController().showPopup(
                    makePrompt(QStringLiteral("QVXOptinViewController"), std::nullopt, dismiss));
            });
        return;
    }
    // The popup can be destroyed while the call is running. The guarded pointer then becomes null,
    // and the reply checks it before touching a field.
    const QPointer<QVXPromptEmailViewController> self(this);
    players.changePlayerMailWithNewmail(
        mail, password, [self, mail, busy](bool changed, const ErrorPtr& error) mutable {
            busy.release();
            if (!changed) {
                // Shown again after its error, the prompt opens on the address as typed.
                if (self)
                    self->m_initMail = self->m_mailTxtField->text();
                // The reply may carry no error object. That counts as a failure not caused by the
                // password, and the focus then goes to the mail field.
                const bool passwordRefused = error && error->code() == kInvalidPassword;
                windowController().handleErrorOverPopup(self, error, [self, passwordRefused] {
                    if (!self)
                        return;
                    // Typing again replaces what was refused, not the field the prompt opens on.
                    QLineEdit* field = !passwordRefused ? static_cast<QLineEdit*>(self->m_mailTxtField)
                                       : self->m_showPassword
                                           ? static_cast<QLineEdit*>(self->m_passwordTxtFieldInsecure)
                                           : static_cast<QLineEdit*>(self->m_passwordTxtField);
                    field->setFocus(Qt::OtherFocusReason);
                    field->selectAll();
                });
                return;
            }
            if (const PlayerInfoPtr player = QVCore::sharedCore().player())
                player->setEmail(mail);
            // The post comes after setEmail so that observers reading the player find the new
            // address.
            NotificationCenter::defaultCenter().post(kPlayerInfoChanged);
            QVXPopupManager::sharedManager().showInfoPopup(L(QStringLiteral("Information")),
                                                           L(QStringLiteral("youremailhasbeenchanged2")),
                                                           L(QStringLiteral("Ok")), {});
        });
}

void QVXPromptEmailViewController::onClose() {
    // closePopup may destroy this object, so the handler and the mode are copied first and no
    // member is used after it.
    const std::function<void()> dismiss = m_dismissHandler;
    const PromptEmailType type = m_type;
    windowController().closePopup();
    if (!dismiss)
        return;
    const PlayerInfoPtr player = QVCore::sharedCore().player();
    // A player leaving the secure-account prompt without a password is asked for one next, and the
    // handler goes along to that prompt instead of running here. With no handler the method has
    // already returned, so this step is skipped too.
    if (type == PromptEmailType::dontLoseAccount && player && !player->hasPassword()) {
        windowController().showPopup(
            makePrompt(QStringLiteral("QVXPromptPasswordViewController"), 0, dismiss));
        return;
    }
    dismiss();
}

void QVXPromptEmailViewController::onFacebookLogin() {
    // available() gives null where Facebook is not set up, the same test that hides the button in
    // configureForType.
    if (FacebookSignIn* facebook = FacebookSignIn::available())
        facebook->linkToFacebook(m_dismissHandler);
}

} // namespace qv
