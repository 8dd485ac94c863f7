/*
 * Builds the full sign-in screen and takes the login and password from its fields to QVCore.
 * initView lays the page out from top to bottom, connects the handlers and ends with prefill,
 * which fills the fields from a login given beforehand or from a stored account. Text changes only
 * refresh the connect button; onConnect reads the fields again, does its own check for empty ones
 * and opens the main screen on success. Back and Cancel depend on the window having a previous
 * screen, which viewWillAppear asks each time. The contact page opens through a replaceable
 * function shared by all instances.
 */
#include "ui/account/QVXSignInViewController.h"

#include "accounts/AccountsManager.h"
#include "accounts/FacebookSignIn.h"
#include "platform/Config.h"
#include "platform/Localization.h"
#include "server/CoreServer.h"
#include "server/QVErrors.h"
#include "session/QVCore.h"
#include "ui/kit/AccountArt.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/ForgotPassword.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/ScreenFactory.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace qv {

namespace {

constexpr QSize kLogoSize(290, 84);
// Shared by the two fields, the "Or" row and the Facebook button, so their edges line up.
constexpr int kColumnWidth = 440;
// Also the side of the square icon cell at the left of each field.
constexpr int kRowHeight = 54;
constexpr QSize kFieldIconSize(30, 30);

// A function-local static is built on first use, so it does not depend on the order in which other
// statics are set up. It is returned by reference so that setUrlOpener can replace it in place.
QVXSignInViewController::UrlOpener& urlOpener() {
    static QVXSignInViewController::UrlOpener opener = [](const QUrl& url) {
        return QDesktopServices::openUrl(url);
    };
    return opener;
}

// Gives a check made on this side the same form as any other error, so both go through the
// window's handleError.
ErrorPtr localError(qint64 code) {
    return Error::make(kErrorDomainQuavindel, code, QVErrors::stringForError(code));
}

// Strips a rounded button of its fill, shadow, radius and offsets until only an underlined title
// is left.
QVXRoundedButton* linkButton(QWidget* parent, const QString& name, const QString& title) {
    auto* b = new QVXRoundedButton(QRect(0, 0, 200, 28), parent);
    b->setObjectName(name);
    b->setTitle(title);
    b->setFont(UIDefs::fontOfSize(17));
    b->setTitleColor(Qt::white);
    b->setColor(Qt::transparent);
    b->setShadowColor(Qt::transparent);
    b->setShadowOffset(QSizeF(0, 0));
    b->setDrawShadow(false);
    b->setUnderlineTitle(true);
    b->setTextOffset(QSizeF(0, 0));
    b->setRadius(0);
    b->setFixedHeight(28);
    // Last, because a width fitted to the title depends on the font and title set above.
    b->titleAutoWidth();
    return b;
}

QVXRoundedButton* actionButton(QWidget* parent, const QString& name, const QString& title,
                               const QColor& color) {
    auto* b = new QVXRoundedButton(parent);
    b->setObjectName(name);
    b->setTitle(title);
    b->setColor(color);
    b->setShadowColor(color);
    b->setTitleColor(Qt::white);
    b->setFont(UIDefs::boldFontOfSize(24));
    b->setRadius(8);
    b->setFixedSize(200, 54);
    return b;
}

QFrame* separator(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: white;"));
    // Expanding across lets the two lines share equally what the "Or" label leaves free; fixed in
    // height, they stay 1 pixel thin.
    line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return line;
}

} // namespace

QVXSignInViewController::QVXSignInViewController(QWidget* parent)
    : QVXViewController(parent) {}

void QVXSignInViewController::registerScreen() {
    // The factory passes no setup to this screen, so a login to prefill has to be set on it before
    // prefill runs.
    ScreenFactory::registerScreen(QStringLiteral("QVXSignInViewController"),
                                  [] { return new QVXSignInViewController(); });
}

void QVXSignInViewController::setUrlOpener(UrlOpener opener) {
    // Replaces the opener for every instance and for the static openContactPage. It must be
    // callable, since it is called without a check.
    urlOpener() = std::move(opener);
}

QUrl QVXSignInViewController::contactPageURL() {
    // The parts are joined as they stand: the configured protocol has to bring its own "://", and
    // the host must not end with a slash, as the path starts with one.
    return QUrl(Config::string(QStringLiteral("serverProtocol")) +
                Config::string(QStringLiteral("productSiteHost")) + QStringLiteral("/go_contact"));
}

// Wraps a field in a white rounded frame with a grey icon cell on its left, and returns the frame
// for the layout.
QWidget* QVXSignInViewController::fieldRow(const QString& name, const QString& icon, QLineEdit* field) {
    auto* bg = new QFrame(this);
    bg->setObjectName(name);
    bg->setFixedSize(kColumnWidth, kRowHeight);
    const QString grey = QVColors::QVColorNewLightGrey().name();
    // The #name selector keeps the white background and the radius to the frame itself, so the
    // name must be the object name set above. The QLabel and QLineEdit rules reach the children,
    // and the label rounds only its left corners, with the same 5px, to follow the frame's edge.
    bg->setStyleSheet(QStringLiteral("#%1 { background: white; border-radius: 5px; }"
                                     "QLabel { background: %2; border-top-left-radius: 5px;"
                                     " border-bottom-left-radius: 5px; }"
                                     "QLineEdit { border: none; background: transparent; color: %3; }")
                          .arg(name, grey, QVColors::textOnBackground().name()));
    auto* row = new QHBoxLayout(bg);
    row->setContentsMargins(0, 0, 12, 0);
    row->setSpacing(12);
    auto* image = new QLabel(bg);
    // Any icon other than "mail" is named as the password image; a third kind of field would need
    // its own name here.
    image->setObjectName(icon == QLatin1String("mail") ? QStringLiteral("mailImage")
                                                       : QStringLiteral("passwordImage"));
    image->setPixmap(AccountArt::named(icon, kFieldIconSize));
    image->setAlignment(Qt::AlignCenter);
    // A 54 by 54 cell around a 30 by 30 icon leaves (54 - 30) / 2 = 12 on each side, the same as
    // the row's spacing and right margin.
    image->setFixedSize(kRowHeight, kRowHeight);
    row->addWidget(image);
    // The field was created as a child of the screen; from here on the frame owns it.
    field->setParent(bg);
    field->setFont(UIDefs::fontOfSize(22));
    row->addWidget(field, 1);
    return bg;
}

void QVXSignInViewController::initView() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 24);
    layout->setSpacing(0);

    m_btnBack = new QVXRoundedButton(this);
    m_btnBack->setObjectName(QStringLiteral("btnBack"));
    m_btnBack->setTitle(L(QStringLiteral("Back")));
    m_btnBack->setTitleColor(Qt::white);
    m_btnBack->setFont(UIDefs::fontOfSize(16));
    m_btnBack->setImage(AccountArt::named(QStringLiteral("arrow-back"), QSize(18, 18)));
    m_btnBack->setImagePosition(QVXRoundedButton::ImagePosition::ImageLeft);
    m_btnBack->setImageSize(QSizeF(18, 18));
    m_btnBack->setColor(Qt::transparent);
    m_btnBack->setShadowColor(Qt::transparent);
    m_btnBack->setShadowOffset(QSizeF(0, 0));
    m_btnBack->setFixedSize(100, 32);
    m_btnBack->setClickHandler([this](QVXRoundedButton*) { onBack(); });
    // A hidden widget normally gives its room back to the layout. Keeping the size means the rest
    // of the page does not move up when viewWillAppear hides Back.
    QSizePolicy keep = m_btnBack->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_btnBack->setSizePolicy(keep);
    layout->addWidget(m_btnBack, 0, Qt::AlignLeft);
    // Works with the stretch of 3 under the buttons: spare height is split 2 to 3, so 100 spare
    // pixels put 40 above the logo and 60 below the buttons, and the form sits a little above the
    // middle.
    layout->addStretch(2);

    m_logo = new QLabel(this);
    m_logo->setObjectName(QStringLiteral("logo"));
    m_logo->setPixmap(AccountArt::named(QStringLiteral("logo_flat_2"), kLogoSize));
    layout->addWidget(m_logo, 0, Qt::AlignHCenter);
    layout->addSpacing(32);

    m_mailTxtField = new QLineEdit(this);
    m_mailTxtField->setObjectName(QStringLiteral("mailTxtField"));
    m_mailTxtField->setPlaceholderText(L(QStringLiteral("e-mail or pseudo")));
    layout->addWidget(fieldRow(QStringLiteral("mailBg"), QStringLiteral("mail"), m_mailTxtField), 0,
                      Qt::AlignHCenter);
    layout->addSpacing(14);
    m_passwordTxtField = new QLineEdit(this);
    m_passwordTxtField->setObjectName(QStringLiteral("passwordTxtField"));
    m_passwordTxtField->setPlaceholderText(L(QStringLiteral("Password")));
    m_passwordTxtField->setEchoMode(QLineEdit::Password);
    // A longer paste keeps its first characters.
    m_passwordTxtField->setMaxLength(kPasswordMaxLength);
    layout->addWidget(fieldRow(QStringLiteral("passwordBg"), QStringLiteral("cadenas"), m_passwordTxtField),
                      0, Qt::AlignHCenter);
    setTabOrder(m_mailTxtField, m_passwordTxtField);
    for (QLineEdit* field : {m_mailTxtField.data(), m_passwordTxtField.data()}) {
        connect(field, &QLineEdit::textChanged, this, [this] { updateConnectButton(); });
        // Return signs in whatever the button's state; an incomplete form gets its error.
        connect(field, &QLineEdit::returnPressed, this, [this] { onConnect(); });
    }
    layout->addSpacing(10);

    m_forgotPasswordBtn =
        linkButton(this, QStringLiteral("forgotPasswordBtn"), L(QStringLiteral("I forgot my password")));
    m_forgotPasswordBtn->setClickHandler([this](QVXRoundedButton*) { onForgotPassword(); });
    layout->addWidget(m_forgotPasswordBtn, 0, Qt::AlignHCenter);

    // One container holds the separators, the label and the button, so a single setVisible removes
    // them together with the 18 pixels of margin above them.
    m_facebookRow = new QWidget(this);
    auto* facebook = new QVBoxLayout(m_facebookRow);
    facebook->setContentsMargins(0, 18, 0, 0);
    facebook->setSpacing(18);
    auto* orRow = new QHBoxLayout();
    orRow->setSpacing(14);
    orRow->addWidget(separator(m_facebookRow), 1);
    auto* orLabel = new QLabel(L(QStringLiteral("Or")).toUpper(), m_facebookRow);
    orLabel->setObjectName(QStringLiteral("orLabel"));
    orLabel->setFont(UIDefs::boldFontOfSize(20));
    orLabel->setStyleSheet(QStringLiteral("color: white;"));
    orRow->addWidget(orLabel);
    orRow->addWidget(separator(m_facebookRow), 1);
    facebook->addLayout(orRow);
    m_facebookLoginBtn = new QVXRoundedButton(m_facebookRow);
    m_facebookLoginBtn->setObjectName(QStringLiteral("facebookLoginBtn"));
    m_facebookLoginBtn->setTitle(L(QStringLiteral("FacebookConnect")));
    m_facebookLoginBtn->setColor(QVColors::BlueFacebook());
    m_facebookLoginBtn->setShadowColor(QVColors::BlueFacebook());
    m_facebookLoginBtn->setRadius(5);
    m_facebookLoginBtn->setTitleColor(Qt::white);
    m_facebookLoginBtn->setFont(UIDefs::boldFontOfSize(20));
    m_facebookLoginBtn->setImage(AccountArt::named(QStringLiteral("icon-facebook-login"), QSize(44, 44)));
    m_facebookLoginBtn->setImagePosition(QVXRoundedButton::ImagePosition::ImageLeft);
    m_facebookLoginBtn->setImageSize(QSizeF(44, 44));
    m_facebookLoginBtn->setImageRound(false);
    m_facebookLoginBtn->setImageOffset(QSizeF(10, 10));
    m_facebookLoginBtn->setTextOffset(QSizeF(5, 5));
    m_facebookLoginBtn->setFixedSize(kColumnWidth, kRowHeight);
    // Goes through onFacebookLogin, which asks for availability again at the click.
    m_facebookLoginBtn->setClickHandler([this](QVXRoundedButton*) { onFacebookLogin(); });
    facebook->addWidget(m_facebookLoginBtn, 0, Qt::AlignHCenter);
    m_facebookRow->setFixedWidth(kColumnWidth);
    layout->addWidget(m_facebookRow, 0, Qt::AlignHCenter);
    layout->addSpacing(28);

    auto* buttons = new QHBoxLayout();
    // Two buttons of 200 with 24 between them make 424, which stays within the 440 of the column
    // above.
    buttons->setSpacing(24);
    buttons->addStretch(1);
    m_cancelBtn =
        actionButton(this, QStringLiteral("cancelBtn"), L(QStringLiteral("Cancel")), QVColors::red());
    m_cancelBtn->setClickHandler([this](QVXRoundedButton*) { onBack(); });
    buttons->addWidget(m_cancelBtn);
    m_connectBtn =
        actionButton(this, QStringLiteral("connectBtn"), L(QStringLiteral("Sign in")), QVColors::green());
    // The button disappears while updateConnectButton keeps it disabled. An incomplete form can
    // then still be submitted with Return, and onConnect answers it.
    m_connectBtn->setHideWhenDisabled(true);
    m_connectBtn->setClickHandler([this](QVXRoundedButton*) { onConnect(); });
    buttons->addWidget(m_connectBtn);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    layout->addStretch(3);

    m_contactUsBtn = linkButton(this, QStringLiteral("contactUsBtn"), L(QStringLiteral("ContactUs")));
    m_contactUsBtn->setClickHandler([this](QVXRoundedButton*) { onContactUs(); });
    layout->addWidget(m_contactUsBtn, 0, Qt::AlignHCenter);

    // Read once, when the view is built; it is not refreshed at later appearances.
    m_facebookRow->setVisible(FacebookSignIn::available() != nullptr);
    // Comes last because filling a field fires textChanged, and updateConnectButton then uses
    // m_connectBtn, which has to exist by now.
    prefill();
}

void QVXSignInViewController::prefill() {
    // A login given beforehand wins, and the return keeps a stored account's password from being
    // put next to a login it may not belong to.
    if (m_prefilledLogin) {
        m_mailTxtField->setText(*m_prefilledLogin);
        return;
    }
    // Of the targeted server only: a password is never offered to another one.
    if (const AccountPtr account = AccountsManager::sharedInstance().firstQuavindelAccount()) {
        // Login and password are tested separately, as a stored account may lack either; the
        // missing one leaves its field empty.
        if (account->login())
            m_mailTxtField->setText(*account->login());
        if (account->password())
            m_passwordTxtField->setText(*account->password());
    }
}

void QVXSignInViewController::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Painted before the base class runs, so the background stays underneath.
    AccountArt::paintBackground(painter, rect());
    QVXViewController::paintEvent(event);
}

void QVXSignInViewController::viewWillAppear() {
    // Asked at each appearance, since the window's history may differ from the last time. The view
    // must already be built, as the buttons are used without a check.
    const bool previous = QVXMainWindowController::wController().hasPrevious();
    // Alone, "Sign in" stands centred: the stretches of its row take the place of Cancel.
    m_btnBack->setVisible(previous);
    m_cancelBtn->setVisible(previous);
    // Sets the button's first state when prefill found nothing to fill in: no textChanged has
    // fired in that case.
    updateConnectButton();
}

void QVXSignInViewController::viewDidAppear() {
    // Typing goes to the first field still to fill: the login, or the password once it is known.
    QLineEdit* first = m_mailTxtField && m_mailTxtField->text().trimmed().isEmpty()
                           ? m_mailTxtField.data()
                           : m_passwordTxtField.data();
    // Before the view is built both pointers are null: the choice falls to the password field,
    // which is null too, and nothing happens.
    if (first)
        first->setFocus(Qt::OtherFocusReason);
}

// Trims as onConnect does, so a login made only of spaces counts as empty, and a password typed as
// "ab  " counts 2 characters, not 4. The login needs one character, the password
// kPasswordMinLength.
void QVXSignInViewController::updateConnectButton() {
    const bool enabled = !m_mailTxtField->text().trimmed().isEmpty() &&
                         m_passwordTxtField->text().trimmed().size() >= kPasswordMinLength;
    m_connectBtn->setEnabled(enabled);
}

void QVXSignInViewController::onConnect() {
    // Spaces around either text are dropped before it is checked or sent.
    const QString login = m_mailTxtField->text().trimmed();
    const QString password = m_passwordTxtField->text().trimmed();
    QVXMainWindowController& window = QVXMainWindowController::wController();
    // The login is checked first, so a form with both fields empty reports only the missing login.
    if (login.isEmpty()) {
        window.handleError(localError(10113));
        return;
    }
    // Only an empty password is stopped here. One shorter than kPasswordMinLength hides the
    // button, but Return still sends it and the answer comes from QVCore.
    if (password.isEmpty()) {
        window.handleError(localError(10123));
        return;
    }
    // Guards only the focus change after an error. The error itself and the move to the main
    // screen go through the window, so they happen even if this screen is gone.
    const QPointer<QVXSignInViewController> self(this);
    QVCore::sharedCore().connect(
        login, password, true,
        [self, busy = window.holdActivity()](bool success, const ErrorPtr& error) mutable {
            // The activity hold ends before the outcome is shown, whether that is an error or the
            // main screen.
            busy.release();
            // Looked up again instead of capturing the outer reference, which belongs to a call
            // that has long returned.
            QVXMainWindowController& window = QVXMainWindowController::wController();
            if (!success) {
                // Typing again replaces the password, never the login.
                window.handleError(error, [self] {
                    // Runs later, after the error has been handled, so both the screen and the
                    // field may have been destroyed by then.
                    if (self && self->m_passwordTxtField) {
                        self->m_passwordTxtField->setFocus(Qt::OtherFocusReason);
                        self->m_passwordTxtField->selectAll();
                    }
                });
                return;
            }
            // The player is now signed in with a password, so a Facebook token left from an
            // earlier sign-in is dropped before the main screen opens.
            if (FacebookSignIn* facebook = FacebookSignIn::installed())
                facebook->clearToken();
            window.showMain();
        });
}

void QVXSignInViewController::onBack() {
    // Serves both Back and Cancel, which viewWillAppear hides when there is no previous screen.
    QVXMainWindowController::wController().showPrevious();
}

void QVXSignInViewController::onForgotPassword() {
    // The text is passed as typed, without the trimming done in onConnect, and may be empty.
    ForgotPassword::ask(m_mailTxtField->text());
}

void QVXSignInViewController::onFacebookLogin() {
    // available() can return null even though the button was shown when the view was built; the
    // click then does nothing.
    if (FacebookSignIn* facebook = FacebookSignIn::available())
        facebook->connectToFacebook(false);
}

void QVXSignInViewController::onContactUs() {
    openContactPage();
}

// Static, so a screen without a sign-in view, such as the reconnect one, can open the page too.
void QVXSignInViewController::openContactPage() {
    const QUrl url = contactPageURL();
    // The address is put together from configuration, and the system opener would hand another
    // scheme to whichever program is registered for it. Anything but http or https therefore opens
    // nothing. QUrl stores the scheme in lower case, so "HTTPS" passes as well.
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
        urlOpener()(url);
}

} // namespace qv
