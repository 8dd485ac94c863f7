#pragma once

#include "ui/kit/FocusRingSecureTextfield.h"
#include "ui/kit/FocusRingTextfield.h"
#include "ui/shell/AccountPopup.h"

#include <QPointer>
#include <QVariant>

#include <functional>
#include <optional>

class QLabel;

namespace qv {

// The numbers are explicit because the type property carries them as plain ints. 2 is not a kind
// here, and setTypeValue has to be extended by hand when a kind is added.
enum class PromptEmailType { dontLoseAccount = 1, addEmail = 3, changeEmail = 4 };

// Asks a player for an e-mail address, or for a new one and the password that confirms it.
class QVXPromptEmailViewController : public AccountPopup {
    Q_OBJECT
    // Callers that create the prompt by name set its kind and handler through these.
    Q_PROPERTY(int type READ typeValue WRITE setTypeValue)
    Q_PROPERTY(QVariant dismissHandler READ dismissHandlerValue WRITE setDismissHandlerValue)
public:
    static constexpr int kPasswordMaxLength = 32;

    explicit QVXPromptEmailViewController(QWidget* parent = nullptr);

    static void registerScreen();
    QString screenClass() const override { return QStringLiteral("QVXPromptEmailViewController"); }
    // The whole text must be one address.
    static bool isValidEmail(const QString& text);
    // Cut to 32 UTF-16 units (never half a pair), then only letters, marks and numbers.
    static QString filterPassword(const QString& text);
    // Every UTF-16 unit a letter, mark or number; an empty text passes.
    static bool isAlphanumeric(const QString& text);

    PromptEmailType type() const { return m_type; }
    // Stores the kind without touching the widgets.
    void setType(PromptEmailType type) { m_type = type; }
    // The optional keeps "no address given" apart from an address that is given but empty.
    const std::optional<QString>& initMail() const { return m_initMail; }
    void setInitMail(const std::optional<QString>& mail) { m_initMail = mail; }
    int minLengthPassword() const { return m_minLengthPassword; }
    const std::function<void()>& dismissHandler() const { return m_dismissHandler; }
    void setDismissHandler(std::function<void()> handler) { m_dismissHandler = std::move(handler); }

    void viewWillAppear() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;

    void setPasswordVisible(bool show, bool focus);
    bool showPassword() const { return m_showPassword; }
    void updateValidateButton();
    void onValidate();
    void onClose();
    void onFacebookLogin();
    // Flips the current state and asks for focus as well, so that typing can go on after the
    // click.
    void onSeePassword() { setPasswordVisible(!m_showPassword, true); }

    QString checkImageName() const { return m_checkImageName; }
    FocusRingTextfield* mailTxtField() const { return m_mailTxtField; }
    FocusRingSecureTextfield* passwordTxtField() const { return m_passwordTxtField; }
    FocusRingTextfield* passwordTxtFieldInsecure() const { return m_passwordTxtFieldInsecure; }
    QWidget* passwordBg() const { return m_passwordBg; }
    QLabel* explLabel() const { return m_explLabel; }
    QLabel* mailHint() const { return m_mailHint; }
    QVXRoundedButton* seePasswordBtn() const { return m_seePasswordBtn; }
    QVXRoundedButton* btn() const { return m_btn; }
    QVXRoundedButton* facebookLoginBtn() const { return m_facebookLoginBtn; }
    QWidget* orRowView() const { return m_orRow; }

    int typeValue() const { return int(m_type); }
    void setTypeValue(int value) {
        // An unknown number falls back instead of becoming an invalid enum value: 3 gives addEmail
        // and 4 changeEmail, while 0, 2 or 7 give dontLoseAccount.
        m_type = value == 3 || value == 4 ? PromptEmailType(value) : PromptEmailType::dontLoseAccount;
    }
    QVariant dismissHandlerValue() const { return QVariant::fromValue(m_dismissHandler); }
    void setDismissHandlerValue(const QVariant& value) {
        // A variant that holds some other type yields an empty function, which clears the earlier
        // handler.
        m_dismissHandler = value.value<std::function<void()>>();
    }

protected:
    void initView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void configureForType();
    void passwordChanged(QLineEdit* field);
    void setCheckImage(const QString& name);

    PromptEmailType m_type = PromptEmailType::dontLoseAccount;
    std::optional<QString> m_initMail;
    bool m_showPassword = false;
    int m_minLengthPassword = 4;
    std::function<void()> m_dismissHandler;
    QString m_checkImageName;

    QPointer<QLabel> m_explLabel;
    QPointer<FocusRingView> m_mailBg;
    QPointer<FocusRingTextfield> m_mailTxtField;
    QPointer<QLabel> m_mailCheckImage;
    QPointer<QLabel> m_mailHint;
    QPointer<FocusRingView> m_passwordBg;
    QPointer<FocusRingSecureTextfield> m_passwordTxtField;
    QPointer<FocusRingTextfield> m_passwordTxtFieldInsecure;
    QPointer<QVXRoundedButton> m_seePasswordBtn;
    QPointer<QWidget> m_orRow;
    QPointer<QVXRoundedButton> m_facebookLoginBtn;
    QPointer<QVXRoundedButton> m_btn;
};

} // namespace qv
