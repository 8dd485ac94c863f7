/*
 * Builds and fills the row of one chat message: a bubble with an optional quote above the text, an
 * options button and a mark for a failed sending. The side given to the constructor fixes the
 * order of the widgets and the default colours. fillWithMessage writes a message into the widgets,
 * while setBubbleWidth and setTextWidth bring in measured sizes, from which the text margins and
 * the quote's line breaks are worked out. Hover events and changes of size or content all end in
 * mouseEntered or mouseExited, which show or hide the options button. Its popup and the retry
 * button act on m_message through the host given to setVc.
 */
#include "ui/chat/QVXMultiChatRoomCellBase.h"

#include "chat/ChatBubbleSizes.h"
#include "chat/ChatLinkFinder.h"
#include "chat/MessageOptions.h"
#include "chat/QVChatController.h"
#include "chat/RoundedCorners.h"
#include "platform/Localization.h"
#include "ui/chat/QVXMessageBackgroundView.h"
#include "ui/chat/QVXQuotedMessageBackgroundView.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXAvatarView.h"
#include "ui/kit/QVXHelper.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/shell/ChatArt.h"
#include "ui/shell/ChatMessageTextField.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHoverEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

constexpr int kAvatarSide = 36;
constexpr int kButtonSide = 24;
constexpr int kDefaultBubbleWidth = 320;

// A missing player counts as not signed in.
bool isSignedIn(const QVPlayerLightPtr& player) {
    return player && QVChatController::shared().isSignedInPlayer(player->playerID());
}

QLabel* plainLabel(QWidget* parent, const QFont& font, const QColor& color) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(font);
    ViewUtils::setPaletteColor(label, QPalette::WindowText, color);
    return label;
}

} // namespace

QVXMultiChatRoomCellBase::QVXMultiChatRoomCellBase(Side side, QWidget* parent)
    : QWidget(parent)
    , m_side(side) {
    // Makes Qt send the HoverEnter, HoverMove and HoverLeave events that event() turns into
    // showing or hiding the options button.
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    // In the list's viewport the row would take the Base role, and its labels the Text colour
    // instead of the colours set on them (black on the own blue bubble).
    setBackgroundRole(QPalette::Window);
    // A row is as tall as its bubble needs; a list that lacks room scrolls instead of squeezing it.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    m_backgroundView = new QVXMessageBackgroundView(this);
    // Holds until setBubbleWidth brings a measured width.
    m_backgroundView->setFixedWidth(kDefaultBubbleWidth);
    m_bubbleLayout = new QVBoxLayout(m_backgroundView);
    constexpr int bubbleMargin = 8;
    m_bubbleLayout->setContentsMargins(bubbleMargin, 6, bubbleMargin, 6);
    m_bubbleLayout->setSpacing(5);

    m_quotedMessageBackgroundView = new QVXQuotedMessageBackgroundView(m_backgroundView);
    auto* quote = new QVBoxLayout(m_quotedMessageBackgroundView);
    // The quote's lines keep the width its bubble's height was measured at.
    const int quoteLeft = int(QVXQuotedMessageBackgroundView::kBarWidth) + 6;
    // The quote's left and right margins plus the bubble's own two of 8 add up to kQuoteChrome.
    // Change bubbleMargin, the 6 beside the bar or that constant only with this sum in mind, or
    // the quote wraps at another width than the one measured.
    quote->setContentsMargins(quoteLeft, 5, int(ChatBubbleSizes::kQuoteChrome) - 2 * bubbleMargin - quoteLeft,
                              5);
    quote->setSpacing(2);
    m_quotedPlayer =
        plainLabel(m_quotedMessageBackgroundView, UIDefs::fontOfSize(12), QVColors::darkBackground());
    m_quotedPlayer->setFixedHeight(18);
    m_quotedLabel = plainLabel(m_quotedMessageBackgroundView, quotedTextFont(), QVColors::darkBackground());
    quote->addWidget(m_quotedPlayer);
    quote->addWidget(m_quotedLabel);
    m_bubbleLayout->addWidget(m_quotedMessageBackgroundView);

    m_messageLabel = new ChatMessageTextField(m_backgroundView);
    m_bubbleLayout->addWidget(m_messageLabel);

    m_optionsBtn = new QPushButton(QStringLiteral("\u22EF"), this);
    m_optionsBtn->setFlat(true);
    // A click leaves the keyboard focus where it was.
    m_optionsBtn->setFocusPolicy(Qt::NoFocus);
    m_optionsBtn->setCursor(Qt::PointingHandCursor);
    m_optionsBtn->setFixedSize(kButtonSide, kButtonSide);
    m_optionsBtn->setToolTip(L(QStringLiteral("Options")));
    m_optionsBtn->hide();
    connect(m_optionsBtn, &QPushButton::clicked, this, &QVXMultiChatRoomCellBase::onOptions);
    // Keeps its place while hidden, so the bubble does not move as the pointer comes and goes.
    QSizePolicy keep = m_optionsBtn->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_optionsBtn->setSizePolicy(keep);

    m_distributionStatus = new QPushButton(this);
    m_distributionStatus->setFlat(true);
    m_distributionStatus->setFocusPolicy(Qt::NoFocus);
    m_distributionStatus->setCursor(Qt::PointingHandCursor);
    m_distributionStatus->setFixedSize(kButtonSide, kButtonSide);
    m_distributionStatus->setIconSize(QSize(20, 20));
    // Unlike the options button, this one gives up its place while hidden.
    m_distributionStatus->hide();
    connect(m_distributionStatus, &QPushButton::clicked, this, &QVXMultiChatRoomCellBase::onRetry);

    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 4, 12, 4);
    row->setSpacing(6);
    // Only this side has an avatar and a name, so other code must test m_avatar before using
    // either.
    if (side == Side::left) {
        m_avatar = new QVXAvatarView(this);
        m_avatar->setFixedSize(kAvatarSide, kAvatarSide);
        row->addWidget(m_avatar, 0, Qt::AlignTop);
        m_pseudo = plainLabel(this, UIDefs::fontOfSize(12), QVColors::textOnBackground());
        m_pseudo->setWordWrap(false);
        column->addWidget(m_pseudo);
    }
    column->addWidget(m_backgroundView);
    // The stretch pushes the row to the right edge, and the buttons come before the bubble, which
    // keeps the options button next to it as on the other sides.
    if (side == Side::right) {
        row->addStretch(1);
        row->addWidget(m_distributionStatus, 0, Qt::AlignVCenter);
        row->addWidget(m_optionsBtn, 0, Qt::AlignVCenter);
        row->addLayout(column);
    } else {
        // A second stretch in front balances the one at the end and centres the bubble with its
        // buttons.
        if (side == Side::center)
            row->addStretch(1);
        row->addLayout(column);
        row->addWidget(m_optionsBtn, 0, Qt::AlignVCenter);
        row->addWidget(m_distributionStatus, 0, Qt::AlignVCenter);
        row->addStretch(1);
    }
    // linkColor and hoverZone read this flag, while applyLook goes by m_side.
    m_isRight = side == Side::right;
    applyLook(false);
}

QFont QVXMultiChatRoomCellBase::quotedTextFont() {
    return UIDefs::fontOfSize(16);
}

// The host is kept twice: as the interface to call, and as a QObject from which onOptions makes
// the guard that tells whether the host still exists when an action runs.
void QVXMultiChatRoomCellBase::setVc(MultiChatCellHost* host) {
    m_vc = host;
    m_vcObject = host ? host->hostObject() : nullptr;
}

void QVXMultiChatRoomCellBase::setBubbleWidth(int width) {
    m_backgroundView->setFixedWidth(width);
    // The right margin of the text depends on the bubble's width, so it is worked out again.
    fitTextToLines();
}

// Pads the text on its right so that its lines get just the measured width. With a bubble of 320,
// margins of 8 and no left margin on the label, 304 pixels are free; a line width of 200.4 rounds
// up to 201 and leaves a right margin of 103. A line width of zero or less means none was measured
// and gives no padding, and lines wider than the free space give 0, not a negative margin.
void QVXMultiChatRoomCellBase::fitTextToLines() {
    const QMargins bubble = m_bubbleLayout->contentsMargins();
    QMargins text = m_messageLabel->contentsMargins();
    const int room = m_backgroundView->width() - bubble.left() - bubble.right() - text.left();
    text.setRight(m_lineWidth > 0 ? std::max(0, room - int(std::ceil(m_lineWidth))) : 0);
    m_messageLabel->setContentsMargins(text);
}

void QVXMultiChatRoomCellBase::setTextWidth(qreal width, qreal lineWidth) {
    m_textWidth = width;
    m_lineWidth = lineWidth;
    // Reads m_lineWidth, so it comes after the assignment.
    fitTextToLines();
    m_messageLabel->setBreakWidth(width);
    // The quote's breaks were made for the earlier m_textWidth, so its text is built again from
    // the message. A collapsed quote stays empty.
    if (m_message && m_message->quotedMessage() && !isQuoteCollapsed())
        ChatMessageTextField::showWithEmoji(m_quotedLabel, quotedText(*m_message->quotedMessage()));
}

// Breaks are measured with the label's own font and with the text width less kQuoteInset, so both
// must be set before the result is right. A quoted message without body gives an empty text.
QString QVXMultiChatRoomCellBase::quotedText(const ChatMessage& quoted) const {
    return ChatBubbleSizes::breakableText(quoted.body().value_or(QString()), m_quotedLabel->font(),
                                          m_textWidth - ChatBubbleSizes::kQuoteInset);
}

QSize QVXMultiChatRoomCellBase::sizeHint() const {
    // Only the height comes from the layout; the width follows the bubble, so the default 320
    // gives 440.
    return {m_backgroundView->width() + 120, QWidget::sizeHint().height()};
}

void QVXMultiChatRoomCellBase::setTextColor(const QColor& color) {
    m_textColor = color;
    ViewUtils::setPaletteColor(m_messageLabel, QPalette::WindowText, color);
}

QColor QVXMultiChatRoomCellBase::linkColor() const {
    // Readable on both bubbles: white on the own blue, the blue on another player's white.
    return m_isRight ? QColor(Qt::white) : ownBubbleColor().darker(125);
}

void QVXMultiChatRoomCellBase::applyLook(bool deleted) {
    // Tested before the side, so a deleted message looks the same whoever wrote it.
    if (deleted) {
        m_backgroundView->setColor(deletedColor());
        setTextColor(QVColors::textOnBackground());
        // fillWithMessage sets the same fonts by message type, 14 italic or 16 upright; keep the
        // two in step.
        m_messageLabel->setFont(UIDefs::italicFontOfSize(14));
    } else if (m_side == Side::right) {
        m_backgroundView->setColor(ownBubbleColor());
        setTextColor(Qt::white);
        m_messageLabel->setFont(UIDefs::fontOfSize(16));
    } else if (m_side == Side::left) {
        m_backgroundView->setColor(Qt::white);
        setTextColor(QVColors::textOnBackground());
        m_messageLabel->setFont(UIDefs::fontOfSize(16));
    } else {
        // System messages: grey bubble on the light row.
        setAutoFillBackground(true);
        ViewUtils::setPaletteColor(this, QPalette::Window, QVColors::lightBackground2());
        m_backgroundView->setColor(deletedColor());
        // No font is set for this side; fillWithMessage chooses it from the message type.
        setTextColor(QVColors::textOnBackground());
    }
    m_backgroundView->update();
}

// Writes the message into the widgets without assigning m_message, which the hover test at its
// end, the buttons and setTextWidth read. A null message leaves the row as it was.
void QVXMultiChatRoomCellBase::fillWithMessage(const ChatMessagePtr& message) {
    if (!message)
        return;
    const bool italic =
        message->type() == ChatMessage::kTypeDeleted || message->type() == ChatMessage::kTypeSystem;
    m_messageLabel->setFont(italic ? UIDefs::italicFontOfSize(14) : UIDefs::fontOfSize(16));

    const QString body = message->body().value_or(QString());
    // A message without text, such as a bare picture, hides the label, and isMessageCollapsed then
    // returns true.
    if (body.isEmpty()) {
        m_messageLabel->setPlainText(QString());
        m_messageLabel->hide();
    } else {
        m_messageLabel->show();
        m_messageLabel->setLinkedText(body, ChatLinkFinder::links(body), linkColor());
    }

    const ChatMessagePtr quoted = message->quotedMessage();
    // A quote is shown only if it has text and the message has an author, because the corners are
    // chosen from who wrote each of the two.
    if (quoted && !quoted->body().value_or(QString()).isEmpty() && message->author()) {
        if (quoted->author()) {
            m_quotedPlayer->setText(quoted->author()->pseudo().value_or(QString()));
            m_quotedPlayer->show();
            m_backgroundView->setCorners(
                RoundedCorners::forQuote(isSignedIn(message->author()), isSignedIn(quoted->author())));
        } else {
            m_quotedPlayer->clear();
            m_quotedPlayer->hide();
            // With the quoted author unknown, nullopt is passed instead of a yes or no, and the
            // name line goes away.
            m_backgroundView->setCorners(
                RoundedCorners::forQuote(isSignedIn(message->author()), std::nullopt));
        }
        ChatMessageTextField::showWithEmoji(m_quotedLabel, quotedText(*quoted));
        m_quotedMessageBackgroundView->show();
    } else {
        collapseQuote();
    }

    m_backgroundView->update();
    m_distributionStatus->setIcon(QVXHelper::ipMaskedImage(
        ChatArt::named(QStringLiteral("icon-profile-alert"), QSizeF(20, 20)), QVColors::red()));
    // Only an explicit false shows the mark: a status that is true or not set at all keeps it
    // hidden.
    m_distributionStatus->setVisible(message->distributionStatus() == std::optional<bool>(false));
    // The new content may belong under a pointer that has not moved, so the options button is
    // decided again.
    updateTrackingAreas();
}

void QVXMultiChatRoomCellBase::collapseQuote() {
    m_quotedPlayer->clear();
    m_quotedLabel->clear();
    // Hiding takes the quote out of the bubble's layout, and isQuoteCollapsed reads this same
    // state.
    m_quotedMessageBackgroundView->hide();
}

bool QVXMultiChatRoomCellBase::isQuoteCollapsed() const {
    // isHidden tells whether the widget itself was hidden. Testing isVisible instead would call
    // the quote collapsed in any row not yet on screen.
    return m_quotedMessageBackgroundView->isHidden();
}

bool QVXMultiChatRoomCellBase::isMessageCollapsed() const {
    return m_messageLabel->isHidden();
}

void QVXMultiChatRoomCellBase::fillAuthor(const ChatMessagePtr& message) {
    const QVPlayerLightPtr author = message ? message->author() : nullptr;
    // Rows without an avatar have no name label either, so this one test covers both.
    if (!author || !m_avatar)
        return;
    m_avatar->setPlayerID(author->playerID(), author->avatar());
    m_avatar->setConnected(author->connected());
    m_pseudo->setText(author->pseudo().value_or(QString()));
}

void QVXMultiChatRoomCellBase::onRetry() {
    if (MultiChatCellHost* host = vc(); host && m_message)
        host->askResendMessage(m_message);
}

// Turns the message's possible entries into a popup of two, three or four buttons, each with its
// own action. The actions capture the message, host and room but never the cell, so they do not
// depend on the row once the popup is open.
void QVXMultiChatRoomCellBase::onOptions() {
    const ChatMessagePtr message = m_message;
    MultiChatCellHost* host = vc();
    if (!message || !host)
        return;
    const ChatRoomPtr room = host->chatroom();
    const QList<MessageOptions::Entry> entries =
        MessageOptions::entries(*message, isSignedIn(message->author()), room != nullptr);
    const QList<MessageOptions::Entry> buttons = MessageOptions::buttons(entries);
    if (buttons.isEmpty())
        return;
    // Becomes null when the host's object is destroyed; the actions test it before they use the
    // raw host pointer.
    const QPointer<QObject> guard = m_vcObject;
    const auto action = [message, host, guard, room](MessageOptions::Entry entry) -> std::function<void()> {
        const auto close = [] { QVXPopupManager::sharedManager().closePopup(); };
        switch (entry) {
        case MessageOptions::Entry::copy:
            return [message, close] {
                // Copying needs no host, so there is no guard here; a message without body puts an
                // empty text on the clipboard.
                QGuiApplication::clipboard()->setText(message->body().value_or(QString()));
                close();
            };
        case MessageOptions::Entry::quote:
            return [message, host, guard, close] {
                if (guard)
                    host->setQuote(message);
                close();
            };
        case MessageOptions::Entry::remove:
            return [message, host, guard, room, close] {
                // room is used here without a test, so this action relies on MessageOptions
                // offering removal only when told that there is a room.
                QVChatController::shared().deleteMessage(
                    room->ID(), message, -1, [message, host, guard](bool success, const ErrorPtr& error) {
                        // The answer may come after the chat is gone; then neither the mark nor
                        // the error is shown.
                        if (!guard)
                            return;
                        if (success)
                            host->markMessageDeleted(message);
                        else
                            QVXMainWindowController::wController().handleError(error);
                    });
                // The popup closes at once, without waiting for the controller's answer.
                close();
            };
        case MessageOptions::Entry::cancel:
            break;
        }
        // Cancel comes here: it only closes the popup, which the other actions do as their last
        // step.
        return close;
    };
    const QString title = L(QStringLiteral("Options"));
    auto& popups = QVXPopupManager::sharedManager();
    // buttons must hold none, two, three or four entries, as the calls below read the first three
    // by index.
    if (buttons.size() == 2) {
        popups.showChoicePopup(title, QString(), L(MessageOptions::key(buttons[0])),
                               L(MessageOptions::key(buttons[1])), action(buttons[0]), action(buttons[1]));
        return;
    }
    // With three buttons the fourth title is nullopt and its action an empty function.
    const bool four = buttons.size() == 4;
    popups.showChoicePopup(title, QString(), L(MessageOptions::key(buttons[0])),
                           L(MessageOptions::key(buttons[1])), L(MessageOptions::key(buttons[2])),
                           four ? std::optional<QString>(L(MessageOptions::key(buttons[3]))) : std::nullopt,
                           action(buttons[0]), action(buttons[1]), action(buttons[2]),
                           four ? action(buttons[3]) : std::function<void()>());
}

// The bubble's rectangle, in the row's coordinates, lengthened by kHoverReach towards the options
// button: to the left on the right side, to the right on the others.
QRect QVXMultiChatRoomCellBase::hoverZone() const {
    if (!m_optionsBtn)
        return {};
    const QRect bubble = m_backgroundView->geometry();
    return m_isRight ? bubble.adjusted(-kHoverReach, 0, 0, 0) : bubble.adjusted(0, 0, kHoverReach, 0);
}

// The position must be in the row's coordinates, like the zone. Points of the row outside the zone
// count as having left.
void QVXMultiChatRoomCellBase::updateHover(const QPoint& pos) {
    if (hoverZone().contains(pos))
        mouseEntered();
    else
        mouseExited();
}

// Runs again at each move inside the zone, not only on entry, so it must stay cheap and give the
// same result when repeated.
void QVXMultiChatRoomCellBase::mouseEntered() {
    const ChatMessagePtr& m = m_message;
    // Another player's picture without text offers nothing; a message without author is one's own.
    const bool others = m && m->author() && m->author()->playerID() != QVChatController::shared().playerID();
    const bool bareOtherPicture = m && others && m->mediaID() && m->body().value_or(QString()).isEmpty();
    // Without a message the button stays hidden, as onOptions would have nothing to show.
    m_optionsBtn->setVisible(m && !bareOtherPicture);
}

void QVXMultiChatRoomCellBase::mouseExited() {
    m_optionsBtn->hide();
}

// Asks for the real pointer position, because a bubble that moves or changes under a still pointer
// may bring no hover event. A row not on screen is skipped.
void QVXMultiChatRoomCellBase::updateTrackingAreas() {
    if (!isVisible() || !window())
        return;
    updateHover(mapFromGlobal(QCursor::pos()));
}

bool QVXMultiChatRoomCellBase::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        // The event's position is already in the row's coordinates, as updateHover needs.
        updateHover(static_cast<QHoverEvent*>(event)->position().toPoint());
        break;
    case QEvent::HoverLeave:
        mouseExited();
        break;
    default:
        break;
    }
    // The base still gets these events, so the usual handling of the widget goes on.
    return QWidget::event(event);
}

void QVXMultiChatRoomCellBase::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A new size can move the bubble away from the pointer or under it.
    updateTrackingAreas();
}

} // namespace qv
