/*
 * Asks whether the account that already holds the e-mail address is the player's own, and routes
 * the answer. The opener sets the address and the No handler, and initView builds two lines of
 * text and two buttons. Yes passes the address to the sign-in popup. No closes this popup and then
 * runs the handler, which is how the creation form comes back filled in.
 */
#include "ui/account/QVXAccountAlreadyExistViewController.h"

#include "platform/Localization.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/SignInPopupSetup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qv {

namespace {

// Both answers share this look, so they differ only in name, title and colour; the click handler
// is left to the caller.
QVXRoundedButton* answerButton(QWidget* parent, const QString& name, const QString& title,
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

} // namespace

QVXAccountAlreadyExistViewController::QVXAccountAlreadyExistViewController(QWidget* parent)
    : AccountPopup(parent) {}

void QVXAccountAlreadyExistViewController::registerScreen() {
    ScreenFactory::registerScreen(QStringLiteral("QVXAccountAlreadyExistViewController"),
                                  [] { return new QVXAccountAlreadyExistViewController(); });
}

void QVXAccountAlreadyExistViewController::initView() {
    buildFrame();
    // The frame's own close button is hidden, which leaves the two answers built below, each with
    // its own follow-up.
    setCloseVisible(false);
    titleLabel()->setText(L(QStringLiteral("emailAlreadyUsedTitle")));
    m_label1 = textLabel(QStringLiteral("label1"), 18);
    m_label1->setText(L(QStringLiteral("emailAlreadyUsed")));
    body()->addWidget(m_label1);
    m_label2 = textLabel(QStringLiteral("label2"), 18, true);
    m_label2->setText(L(QStringLiteral("isItYourAccount")));
    body()->addWidget(m_label2);
    body()->addSpacing(8);
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(20);
    m_btnNegative =
        answerButton(this, QStringLiteral("btnNegative"), L(QStringLiteral("No")), QVColors::red());
    m_btnNegative->setClickHandler([this](QVXRoundedButton*) { onBtnNegative(); });
    m_btnPositive =
        answerButton(this, QStringLiteral("btnPositive"), L(QStringLiteral("yesConnect")), QVColors::green());
    m_btnPositive->setClickHandler([this](QVXRoundedButton*) { onBtnPositive(); });
    buttons->addStretch(1);
    buttons->addWidget(m_btnNegative);
    buttons->addWidget(m_btnPositive);
    buttons->addStretch(1);
    body()->addLayout(buttons);
}

void QVXAccountAlreadyExistViewController::onBtnNegative() {
    // Closing may delete this popup.
    const std::function<void()> handler = m_negativeHandler;
    // The popup closes before the handler runs, because the handler may open a popup of its own,
    // as the creation form's does. With no handler set, No just closes.
    QVXMainWindowController::wController().closePopup();
    if (handler)
        handler();
}

// The negative handler does not run on this path. If no address was set, the sign-in popup gets an
// empty string.
void QVXAccountAlreadyExistViewController::onBtnPositive() {
    QVXMainWindowController::wController().showPopup(ScreenFactory::create(
        QStringLiteral("QVXSignInPopupViewController"), SignInPopupSetup{m_email.value_or(QString())}));
}

} // namespace qv
