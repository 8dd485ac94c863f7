/*
 * Builds the head of a room's options once in the constructor, then fills it from a room each time
 * configure runs. The screen it belongs to says whether a group is being created and whether the
 * user is an administrator, and those two answers decide which widgets show. Picture changes start
 * in showPhotoMenu and go on through choosePhoto or the removal entry. Both paths redraw the
 * avatar at once and pass the result to the parent screen through chatImageChanged, where a null
 * image stands for removal. The room record itself is not modified here.
 */
#include "ui/chat/QVXOptionHeaderCell.h"

#include "chat/ChatOptionsRules.h"
#include "chat/ChatRoomPicture.h"
#include "chat/QVChatController.h"
#include "platform/Localization.h"
#include "ui/chat/ChatPictureFile.h"
#include "ui/chat/ChatRoomPictureView.h"
#include "ui/chat/QVXChatOptionsViewController.h"
#include "ui/kit/AvatarJpeg.h"
#include "ui/kit/EditProfileTextfieldField.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXURLAvatarView.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/shell/ChatArt.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/QVXPopupManager.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// Writes the colour for a style sheet without its alpha: the slate below, 0.25, 0.31, 0.39,
// becomes rgb(64,79,99).
QString css(const QColor& c) {
    return QStringLiteral("rgb(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

// White on green to give a picture, white on slate to change it.
void dressPictureButton(QPushButton* button, bool pictured) {
    button->setText(L(pictured ? QStringLiteral("Edit") : QStringLiteral("add")));
    const QColor back = pictured ? QColor::fromRgbF(0.25f, 0.31f, 0.39f) : QVColors::green();
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; "
                                         "border-radius: 4px; padding: 0px 12px; }")
                              .arg(css(back)));
}

} // namespace

QVXOptionHeaderCell::QVXOptionHeaderCell(QVXChatOptionsViewController* parentVC, QWidget* parent)
    : QWidget(parent)
    , m_parentVC(parentVC) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(15, 6, 15, 6);
    column->setSpacing(4);
    // This stretch and the one added last share the spare height, which keeps the content
    // vertically centred whatever widgets configure hides.
    column->addStretch(1);

    m_avatar = new QVXURLAvatarView(this);
    m_avatar->setObjectName(QStringLiteral("chatPicture"));
    m_avatar->setFixedSize(kPictureSide, kPictureSide);
    column->addWidget(m_avatar, 0, Qt::AlignHCenter);

    QFont nameFont = UIDefs::boldFontOfSize(20);
    m_nameLabel = new QLabel(this);
    // Plain text keeps a name that contains markup from being rendered as rich text.
    m_nameLabel->setTextFormat(Qt::PlainText);
    m_nameLabel->setFont(nameFont);
    m_nameLabel->setAlignment(Qt::AlignCenter);
    ViewUtils::setPaletteColor(m_nameLabel, QPalette::WindowText, QVColors::textOnBackground());
    column->addWidget(m_nameLabel);

    // An administrator renames the room through its name.
    m_renameBtn = new QPushButton(this);
    m_renameBtn->setObjectName(QStringLiteral("chatNameButton"));
    m_renameBtn->setFlat(true);
    m_renameBtn->setFont(nameFont);
    m_renameBtn->setCursor(Qt::PointingHandCursor);
    m_renameBtn->setToolTip(L(QStringLiteral("chatRename")));
    // m_parentVC is a QPointer that turns null when the screen is destroyed, hence the test at
    // click time.
    connect(m_renameBtn, &QPushButton::clicked, this, [this] {
        if (m_parentVC)
            m_parentVC->askNewName();
    });
    column->addWidget(m_renameBtn, 0, Qt::AlignHCenter);

    m_editBtn = new QPushButton(this);
    m_editBtn->setObjectName(QStringLiteral("chatPictureButton"));
    m_editBtn->setFont(UIDefs::fontOfSize(15));
    m_editBtn->setFixedHeight(24);
    m_editBtn->setCursor(Qt::PointingHandCursor);
    connect(m_editBtn, &QPushButton::clicked, this, [this] { showPhotoMenu(m_editBtn); });
    column->addWidget(m_editBtn, 0, Qt::AlignHCenter);

    m_editField = new EditProfileTextfieldField(this);
    m_editField->setObjectName(QStringLiteral("chatNameField"));
    m_editField->setTitleString(L(QStringLiteral("chatName")));
    m_editField->setFixedWidth(360);
    if (parentVC)
        m_editField->setParentVC(parentVC, parentVC);
    column->addWidget(m_editField, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

// The room is stored before the early return, so a null room also disarms showPhotoMenu, while the
// widgets keep what they showed before.
void QVXOptionHeaderCell::configure(const ChatRoomPtr& room, const QImage& selected) {
    m_chatroom = room;
    if (!room || !m_parentVC)
        return;
    const bool creation = m_parentVC->isChatCreation();
    const bool admin = m_parentVC->isAdmin();

    QString name = room->displayName().value_or(QString());
    // When the room has another participant, that player's nickname replaces the display name,
    // even if the nickname is missing and leaves the text empty.
    if (const QVPlayerLightPtr other = room->otherParticipant())
        name = other->pseudo().value_or(QString());
    m_editField->setVisible(creation);
    if (creation)
        m_editField->showValue(room->name());
    // Together with the field above, exactly one form of the name is visible: the field during
    // creation, else the button for an administrator, else the label.
    m_renameBtn->setVisible(!creation && admin);
    m_renameBtn->setText(name);
    m_nameLabel->setVisible(!creation && !admin);
    m_nameLabel->setText(name);

    m_editBtn->setVisible(admin);
    dressPictureButton(m_editBtn, room->imageID().has_value());

    // The square of a picture to give or given; avatars and the stock icons are round.
    const ChatRoomPicture picture = ChatRoomPicture::of(*room, admin);
    m_iconName = picture.iconName();
    m_avatar->setRounded(picture.kind == ChatRoomPicture::Kind::groupIcon ||
                         picture.kind == ChatRoomPicture::Kind::teamIcon);
    ChatRoomPictureView::show(m_avatar, picture, kPictureSide);
    // A chosen image is drawn over the room's own picture, and the icon name is emptied because no
    // icon is on show any more. It keeps the rounding set for the room's picture.
    if (!selected.isNull()) {
        m_iconName.clear();
        m_avatar->setImage(QPixmap::fromImage(selected));
    }
    // The empty function matters as much as the handler: the cell can be configured again, and it
    // takes the click away from a user who is no longer an administrator.
    m_avatar->setClickHandler(admin ? std::function<void()>([this] { showPhotoMenu(m_avatar); })
                                    : std::function<void()>());
    m_avatar->setCursor(admin ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void QVXOptionHeaderCell::showPhotoMenu(QWidget* sender) {
    if (!m_chatroom)
        return;
    auto* popup = new QVXPopupBasic;
    popup->popoverBtnListAspect();
    // The popup's callbacks hold this guarded pointer instead of a bare this, since the cell may
    // be destroyed while the menu is open.
    const QPointer<QVXOptionHeaderCell> self(this);
    popup->btnStaticDatas = {QVXPopupButtonData::make(
        L(QStringLiteral("Photo library")),
        [self](QVXRoundedButton*) {
            // Closed first: the file panel is modal.
            QVXPopupManager::sharedManager().closePopover();
            if (self)
                self->choosePhoto();
        },
        QVColors::buttonGrey())};
    // Removal is offered by the room's own image id, so an image that was only just chosen does
    // not add the entry.
    if (m_chatroom->imageID())
        popup->btnStaticDatas << QVXPopupButtonData::make(
            L(QStringLiteral("remove my picture")),
            [self](QVXRoundedButton*) {
                QVXPopupManager::sharedManager().closePopover();
                if (!self)
                    return;
                // The avatar changes first, then the parent is told with a null image that the
                // picture is gone.
                self->showIcon(QStringLiteral("icon-photo-big"));
                if (self->m_parentVC)
                    self->m_parentVC->chatImageChanged(QImage());
            },
            QVColors::red());
    QVXPopupManager::sharedManager().showPopover(popup, sender, false);
}

void QVXOptionHeaderCell::choosePhoto() {
    // The file panel is modal and runs events while it waits, so this cell can be deleted before
    // choose returns. The guard is tested before any member is touched.
    const QPointer<QVXOptionHeaderCell> self(this);
    const QImage image = ChatPictureFile::choose(this);
    // Without an image nothing changes: the avatar stays and the parent is not called.
    if (!self || image.isNull())
        return;
    // The avatar and the parent receive the same cropped square, so what is shown is what is
    // handed on.
    const QImage square = image.copy(AvatarJpeg::centredSquare(image.size()));
    m_avatar->setImage(QPixmap::fromImage(square));
    m_iconName.clear();
    if (m_parentVC)
        m_parentVC->chatImageChanged(square);
}

// Stores the name along with drawing the icon, so that iconName() agrees with the avatar.
void QVXOptionHeaderCell::showIcon(const QString& name) {
    m_iconName = name;
    m_avatar->setRounded(false);
    m_avatar->setImage(ChatArt::named(name, QSizeF(kPictureSide, kPictureSide)));
}

} // namespace qv
