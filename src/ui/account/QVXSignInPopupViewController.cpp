#include "ui/account/QVXSignInPopupViewController.h"

#include "accounts/AccountsManager.h"
#include "accounts/FacebookSignIn.h"
#include "accounts/PasswordRules.h"
#include "platform/Localization.h"
#include "session/QVCore.h"
#include "ui/kit/AccountArt.h"
#include "ui/shell/ForgotPassword.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/SignInPopupSetup.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace qv {

namespace {

QVXMainWindowController& windowController() {
    return QVXMainWindowController::wController();
}

} // namespace

QVXSignInPopupViewController::QVXSignInPopupViewController(QWidget* parent)
    : AccountPopup(parent) {}

void QVXSignInPopupViewController::registerScreen() {
    ScreenFactory::registerScreen<SignInPopupSetup>(QStringLiteral("QVXSignInPopupViewController"),
                                                    [](const SignInPopupSetup& setup) {
                                                        auto* screen = new QVXSignInPopupViewController();
                                                        // An empty login leaves m_useEmail unset, and
                                                        // initView then does not touch the login field.
                                                        if (!setup.useEmail.isEmpty())
                                                            screen->setUseEmail(setup.useEmail);
                                                        return screen;
                                                    });
}

void QVXSignInPopupViewController::initView() {
    buildFrame();
    titleLabel()->setText(L(QStringLiteral("useExistingAccount")));
    closeBtn()->setClickHandler([](QVXRoundedButton*) { windowController().closePopup(); });

    m_mailTxtField = new FocusRingTextfield(this);
    m_mailTxtField->setObjectName(QStringLiteral("mailTxtField"));
    m_mailTxtField->setPlaceholderText(L(QStringLiteral("e-mail or pseudo")));
    body()->addWidget(fieldRow(QStringLiteral("mailBg"),
                               AccountArt::named(QStringLiteral("mail"), QSize(30, 30)), m_mailTxtField));

    m_passwordTxtField = new FocusRingSecureTextfield(this);
    m_passwordTxtField->setObjectName(QStringLiteral("passwordTxtField"));
    m_passwordTxtField->setEchoMode(QLineEdit::Password);
    m_passwordTxtField->setPlaceholderText(L(QStringLiteral("Password")));
    FocusRingView* passwordBg =
        fieldRow(QStringLiteral("passwordBg"), AccountArt::named(QStringLiteral("cadenas"), QSize(30, 30)),
                 m_passwordTxtField);
    m_seePasswordBtn = eyeButton(passwordBg, QStringLiteral("seePasswordBtn"));
    // The click inverts m_showPassword and asks for the focus, so typing can go on in the password
    // field.
    m_seePasswordBtn->setClickHandler(
        [this](QVXRoundedButton*) { updatePasswordVisibility(!m_showPassword, true); });
    body()->addWidget(passwordBg);
    // Brings the echo mode and the eye image in line with m_showPassword. It needs both the field
    // and the eye button, so it comes after them, and it leaves the focus alone while the view is
    // being built.
    updatePasswordVisibility(m_showPassword, false);

    // The two fields have different classes, and a braced list in a range-for needs a single type,
    // hence the casts to QLineEdit.
    for (QLineEdit* field :
         {static_cast<QLineEdit*>(m_mailTxtField.data()), static_cast<QLineEdit*>(m_passwordTxtField.data())})
        field->installEventFilter(this);
    connect(m_mailTxtField, &QLineEdit::textChanged, this, [this] { checkFields(); });
    connect(m_passwordTxtField, &QLineEdit::textChanged, this, [this](const QString& text) {
        const QString kept = PasswordRules::cut(text);
        // setText emits textChanged again, so a cut text comes back through this lambda: the inner
        // call finds nothing more to cut and runs checkFields, and the outer one skips it. This
        // relies on cut() leaving its own result unchanged; otherwise the calls would not end.
        if (kept != text)
            m_passwordTxtField->setText(kept);
        else
            checkFields();
    });
    setTabOrder(m_mailTxtField, m_passwordTxtField);

    m_forgotPasswordBtn =
        linkButton(QStringLiteral("forgotPasswordBtn"), L(QStringLiteral("I forgot my password")));
    m_forgotPasswordBtn->setClickHandler([this](QVXRoundedButton*) { forgotPassword(); });
    body()->addWidget(m_forgotPasswordBtn, 0, Qt::AlignHCenter);

    m_btn = validateButton();
    m_btn->setTitle(L(QStringLiteral("Sign in")));
    m_btn->setClickHandler([this](QVXRoundedButton*) { validate(); });
    body()->addSpacing(6);
    body()->addWidget(m_btn, 0, Qt::AlignHCenter);

    m_orRow = orRow();
    body()->addWidget(m_orRow);
    m_facebookLoginBtn = facebookButton();
    m_facebookLoginBtn->setClickHandler([](QVXRoundedButton*) {
        // Asked again at the click, because the answer may have changed since viewWillAppear
        // showed the button.
        if (FacebookSignIn* facebook = FacebookSignIn::available())
            facebook->connectToFacebook(false);
    });
    body()->addWidget(m_facebookLoginBtn);

    if (m_useEmail)
        m_mailTxtField->setText(*m_useEmail);
    // Gives the button its first state. Without a login to prefill no textChanged has fired yet,
    // so nothing else would have set it.
    checkFields();
}

void QVXSignInPopupViewController::viewWillAppear() {
    // The rows and the body used below are created by initView, so the view has to exist before
    // they are touched.
    loadViewIfNeeded();
    const AccountsManager& accounts = AccountsManager::sharedInstance();
    // Another Facebook sign-in makes no sense from a Facebook or Apple account.
    const bool facebook =
        FacebookSignIn::available() && !accounts.isLoggedWithFacebook() && !accounts.isLoggedWithApple();
    // Decided at each appearance, because the current account can change between two showings of
    // the same popup.
    m_orRow->setVisible(facebook);
    m_facebookLoginBtn->setVisible(facebook);
    // The popup then ends 4 points under the sign-in button.
    body()->setContentsMargins(body()->contentsMargins().left(), body()->contentsMargins().top(),
                               body()->contentsMargins().right(), facebook ? 24 : 4);
}

void QVXSignInPopupViewController::viewDidAppear() {
    // The login takes the focus even when it was prefilled.
    m_mailTxtField->becomeFirstResponder();
}

void QVXSignInPopupViewController::updatePasswordVisibility(bool show, bool focus) {
    m_showPassword = show;
    m_passwordTxtField->setEchoMode(show ? QLineEdit::Normal : QLineEdit::Password);
    if (focus)
        m_passwordTxtField->becomeFirstResponder();
    m_eyeImage = setEyeImage(m_seePasswordBtn, show);
}

// Lengths are measured on the trimmed texts, the same ones validate sends. Both must reach
// kMinLength, which is 4: trimmed lengths of 4 and 3 keep the button disabled, 4 and 4 enable it.
void QVXSignInPopupViewController::checkFields() {
    const bool enabled = PasswordRules::trimmed(m_mailTxtField->text()).size() >= kMinLength &&
                         PasswordRules::trimmed(m_passwordTxtField->text()).size() >= kMinLength;
    m_btn->setEnabled(enabled);
    m_btn->update();
}

bool QVXSignInPopupViewController::eventFilter(QObject* watched, QEvent* event) {
    // The type is tested before the cast, since only a key event may be read as a QKeyEvent.
    if (event->type() == QEvent::KeyPress && (watched == m_mailTxtField || watched == m_passwordTxtField)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (m_btn->isEnabled())
                validate();
            // Return is consumed even when the form is incomplete, so it goes neither to the field
            // nor further up to the popup's parents.
            return true;
        }
    }
    return AccountPopup::eventFilter(watched, event);
}

void QVXSignInPopupViewController::validate() {
    // validate is public and can be called without a click, so the state set by checkFields is
    // tested again here.
    if (!m_btn->isEnabled())
        return;
    const QString login = PasswordRules::trimmed(m_mailTxtField->text());
    const QString password = PasswordRules::trimmed(m_passwordTxtField->text());
    QPointer<QVXSignInPopupViewController> self(this);
    QVCore::sharedCore().connect(
        login, password, false,
        [self, busy = windowController().holdActivity()](bool success, const ErrorPtr& error) mutable {
            // Released before the check on self: the activity hold must end even if the popup was
            // destroyed while the request ran.
            busy.release();
            if (!self)
                return;
            if (!success) {
                self->failed(error);
                return;
            }
            // The home screen is shown only when the window's controller is the main one; with
            // another class the cast gives null and this step is skipped.
            if (auto* main = qobject_cast<QVXMainViewController*>(QVXMainWindowController::vController()))
                main->showHome(false);
            // Another popup may have taken this one's place in the meantime, and closing blindly
            // would close that one instead.
            if (windowController().currentPopup() == self)
                windowController().closePopup();
        });
}

void QVXSignInPopupViewController::failed(const ErrorPtr& error) {
    QPointer<QVXSignInPopupViewController> self(this);
    windowController().handleErrorOverPopup(this, error, [self] {
        // Typing again replaces the refused password rather than adding to it.
        self->m_passwordTxtField->setFocus(Qt::OtherFocusReason);
        self->m_passwordTxtField->selectAll();
    });
}

void QVXSignInPopupViewController::forgotPassword() {
    // The login is passed as typed, untrimmed and possibly empty.
    ForgotPassword::ask(m_mailTxtField->text());
}

} // namespace qv
