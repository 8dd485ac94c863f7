/*
 * Fills one row of the chat-rooms list from a room and keeps its texts cut to the width at hand.
 * The constructor builds the widgets once; updateWithChatroom then turns a room into m_content, a
 * set of ready values, and styles the labels, badge and muted mark from it. The room itself is not
 * stored there, so later work reads m_content alone. When the name or message label is resized,
 * eventFilter calls elide, which cuts again from the full texts in m_content and not from what the
 * label shows, so a row that widens gets its words back.
 */
#include "ui/chat/QVXChatroomCell.h"

#include "chat/QVChatController.h"
#include "platform/Localization.h"
#include "ui/chat/ChatRoomPictureView.h"
#include "ui/chat/QVXChatroomsViewController.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXBadgeView.h"
#include "ui/kit/QVXURLAvatarView.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/shell/ChatArt.h"
#include "ui/shell/ChatMessageTextField.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qv {

namespace {

// Text colour of the name and message once nothing in the room is unread; unread rows use white.
const QColor& readGrey() {
    static const QColor c = QColor::fromRgbF(0.67f, 0.69f, 0.70f);
    return c;
}

const QColor& badgeBlue() {
    static const QColor c = QColor::fromRgbF(0.23f, 0.51f, 0.69f);
    return c;
}

QLabel* plainLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    // Long names and messages never widen the list: they are cut to the row.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Inside a table the text role would be the view's, not the label's own colour.
    label->setForegroundRole(QPalette::WindowText);
    ViewUtils::setPaletteColor(label, QPalette::WindowText, Qt::white);
    return label;
}

} // namespace

QVXChatroomCell::QVXChatroomCell(QWidget* parent)
    : QWidget(parent) {
    // This covers the child widgets too, so a press on a label or the avatar also lands on the
    // list.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* row = new QHBoxLayout;
    // At the hinted width of 320 the texts column gets 320 - 15 - 50 - 12 - 12 = 231 pixels.
    row->setContentsMargins(15, 0, 12, 0);
    row->setSpacing(12);

    m_avatar = new QVXURLAvatarView(this);
    m_avatar->setFixedSize(kAvatarSide, kAvatarSide);
    row->addWidget(m_avatar, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(4);
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    m_name = plainLabel(this);
    top->addWidget(m_name, 1);
    m_receivedTimeLabel = new QLabel(this);
    m_receivedTimeLabel->setTextFormat(Qt::PlainText);
    m_receivedTimeLabel->setFont(UIDefs::fontOfSize(11));
    m_receivedTimeLabel->setForegroundRole(QPalette::WindowText);
    ViewUtils::setPaletteColor(m_receivedTimeLabel, QPalette::WindowText, Qt::white);
    top->addWidget(m_receivedTimeLabel, 0, Qt::AlignRight | Qt::AlignVCenter);
    texts->addLayout(top);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(4);
    m_message = plainLabel(this);
    bottom->addWidget(m_message, 1);
    m_badge = new QVXBadgeView(this);
    m_badge->setColor(badgeBlue());
    m_badge->setBorderColor(badgeBlue());
    // Width 0 until a room brings its own, so an empty badge takes no room from the message.
    m_badge->setFixedSize(0, 20);
    bottom->addWidget(m_badge, 0, Qt::AlignVCenter);
    m_notifIcon = new QLabel(this);
    m_notifIcon->setPixmap(ChatArt::named(QStringLiteral("icon-notif-off"), QSizeF(18, 18)));
    m_notifIcon->setAlignment(Qt::AlignCenter);
    m_notifIcon->setFixedSize(0, 20);
    m_notifIcon->hide();
    bottom->addWidget(m_notifIcon, 0, Qt::AlignVCenter);
    texts->addLayout(bottom);

    row->addLayout(texts, 1);
    // The labels get their final width from the layout, after the text is set, so their resizes
    // are watched to cut the text again.
    m_name->installEventFilter(this);
    m_message->installEventFilter(this);
    // The stretch gives this row all the height the separator leaves: 69 of 70 pixels.
    outer->addLayout(row, 1);

    m_separator = new QWidget(this);
    m_separator->setFixedHeight(1);
    // Without this the separator's Window colour would not be painted.
    m_separator->setAutoFillBackground(true);
    ViewUtils::setPaletteColor(m_separator, QPalette::Window, QVColors::QVColorMainMenuSeparator());
    outer->addWidget(m_separator);
}

// A fixed width sets minimum and maximum alike, so the maximum returns the width last asked for,
// even while the badge is hidden.
int QVXChatroomCell::badgeW() const {
    return m_badge->maximumWidth();
}

int QVXChatroomCell::mutedW() const {
    return m_notifIcon->maximumWidth();
}

void QVXChatroomCell::updateWithChatroom(const ChatRoomPtr& room) {
    // A null room leaves the row showing what it had.
    if (!room)
        return;
    m_content = ChatroomRowContent::from(*room, QVChatController::shared().playerID());

    // The conditional makes a temporary QColor, which this reference keeps alive to the end of the
    // method.
    const QColor& textColor = m_content.unread ? QColor(Qt::white) : readGrey();
    m_name->setFont(m_content.unread ? UIDefs::boldFontOfSize(16) : UIDefs::fontOfSize(16));
    m_message->setFont(m_content.unread ? UIDefs::boldFontOfSize(12) : UIDefs::fontOfSize(12));
    ViewUtils::setPaletteColor(m_name, QPalette::WindowText, textColor);
    ViewUtils::setPaletteColor(m_message, QPalette::WindowText, textColor);

    m_badge->setNumber(m_content.badgeNumber);
    m_badge->setFixedWidth(m_content.badgeWidth);
    m_badge->setVisible(m_content.badgeWidth != 0);
    m_notifIcon->setVisible(m_content.muted);
    m_notifIcon->setFixedWidth(m_content.mutedWidth);

    m_receivedTimeLabel->setText(m_content.date);

    if (m_content.messageIsImage) {
        // The word for a picture in italics after the plain prefix, both escaped here.
        m_message->setTextFormat(Qt::RichText);
        m_message->setText(
            m_content.messagePrefix.toHtmlEscaped() +
            QStringLiteral("<span style=\"font-style:italic; font-weight:normal; font-size:14px\">%1</span>")
                .arg(L(QStringLiteral("image")).toHtmlEscaped()));
    } else {
        // Undoes the rich format that a picture message may have left on the label.
        m_message->setTextFormat(Qt::PlainText);
    }
    // Must follow the fonts set above, since the cut is measured with them.
    elide();
    showPicture();
}

void QVXChatroomCell::showPicture() {
    m_iconName = m_content.picture.iconName();
    ChatRoomPictureView::show(m_avatar, m_content.picture, kAvatarSide);
}

void QVXChatroomCell::elide() {
    const auto cut = [](QLabel* label, const QString& text) {
        const int width = label->width();
        // Without a width the whole text goes in, and the next resize cuts it.
        label->setText(width > 0 ? label->fontMetrics().elidedText(text, Qt::ElideRight, width) : text);
    };
    cut(m_name, m_content.name);
    // The picture text is rich text and is left uncut, as cutting could split its markup.
    if (!m_content.messageIsImage) {
        // Cut as it draws, the emoji in colour wider than the font's own glyphs.
        const QString text = m_content.messageText();
        const int width = m_message->width();
        ChatMessageTextField::showWithEmoji(
            m_message, width > 0 ? ChatMessageTextField::elidedShown(text, m_message->font(), width) : text);
    }
}

bool QVXChatroomCell::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && (watched == m_name || watched == m_message))
        elide();
    // The base returns false, so the label still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

} // namespace qv
