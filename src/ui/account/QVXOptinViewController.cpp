/*
 * Asks for two mailing choices in a popup, stores them in the player's settings and moves on. The
 * two on/off buttons hold the choices themselves; updateToggles keeps their pictures in step and
 * layoutToggles gives them room for wrapped titles. onValidate reads the buttons, closes the popup
 * and then either runs the dismiss handler or passes it to a password prompt.
 */
#include "ui/account/QVXOptinViewController.h"

#include "platform/Localization.h"
#include "records/PlayerSettings.h"
#include "session/QVCore.h"
#include "ui/kit/AccountArt.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/PromptSetup.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/ScreenFactory.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace qv {

namespace {

constexpr QSizeF kRadioSize(44, 44);
constexpr QSizeF kTextOffset(10, 0);

QVXMainWindowController& windowController() {
    return QVXMainWindowController::wController();
}

} // namespace

QVXOptinViewController::QVXOptinViewController(QWidget* parent)
    : AccountPopup(parent) {}

void QVXOptinViewController::registerScreen() {
    ScreenFactory::registerScreen<PromptSetup>(QStringLiteral("QVXOptinViewController"),
                                               [](const PromptSetup& setup) {
                                                   auto* screen = new QVXOptinViewController();
                                                   screen->setDismissHandler(setup.dismissHandler);
                                                   return screen;
                                               });
}

// Strips a rounded button of colour, shadow and radius so that it reads as a radio picture with
// text beside it. It can grow in width, but its height is fixed, which is why layoutToggles has to
// compute one.
QVXRoundedButton* QVXOptinViewController::makeToggle(const QString& name, const QString& title) {
    auto* b = new QVXRoundedButton(this);
    b->setObjectName(name);
    b->setTitle(title);
    b->setColor(Qt::transparent);
    b->setShadowColor(Qt::transparent);
    b->setShadowOffset(QSizeF(0, 0));
    b->setShadowBlurRadius(0);
    b->setDrawShadow(false);
    b->setImagePosition(QVXRoundedButton::ImagePosition::ImageLeft);
    b->setFont(UIDefs::fontOfSize(18));
    b->setTitleColor(QVColors::textOnBackground());
    b->setAlignment(Qt::AlignLeft);
    b->setVerticallyCentered(false);
    b->setFakeImageToCenter(false);
    b->setImageExtended(false);
    b->setImageToTop(true);
    b->setImageSize(kRadioSize);
    b->setRadius(0);
    b->setFittingForced(true);
    b->setOffsetSelection(0);
    b->setTextOffset(kTextOffset);
    b->setTypeOnOff(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Emitted once the button has flipped its state.
    connect(b, &QVXRoundedButton::clicked, this, [this] { updateToggles(); });
    return b;
}

void QVXOptinViewController::initView() {
    buildFrame();
    // Validating is the step by which this class closes the popup.
    setCloseVisible(false);
    titleLabel()->setText(L(QStringLiteral("OptInTitle")));
    m_toggle1 = makeToggle(QStringLiteral("toggle1"), L(QStringLiteral("OptInReceiveNewsletter")));
    body()->addWidget(m_toggle1);
    m_toggle2 = makeToggle(QStringLiteral("toggle2"), L(QStringLiteral("OptInReceivePromotional")));
    body()->addWidget(m_toggle2);
    m_btn = validateButton();
    m_btn->setEnabled(true);
    m_btn->setClickHandler([this](QVXRoundedButton*) { onValidate(); });
    body()->addSpacing(10);
    body()->addWidget(m_btn, 0, Qt::AlignHCenter);
    // Both calls need the two buttons to exist: the first gives them their initial pictures, the
    // second their heights.
    updateToggles();
    layoutToggles();
}

void QVXOptinViewController::updateToggles() {
    // Sets the picture that matches the button's state and returns its name, which the caller
    // keeps as a record of what is shown.
    const auto radio = [](QVXRoundedButton* button) {
        const QString name =
            button->isSelected() ? QStringLiteral("icon-radio-on") : QStringLiteral("icon-radio-off");
        button->setImage(AccountArt::named(name, kRadioSize.toSize()));
        button->update();
        return name;
    };
    m_radio1 = radio(m_toggle1);
    m_radio2 = radio(m_toggle2);
}

void QVXOptinViewController::layoutToggles() {
    const int width = kWidth - body()->contentsMargins().left() - body()->contentsMargins().right();
    for (QVXRoundedButton* button : {m_toggle1.data(), m_toggle2.data()}) {
        const QSizeF offset = button->imageOffset();
        // Width left for the title after the picture and the text offset on both sides. With 400
        // available and no image offset, that is 400 - 44 - 20 = 336.
        const qreal textWidth = width - kRadioSize.width() - offset.width() - 2 * kTextOffset.width();
        // The huge height leaves the width as the one limit, so the result tells how tall the
        // wrapped title is.
        const QRectF bounds = QFontMetricsF(button->font())
                                  .boundingRect(QRectF(0, 0, textWidth, 1e6),
                                                Qt::AlignLeft | Qt::TextWordWrap, button->title());
        // The first height fits the text, starting from half the picture's height; the second fits
        // the picture alone. With zero offsets, a title 20 high gives 42 against 44, so 44 is
        // used; one 66 high gives 88. Rounding up keeps a fraction of a pixel from being cut off.
        const qreal a = bounds.height() + 2 * kTextOffset.height() + 2 * button->offsetSelection() +
                        offset.height() + kRadioSize.height() / 2;
        const qreal b = kRadioSize.height() + 2 * offset.height();
        button->setFixedHeight(int(std::ceil(std::max(a, b))));
    }
}

void QVXOptinViewController::resizeEvent(QResizeEvent* event) {
    AccountPopup::resizeEvent(event);
    layoutToggles();
}

void QVXOptinViewController::onValidate() {
    const PlayerInfoPtr player = QVCore::sharedCore().player();
    // Without a player or settings the choices are not stored, but the popup still closes and the
    // flow goes on.
    if (player && player->settings()) {
        const PlayerSettingsPtr& settings = player->settings();
        // The settings may hold no notifications part yet; one is created so that the setters
        // below have an object to write to.
        if (!settings->notifications())
            settings->setNotifications(std::make_shared<NotificationsSettings>());
        const NotificationsSettingsPtr& notifications = settings->notifications();
        // The first button drives two settings, the newsletter and the end-of-period report; the
        // second drives the commercial mails alone.
        notifications->setNewsletter(m_toggle1->isSelected());
        notifications->setEndOfPeriodReport(m_toggle1->isSelected());
        notifications->setCommercialEmails(m_toggle2->isSelected());
        settings->save();
    }
    // Copied before the popup closes, so that nothing after closePopup has to read a member of
    // this object.
    const std::function<void()> dismiss = m_dismissHandler;
    windowController().closePopup();
    // The prompt takes over the dismiss handler, so it must not be run here as well. With a
    // password, or with no player at all, it runs at once if there is one.
    if (player && !player->hasPassword()) {
        windowController().showPopup(ScreenFactory::create(QStringLiteral("QVXPromptPasswordViewController"),
                                                           PromptSetup{0, dismiss}));
        return;
    }
    if (dismiss)
        dismiss();
}

} // namespace qv
