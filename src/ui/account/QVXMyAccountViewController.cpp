#include "ui/account/QVXMyAccountViewController.h"

#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "session/QVCore.h"
#include "ui/kit/AccountArt.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXMultilineTextField.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/UINotifications.h"
#include "ui/shell/PromptSetup.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPromptPasswordViewController.h"
#include "ui/shell/ScreenFactory.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace qv {

namespace {

constexpr int kAvatarSize = 110;
constexpr int kButtonWidth = 420;
constexpr int kButtonHeight = 60;
constexpr QSize kButtonImage(40, 40);

// One list serves both adding and removing observers, so that a name added on appearance is also
// removed on disappearance. It is built at the first call and kept.
const QStringList& resizeNotifications() {
    static const QStringList names{kWindowDidResize, kWindowDidLiveResize};
    return names;
}

// Null when the window's current controller is missing or of another class, since qobject_cast
// checks the type. The callers test the result before they use it.
QVXMainViewController* mainView() {
    return qobject_cast<QVXMainViewController*>(QVXMainWindowController::vController());
}

QWidget* band(QWidget* parent, const QString& name) {
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    // A plain child widget does not paint its palette's window colour by itself; without this flag
    // the dark blue set below would not show.
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, QVColors::darkBlue());
    w->setPalette(p);
    return w;
}

QLabel* whiteLabel(QWidget* parent, const QString& name, const QFont& font) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: white;"));
    label->setAlignment(Qt::AlignCenter);
    // Some of these labels show text from the account. Qt's default format would guess, and draw a
    // pseudo such as <b>x</b> as bold text instead of showing its characters.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

QVXMyAccountViewController::QVXMyAccountViewController(QWidget* parent)
    : QVXViewController(parent) {}

void QVXMyAccountViewController::registerScreen() {
    ScreenFactory::registerScreen(QStringLiteral("QVXMyAccountViewController"),
                                  [] { return new QVXMyAccountViewController(); });
}

void QVXMyAccountViewController::initView() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_header = band(this, QStringLiteral("header"));
    m_header->setFixedHeight(60);
    auto* headerLayout = new QVBoxLayout(m_header);
    m_titleLabel = whiteLabel(m_header, QStringLiteral("titleLabel"), UIDefs::lightFontOfSize(22));
    m_titleLabel->setText(L(QStringLiteral("MyAccount")));
    headerLayout->addWidget(m_titleLabel);
    outer->addWidget(m_header);

    m_scrollView = new QScrollArea(this);
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setWidgetResizable(true);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* document = new QWidget();
    document->setObjectName(QStringLiteral("documentView"));
    document->setAutoFillBackground(true);
    QPalette light = document->palette();
    light.setColor(QPalette::Window, QVColors::lightBackground());
    document->setPalette(light);
    auto* column = new QVBoxLayout(document);
    column->setContentsMargins(0, 0, 0, 30);
    column->setSpacing(16);

    m_topBg = band(document, QStringLiteral("topBg"));
    auto* identity = new QVBoxLayout(m_topBg);
    identity->setContentsMargins(20, 24, 20, 24);
    identity->setSpacing(10);
    m_avatar = new QVXAvatarView(m_topBg);
    m_avatar->setObjectName(QStringLiteral("avatar"));
    m_avatar->setFixedSize(kAvatarSize, kAvatarSize);
    m_avatar->setDontShowBorder(true);
    m_avatar->setClickable(false);
    m_avatar->setRounded(true);
    identity->addWidget(m_avatar, 0, Qt::AlignHCenter);
    // One line as wide as the band: a long pseudo ends with an ellipsis instead of widening the
    // panel past the window.
    auto* pseudo = new QVXMultilineTextField(m_topBg);
    pseudo->setObjectName(QStringLiteral("pseudoLabel"));
    pseudo->setTextInteractionFlags(Qt::NoTextInteraction);
    pseudo->setFont(UIDefs::boldFontOfSize(20));
    QPalette white = pseudo->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    pseudo->setPalette(white);
    pseudo->setAlignment(Qt::AlignCenter);
    pseudo->setTruncatesLastVisibleLine(true);
    pseudo->setFixedHeight(QFontMetrics(pseudo->font()).lineSpacing());
    pseudo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_pseudoLabel = pseudo;
    identity->addWidget(m_pseudoLabel);
    auto* status = new QHBoxLayout();
    status->setSpacing(6);
    status->addStretch(1);
    m_profileStatusIcon = new QLabel(m_topBg);
    m_profileStatusIcon->setObjectName(QStringLiteral("profileStatusIcon"));
    m_profileStatusIcon->setPixmap(AccountArt::named(QStringLiteral("icon-profile-alert"), QSize(20, 20)));
    m_profileStatusIcon->setFixedSize(20, 20);
    m_profileStatusIcon->hide();
    status->addWidget(m_profileStatusIcon);
    m_profileStatusLabel = whiteLabel(m_topBg, QStringLiteral("profileStatusLabel"), UIDefs::fontOfSize(16));
    status->addWidget(m_profileStatusLabel);
    status->addStretch(1);
    identity->addLayout(status);
    column->addWidget(m_topBg);
    column->addSpacing(14);

    m_viewProfileBtn = actionButton(document, QStringLiteral("viewProfileBtn"),
                                    L(QStringLiteral("seeProfile")), QStringLiteral("home-amis"));
    m_viewProfileBtn->setClickHandler([this](QVXRoundedButton*) { onViewProfile(); });
    m_editProfileBtn = actionButton(document, QStringLiteral("editProfileBtn"),
                                    L(QStringLiteral("editProfile")), QStringLiteral("icon-editer-compte"));
    m_editProfileBtn->setClickHandler([this](QVXRoundedButton*) { onEditProfile(); });
    m_changeAccountBtn =
        actionButton(document, QStringLiteral("changeAccountBtn"), L(QStringLiteral("changeAccount")),
                     QStringLiteral("icon-changer-compte"));
    m_changeAccountBtn->setClickHandler([this](QVXRoundedButton*) { onChangeAccount(); });
    for (QVXRoundedButton* b : {m_viewProfileBtn.data(), m_editProfileBtn.data(), m_changeAccountBtn.data()})
        column->addWidget(b, 0, Qt::AlignHCenter);
    column->addStretch(1);
    m_scrollView->setWidget(document);
    outer->addWidget(m_scrollView, 1);
}

// Builds a button with the look shared by the three actions. The image is loaded at kButtonImage
// and drawn at the same size; the click handler is left to initView.
QVXRoundedButton* QVXMyAccountViewController::actionButton(QWidget* parent, const QString& name,
                                                           const QString& title, const QString& image) {
    auto* b = new QVXRoundedButton(parent);
    b->setObjectName(name);
    b->setTitle(title);
    b->setColor(Qt::white);
    b->setTitleColor(QVColors::textOnBackground());
    b->setFont(UIDefs::fontOfSize(20));
    b->setTextIsCentered(false);
    b->setFakeImageToCenter(false);
    b->setBorderColor(QVColors::outlineGrey());
    b->setBorderWidth(1.0);
    b->setTextOffset(QSizeF(10, 3));
    b->setImage(AccountArt::named(image, kButtonImage));
    b->setImagePosition(QVXRoundedButton::ImagePosition::ImageLeft);
    b->setImageBackgroundColor(QVColors::green());
    b->setImageExtended(false);
    b->setImageSize(QSizeF(kButtonImage));
    b->setRadius(8);
    b->setFixedSize(kButtonWidth, kButtonHeight);
    return b;
}

void QVXMyAccountViewController::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.fillRect(rect(), QVColors::lightBackground());
    QVXViewController::paintEvent(event);
}

void QVXMyAccountViewController::viewWillAppear() {
    // Has to run first, because updateAccount writes to the labels and the avatar, which do not
    // exist before initView.
    loadViewIfNeeded();
    updateAccount();
    NotificationCenter& center = NotificationCenter::defaultCenter();
    for (const QString& name : resizeNotifications()) {
        // Removing before adding keeps one observer per name even if the view appears twice
        // without disappearing in between. Otherwise a single resize would run windowDidLiveResize
        // twice.
        center.removeObserver(this, name);
        center.addObserver(name, this, [this](const Notification&) { windowDidLiveResize(); });
    }
}

// Undoes the registration made in viewWillAppear, whose handlers capture this, so a hidden screen
// no longer reacts to resizes.
void QVXMyAccountViewController::viewWillDisappear() {
    for (const QString& name : resizeNotifications())
        NotificationCenter::defaultCenter().removeObserver(this, name);
}

// Recomputes the scrolled content for the new window size. Activating the layout does this at
// once, where updateGeometry alone would leave it to a later layout request.
void QVXMyAccountViewController::windowDidLiveResize() {
    ++m_resizeCount;
    if (QWidget* document = m_scrollView->widget()) {
        document->updateGeometry();
        if (document->layout())
            document->layout()->activate();
    }
    m_scrollView->updateGeometry();
}

// Copies the current player into the widgets. With no player it asks the main view to go back to
// the previous screen, and leaves the widgets as they are.
void QVXMyAccountViewController::updateAccount() {
    const PlayerInfoPtr player = QVCore::sharedCore().player();
    if (!player) {
        if (QVXMainViewController* main = mainView())
            main->showPrevious();
        return;
    }
    // The photo is asked about only if there is a profile; a player without one counts as having
    // no photo.
    m_avatar->setPlayerID(player->playerID(), player->profile() && player->profile()->hasPhoto());
    m_pseudoLabel->setText(player->pseudo().value_or(QString()));
    const bool complete = player->profileIsComplete();
    // Icon and text change together: a complete profile hides the icon and empties the text, an
    // incomplete one shows both.
    m_profileStatusIcon->setVisible(!complete);
    m_profileStatusLabel->setText(complete ? QString() : L(QStringLiteral("incompleteProfile")));
}

void QVXMyAccountViewController::onViewProfile() {
    const PlayerInfoPtr player = QVCore::sharedCore().player();
    // The page is opened by player ID, so without a player there is nothing to open.
    if (!player)
        return;
    if (QVXMainViewController* main = mainView())
        main->showCDV(player->playerID());
}

void QVXMyAccountViewController::onEditProfile() {
    if (QVXMainViewController* main = mainView())
        main->showEditProfile();
}

void QVXMyAccountViewController::onChangeAccount() {
    const PlayerInfoPtr player = QVCore::sharedCore().player();
    if (!player)
        return;
    if (player->hasPassword()) {
        if (QVXMainViewController* main = mainView())
            main->showChangeAccount();
        return;
    }
    QVXViewController* prompt =
        ScreenFactory::create(QStringLiteral("QVXPromptPasswordViewController"), PromptSetup{4, {}});
    // The password chosen, the player goes on where he was going.
    if (auto* password = qobject_cast<QVXPromptPasswordViewController*>(prompt)) {
        const QPointer<QVXMyAccountViewController> self(this);
        password->setValidateHandler([self] {
            QVXMainViewController* main = mainView();
            if (self && main)
                main->showChangeAccount();
        });
    }
    QVXMainWindowController::wController().showPopup(prompt);
}

} // namespace qv
