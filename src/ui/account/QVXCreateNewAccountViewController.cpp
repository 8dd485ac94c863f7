/*
 * Judges the nickname, e-mail and password as they change and, on Validate, starts a chain that
 * outlives the form: create the account, sign in with it, show the welcome popup. A nickname edit
 * goes through pseudoEdited, a pause and the server request in checkPseudo; e-mail and password
 * edits are judged locally and reach updateBtn through a second timer. Both paths meet in
 * updateBtn, which sets Validate from the three texts and m_pseudoIsChecked. onValidate closes the
 * popup before it sends, so its callbacks work on captured copies, and a refusal leads to a new
 * form that fill restores.
 */
#include "ui/account/QVXCreateNewAccountViewController.h"

#include "accounts/AccountsManager.h"
#include "accounts/FacebookSignIn.h"
#include "accounts/PasswordRules.h"
#include "calls/PlayerService.h"
#include "platform/Localization.h"
#include "platform/UsageTracker.h"
#include "session/QVCore.h"
#include "ui/account/QVXAccountAlreadyExistViewController.h"
#include "ui/kit/AccountArt.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/ScreenFactory.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace qv {

namespace {

// The password row sits this far under the e-mail row, plus the gap the e-mail's state asks for.
constexpr int kPasswordGapBase = 15;
// Bottom margins of the form, chosen in viewWillAppear by whether the Facebook part is shown.
constexpr int kBottomWithFacebook = 24;
constexpr int kBottomWithoutFacebook = 4;
// The refusal that onValidate answers with the offer to sign in instead; other errors go to the
// window's error handling.
constexpr qint64 kLoginAlreadyUsed = 10118;

QVXMainWindowController& windowController() {
    return QVXMainWindowController::wController();
}

// The account-switching screen lists the stored accounts but the one in use.
void refreshChangeAccountScreen() {
    // Does nothing when the main view is not the window's current controller or shows another
    // screen, so callers need not know where the player is.
    if (auto* main = qobject_cast<QVXMainViewController*>(QVXMainWindowController::vController()))
        if (QVXViewController* current = main->getCurrentViewController();
            current && current->screenClass() == QLatin1String("QVXChangeAccountViewController"))
            current->showChangedData(true);
}

// The text is escaped because the label reads rich text: a server message holding "a < b" is shown
// as it stands instead of being taken for markup.
QString coloured(const QString& text, const QColor& color) {
    return QStringLiteral("<span style=\"color:%1\">%2</span>").arg(color.name(), text.toHtmlEscaped());
}

} // namespace

QVXCreateNewAccountViewController::QVXCreateNewAccountViewController(QWidget* parent)
    : AccountPopup(parent) {
    // Both timers are single-shot and are started again by a new edit, so a burst of typing ends
    // in one call. With the 500 ms delay, keys at 0, 200 and 400 ms give one nickname check at
    // about 900 ms.
    m_checkTimer.setSingleShot(true);
    m_checkTimer.setInterval(kCheckDelayMs);
    connect(&m_checkTimer, &QTimer::timeout, this, &QVXCreateNewAccountViewController::checkPseudo);
    m_updateTimer.setSingleShot(true);
    m_updateTimer.setInterval(kUpdateDelayMs);
    connect(&m_updateTimer, &QTimer::timeout, this, &QVXCreateNewAccountViewController::updateBtn);
}

void QVXCreateNewAccountViewController::registerScreen() {
    ScreenFactory::registerScreen(QStringLiteral("QVXCreateNewAccountViewController"),
                                  [] { return new QVXCreateNewAccountViewController(); });
}

// Builds a field row that ends in a fixed-size image label, handed back through check for the
// caller to keep. The cast relies on fieldRow laying its row out with a QHBoxLayout. The event
// filter set here is what lets Return in the field validate the form.
FocusRingView* QVXCreateNewAccountViewController::inputRow(const QString& name, const QString& icon,
                                                           QLineEdit* field, QLabel** check) {
    FocusRingView* row = fieldRow(name, AccountArt::named(icon, QSize(30, 30)), field);
    auto* image = new QLabel(row);
    image->setFixedSize(28, 28);
    image->setAlignment(Qt::AlignCenter);
    static_cast<QHBoxLayout*>(row->layout())->addWidget(image);
    *check = image;
    field->installEventFilter(this);
    return row;
}

void QVXCreateNewAccountViewController::initView() {
    buildFrame();
    titleLabel()->setText(L(QStringLiteral("createNewAccount")));
    closeBtn()->setClickHandler([](QVXRoundedButton*) { windowController().closePopup(); });
    body()->setSpacing(0);

    m_pseudoTxtField = new FocusRingTextfield(this);
    m_pseudoTxtField->setObjectName(QStringLiteral("pseudoTxtField"));
    m_pseudoTxtField->setPlaceholderText(L(QStringLiteral("Pseudo")));
    QLabel* check = nullptr;
    FocusRingView* pseudoBg =
        inputRow(QStringLiteral("pseudoBg"), QStringLiteral("icon-pseudo"), m_pseudoTxtField, &check);
    m_pseudoCheckImage = check;
    m_pseudoActivityIndicator = new QVXActivityIndicator(pseudoBg);
    m_pseudoActivityIndicator->setObjectName(QStringLiteral("pseudoActivityIndicator"));
    m_pseudoActivityIndicator->setFixedSize(24, 24);
    m_pseudoActivityIndicator->stopAnimating();
    // Index 2 counts the items that fieldRow and inputRow have already put in this row, so a
    // change to their order moves the indicator.
    static_cast<QHBoxLayout*>(pseudoBg->layout())->insertWidget(2, m_pseudoActivityIndicator);
    body()->addWidget(pseudoBg);
    body()->addSpacing(6);
    m_pseudoLabel = textLabel(QStringLiteral("pseudoLabel"), 16);
    // Rich text is needed for the coloured spans that resetPseudoLabel and checkPseudo write.
    m_pseudoLabel->setTextFormat(Qt::RichText);
    body()->addWidget(m_pseudoLabel);
    resetPseudoLabel();
    body()->addSpacing(14);

    m_mailTxtField = new FocusRingTextfield(this);
    m_mailTxtField->setObjectName(QStringLiteral("mailTxtField"));
    m_mailTxtField->setPlaceholderText(L(QStringLiteral("e-mail")));
    body()->addWidget(inputRow(QStringLiteral("mailBg"), QStringLiteral("mail"), m_mailTxtField, &check));
    m_mailCheckImage = check;
    m_mailLabel = textLabel(QStringLiteral("mailLabel"), 16);
    m_mailLabel->setStyleSheet(QStringLiteral("color: %1;").arg(QVColors::red().name()));
    m_mailLabel->setText(L(QStringLiteral("invalidFormat")));
    m_mailLabel->setVisible(false);
    body()->addSpacing(6);
    body()->addWidget(m_mailLabel);
    // Kept as a member because mailEdited resizes it when the e-mail's state changes; the height
    // is the base of 15 plus the state's own gap.
    m_passwordGap =
        new QSpacerItem(0, kPasswordGapBase + m_passwordBgTop, QSizePolicy::Minimum, QSizePolicy::Fixed);
    body()->addItem(m_passwordGap);

    m_passwordTxtField = new FocusRingSecureTextfield(this);
    m_passwordTxtField->setObjectName(QStringLiteral("passwordTxtField"));
    m_passwordTxtField->setEchoMode(QLineEdit::Password);
    m_passwordTxtField->setPlaceholderText(L(QStringLiteral("Password")));
    FocusRingView* passwordBg =
        fieldRow(QStringLiteral("passwordBg"), AccountArt::named(QStringLiteral("cadenas"), QSize(30, 30)),
                 m_passwordTxtField);
    // This row comes straight from fieldRow, since it carries an eye button in place of a check
    // image, so the filter that inputRow would install is set by hand.
    m_passwordTxtField->installEventFilter(this);
    m_seePasswordBtn = eyeButton(passwordBg, QStringLiteral("seePasswordBtn"));
    m_seePasswordBtn->setClickHandler(
        [this](QVXRoundedButton*) { updatePasswordVisibility(!m_showPassword, true); });
    body()->addWidget(passwordBg);
    // Runs once the eye button exists, because it sets that button's image too. Focus is not asked
    // for, as the form is still being built.
    updatePasswordVisibility(m_showPassword, false);
    body()->addSpacing(6);
    m_passwordLabel = textLabel(QStringLiteral("passwordLabel"), 16);
    // The hint turns red through its palette.
    m_passwordLabel->setStyleSheet(QString());
    body()->addWidget(m_passwordLabel);
    updatePasswordLabel();

    body()->addSpacing(18);
    m_btn = validateButton();
    m_btn->setClickHandler([this](QVXRoundedButton*) { onValidate(); });
    body()->addWidget(m_btn, 0, Qt::AlignHCenter);
    // The separator and the Facebook button go together, so that without them the form ends
    // right under Validate.
    m_facebookPart = new QWidget(this);
    auto* facebookColumn = new QVBoxLayout(m_facebookPart);
    facebookColumn->setContentsMargins(0, 10, 0, 0);
    facebookColumn->setSpacing(10);
    m_orRow = orRow();
    facebookColumn->addWidget(m_orRow);
    m_facebookLoginBtn = facebookButton();
    m_facebookLoginBtn->setClickHandler([this](QVXRoundedButton*) { onFacebookLogin(); });
    facebookColumn->addWidget(m_facebookLoginBtn);
    body()->addWidget(m_facebookPart);

    setTabOrder(m_pseudoTxtField, m_mailTxtField);
    setTabOrder(m_mailTxtField, m_passwordTxtField);
    // Connected after the fields are set up, so that building the form counts as no edit and
    // starts no timer.
    connect(m_pseudoTxtField, &QLineEdit::textChanged, this,
            &QVXCreateNewAccountViewController::pseudoEdited);
    connect(m_mailTxtField, &QLineEdit::textChanged, this, &QVXCreateNewAccountViewController::mailEdited);
    // The hint and Validate follow the password 250 ms after the last edit, both through
    // updateBtn.
    connect(m_passwordTxtField, &QLineEdit::textChanged, this, [this] { m_updateTimer.start(); });
}

void QVXCreateNewAccountViewController::viewWillAppear() {
    // The Facebook part and the body margins exist once the view is built, so building comes
    // first.
    loadViewIfNeeded();
    const AccountsManager& accounts = AccountsManager::sharedInstance();
    // The button needs Facebook sign-in to be available and is withheld while the current account
    // is itself signed in through Facebook or Apple.
    const bool facebook =
        FacebookSignIn::available() && !accounts.isLoggedWithFacebook() && !accounts.isLoggedWithApple();
    m_facebookPart->setVisible(facebook);
    const QMargins margins = body()->contentsMargins();
    body()->setContentsMargins(margins.left(), margins.top(), margins.right(),
                               facebook ? kBottomWithFacebook : kBottomWithoutFacebook);
}

void QVXCreateNewAccountViewController::viewDidAppear() {
    m_pseudoTxtField->becomeFirstResponder();
}

void QVXCreateNewAccountViewController::viewWillDisappear() {
    refreshChangeAccountScreen();
    // No check or update may start for a form that is going away. A request already sent is not
    // cancelled; its callback copes with a form that has been deleted.
    m_checkTimer.stop();
    m_updateTimer.stop();
}

// Keeps the image's name beside the pixmap, since a pixmap cannot tell which image it came from;
// the name accessors report it. An empty name clears the mark.
void QVXCreateNewAccountViewController::setCheck(QLabel* view, QString* name, const QString& image) {
    *name = image;
    view->setPixmap(image.isEmpty() ? QPixmap() : AccountArt::named(image, QSize(24, 24)));
}

// The eye button passes focus so that typing can go on after the click; initView does not.
void QVXCreateNewAccountViewController::updatePasswordVisibility(bool show, bool focus) {
    m_showPassword = show;
    m_passwordTxtField->setEchoMode(show ? QLineEdit::Normal : QLineEdit::Password);
    if (focus)
        m_passwordTxtField->becomeFirstResponder();
    m_eyeImage = setEyeImage(m_seePasswordBtn, show);
}

void QVXCreateNewAccountViewController::pseudoEdited(const QString& text) {
    // setText below emits textChanged again, so this method is re-entered with the kept text. That
    // ends after one round only if liveNickname returns its own result unchanged; a rule that kept
    // altering it would recurse without end.
    const QString kept = NewAccountRules::liveNickname(text);
    if (kept != text) {
        m_pseudoTxtField->setText(kept);
        return; // the change comes back here
    }
    // A nickname found free says nothing of this one: Validate waits for its own answer.
    m_checkTimer.stop();
    // Cleared before the new check is even scheduled, so that neither Validate nor Return can send
    // a nickname on the strength of an earlier answer.
    m_pseudoIsChecked = false;
    m_btn->setEnabled(false);
    m_btn->update();
    m_pseudoActivityIndicator->stopAnimating();
    setCheck(m_pseudoCheckImage, &m_pseudoCheck, QString());
    // Text that is not worth a request goes back to the plain format hint, which also removes an
    // earlier refusal from the label.
    if (NewAccountRules::wantsCheck(text))
        m_checkTimer.start();
    else
        resetPseudoLabel();
}

// Applies the e-mail's state to the row at once: an empty field has neither mark nor message, a
// valid address gets the green check, and an invalid one gets the red cross with the message under
// it. Only Validate waits for the timer.
void QVXCreateNewAccountViewController::mailEdited() {
    const NewAccountRules::EmailState state = NewAccountRules::emailState(m_mailTxtField->text());
    using State = NewAccountRules::EmailState;
    setCheck(m_mailCheckImage, &m_mailCheck,
             state == State::Empty   ? QString()
             : state == State::Valid ? QStringLiteral("check-green")
                                     : QStringLiteral("cross-red"));
    m_mailLabel->setVisible(state == State::Invalid);
    m_passwordBgTop = NewAccountRules::passwordRowGap(state);
    m_passwordGap->changeSize(0, kPasswordGapBase + m_passwordBgTop, QSizePolicy::Minimum,
                              QSizePolicy::Fixed);
    // A spacer's new size takes effect once its layout is invalidated; without this the password
    // row would stay where it was.
    body()->invalidate();
    m_updateTimer.start();
}

void QVXCreateNewAccountViewController::resetPseudoLabel() {
    m_pseudoLabel->setText(coloured(L(QStringLiteral("formatPseudo")), QVColors::textOnBackground()));
}

// Asks the server about the nickname alone, with no e-mail given. The text is trimmed as
// onValidate trims it, so the name checked is the name sent. The form may be deleted while the
// request is under way, hence the guarded pointer in the callback.
void QVXCreateNewAccountViewController::checkPseudo() {
    const QString nickname = m_pseudoTxtField->text().trimmed();
    m_pseudoActivityIndicator->startAnimating();
    QPointer<QVXCreateNewAccountViewController> self(this);
    PlayerService(QVCore::sharedCore().coreServer())
        .checkCredentialsWithMail(std::nullopt, nickname, [self, nickname](bool free, const ErrorPtr& error) {
            // An answer for a nickname the field no longer holds decides nothing.
            if (!self || self->m_pseudoTxtField->text().trimmed() != nickname)
                return;
            self->m_pseudoActivityIndicator->stopAnimating();
            // The signed-in player's own nickname counts as taken whatever the server answered.
            // Without a player there is nothing to compare.
            const PlayerInfoPtr player = QVCore::sharedCore().player();
            if (player && NewAccountRules::isOwnNickname(nickname, player->pseudo()))
                free = false;
            QString text;
            // An error counts as a refusal even if free is true, and its text then replaces the
            // "already used" message. The format hint stays in the label either way, on a second
            // line after a refusal.
            if (free && !error) {
                self->setCheck(self->m_pseudoCheckImage, &self->m_pseudoCheck, QStringLiteral("check-green"));
                self->m_pseudoIsChecked = true;
            } else {
                self->m_pseudoIsChecked = false;
                self->setCheck(self->m_pseudoCheckImage, &self->m_pseudoCheck, QStringLiteral("cross-red"));
                text =
                    coloured(error ? error->localizedDescription() : L(QStringLiteral("pseudo already used")),
                             QVColors::red()) +
                    QStringLiteral("<br>");
            }
            self->m_pseudoLabel->setText(
                text + coloured(L(QStringLiteral("formatPseudo")), QVColors::textOnBackground()));
            // Called directly rather than through the timer: the typing pause is already over, so
            // Validate can follow the answer at once.
            self->updateBtn();
        });
}

// Colours the hint and the typed text alike, so the field itself turns red while the password
// breaks the rule.
void QVXCreateNewAccountViewController::updatePasswordLabel() {
    const bool valid = NewAccountRules::passwordHintValid(m_passwordTxtField->text());
    m_passwordLabel->setText(L(NewAccountRules::passwordHintKey(m_passwordTxtField->text())));
    const QColor color = valid ? QVColors::textOnBackground() : QVColors::red();
    ViewUtils::setPaletteColor(m_passwordLabel, QPalette::WindowText, color);
    ViewUtils::setPaletteColor(m_passwordTxtField, QPalette::Text, color);
}

// The one place where Validate can be enabled after an edit. The password hint is refreshed first,
// so hint and button are judged on the same text.
void QVXCreateNewAccountViewController::updateBtn() {
    updatePasswordLabel();
    m_btn->setEnabled(NewAccountRules::canValidate(m_pseudoIsChecked, m_pseudoTxtField->text(),
                                                   m_mailTxtField->text(), m_passwordTxtField->text()));
    m_btn->update();
}

bool QVXCreateNewAccountViewController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        (watched == m_pseudoTxtField || watched == m_mailTxtField || watched == m_passwordTxtField)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Both the main Return key and the keypad's Enter validate. Returning true keeps the key
        // from the field; if the form is not ready, onValidate stops without sending.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            onValidate();
            return true;
        }
    }
    return AccountPopup::eventFilter(watched, event);
}

void QVXCreateNewAccountViewController::onFacebookLogin() {
    // Asked for again at the click, since availability was last looked at when the form appeared.
    if (FacebookSignIn* facebook = FacebookSignIn::available())
        facebook->connectToFacebook(true);
}

void QVXCreateNewAccountViewController::onValidate() {
    // Validate's state follows an edit a moment later: the rules are checked on what is typed now.
    m_updateTimer.stop();
    updateBtn();
    // Return arrives here whatever the button's state, so the state has to be tested and not left
    // to the button.
    if (!m_btn->isEnabled())
        return;
    // The form is gone before the answer: everything the answer needs is read now.
    const QString nickname = m_pseudoTxtField->text().trimmed();
    const QString mail = m_mailTxtField->text().trimmed();
    // Trimmed once and then used both to create the account and to sign in, so the two cannot
    // differ by stray blanks.
    const QString password = PasswordRules::trimmed(m_passwordTxtField->text());
    windowController().closePopup();
    // The captured activity is held from the request until its answer and released first thing
    // there, for success and refusal alike.
    QVCore::sharedCore().coreServer().createAccountWithEmail(
        mail, nickname, password,
        [nickname, mail, password, busy = windowController().holdActivity()](bool success,
                                                                             const ErrorPtr& error) mutable {
            busy.release();
            if (success) {
                // Logged as soon as the account exists, so a sign-in that then fails does not lose
                // the sign-up.
                UsageTracker::shared().logSignUp(QStringLiteral("Quavindel"), true);
                QVCore::sharedCore().connect(
                    nickname, password, false, [](bool connected, const ErrorPtr& failure) {
                        // The account has been created by now, so a failed sign-in shows its error
                        // but does not bring the form back: sending it again would ask for the
                        // same account twice.
                        if (!connected) {
                            windowController().handleError(failure);
                            return;
                        }
                        // From here on the session belongs to the password account, so the
                        // Facebook token held from before is dropped.
                        if (FacebookSignIn* facebook = FacebookSignIn::installed())
                            facebook->clearToken();
                        // The new account is in use now, and the one it left is stored.
                        refreshChangeAccountScreen();
                        windowController().showPopup(
                            ScreenFactory::create(QStringLiteral("QVXAccountCreatedViewController")));
                    });
                return;
            }
            // The form went when it was sent: once the refusal is read, it comes back with what
            // was typed, so that only what the server refused needs typing again.
            const auto again = [nickname, mail, password] {
                // Works from copies of the texts, so it can run long after the first form is gone.
                // The form is filled before it is shown.
                auto* form = new QVXCreateNewAccountViewController();
                form->fill(nickname, mail, password);
                windowController().showPopup(form);
            };
            // The refused address and the way back travel with the popup: Yes carries the address
            // to sign-in, No runs again and restores this form.
            if (error && error->code() == kLoginAlreadyUsed) {
                auto* exists = new QVXAccountAlreadyExistViewController();
                exists->setEmail(mail);
                exists->setNegativeHandler(again);
                windowController().showPopup(exists);
                return;
            }
            // A reported error is handed over together with the way back. A refusal without an
            // error has nothing to read, so the form returns at once.
            if (error)
                windowController().handleError(error, again);
            else
                again();
        });
}

void QVXCreateNewAccountViewController::fill(const QString& nickname, const QString& mail,
                                             const QString& password) {
    // The fields are created by initView, so the view has to be built before text can be put in
    // them.
    loadViewIfNeeded();
    // Each field's own handling runs as for typing: the nickname is checked again, the e-mail and
    // the password judged.
    m_pseudoTxtField->setText(nickname);
    // Setting a field to the text it already holds emits no change, so an empty value on a fresh
    // form starts no judging.
    m_mailTxtField->setText(mail);
    m_passwordTxtField->setText(password);
}

} // namespace qv
