/*
 * Declares a popup whose kind decides how many passwords it asks for and which server call
 * receives them. Callers set kind, account and handlers directly or through Qt properties, and
 * these setters only store. The kind is applied to the widgets in viewWillAppear, so set
 * everything before the prompt is shown. Both rows always exist and each has its own field, eye
 * button and visibility flag. Two further flags tell a real ending from a short absence behind an
 * error popup, which decides when the dismiss handler runs.
 */
#pragma once

#include "accounts/Account.h"
#include "server/Error.h"
#include "ui/kit/FocusRingSecureTextfield.h"
#include "ui/shell/AccountPopup.h"

#include <QPointer>
#include <QVariant>

#include <functional>

class QLabel;
class QSpacerItem;

namespace qv {

// The numbers travel as plain ints through the type property and the screen setup. A new kind also
// needs the range check in setTypeValue widened, and a title and a case in applyType.
enum class PromptPasswordType {
    choosePassword = 0,
    addPassword = 1,
    editPassword = 2,
    changeAccount = 3,
    changeAccountPasswordNeeded = 4,
    passwordNeededToChangeEmail = 5,
};

// Asks the signed-in player for a password: a first one, a new one, the one of another stored
// account to switch to, or one that is needed before the account can change.
class QVXPromptPasswordViewController : public AccountPopup {
    Q_OBJECT
    // Callers that create the prompt by name set it up through these.
    Q_PROPERTY(int type READ typeValue WRITE setTypeValue)
    Q_PROPERTY(QVariant account READ accountValue WRITE setAccountValue)
    Q_PROPERTY(QVariant dismissHandler READ dismissHandlerValue WRITE setDismissHandlerValue)
    Q_PROPERTY(QVariant validateHandler READ validateHandlerValue WRITE setValidateHandlerValue)
public:
    explicit QVXPromptPasswordViewController(QWidget* parent = nullptr);

    static void registerScreen();
    QString screenClass() const override { return QStringLiteral("QVXPromptPasswordViewController"); }

    PromptPasswordType type() const { return m_type; }
    void setType(PromptPasswordType type) { m_type = type; }
    const AccountPtr& account() const { return m_account; }
    // Needed for changeAccount, which signs in with this account's login. With a null account,
    // validating that kind does nothing.
    void setAccount(AccountPtr account) { m_account = std::move(account); }
    // Runs at most once, from the event loop after the prompt has ended, whether the player
    // confirmed or just closed it.
    void setDismissHandler(std::function<void()> handler) { m_dismissHandler = std::move(handler); }
    // Runs only after the server has accepted a password through setCredentials. Changing a
    // password or switching account does not call it.
    void setValidateHandler(std::function<void()> handler) { m_validateHandler = std::move(handler); }

    void viewWillAppear() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;

    void onValidate();
    void onClose();
    void onForgotPassword();
    // The pair is 1 or 2, as in the widget names, and not an index from 0.
    void revealPassword(int pair, bool show, bool focus);
    bool showPassword(int pair) const { return pair == 1 ? m_showPassword1 : m_showPassword2; }
    QString eyeImageName(int pair) const { return pair == 1 ? m_eye1Image : m_eye2Image; }

    QLabel* explLabel() const { return m_explLabel; }
    FocusRingView* password1Bg() const { return m_password1Bg; }
    FocusRingView* password2Bg() const { return m_password2Bg; }
    FocusRingSecureTextfield* password1TxtField() const { return m_password1TxtField; }
    FocusRingSecureTextfield* password2TxtField() const { return m_password2TxtField; }
    QVXRoundedButton* seePassword1Btn() const { return m_seePassword1Btn; }
    QVXRoundedButton* seePassword2Btn() const { return m_seePassword2Btn; }
    QLabel* passwordHint() const { return m_passwordHint; }
    // None once the kind has removed it.
    QVXRoundedButton* forgotPasswordBtn() const { return m_forgotPasswordBtn; }
    QVXRoundedButton* btn() const { return m_btn; }

    int typeValue() const { return int(m_type); }
    void setTypeValue(int value);
    QVariant accountValue() const { return QVariant::fromValue(m_account); }
    // A variant holding another type gives a null account, which replaces the earlier one.
    void setAccountValue(const QVariant& value) { m_account = value.value<AccountPtr>(); }
    QVariant dismissHandlerValue() const { return QVariant::fromValue(m_dismissHandler); }
    void setDismissHandlerValue(const QVariant& value) {
        m_dismissHandler = value.value<std::function<void()>>();
    }
    QVariant validateHandlerValue() const { return QVariant::fromValue(m_validateHandler); }
    void setValidateHandlerValue(const QVariant& value) {
        // As with the dismiss handler, a variant of the wrong type leaves an empty function, which
        // setCredentials tests for before calling.
        m_validateHandler = value.value<std::function<void()>>();
    }

protected:
    void initView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Returns the row and fills in both out parameters. The caller still has to add the row to the
    // layout.
    FocusRingView* passwordRow(const QString& suffix, FocusRingSecureTextfield** field,
                               QVXRoundedButton** eye);
    void applyType();
    void setExplanation(const QString& key, const std::optional<QString>& pseudo);
    void refreshValidity();
    // Called for each text change, including the one it causes itself when it shortens the text.
    void passwordEdited(FocusRingSecureTextfield* field);
    void setCredentials(const QString& password);
    void changePassword(const QString& oldPassword, const QString& newPassword);
    void changeAccount(const QString& password);
    // A refused call: the error takes the prompt's place, which comes back with its text when the
    // error's popup closes.
    void failed(const ErrorPtr& error);

    // The same kind that setTypeValue falls back to for an unknown number.
    PromptPasswordType m_type = PromptPasswordType::choosePassword;
    AccountPtr m_account;
    std::function<void()> m_dismissHandler;
    std::function<void()> m_validateHandler;
    // One flag per row, so that the old password can stay masked while the new one is shown.
    bool m_showPassword1 = false;
    bool m_showPassword2 = false;
    QString m_eye1Image;
    QString m_eye2Image;
    // Set while an error popup stands in for the prompt: leaving then is no ending.
    bool m_awaitingError = false;
    // Set at the first real ending and not reset, so a prompt that has ended does not report it
    // twice.
    bool m_ended = false;

    // The widgets can be deleted apart from this object, as applyType does with the link, and a
    // QPointer then reads null.
    QPointer<QLabel> m_explLabel;
    QPointer<FocusRingView> m_password1Bg;
    QPointer<FocusRingSecureTextfield> m_password1TxtField;
    QPointer<QVXRoundedButton> m_seePassword1Btn;
    QPointer<FocusRingView> m_password2Bg;
    QPointer<FocusRingSecureTextfield> m_password2TxtField;
    QPointer<QVXRoundedButton> m_seePassword2Btn;
    QPointer<QLabel> m_passwordHint;
    QPointer<QVXRoundedButton> m_forgotPasswordBtn;
    QPointer<QVXRoundedButton> m_btn;
    // Spacers are not QObjects, so QPointer cannot guard them. The layout owns them, and these
    // pointers are valid only from initView until the layout is destroyed.
    QSpacerItem* m_explGap = nullptr;
    QSpacerItem* m_pairGap = nullptr;
    QSpacerItem* m_btnGap = nullptr;
};

} // namespace qv
