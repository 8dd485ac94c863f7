#pragma once

#include "ui/kit/QVXActivityIndicator.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/shell/QVXViewController.h"

#include <QPointer>
#include <QUrl>

#include <functional>
#include <optional>

#include <QLabel>
#include <QLineEdit>

namespace qv {

// Signing in with a login (e-mail or nickname) and a password; also the forgotten-password
// request, the Facebook sign-in when it is set up, and the contact page.
class QVXSignInViewController : public QVXViewController {
    Q_OBJECT
public:
    static constexpr int kPasswordMaxLength = 32;
    static constexpr int kPasswordMinLength = 4;
    using UrlOpener = std::function<bool(const QUrl&)>;

    explicit QVXSignInViewController(QWidget* parent = nullptr);

    static void registerScreen();
    QString screenClass() const override { return QStringLiteral("QVXSignInViewController"); }
    // Opens addresses in the user's browser; tests record them instead.
    static void setUrlOpener(UrlOpener opener);
    // The service's contact page on the configured site.
    static QUrl contactPageURL();
    // The contact page in the user's browser, when it is a web address.
    static void openContactPage();

    const std::optional<QString>& prefilledLogin() const { return m_prefilledLogin; }
    void setPrefilledLogin(const std::optional<QString>& login) { m_prefilledLogin = login; }

    void viewWillAppear() override;
    void viewDidAppear() override;
    void updateConnectButton();
    void onConnect();
    void onBack();
    void onForgotPassword();
    void onFacebookLogin();
    void onContactUs();

    QLineEdit* mailTxtField() const { return m_mailTxtField; }
    QLineEdit* passwordTxtField() const { return m_passwordTxtField; }
    QVXRoundedButton* connectBtn() const { return m_connectBtn; }
    QVXRoundedButton* btnBack() const { return m_btnBack; }
    QVXRoundedButton* cancelBtn() const { return m_cancelBtn; }
    QVXRoundedButton* facebookLoginBtn() const { return m_facebookLoginBtn; }
    QVXRoundedButton* forgotPasswordBtn() const { return m_forgotPasswordBtn; }
    QVXRoundedButton* contactUsBtn() const { return m_contactUsBtn; }

protected:
    void initView() override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* fieldRow(const QString& name, const QString& icon, QLineEdit* field);
    void prefill();

    std::optional<QString> m_prefilledLogin;
    QPointer<QVXRoundedButton> m_btnBack;
    QPointer<QLabel> m_logo;
    QPointer<QLineEdit> m_mailTxtField;
    QPointer<QLineEdit> m_passwordTxtField;
    QPointer<QVXRoundedButton> m_forgotPasswordBtn;
    QPointer<QWidget> m_facebookRow;
    QPointer<QVXRoundedButton> m_facebookLoginBtn;
    QPointer<QVXRoundedButton> m_cancelBtn;
    QPointer<QVXRoundedButton> m_connectBtn;
    QPointer<QVXRoundedButton> m_contactUsBtn;
};

} // namespace qv
