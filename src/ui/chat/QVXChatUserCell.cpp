/*
 * Lays out a participant's row and turns its clicks into signals. The constructor makes the child
 * widgets, with the badge and its remove button only for an administrator row, so code that
 * touches those two must allow for null. An owner calls setType before configure, because setType
 * turns the toggle off and configure then gives it its real state. The player kept by configure is
 * the one sent later with removeFromAdminsRequested.
 */
#include "ui/chat/QVXChatUserCell.h"

#include "chat/QVChatController.h"
#include "platform/Localization.h"
#include "session/ConnectionWatch.h"
#include "session/QVCore.h"
#include "ui/chat/InsetButton.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXCheckToggleButton.h"
#include "ui/kit/QVXURLAvatarView.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/shell/ChatArt.h"
#include "ui/shell/QVXViewController.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include <utility>

namespace qv {

namespace {
constexpr int kAvatarSide = 36;
constexpr int kAccessorySide = 22;
constexpr qreal kBadgePadding = 10;
constexpr qreal kBadgeVerticalPadding = 6;
const QString kOptionsScreen = QStringLiteral("QVXChatOptionsViewController");
} // namespace

QVXChatUserCell::QVXChatUserCell(Kind kind, QWidget* parent)
    : QVXTableViewCell(parent)
    , m_kind(kind) {
    setDontDrawSeparator(false);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(15, 0, 15, 0);
    row->setSpacing(10);

    m_avatar = new QVXURLAvatarView(this);
    m_avatar->setFixedSize(kAvatarSide, kAvatarSide);
    // The row takes the click, not the avatar.
    m_avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_avatar);

    m_pseudo = new QLabel(this);
    m_pseudo->setTextFormat(Qt::PlainText);
    m_pseudo->setFont(UIDefs::fontOfSize(16));
    ViewUtils::setPaletteColor(m_pseudo, QPalette::WindowText, QVColors::textOnBackground());
    row->addWidget(m_pseudo);

    if (kind == Kind::administrator) {
        m_administratorBtn = new InsetButton(this);
        m_administratorBtn->setFont(UIDefs::fontOfSize(12));
        m_administratorBtn->setTitleColor(Qt::white);
        m_administratorBtn->setBackgroundColor(QVColors::green());
        m_administratorBtn->setCornerRadius(5);
        m_administratorBtn->setHorizontalPadding(kBadgePadding);
        m_administratorBtn->setVerticalPadding(kBadgeVerticalPadding);
        m_administratorBtn->setCursor(Qt::ArrowCursor);
        setBadgeTitle(Qt::AlignLeft);
        row->addWidget(m_administratorBtn, 0, Qt::AlignVCenter);

        m_deleteBtn = new QPushButton(this);
        m_deleteBtn->setFlat(true);
        m_deleteBtn->setFocusPolicy(Qt::NoFocus);
        m_deleteBtn->setCursor(Qt::PointingHandCursor);
        m_deleteBtn->setIcon(ChatArt::named(QStringLiteral("icon-redcross"), QSizeF(18, 18)));
        m_deleteBtn->setIconSize(QSize(18, 18));
        m_deleteBtn->setFixedSize(24, 24);
        m_deleteBtn->setToolTip(L(QStringLiteral("removeFromAdministrators")));
        m_deleteBtn->hide();
        connect(m_deleteBtn, &QPushButton::clicked, this, &QVXChatUserCell::onRemoveFromAdmins);
        row->addWidget(m_deleteBtn, 0, Qt::AlignVCenter);
    }

    // The stretch takes up the spare width, so the name and badge stay together on the left and
    // the accessories sit at the right edge.
    row->addStretch(1);
    // The accessories show only once an owner sets the type.
    m_toggle = new QVXCheckToggleButton(this);
    m_toggle->hide();
    row->addWidget(m_toggle, 0, Qt::AlignVCenter);
    m_rightImage = new QLabel(this);
    m_rightImage->setFixedSize(kAccessorySide, kAccessorySide);
    m_rightImage->hide();
    row->addWidget(m_rightImage, 0, Qt::AlignVCenter);
}

QVXChatUserCell::Kind QVXChatUserCell::kindFor(const ChatRoomPtr& room, qint64 playerID) {
    // The && binds before the ?:, so a null room gives the ordinary kind.
    return room && room->isAdministrator(playerID) ? Kind::administrator : Kind::ordinary;
}

void QVXChatUserCell::configure(const QVPlayerLightPtr& player, bool toggleState) {
    m_player = player;
    if (player) {
        m_avatar->setPlayer(player->playerID(), player->avatar(), false);
        // The player who looks at the list is online, unless the server cannot be reached.
        const bool me = QVChatController::shared().isSignedInPlayer(player->playerID());
        m_avatar->setConnected(me ? !QVCore::sharedCore().connectionWatch().isLost() : player->connected());
    }
    m_pseudo->setText(player ? player->pseudo().value_or(QString()) : QString());
    if (m_type == AccessoryType::toggle)
        m_toggle->setInitialState(toggleState);
}

void QVXChatUserCell::setType(AccessoryType type) {
    m_type = type;
    m_toggle->setVisible(type == AccessoryType::toggle);
    m_rightImage->setVisible(type != AccessoryType::none);
    // A reused row may still carry the check of its former player, so the toggle goes back to off
    // until configure sets it.
    if (type == AccessoryType::toggle)
        m_toggle->setInitialState(false);
    const QString image = type == AccessoryType::arrow    ? QStringLiteral("arrow-forward-grey")
                          : type == AccessoryType::remove ? QStringLiteral("icon-redcross")
                                                          : QString();
    if (!image.isEmpty()) {
        m_rightImageName = image;
        m_rightImage->setPixmap(ChatArt::named(image, QSizeF(kAccessorySide, kAccessorySide)));
    }
}

// An ordinary row has neither the badge nor the button, so there the call only stores the flag.
void QVXChatUserCell::setEnableAdminEdition(bool enable) {
    m_enableAdminEdition = enable;
    if (m_deleteBtn)
        m_deleteBtn->setVisible(enable);
    if (m_administratorBtn) {
        m_administratorBtn->setHorizontalPadding(kBadgePadding);
        setBadgeTitle(enable ? Qt::AlignLeft : Qt::AlignHCenter);
    }
}

// Needs m_administratorBtn to exist: the constructor calls this after making the badge, and
// setEnableAdminEdition tests the pointer first. updateGeometry has the layout ask again for the
// badge's size.
void QVXChatUserCell::setBadgeTitle(Qt::Alignment alignment) {
    m_administratorBtn->setText(L(QStringLiteral("administrator")));
    m_administratorBtn->setTitleAlignment(alignment);
    m_administratorBtn->updateGeometry();
}

void QVXChatUserCell::onRemoveFromAdmins() {
    // m_parentVC is a QPointer and reads null once the screen is destroyed. The screen is
    // recognised by its class name, so renaming that class means changing kOptionsScreen too.
    if (m_player && m_parentVC && m_parentVC->screenClass() == kOptionsScreen)
        Q_EMIT removeFromAdminsRequested(m_player);
}

void QVXChatUserCell::mousePressEvent(QMouseEvent* event) {
    // Accepting the left press makes Qt send the matching release to this row, where the click is
    // decided. Other buttons go to the base class and leave m_pressed as it was.
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        event->accept();
        return;
    }
    QVXTableViewCell::mousePressEvent(event);
}

void QVXChatUserCell::mouseReleaseEvent(QMouseEvent* event) {
    // The flag is cleared on each release, whatever the button, so one press gives at most one
    // click. The release must also fall inside the row: in a row 400 wide and 50 high, letting go
    // at (200, 20) is a click and at (200, 60) is not, so dragging off the row cancels it.
    const bool pressed = std::exchange(m_pressed, false);
    if (event->button() == Qt::LeftButton && pressed && rect().contains(event->position().toPoint())) {
        event->accept();
        Q_EMIT clicked();
        return;
    }
    QVXTableViewCell::mouseReleaseEvent(event);
}

} // namespace qv
