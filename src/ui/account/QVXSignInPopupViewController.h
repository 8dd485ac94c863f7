/*
 * Declares the popup's state and the calls that drive it. The login can come through setUseEmail
 * or, by name, through the useEmail property, and it has to come before initView, which copies it
 * into the field once. The widget pointers are null until initView has run, so
 * updatePasswordVisibility, checkFields, validate and forgotPassword need a loaded view.
 */
#pragma once

#include "server/Error.h"
#include "ui/kit/FocusRingSecureTextfield.h"
#include "ui/kit/FocusRingTextfield.h"
#include "ui/shell/AccountPopup.h"

#include <QPointer>

#include <optional>

namespace qv {

// Signs in with another password account: a login (e-mail or pseudo) and its password, with the
// forgotten-password request and, where it is set up, Facebook.
class QVXSignInPopupViewController : public AccountPopup {
    Q_OBJECT
    // Callers that create the popup by name hand it the login through this.
    Q_PROPERTY(QString useEmail READ useEmailValue WRITE setUseEmailValue)
public:
    // Shortest length accepted for the login and for the password, each counted after trimming.
    static constexpr int kMinLength = 4;

    explicit QVXSignInPopupViewController(QWidget* parent = nullptr);

    static void registerScreen();
    QString screenClass() const override { return QStringLiteral("QVXSignInPopupViewController"); }

    const std::optional<QString>& useEmail() const { return m_useEmail; }
    void setUseEmail(const std::optional<QString>& login) { m_useEmail = login; }

    void viewWillAppear() override;
    void viewDidAppear() override;

    void updatePasswordVisibility(bool show, bool focus);
    bool showPassword() const { return m_showPassword; }
    // Empty until updatePasswordVisibility has run once; it then holds what setEyeImage returned
    // for the current state.
    QString eyeImageName() const { return m_eyeImage; }
    void checkFields();
    void validate();
    void forgotPassword();

    FocusRingTextfield* mailTxtField() const { return m_mailTxtField; }
    FocusRingSecureTextfield* passwordTxtField() const { return m_passwordTxtField; }
    QVXRoundedButton* seePasswordBtn() const { return m_seePasswordBtn; }
    QVXRoundedButton* forgotPasswordBtn() const { return m_forgotPasswordBtn; }
    QVXRoundedButton* btn() const { return m_btn; }
    QWidget* orRowView() const { return m_orRow; }
    QVXRoundedButton* facebookLoginBtn() const { return m_facebookLoginBtn; }

    QString useEmailValue() const { return m_useEmail.value_or(QString()); }
    // An empty string is stored as a value here, not as "unset"; the field ends up empty either
    // way.
    void setUseEmailValue(const QString& login) { m_useEmail = login; }

protected:
    void initView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Reached from validate's callback when the sign-in is refused; the typed texts stay in the
    // fields.
    void failed(const ErrorPtr& error);

    std::optional<QString> m_useEmail;
    // The password starts hidden. The eye button inverts this value, and updatePasswordVisibility
    // is where it changes.
    bool m_showPassword = false;
    QString m_eyeImage;

    // The widgets belong to the Qt parent tree; a QPointer turns null by itself when its widget is
    // destroyed.
    QPointer<FocusRingTextfield> m_mailTxtField;
    QPointer<FocusRingSecureTextfield> m_passwordTxtField;
    QPointer<QVXRoundedButton> m_seePasswordBtn;
    QPointer<QVXRoundedButton> m_forgotPasswordBtn;
    QPointer<QVXRoundedButton> m_btn;
    QPointer<QWidget> m_orRow;
    QPointer<QVXRoundedButton> m_facebookLoginBtn;
};

} // namespace qv
