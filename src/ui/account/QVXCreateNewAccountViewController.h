/*
 * Holds what the creation form must remember between an edit and the moment Validate may be used:
 * the verdict on the nickname, the marks shown, the gap under the e-mail and two delay timers.
 * Edits enter through the private handlers, the timers call checkPseudo and updateBtn, and
 * onValidate ends the form's life by sending it. The widgets are made in initView, so fill builds
 * the view before it touches them.
 */
#pragma once

#include "accounts/NewAccountRules.h"
#include "ui/kit/FocusRingSecureTextfield.h"
#include "ui/kit/FocusRingTextfield.h"
#include "ui/kit/QVXActivityIndicator.h"
#include "ui/shell/AccountPopup.h"

#include <QPointer>
#include <QTimer>

class QLabel;
class QSpacerItem;

namespace qv {

// Creates a password account: a nickname checked live with the server, an e-mail, a password and,
// where it is set up, Facebook. On success the new account is signed in at once.
class QVXCreateNewAccountViewController : public AccountPopup {
    Q_OBJECT
public:
    // The longer pause, because it ends in a request to the server.
    static constexpr int kCheckDelayMs = 500;
    // Delays only local rules: the password hint and the state of Validate.
    static constexpr int kUpdateDelayMs = 250;

    explicit QVXCreateNewAccountViewController(QWidget* parent = nullptr);

    static void registerScreen();
    QString screenClass() const override { return QStringLiteral("QVXCreateNewAccountViewController"); }

    void viewWillAppear() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;

    void checkPseudo();
    void updateBtn();
    // Reached from the button and from Return in a field; it judges the texts anew, so a pending
    // update timer does not matter.
    void onValidate();
    void onFacebookLogin();
    void updatePasswordVisibility(bool show, bool focus);
    // The form again with what was typed in it, as a refused account brings it back.
    void fill(const QString& nickname, const QString& mail, const QString& password);

    // True once the server has found the present nickname free; each edit of the field takes it
    // back.
    bool pseudoIsChecked() const { return m_pseudoIsChecked; }
    bool showPassword() const { return m_showPassword; }
    QString eyeImageName() const { return m_eyeImage; }
    // "check-green", "cross-red" or empty.
    QString pseudoCheckName() const { return m_pseudoCheck; }
    QString mailCheckName() const { return m_mailCheck; }
    int passwordBgTop() const { return m_passwordBgTop; }
    QTimer* checkTimer() { return &m_checkTimer; }
    QTimer* updateTimer() { return &m_updateTimer; }

    FocusRingTextfield* pseudoTxtField() const { return m_pseudoTxtField; }
    FocusRingTextfield* mailTxtField() const { return m_mailTxtField; }
    FocusRingSecureTextfield* passwordTxtField() const { return m_passwordTxtField; }
    QVXRoundedButton* seePasswordBtn() const { return m_seePasswordBtn; }
    QLabel* pseudoLabel() const { return m_pseudoLabel; }
    QLabel* mailLabel() const { return m_mailLabel; }
    QLabel* passwordLabel() const { return m_passwordLabel; }
    QVXActivityIndicator* pseudoActivityIndicator() const { return m_pseudoActivityIndicator; }
    QVXRoundedButton* btn() const { return m_btn; }
    QWidget* orRowView() const { return m_orRow; }
    QVXRoundedButton* facebookLoginBtn() const { return m_facebookLoginBtn; }

protected:
    void initView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Sets check to the image label it adds at the end of the row.
    FocusRingView* inputRow(const QString& name, const QString& icon, QLineEdit* field, QLabel** check);
    // Changes the mark and its recorded name together, so that the two cannot drift apart.
    void setCheck(QLabel* view, QString* name, const QString& image);
    void pseudoEdited(const QString& text);
    void mailEdited();
    void resetPseudoLabel();
    void updatePasswordLabel();

    bool m_showPassword = false;
    bool m_pseudoIsChecked = false;
    QString m_eyeImage;
    QString m_pseudoCheck;
    QString m_mailCheck;
    // Starts with the gap of an empty e-mail, which matches the fresh form. It excludes the fixed
    // base of 15: a value of 10 here would make the spacer 25 high.
    int m_passwordBgTop = NewAccountRules::passwordRowGap(NewAccountRules::EmailState::Empty);
    QTimer m_checkTimer;
    QTimer m_updateTimer;

    // These are null until initView has run and become null again if the widget is deleted, so the
    // accessors above can return null.
    QPointer<FocusRingTextfield> m_pseudoTxtField;
    QPointer<FocusRingTextfield> m_mailTxtField;
    QPointer<FocusRingSecureTextfield> m_passwordTxtField;
    QPointer<QVXRoundedButton> m_seePasswordBtn;
    QPointer<QLabel> m_pseudoCheckImage;
    QPointer<QLabel> m_mailCheckImage;
    QPointer<QVXActivityIndicator> m_pseudoActivityIndicator;
    QPointer<QLabel> m_pseudoLabel;
    QPointer<QLabel> m_mailLabel;
    QPointer<QLabel> m_passwordLabel;
    QPointer<QVXRoundedButton> m_btn;
    QPointer<QWidget> m_facebookPart;
    QPointer<QWidget> m_orRow;
    QPointer<QVXRoundedButton> m_facebookLoginBtn;
    // Owned by the body layout once added. It is a plain pointer because a spacer is not a QObject
    // and QPointer cannot follow it.
    QSpacerItem* m_passwordGap = nullptr;
};

} // namespace qv
