#include "ui/shell/QVXPromptPasswordViewController.h"

#include "accounts/AccountsManager.h"
#include "accounts/FacebookSignIn.h"
#include "accounts/PasswordRules.h"
#include "calls/PlayerService.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "session/QVCore.h"
#include "ui/kit/AccountArt.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/UINotifications.h"
#include "ui/kit/ViewUtils.h"
#include "ui/shell/ForgotPassword.h"
#include "ui/shell/PromptSetup.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace qv {

namespace {

// Full heights of two gaps that shrink to 0 with their neighbours: the first for addPassword and
// editPassword, which show no explanation, the second for every kind except editPassword, which
// alone shows the second row.
constexpr int kExplGap = 16;
constexpr int kPairGap = 12;
// The validate button under the hint, and where the layout puts it when the link stays.
constexpr int kButtonUnderHint = 20;
constexpr int kButtonUnderLink = 24;

QVXMainWindowController& windowController() {
    return QVXMainWindowController::wController();
}

// Gives nullopt when nobody is signed in. The requests take this id before they start, so that
// their answer is applied to the player who asked even if another has signed in since.
std::optional<qint64> signedInPlayerID() {
    const PlayerInfoPtr player = QVCore::sharedCore().player();
    return player ? std::optional<qint64>(player->playerID()) : std::nullopt;
}

} // namespace

QVXPromptPasswordViewController::QVXPromptPasswordViewController(QWidget* parent)
    : AccountPopup(parent) {}

void QVXPromptPasswordViewController::registerScreen() {
    ScreenFactory::registerScreen<PromptSetup>(QStringLiteral("QVXPromptPasswordViewController"),
                                               [](const PromptSetup& setup) {
                                                   auto* screen = new QVXPromptPasswordViewController();
                                                   // A setup without a type leaves the default kind,
                                                   // choosePassword.
                                                   if (setup.type)
                                                       screen->setTypeValue(*setup.type);
                                                   screen->setDismissHandler(setup.dismissHandler);
                                                   return screen;
                                               });
}

void QVXPromptPasswordViewController::setTypeValue(int value) {
    // A debug build stops on a number outside 0 to 5. Where asserts are compiled out, the next
    // line turns such a number, say 7, into choosePassword.
    Q_ASSERT(value >= 0 && value <= 5);
    m_type = value >= 0 && value <= 5 ? PromptPasswordType(value) : PromptPasswordType::choosePassword;
}

// Builds one masked row and hands its field and eye button back through the two out parameters,
// both of which must be non-null. The suffix goes into the object names: "1" gives
// password1TxtField, password1Bg and seePassword1Btn.
FocusRingView* QVXPromptPasswordViewController::passwordRow(const QString& suffix,
                                                            FocusRingSecureTextfield** field,
                                                            QVXRoundedButton** eye) {
    auto* text = new FocusRingSecureTextfield(this);
    text->setObjectName(QStringLiteral("password%1TxtField").arg(suffix));
    text->setEchoMode(QLineEdit::Password);
    text->setPlaceholderText(L(QStringLiteral("Password")));
    FocusRingView* row = fieldRow(QStringLiteral("password%1Bg").arg(suffix),
                                  AccountArt::named(QStringLiteral("cadenas"), QSize(30, 30)), text);
    *eye = eyeButton(row, QStringLiteral("seePassword%1Btn").arg(suffix));
    // Lets eventFilter see Return and Enter before the field handles them.
    text->installEventFilter(this);
    // Capturing the raw pointer is sound because the field is itself the sender: once it is
    // destroyed, the connection is gone too.
    connect(text, &QLineEdit::textChanged, this, [this, text] { passwordEdited(text); });
    *field = text;
    return row;
}

void QVXPromptPasswordViewController::initView() {
    buildFrame();
    closeBtn()->setClickHandler([this](QVXRoundedButton*) { onClose(); });
    // Every gap is explicit, so that the kinds can place the button exactly.
    body()->setSpacing(0);
    body()->setContentsMargins(40, 20, 40, 28);

    m_explLabel = textLabel(QStringLiteral("explLabel"), 18);
    m_explLabel->setTextFormat(Qt::RichText);
    body()->addWidget(m_explLabel);
    m_explGap = new QSpacerItem(0, kExplGap, QSizePolicy::Minimum, QSizePolicy::Fixed);
    body()->addItem(m_explGap);

    FocusRingSecureTextfield* field = nullptr;
    QVXRoundedButton* eye = nullptr;
    m_password1Bg = passwordRow(QStringLiteral("1"), &field, &eye);
    m_password1TxtField = field;
    m_seePassword1Btn = eye;
    m_seePassword1Btn->setClickHandler(
        [this](QVXRoundedButton*) { revealPassword(1, !m_showPassword1, true); });
    body()->addWidget(m_password1Bg);
    m_pairGap = new QSpacerItem(0, kPairGap, QSizePolicy::Minimum, QSizePolicy::Fixed);
    body()->addItem(m_pairGap);
    m_password2Bg = passwordRow(QStringLiteral("2"), &field, &eye);
    m_password2TxtField = field;
    m_seePassword2Btn = eye;
    m_seePassword2Btn->setClickHandler(
        [this](QVXRoundedButton*) { revealPassword(2, !m_showPassword2, true); });
    body()->addWidget(m_password2Bg);
    revealPassword(1, m_showPassword1, false);
    revealPassword(2, m_showPassword2, false);
    // Tab goes from password to password; the eyes are reached after them.
    setTabOrder(m_password1TxtField, m_password2TxtField);
    body()->addSpacing(8);

    m_passwordHint = textLabel(QStringLiteral("passwordHint"), 16);
    // The hint turns red through its palette.
    m_passwordHint->setStyleSheet(QString());
    m_passwordHint->setText(L(QStringLiteral("formatPassword")));
    body()->addWidget(m_passwordHint);

    m_forgotPasswordBtn =
        linkButton(QStringLiteral("forgotPasswordBtn"), L(QStringLiteral("I forgot my password")));
    m_forgotPasswordBtn->setClickHandler([this](QVXRoundedButton*) { onForgotPassword(); });
    body()->addWidget(m_forgotPasswordBtn, 0, Qt::AlignHCenter);

    m_btnGap = new QSpacerItem(0, kButtonUnderLink, QSizePolicy::Minimum, QSizePolicy::Fixed);
    body()->addItem(m_btnGap);
    m_btn = validateButton();
    m_btn->setClickHandler([this](QVXRoundedButton*) { onValidate(); });
    body()->addWidget(m_btn, 0, Qt::AlignHCenter);
}

// The order matters: applyType uses widgets that loading creates, and refreshValidity depends on
// the kind and sets the hint's text. This runs on every appearance, so a kind set after the view
// was loaded still takes effect.
void QVXPromptPasswordViewController::viewWillAppear() {
    loadViewIfNeeded();
    applyType();
    refreshValidity();
}

void QVXPromptPasswordViewController::viewDidAppear() {
    m_password1TxtField->becomeFirstResponder();
}

// Shows the translated text for the key, with the pseudo passed along as the replacement for
// %pseudo%. Without a pseudo no placeholder is passed either. The label and its gap are restored
// here because addPassword and editPassword collapse them.
void QVXPromptPasswordViewController::setExplanation(const QString& key,
                                                     const std::optional<QString>& pseudo) {
    m_explLabel->setText(
        boldMarkupHtml(L(key), pseudo ? QStringLiteral("%pseudo%") : QString(), pseudo.value_or(QString())));
    m_explLabel->setVisible(true);
    m_explGap->changeSize(0, kExplGap, QSizePolicy::Minimum, QSizePolicy::Fixed);
}

// Sets title, explanation, visible rows and gaps from m_type. It can run again on the same
// widgets, so what one kind changes has to be set back for the others.
void QVXPromptPasswordViewController::applyType() {
    static const QHash<PromptPasswordType, QString> titles{
        {PromptPasswordType::choosePassword, QStringLiteral("Password")},
        {PromptPasswordType::addPassword, QStringLiteral("addPassword")},
        {PromptPasswordType::editPassword, QStringLiteral("editPassword")},
        {PromptPasswordType::changeAccount, QStringLiteral("changeAccount")},
        {PromptPasswordType::changeAccountPasswordNeeded, QStringLiteral("changeAccount")},
        {PromptPasswordType::passwordNeededToChangeEmail, QStringLiteral("Warning")},
    };
    titleLabel()->setText(L(titles.value(m_type)));
    // Resets the prompt text that editPassword replaces with "old password" further down.
    m_password1TxtField->setPlaceholderText(L(QStringLiteral("Password")));

    switch (m_type) {
    case PromptPasswordType::choosePassword:
        setExplanation(QStringLiteral("choosePasswordMessage"), std::nullopt);
        break;
    case PromptPasswordType::changeAccount:
        // The explanation names the stored account by its login, so without an account or a login
        // the label stays empty.
        if (m_account && m_account->login()) {
            setExplanation(QStringLiteral("changeAccountEnterPassword"), *m_account->login());
        } else {
            m_explLabel->clear();
            m_explLabel->setVisible(true);
        }
        break;
    case PromptPasswordType::changeAccountPasswordNeeded: {
        // With no player signed in, an empty pseudo is still passed, so the placeholder is handled
        // rather than dropped as it would be with nullopt.
        const PlayerInfoPtr player = QVCore::sharedCore().player();
        setExplanation(QStringLiteral("changeAccountPasswordNeeded"),
                       player ? player->pseudo().value_or(QString()) : QString());
        break;
    }
    case PromptPasswordType::passwordNeededToChangeEmail:
        setExplanation(QStringLiteral("errorPasswordNeededToChangeEmail"), std::nullopt);
        break;
    case PromptPasswordType::addPassword:
    case PromptPasswordType::editPassword:
        // The first field moves up under the band.
        m_explLabel->clear();
        m_explLabel->setVisible(false);
        // Hiding the label does not remove the spacer below it, so the gap has to be closed
        // separately.
        m_explGap->changeSize(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
        break;
    }

    // Only editPassword asks for two passwords, the old one in the first row and the new one in
    // the second.
    const bool twoPairs = m_type == PromptPasswordType::editPassword;
    if (twoPairs) {
        m_password1TxtField->setPlaceholderText(L(QStringLiteral("old password")));
        m_password2TxtField->setPlaceholderText(L(QStringLiteral("new password")));
    }
    m_password2Bg->setVisible(twoPairs);
    m_pairGap->changeSize(0, twoPairs ? kPairGap : 0, QSizePolicy::Minimum, QSizePolicy::Fixed);

    const bool switching = m_type == PromptPasswordType::changeAccount;
    m_passwordHint->setVisible(!switching);
    // The link is deleted rather than hidden for every kind but changeAccount. The QPointer then
    // reads null, so a later pass deletes nothing.
    if (!switching)
        delete m_forgotPasswordBtn.data();
    // Under changeAccount the button sits 24 below the link. For the other kinds the link is gone
    // and it sits 20 below the hint.
    m_btnGap->changeSize(0, switching ? kButtonUnderLink : kButtonUnderHint, QSizePolicy::Minimum,
                         QSizePolicy::Fixed);
    // A spacer that is already in a layout does not announce its new size, so without this the old
    // gaps could stay on screen.
    body()->invalidate();
}

// Shows or masks one password and keeps flag, echo mode and eye image together. Pair 1 is the
// first row, and any other number means the second.
void QVXPromptPasswordViewController::revealPassword(int pair, bool show, bool focus) {
    (pair == 1 ? m_showPassword1 : m_showPassword2) = show;
    FocusRingSecureTextfield* field = pair == 1 ? m_password1TxtField : m_password2TxtField;
    field->setEchoMode(show ? QLineEdit::Normal : QLineEdit::Password);
    if (focus)
        field->becomeFirstResponder();
    (pair == 1 ? m_eye1Image : m_eye2Image) =
        setEyeImage(pair == 1 ? m_seePassword1Btn : m_seePassword2Btn, show);
}

void QVXPromptPasswordViewController::passwordEdited(FocusRingSecureTextfield* field) {
    // setText emits textChanged at once and so re-enters this method. The inner call finds nothing
    // left to cut and refreshes the validity, which is why the outer one returns. This relies on
    // cutting an already cut text leaving it unchanged, as the calls would otherwise not end.
    const QString kept = PasswordRules::cut(field->text());
    if (kept != field->text()) {
        field->setText(kept);
        return; // the change comes back here
    }
    refreshValidity();
}

// Checks the typed text and shows the outcome on the button, the hint and both fields. Outside
// editPassword the second text is passed as empty with the flag false, so what may still be in the
// hidden field does not count.
void QVXPromptPasswordViewController::refreshValidity() {
    const bool both = m_type == PromptPasswordType::editPassword;
    const PasswordRules::Outcome outcome = PasswordRules::check(
        m_password1TxtField->text(), both ? m_password2TxtField->text() : QString(), both);
    // onValidate and the Enter key both go by this state, so it gates every way of submitting.
    m_btn->setEnabled(outcome.buttonEnabled);
    m_btn->update();
    m_passwordHint->setText(L(outcome.hintKey));
    ViewUtils::setPaletteColor(m_passwordHint, QPalette::WindowText,
                               outcome.hintValid ? QVColors::textOnBackground() : QVColors::red());
    ViewUtils::setPaletteColor(m_password1TxtField, QPalette::Text,
                               outcome.first ? QVColors::textOnBackground() : QVColors::red());
    ViewUtils::setPaletteColor(m_password2TxtField, QPalette::Text,
                               outcome.second ? QVColors::textOnBackground() : QVColors::red());
}

bool QVXPromptPasswordViewController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        (watched == m_password1TxtField || watched == m_password2TxtField)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (m_btn->isEnabled())
                onValidate();
            // The key is consumed even while the button is disabled, so Enter on an incomplete
            // password does nothing and goes no further.
            return true;
        }
    }
    return AccountPopup::eventFilter(watched, event);
}

void QVXPromptPasswordViewController::onValidate() {
    // The method is public and can be called without a click, so it checks the button's state
    // itself.
    if (!m_btn->isEnabled())
        return;
    // The rules are checked on the text as typed, but what is sent is the trimmed form.
    const QString p1 = PasswordRules::trimmed(m_password1TxtField->text());
    const QString p2 = PasswordRules::trimmed(m_password2TxtField->text());
    switch (m_type) {
    case PromptPasswordType::editPassword:
        changePassword(p1, p2);
        return;
    case PromptPasswordType::changeAccount:
        changeAccount(p1);
        return;
    // The four remaining kinds, choosePassword, addPassword, changeAccountPasswordNeeded and
    // passwordNeededToChangeEmail, all set a password on the signed-in player.
    default:
        setCredentials(p1);
        return;
    }
}

// Sends the password alone, the other two credentials being nullopt. On success the stored account
// is updated first, then the session, and only then the prompt, which may be gone by that time.
void QVXPromptPasswordViewController::setCredentials(const QString& password) {
    const std::optional<qint64> playerID = signedInPlayerID();
    if (!playerID)
        return;
    // The answer can arrive after the prompt has been deleted. The guarded pointer then reads
    // null, where a captured this would dangle.
    QPointer<QVXPromptPasswordViewController> self(this);
    PlayerService(QVCore::sharedCore().coreServer())
        .setCredentialsWithMail(std::nullopt, std::nullopt, password,
                                [self, id = *playerID, password, busy = windowController().holdActivity()](
                                    const PlayerInfoPtr& player, const ErrorPtr& error) mutable {
                                    // The hold was taken while the lambda was being built, before
                                    // the request went out. Releasing it first covers every path
                                    // below, and because release() acts on the captured object the
                                    // lambda is mutable.
                                    busy.release();
                                    if (!player) {
                                        if (self)
                                            self->failed(error);
                                        return;
                                    }
                                    // The server holds the password now, whatever became of the prompt: the
                                    // stored account of that player follows it, and no other.
                                    AccountsManager::sharedInstance().setCurrentPassword(id, password);
                                    // The player may have signed out or changed while the request
                                    // ran. The new details replace the session's only if the same
                                    // id is still signed in.
                                    if (signedInPlayerID() == id)
                                        QVCore::sharedCore().setPlayerInfo(player);
                                    if (!self)
                                        return;
                                    // Copied before the popup closes, since closing may destroy
                                    // the prompt and the member with it.
                                    const std::function<void()> validate = self->m_validateHandler;
                                    // Another popup may have taken the prompt's place, and closing
                                    // without this check would close that one.
                                    if (windowController().currentPopup() == self)
                                        windowController().closePopup();
                                    if (validate)
                                        validate();
                                });
}

// Replaces the old password with the new one for the signed-in player, and does nothing when there
// is none. The stored account and the notification are dealt with even if the prompt has gone,
// while the confirmation popup needs it alive.
void QVXPromptPasswordViewController::changePassword(const QString& oldPassword, const QString& newPassword) {
    const std::optional<qint64> playerID = signedInPlayerID();
    if (!playerID)
        return;
    QPointer<QVXPromptPasswordViewController> self(this);
    PlayerService(QVCore::sharedCore().coreServer())
        .changePlayerPassword2WithOldPassword(
            oldPassword, newPassword,
            [self, id = *playerID, newPassword,
             busy = windowController().holdActivity()](bool changed, const ErrorPtr& error) mutable {
                busy.release();
                if (!changed) {
                    if (self)
                        self->failed(error);
                    return;
                }
                // Uses the id taken before the request, so the password goes to the player who
                // changed it and not to whoever is signed in now.
                AccountsManager::sharedInstance().setCurrentPassword(id, newPassword);
                NotificationCenter::defaultCenter().post(kPlayerInfoChanged);
                if (!self)
                    return;
                QVXPopupManager::sharedManager().showInfoPopup(
                    L(QStringLiteral("Information")), L(QStringLiteral("your password has been changed")),
                    L(QStringLiteral("Ok")), {});
            });
}

// Signs in with the stored account's login and the typed password. Without an account or a login
// there is nothing to connect to, and the call returns before taking the activity hold.
void QVXPromptPasswordViewController::changeAccount(const QString& password) {
    if (!m_account || !m_account->login())
        return;
    QPointer<QVXPromptPasswordViewController> self(this);
    QVCore::sharedCore().connect(
        *m_account->login(), password, false,
        [self, busy = windowController().holdActivity()](bool success, const ErrorPtr& error) mutable {
            busy.release();
            if (!success) {
                if (self)
                    self->failed(error);
                return;
            }
            if (!self)
                return;
            if (FacebookSignIn* facebook = FacebookSignIn::installed())
                facebook->clearToken();
            // The root controller may be another kind of screen or none, in which case the cast
            // gives null and no home view is shown.
            if (auto* main = qobject_cast<QVXMainViewController*>(QVXMainWindowController::vController()))
                main->showHome(false);
            if (windowController().currentPopup() == self)
                windowController().closePopup();
        });
}

void QVXPromptPasswordViewController::failed(const ErrorPtr& error) {
    QVXMainWindowController& window = windowController();
    QPointer<QVXPromptPasswordViewController> self(this);
    m_awaitingError = window.currentPopup() == this;
    window.handleErrorOverPopup(this, error, [self] {
        self->m_awaitingError = false;
        // Typing again replaces the refused password rather than adding to it.
        if (auto* field = self->password1TxtField()) {
            field->setFocus(Qt::OtherFocusReason);
            field->selectAll();
        }
    });
    // Codes the handler only logs leave the prompt where it was.
    if (window.currentPopup() == this)
        m_awaitingError = false;
}

void QVXPromptPasswordViewController::onClose() {
    // The dismiss handler is not called here. It is left to viewWillDisappear, which serves the
    // other ways of leaving as well.
    windowController().closePopup();
}

void QVXPromptPasswordViewController::onForgotPassword() {
    // Starts from the login of the account being switched to, then falls back to the signed-in
    // player's e-mail, and stays empty if neither is known.
    QString login;
    if (m_account && m_account->login())
        login = *m_account->login();
    else if (const PlayerInfoPtr player = QVCore::sharedCore().player())
        login = player->email().value_or(QString());
    ForgotPassword::ask(login);
}

// Decides whether disappearing means the end of the prompt. Standing behind an error popup or in a
// minimised window does not. A real ending is handled once, m_ended turning later calls away.
void QVXPromptPasswordViewController::viewWillDisappear() {
    if (m_awaitingError || m_ended)
        return;
    // A minimised window hides the prompt without ending it.
    const QMainWindow* window = windowController().window();
    if (window && window->isMinimized() && windowController().currentPopup() == this)
        return;
    // Set before the calls below, so that a disappearance they might cause finds the ending
    // already handled.
    m_ended = true;
    auto* main = qobject_cast<QVXMainViewController*>(QVXMainWindowController::vController());
    // If the profile editor is the current screen, it is told to refresh what it shows.
    QVXViewController* current = main ? main->getCurrentViewController() : nullptr;
    if (current && current->screenClass() == QLatin1String("QVXEditProfileViewController"))
        current->showChangedData(false);
    // Queued: the window is still swapping popups while this runs.
    if (std::function<void()> dismiss = std::exchange(m_dismissHandler, {}))
        QMetaObject::invokeMethod(qApp, std::move(dismiss), Qt::QueuedConnection);
}

} // namespace qv
