/*
 * Draws a screen with an optional message, a sign-in button and a contact link, and signs the
 * current account of the targeted server in again. ReconnectSetup hands over the message before
 * initView reads it, because the label's text and the spacing are settled there once. The button's
 * path depends on the account's type: a password account goes to QVCore, a Facebook one to
 * FacebookSignIn where it is available, the rest to the sign-in screen. A password sign-in then
 * ends on the main screen, on the intro for a player without a pseudo, or on the login view with
 * the error's text.
 */
#include "ui/account/QVXReconnectViewController.h"

#include "accounts/AccountsManager.h"
#include "accounts/FacebookSignIn.h"
#include "platform/Localization.h"
#include "session/QVCore.h"
#include "ui/account/QVXSignInViewController.h"
#include "ui/kit/AccountArt.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/ReconnectSetup.h"
#include "ui/shell/ScreenFactory.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace qv {

namespace {

// How far under the centre the button sits when a message stands above it.
constexpr int kButtonBelowMessage = 80;

// Looked up at each use, so the callbacks that run later carry no reference of their own.
QVXMainWindowController& windowController() {
    return QVXMainWindowController::wController();
}

} // namespace

QVXReconnectViewController::QVXReconnectViewController(QWidget* parent)
    : QVXViewController(parent) {}

void QVXReconnectViewController::registerScreen() {
    ScreenFactory::registerScreen<ReconnectSetup>(QStringLiteral("QVXReconnectViewController"),
                                                  [](const ReconnectSetup& setup) {
                                                      auto* screen = new QVXReconnectViewController();
                                                      // An empty text leaves m_message unset instead of
                                                      // storing an empty string, and initView takes that
                                                      // as "no message": label hidden, offset 0.
                                                      if (!setup.message.isEmpty())
                                                          screen->setMessage(setup.message);
                                                      return screen;
                                                  });
}

void QVXReconnectViewController::initView() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(60, 40, 60, 40);
    column->setSpacing(0);

    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setFont(UIDefs::boldFontOfSize(22));
    m_label->setStyleSheet(QStringLiteral("color: white;"));
    m_label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    m_label->setWordWrap(true);
    // Server texts are shown as they are, never read as markup.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setText(m_message.value_or(QString()));
    m_btnCenterY = m_message ? kButtonBelowMessage : 0;

    m_btn = new QVXRoundedButton(this);
    m_btn->setObjectName(QStringLiteral("btn"));
    m_btn->setColor(QVColors::green());
    m_btn->setShadowColor(QVColors::green());
    m_btn->setTitleColor(Qt::white);
    m_btn->setTitle(L(QStringLiteral("Sign in")));
    m_btn->setFont(UIDefs::boldFontOfSize(24));
    m_btn->setRadius(8);
    m_btn->setFixedSize(280, 60);
    m_btn->setCursor(Qt::PointingHandCursor);
    // Capturing this is enough here: the button is a child of the screen and is destroyed with it.
    m_btn->setClickHandler([this](QVXRoundedButton*) { onConnect(); });

    m_contactUsBtn = new QVXRoundedButton(QRect(0, 0, 200, 28), this);
    m_contactUsBtn->setObjectName(QStringLiteral("contactUsBtn"));
    m_contactUsBtn->setFont(UIDefs::fontOfSize(17));
    m_contactUsBtn->setTitleColor(Qt::white);
    m_contactUsBtn->setColor(Qt::transparent);
    m_contactUsBtn->setShadowColor(Qt::transparent);
    m_contactUsBtn->setShadowOffset(QSizeF(0, 0));
    m_contactUsBtn->setDrawShadow(false);
    m_contactUsBtn->setTitle(L(QStringLiteral("ContactUs")));
    m_contactUsBtn->setUnderlineTitle(true);
    m_contactUsBtn->setFakeImageToCenter(false);
    m_contactUsBtn->setTextOffset(QSizeF(0, 0));
    m_contactUsBtn->setRadius(0);
    m_contactUsBtn->setFixedHeight(28);
    m_contactUsBtn->setCursor(Qt::PointingHandCursor);
    // Comes after the font and the title are set, since a width fitted to the title depends on
    // both.
    m_contactUsBtn->titleAutoWidth();
    m_contactUsBtn->setClickHandler([this](QVXRoundedButton*) { onContactUs(); });

    // The button's centre sits btnCenterY under the window's centre: equal stretches above the
    // label and below the link, the label's share taken from the upper half.
    column->addStretch(1);
    column->addWidget(m_label);
    // A hidden label takes no room in the layout but a spacer does, so the 30 has to drop to 0 by
    // hand when there is no message.
    column->addSpacing(m_message ? 30 : 0);
    column->addWidget(m_btn, 0, Qt::AlignHCenter);
    column->addSpacing(24);
    column->addWidget(m_contactUsBtn, 0, Qt::AlignHCenter);
    column->addStretch(1);
    // The test is on presence, not on content: an optional holding an empty string would still
    // show the label. A message set after this point changes m_message only, not what is on
    // screen.
    m_label->setVisible(m_message.has_value());
}

// The background goes down first, so that whatever the base class paints lands on top of it.
void QVXReconnectViewController::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    AccountArt::paintBackground(p, rect());
    QVXViewController::paintEvent(event);
}

void QVXReconnectViewController::onConnect() {
    // Only an account of the targeted server: its password must go to no other server.
    const AccountPtr account = AccountsManager::sharedInstance().currentAccountForServer();
    // With no account for this server there is nothing to sign in with, so the window goes back to
    // its launch step.
    if (!account) {
        windowController().showLaunch();
        return;
    }
    // Every case returns and there is no default: an account type added later would make the
    // button do nothing until it gets a case of its own.
    switch (account->type()) {
    case AccountType::Quavindel: {
        // A missing login or password goes out as an empty string; the refusal then comes back
        // through the error path below.
        const QString login = account->login().value_or(QString());
        const QString password = account->password().value_or(QString());
        QPointer<QVXReconnectViewController> self(this);
        // The answer may come after the screen is gone, hence the QPointer and the copies of login
        // and password. The activity hold lives in the closure for as long as the request runs,
        // and the lambda is mutable so that it can release it.
        QVCore::sharedCore().connect(login, password, true,
                                     [self, login, password, busy = windowController().holdActivity()](
                                         bool success, const ErrorPtr& error) mutable {
                                         // Released before the check on self, so the hold ends
                                         // even when the screen no longer exists.
                                         busy.release();
                                         if (!self)
                                             return;
                                         if (!success) {
                                             // The login view takes the place of this screen and
                                             // shows the reason; without an error object the text
                                             // is empty.
                                             windowController().openLoginView(
                                                 false, error ? error->localizedDescription() : QString());
                                             return;
                                         }
                                         const PlayerInfoPtr player = QVCore::sharedCore().player();
                                         // A connected player without a pseudo does not reach the
                                         // main screen. The session is closed first, then the
                                         // intro opens with the login and password that were just
                                         // accepted.
                                         if (player && player->hasPseudo()) {
                                             windowController().showMain();
                                             return;
                                         }
                                         QVCore::sharedCore().disconnect();
                                         windowController().openIntro(login, password);
                                     });
        return;
    }
    case AccountType::Facebook:
        // available() can return null; the sign-in screen is then the way on.
        if (FacebookSignIn* facebook = FacebookSignIn::available())
            facebook->connectToFacebook(false);
        else
            windowController().openLoginView(true);
        return;
    case AccountType::Apple:
        // No Sign in with Apple on this system: the sign-in screen offers the other ways.
        windowController().openLoginView(true);
        return;
    }
}

void QVXReconnectViewController::onContactUs() {
    // The contact screen lives in the main screen; while the window shows another one, the
    // contact page opens in the browser.
    QVXMainWindowController& window = windowController();
    // The cast gives null both when there is no main controller and when it is of another class,
    // so one test on main covers the two.
    auto* main = qobject_cast<QVXMainViewController*>(window.mainViewController());
    if (main && window.currentViewController() == main)
        main->showContactUs();
    else
        QVXSignInViewController::openContactPage();
}

} // namespace qv
