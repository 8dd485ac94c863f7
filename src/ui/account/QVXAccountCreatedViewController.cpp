/*
 * Tells the player that the account exists and offers to fill in the profile now or later.
 * initView builds the frame, the text and the buttons and connects them to the three handlers.
 * Each handler ends by closing the popup; onBtnEditProfile first asks the main view controller for
 * the profile editor.
 */
#include "ui/account/QVXAccountCreatedViewController.h"

#include "platform/Localization.h"
#include "ui/kit/AttributedText.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/ScreenFactory.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTextDocument>
#include <QVBoxLayout>

namespace qv {

QVXAccountCreatedViewController::QVXAccountCreatedViewController(QWidget* parent)
    : AccountPopup(parent) {}

void QVXAccountCreatedViewController::registerScreen() {
    ScreenFactory::registerScreen(QStringLiteral("QVXAccountCreatedViewController"),
                                  [] { return new QVXAccountCreatedViewController(); });
}

void QVXAccountCreatedViewController::initView() {
    // Has to run before the title label, close button and body are used.
    buildFrame();
    titleLabel()->setText(L(QStringLiteral("AccountCreated")));
    closeBtn()->setClickHandler([this](QVXRoundedButton*) { onClose(); });

    m_label = textLabel(QStringLiteral("label"), 18);
    // The label is given HTML, so rich text is set outright rather than left to Qt's detection.
    m_label->setTextFormat(Qt::RichText);
    // The markup in the translated text chooses between the two fonts; both are of size 18, so
    // bold words differ in weight only.
    const AttributedText text = AttributedText::fromBoldMarkup(
        L(QStringLiteral("completeYourProfileDescr")), UIDefs::fontOfSize(18), UIDefs::boldFontOfSize(18),
        QVColors::textOnBackground(), Qt::AlignHCenter);
    m_label->setText(text.toDocument()->toHtml());
    body()->addWidget(m_label);
    body()->addSpacing(8);

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(12);
    m_btnLater = new QVXRoundedButton(this);
    m_btnLater->setObjectName(QStringLiteral("btnLater"));
    m_btnLater->setTitle(L(QStringLiteral("fillLater")));
    m_btnLater->setColor(Qt::white);
    m_btnLater->setBorderColor(QVColors::textOnBackground());
    m_btnLater->setTitleColor(QVColors::textOnBackground());
    m_btnLater->setBorderWidth(1.0);
    // The shadow is switched off and its offset and colour are cleared as well, leaving a white
    // button with a thin outline beside the filled green one.
    m_btnLater->setDrawShadow(false);
    m_btnLater->setFont(UIDefs::fontOfSize(20));
    m_btnLater->setShadowOffset(QSizeF(0, 0));
    m_btnLater->setShadowColor(Qt::transparent);
    m_btnLater->setRadius(8);
    m_btnLater->setFixedSize(170, 54);
    m_btnLater->setClickHandler([this](QVXRoundedButton*) { onBtnLater(); });
    m_btnEditProfile = new QVXRoundedButton(this);
    m_btnEditProfile->setObjectName(QStringLiteral("btnEditProfile"));
    m_btnEditProfile->setTitle(L(QStringLiteral("fillMyProfile")));
    m_btnEditProfile->setColor(QVColors::green());
    m_btnEditProfile->setShadowColor(QVColors::green());
    m_btnEditProfile->setTitleColor(Qt::white);
    m_btnEditProfile->setFont(UIDefs::boldFontOfSize(24));
    m_btnEditProfile->setRadius(8);
    m_btnEditProfile->setFixedSize(258, 54);
    m_btnEditProfile->setClickHandler([this](QVXRoundedButton*) { onBtnEditProfile(); });
    // The buttons differ in width, so the stretches centre the row as a whole: 170 + 12 + 258
    // makes it 440 wide.
    buttons->addStretch(1);
    buttons->addWidget(m_btnLater);
    buttons->addWidget(m_btnEditProfile);
    buttons->addStretch(1);
    body()->addLayout(buttons);
}

void QVXAccountCreatedViewController::onBtnLater() {
    QVXMainWindowController::wController().closePopup();
}

// Has the same effect as onBtnLater: the popup goes and the profile editor is not opened.
void QVXAccountCreatedViewController::onClose() {
    QVXMainWindowController::wController().closePopup();
}

void QVXAccountCreatedViewController::onBtnEditProfile() {
    // The cast gives null when the current view controller is missing or of another kind; the
    // editor is then not opened, but the popup still closes.
    if (auto* main = qobject_cast<QVXMainViewController*>(QVXMainWindowController::vController()))
        main->showEditProfile();
    QVXMainWindowController::wController().closePopup();
}

} // namespace qv
