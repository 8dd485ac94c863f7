/*
 * Builds the input zone of the chat view and takes a message from typing to its outcome. Proposed
 * edits go through textShouldChange, and edits that have landed go through textDidChange, which
 * refreshes the height and the send button and stores the draft. sendMessage uploads an attached
 * picture first, then sendComposedMessage shows a local copy, takes the sent text out of the input
 * and calls QVChatController. The replies record the outcome under the draft key captured at
 * sending, then mark the local copy. Replies can arrive after the view is gone or shows another
 * conversation, so they hold a QPointer and, where it matters, compare m_listGeneration.
 */
#include "ui/chat/QVXMultiChatViewController.h"

#include "calls/MessageService.h"
#include "chat/ChatComposeRules.h"
#include "chat/QVChatController.h"
#include "platform/Clock.h"
#include "platform/Localization.h"
#include "server/HostedImages.h"
#include "session/QVCore.h"
#include "ui/chat/CPTextView.h"
#include "ui/chat/ChatInputRow.h"
#include "ui/chat/ChatPictureFile.h"
#include "ui/chat/EmojiPalette.h"
#include "ui/chat/QVImageAttachmentCell.h"
#include "ui/chat/QVXMultiChatRoomGroupCell.h"
#include "ui/chat/QVXQuotedMessageBackgroundView.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXActivityIndicator.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/shell/ChatArt.h"
#include "ui/shell/PlaceholderScreen.h"
#include "ui/shell/QVXMainWindowController.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace qv {

// ---------------------------------------------------------------------------------------------
// Composing

namespace {

// Without focus of its own, the button leaves the keyboard in the text view when clicked. The
// sizes are defaults that a caller may override, as the newline button does with 24 by 24.
QPushButton* inputButton(QWidget* parent, const QString& art, const QString& tip) {
    auto* button = new QPushButton(parent);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(ChatArt::named(art, QSizeF(24, 24)));
    button->setIconSize(QSize(24, 24));
    button->setFixedSize(32, 32);
    button->setToolTip(tip);
    return button;
}

// Plain text format shows markup in a quoted message literally; QLabel's automatic detection could
// render it as rich text.
QLabel* quoteLabel(QWidget* parent, int size) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(UIDefs::fontOfSize(size));
    return label;
}

} // namespace

// Must run before the other methods have anything to work on; several of them test m_textView to
// see whether the zone exists. The row holds the photo and emoji buttons, a column that stacks
// attachment, quote, text box and progress bar, and the send button.
void QVXMultiChatViewController::buildInputZone(QBoxLayout* root) {
    m_inputZone = new QWidget(this);
    m_inputZone->setAutoFillBackground(true);
    ViewUtils::setPaletteColor(m_inputZone, QPalette::Window, QVColors::lightBackground2());
    auto* input = new ChatInputRow(m_inputZone, 160);
    input->setContentsMargins(10, 5, 10, 10);
    input->setSpacing(6);
    m_photoButton =
        inputButton(m_inputZone, QStringLiteral("icon-chat-photo"), L(QStringLiteral("chatAttachPicture")));
    connect(m_photoButton, &QPushButton::clicked, this, &QVXMultiChatViewController::onPhoto);
    input->addWidget(m_photoButton);
    m_emojiBtn = inputButton(m_inputZone, QStringLiteral("icon-chat-emoji"), L(QStringLiteral("chatEmoji")));
    connect(m_emojiBtn, &QPushButton::clicked, this, &QVXMultiChatViewController::onEmoji);
    input->addWidget(m_emojiBtn);

    auto* column = new QVBoxLayout;
    column->setSpacing(5);
    column->setContentsMargins(0, 0, 0, 0);
    m_attachmentArea = new QWidget(m_inputZone);
    m_attachmentArea->setFixedHeight(QVImageAttachmentCell::kItemSize.height());
    m_attachmentItem = new QVImageAttachmentCell(m_attachmentArea);
    m_attachmentItem->setParentHost(this);
    m_attachmentArea->hide();
    column->addWidget(m_attachmentArea);

    m_quoteBlock = new QVXQuotedMessageBackgroundView(m_inputZone);
    auto* quote = new QHBoxLayout(m_quoteBlock);
    // The left margin clears the bar drawn at the block's edge and leaves 6 pixels between it and
    // the text.
    quote->setContentsMargins(int(QVXQuotedMessageBackgroundView::kBarWidth) + 6, 5, 4, 5);
    quote->setSpacing(6);
    auto* quoteText = new QVBoxLayout;
    quoteText->setSpacing(2);
    m_quotedPseudo = quoteLabel(m_quoteBlock, 12);
    m_quotedLabel = quoteLabel(m_quoteBlock, 14);
    quoteText->addWidget(m_quotedPseudo);
    quoteText->addWidget(m_quotedLabel);
    quote->addLayout(quoteText, 1);
    auto* removeQuote = new QPushButton(m_quoteBlock);
    removeQuote->setFlat(true);
    removeQuote->setFocusPolicy(Qt::NoFocus);
    removeQuote->setCursor(Qt::PointingHandCursor);
    removeQuote->setIcon(ChatArt::named(QStringLiteral("cross-grey"), QSizeF(14, 14)));
    removeQuote->setFixedSize(20, 20);
    connect(removeQuote, &QPushButton::clicked, this, &QVXMultiChatViewController::onRemoveQuote);
    quote->addWidget(removeQuote, 0, Qt::AlignTop);
    m_quoteBlock->hide();
    column->addWidget(m_quoteBlock, 0, Qt::AlignLeft);

    auto* textBox = new QFrame(m_inputZone);
    textBox->setObjectName(QStringLiteral("chatInputBox"));
    // The rule is bound to the object name because a bare declaration would also apply to the
    // child widgets and draw the border around the text view and the button.
    textBox->setStyleSheet(
        QStringLiteral("#chatInputBox { background: white; border: 1px solid %1; border-radius: 8px; }")
            .arg(QVColors::outlineGrey().name()));
    auto* textRow = new QHBoxLayout(textBox);
    textRow->setContentsMargins(8, 5, 2, 5);
    textRow->setSpacing(2);
    m_textView = new CPTextView(textBox);
    m_textView->setFont(UIDefs::fontOfSize(14));
    m_textView->setFrameShape(QFrame::NoFrame);
    m_textView->document()->setDocumentMargin(0);
    m_textView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_textView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_textView->setPlaceholderText(L(QStringLiteral("chatWriteMessage")));
    ViewUtils::setPaletteColor(m_textView, QPalette::Text, QVColors::textOnBackground());
    ViewUtils::setPaletteColor(m_textView, QPalette::Base, Qt::white);
    // The filter answers true to let the view apply the edit itself, and false when the edit is
    // dropped or was already dealt with by textShouldChange.
    m_textView->setChangeFilter([this](int position, int removed, const QString& inserted) {
        return textShouldChange(position, removed, inserted);
    });
    connect(m_textView, &QPlainTextEdit::textChanged, this, &QVXMultiChatViewController::textDidChange);
    // In a scroll area the viewport receives the mouse events, so a filter on the text view itself
    // would miss them.
    m_textView->viewport()->installEventFilter(this);
    textRow->addWidget(m_textView, 1, Qt::AlignBottom);
    m_newLineBtn =
        inputButton(textBox, QStringLiteral("icon-chat-newline"), L(QStringLiteral("chatNewLine")));
    m_newLineBtn->setFixedSize(24, 24);
    m_newLineBtn->setIconSize(QSize(18, 18));
    connect(m_newLineBtn, &QPushButton::clicked, this, &QVXMultiChatViewController::onNewline);
    textRow->addWidget(m_newLineBtn, 0, Qt::AlignBottom);
    column->addWidget(textBox);

    m_progressIndicator = new QProgressBar(m_inputZone);
    // The range matches the whole percentages computed by the upload callback in sendMessage.
    m_progressIndicator->setRange(0, 100);
    m_progressIndicator->setTextVisible(false);
    m_progressIndicator->setFixedHeight(4);
    m_progressIndicator->hide();
    column->addWidget(m_progressIndicator);
    input->addText(column);

    m_sendBtn = new QVXRoundedButton(m_inputZone);
    m_sendBtn->setColor(QVColors::green());
    m_sendBtn->setTitleColor(Qt::white);
    m_sendBtn->setTitle(L(QStringLiteral("Send")));
    m_sendBtn->setFont(UIDefs::buttonFontMedium());
    m_sendBtn->setCommon(true);
    // The title is translated, so the button grows with it but not below 110 by 36: a hint of 130
    // by 30 gives 130 by 36.
    m_sendBtn->setFixedSize(m_sendBtn->sizeHint().expandedTo(QSize(110, 36)));
    m_sendBtn->setClickHandler([this](QVXRoundedButton*) { sendMessage(); });
    input->addWidget(m_sendBtn);
    root->addWidget(m_inputZone);
    adjustInputHeight();
}

// Decides on an edit before it lands. The rules see the current text, the position, the number of
// characters removed and the inserted string, so the result can be judged without touching the
// view. True lets the edit through; on false nothing more is inserted by the view.
bool QVXMultiChatViewController::textShouldChange(int position, int removed, const QString& inserted) {
    // Pasted, inserted by a button or sent with Return, text has nowhere to go without a conversation.
    if (!hasConversation())
        return false;
    const ChatComposeRules::Change change = ChatComposeRules::decideChange(
        m_textView->toPlainText(), position, removed, inserted, m_ignoreNewLine);
    switch (change.outcome) {
    case ChatComposeRules::Change::Outcome::allow:
        return true;
    // sendMessage reads the text as it stood before this edit, and returning false keeps the edit
    // that triggered the sending out of the input.
    case ChatComposeRules::Change::Outcome::refuseAndSend:
        sendMessage();
        return false;
    case ChatComposeRules::Change::Outcome::refuse:
        break;
    }
    // The rules may offer a whole new text in place of the refused edit. It is set here, and the
    // false below stops the view from adding the original insertion on top. setPlainText puts the
    // cursor at the start, hence the move to the end.
    if (change.replacement) {
        m_textView->setPlainText(*change.replacement);
        m_textView->moveCursor(QTextCursor::End);
    }
    adjustInputHeight();
    updateSendButton();
    return false;
}

void QVXMultiChatViewController::textDidChange() {
    // Input methods bypass the filter; the limit holds for them too.
    const QString text = m_textView->toPlainText();
    // setPlainText emits textChanged, so this method runs again with the cut text, and that nested
    // run sets the height, the button and the draft. The outer run therefore returns. This relies
    // on cutToMax giving no more than kMaxLength; a longer result would recurse without end.
    if (text.size() > ChatComposeRules::kMaxLength) {
        m_textView->setPlainText(ChatComposeRules::cutToMax(text));
        m_textView->moveCursor(QTextCursor::End);
        return;
    }
    adjustInputHeight();
    updateSendButton();
    // With an empty key there is no conversation to file the draft under. An emptied input is
    // stored too, replacing the earlier draft.
    if (!m_draftKey.isEmpty())
        drafts().setDraft(m_draftKey, text);
    QVCore::sharedCore().popActivity();
}

// Fits the text view to its content, within m_inputHeightMax as applied by the rules, which also
// say whether a scroll bar is needed. The height is rounded up because cutting 33.2 to 33 could
// clip the last line; it becomes 34.
void QVXMultiChatViewController::adjustInputHeight() {
    if (!m_textView)
        return;
    const ChatComposeRules::InputHeight h = ChatComposeRules::inputHeight(
        m_textView->document()->isEmpty(), m_textView->contentHeight(), m_inputHeightMax);
    m_textView->setVerticalScrollBarPolicy(h.scroller ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    m_textView->setFixedHeight(int(std::ceil(h.height)));
}

void QVXMultiChatViewController::updateSendButtonForText(const QString& text) {
    // Without a room or a player there is nowhere to send: the text waits for a conversation.
    if (m_sendBtn)
        m_sendBtn->setEnabled(!m_uploading && (m_chatroom || m_player) &&
                              ChatComposeRules::sendEnabled(text, !m_attachedImage.isNull()));
}

void QVXMultiChatViewController::onNewline() {
    // Set before the insertion is proposed, because textShouldChange passes this flag to the rules
    // along with the newline.
    m_ignoreNewLine = true;
    m_textView->proposeInsertion(QStringLiteral("\n"));
    updateSendButtonForText(m_textView->toPlainText());
    m_textView->setFocus();
}

void QVXMultiChatViewController::onEmoji() {
    m_textView->setFocus();
    auto* palette = new EmojiPalette(this);
    // The choice arrives later, through a signal, so the text view is held by a QPointer and
    // checked then. Going through proposeInsertion lets the emoji meet the same rules as typed
    // text.
    QPointer<CPTextView> input(m_textView);
    connect(palette, &EmojiPalette::chosen, this, [input](const QString& character) {
        if (input) {
            input->setFocus();
            input->proposeInsertion(character);
        }
    });
    palette->popUpOver(m_emojiBtn);
}

void QVXMultiChatViewController::onPhoto() {
    // Choosing a file can keep the event loop running, and this view may be destroyed meanwhile,
    // so self is tested before a member is touched. A null image leaves the present attachment as
    // it is.
    QPointer<QVXMultiChatViewController> self(this);
    const QImage image = ChatPictureFile::choose(this);
    if (self && !image.isNull())
        setAttachment(image);
}

// Sends what the input holds, reached from the send button and from a refused edit in
// textShouldChange. Two forms of the text travel on: the trimmed one becomes the message body,
// while the typed one is what gets removed from the input. For "  hi " the body is "hi" and all
// five characters are cleared.
void QVXMultiChatViewController::sendMessage() {
    // One upload at a time: the picture would otherwise go twice.
    if (m_uploading || !m_textView)
        return;
    QVCore::sharedCore().popActivity();
    const QString typed = m_textView->toPlainText();
    const QString text = typed.trimmed();
    // A quote or a picture may go without text; blanks alone may not.
    if (text.isEmpty() && m_attachedImage.isNull() && !m_quotedMessage)
        return;
    const ChatMessagePtr quote = m_quotedMessage;
    if (m_attachedImage.isNull()) {
        sendComposedMessage(std::nullopt, std::nullopt, std::nullopt, std::nullopt, text, typed, quote);
        return;
    }
    // Checked before the upload starts, so no picture is transferred without a destination. The
    // path without a picture has the same check in sendComposedMessage.
    if (!m_chatroom && !m_player)
        return;
    const QImage picture = m_attachedImage;
    // Set before the upload begins, so a second call returns at the top and updateSendButton finds
    // the button disabled. The input itself is not cleared yet.
    m_uploading = true;
    m_progressIndicator->setValue(0);
    m_progressIndicator->show();
    updateSendButton();
    QPointer<QVXMultiChatViewController> self(this);
    // Taken now and compared in both callbacks, which tells them whether the view still shows the
    // list it had at this point.
    const quint64 generation = m_listGeneration;
    QVChatController::shared().uploadImage(
        picture,
        [self, generation](qint64 completed, qint64 total) {
            // A total of zero would divide by zero. Multiplying first keeps the integer division
            // useful: 300 of 1200 gives 25, where dividing first would give 0.
            if (self && generation == self->m_listGeneration && total > 0)
                self->m_progressIndicator->setValue(int(completed * 100 / total));
        },
        [self, generation, picture, text, typed, quote](const std::optional<QString>& mediaID,
                                                        const ErrorPtr& error) {
            // Another conversation shown meanwhile: its input is not this one's.
            if (!self || generation != self->m_listGeneration)
                return;
            // Cleared before updateSendButton, which would otherwise leave the button disabled.
            // After a failed upload the method stops with text and picture still in the input,
            // ready to be sent again.
            self->m_uploading = false;
            self->m_progressIndicator->hide();
            self->updateSendButton();
            if (!mediaID) {
                self->reportError(error);
                return;
            }
            self->sendComposedMessage(mediaID, HostedImages::sizeString(QSizeF(picture.size())),
                                      qreal(picture.width()), qreal(picture.height()), text, typed, quote);
        });
}

void QVXMultiChatViewController::reportError(const ErrorPtr& error) {
    // One popup at a time: a conversation shown as one comes back after the error with its text and
    // picture.
    QVXMainWindowController::wController().handleErrorOverPopup(this, error);
}

// Common end of both sending paths: shows the message at once as a local copy, tidies the input,
// then calls the server. The copy and the request share one temporary ID, by which the reply finds
// the message again. A room takes precedence over a player when both are set.
void QVXMultiChatViewController::sendComposedMessage(const std::optional<QString>& mediaID,
                                                     const std::optional<QString>& mediaSize,
                                                     std::optional<qreal> width, std::optional<qreal> height,
                                                     const QString& text, const QString& sentText,
                                                     const ChatMessagePtr& quote) {
    const ChatRoomPtr room = m_chatroom;
    const QVPlayerLightPtr player = room ? nullptr : m_player;
    if (!room && !player)
        return;
    ChatComposeRules::Draft draft;
    if (const auto info = QVCore::sharedCore().playerInfo())
        draft.author = QVPlayerLight::playerWitPlayerInfo(*info);
    draft.body = text;
    draft.tempID = MessageService::makeTempID();
    draft.mediaID = mediaID;
    draft.width = width;
    draft.height = height;
    if (room)
        draft.chatroomID = room->ID();
    draft.quote = quote;
    // The offset is in seconds and is rounded to milliseconds, so 2.5 adds 2500 and the local copy
    // is dated on the server's clock.
    draft.date = Clock::now().addMSecs(qint64(std::llround(Clock::serverTimeOffset() * 1000)));
    const ChatMessagePtr copy = ChatComposeRules::localCopy(draft);
    if (!m_messages)
        m_messages.emplace();
    // An entry already stored under this ID is kept rather than replaced.
    if (!m_messages->contains(copy->ID()))
        m_messages->insert(copy->ID(), copy);
    // The lists are rebuilt from m_messages before the view reloads them, and scrolling comes last
    // so that it reaches the new message.
    buildLists();
    reloadMessages();
    scrollToBottom();

    // Only what this message took leaves the input; text typed during an upload stays.
    QString rest = m_textView->toPlainText();
    // If "hello" was sent and the input now reads "hello there", " there" remains. If the sent
    // text was edited and is no longer found, everything stays. An empty sentText, as with a
    // picture alone, matches at 0 and removes nothing.
    if (const qsizetype at = rest.indexOf(sentText); at >= 0)
        rest.remove(at, sentText.size());
    // Setting the text resets the cursor and fires textDidChange, so it is done only on a real
    // difference. That run also stores the remainder as the new draft.
    if (rest != m_textView->toPlainText())
        m_textView->setPlainText(rest);
    adjustInputHeight();
    if (mediaID)
        setAttachment(QImage());
    if (quote && m_quotedMessage == quote)
        setQuote(nullptr);
    updateSendButtonForText(rest);

    // The ID, the key and the generation are copied because the members may belong to another
    // conversation by the time the reply comes.
    const QString tempID = draft.tempID;
    const QString key = m_draftKey;
    QPointer<QVXMultiChatViewController> self(this);
    const quint64 generation = m_listGeneration;
    if (room) {
        QVChatController::shared().sendMessageToChatroom(
            text, mediaID, mediaSize, room, ChatComposeRules::serverID(quote), m_categoryID, tempID,
            [self, tempID, key, copy](bool success, const ErrorPtr& error) {
                // Runs before the test on self, since recording the outcome needs no live view: a
                // failed message is kept even if the chat was closed.
                keepOutcome(key, copy, success);
                if (!self)
                    return;
                if (!success && error)
                    self->reportError(error);
                self->sendDone(tempID, success);
            });
        return;
    }
    // Writing to a player yields a room, and a non-null room is what counts as success here.
    QVChatController::shared().sendMessageToPlayer(
        text, mediaID, mediaSize, player->playerID(), m_temporaryChatroom, tempID,
        [self, tempID, generation, key, copy](const ChatRoomPtr& made, const ErrorPtr& error) {
            // Recorded under the player's key before adoptMadeRoom moves that key's entries to the
            // room; afterwards the old key would no longer be the place to look.
            keepOutcome(key, copy, made != nullptr);
            if (!self)
                return;
            if (!made) {
                if (error)
                    self->reportError(error);
                self->sendDone(tempID, false);
                return;
            }
            self->adoptMadeRoom(made, key, generation);
            self->sendDone(tempID, true);
        });
}

// Turns a conversation with a player into one with the room the server returned. Stored drafts
// move in either case; the view's own members change only if it still shows this conversation.
void QVXMultiChatViewController::adoptMadeRoom(const ChatRoomPtr& made, const QString& key,
                                               quint64 generation) {
    // What else was kept for the player is the room's from now on, shown or not.
    ChatDrafts kept = drafts();
    const QString roomKey = ChatDrafts::roomKey(made->ID());
    // Two messages sent in quick succession each bring a reply. The first sets m_chatroom, and the
    // second still counts as shown because its room has the same ID.
    const bool shown = generation == m_listGeneration && (!m_chatroom || m_chatroom->ID() == made->ID());
    if (!shown) {
        kept.moveTo(key, roomKey);
        return;
    }
    m_chatroom = made;
    m_temporaryChatroom.reset();
    m_player.reset();
    // The text still in the input now belongs to the room.
    kept.setDraft(key, QString());
    kept.moveTo(key, roomKey);
    m_draftKey = roomKey;
    // Written after the move, so the room's draft ends up as the text now in the input.
    kept.setDraft(m_draftKey, m_textView->toPlainText());
    if (m_appeared)
        QVChatController::shared().setFocusedChatroomID(made->ID());
    updateTitle();
}

// Files a failed message under its conversation, or removes the entry with its temporary ID once
// it succeeded. Without a key or a temporary ID there is nothing to file it by.
void QVXMultiChatViewController::keepOutcome(const QString& key, const ChatMessagePtr& copy, bool success) {
    if (key.isEmpty() || !copy || !copy->tempID())
        return;
    ChatDrafts kept = drafts();
    if (success)
        kept.removeUnsent(key, *copy->tempID());
    else
        kept.addUnsent(key, copy);
}

// Sets the delivery status on the held message and redraws. When the ID is not found, for instance
// because another list is loaded, nothing changes.
void QVXMultiChatViewController::sendDone(const std::optional<QString>& tempID, std::optional<bool> status) {
    const ChatMessagePtr held = messageWithTempID(tempID);
    if (!held)
        return;
    held->setDistributionStatus(status);
    buildLists();
    reloadMessages();
}

// The delay gives the layout time to settle after an area above the text appears or goes. With
// this as context, the timer does not fire on a destroyed view.
void QVXMultiChatViewController::scrollToBottomSoon() {
    QTimer::singleShot(m_attachmentScrollDelay, this, &QVXMultiChatViewController::scrollToBottom);
}

// Shows at most one of the two areas; nullptr hides both.
void QVXMultiChatViewController::showTopArea(QWidget* shown) {
    m_attachmentArea->setVisible(shown == m_attachmentArea);
    m_quoteBlock->setVisible(shown == m_quoteBlock);
}

// Holds one picture, or clears it when given a null image. Picture and quote exclude each other,
// so the quote is dropped in both cases, and the photo button is hidden while a picture is held.
void QVXMultiChatViewController::setAttachment(const QImage& image) {
    if (!m_textView)
        return;
    m_quotedMessage.reset();
    m_attachedImage = image;
    if (!image.isNull())
        m_attachmentItem->setImage(image);
    showTopArea(image.isNull() ? nullptr : m_attachmentArea);
    m_photoButton->setVisible(image.isNull());
    scrollToBottomSoon();
    updateSendButton();
}

// Counterpart of setAttachment: takes a quote, or clears it on nullptr, and drops the picture
// either way. The photo button is shown again because setAttachment may have hidden it.
void QVXMultiChatViewController::setQuote(const ChatMessagePtr& message) {
    if (!m_textView)
        return;
    m_attachedImage = QImage();
    m_photoButton->show();
    m_quotedMessage = message;
    showTopArea(message ? m_quoteBlock : nullptr);
    updateSendButton();
    // The state is already updated at this point; what follows reads the message and only dresses
    // the block.
    if (!message)
        return;
    const QVChatController& chat = QVChatController::shared();
    const QVPlayerLightPtr& author = message->author();
    const ChatComposeRules::QuotedAuthor who = !author ? ChatComposeRules::QuotedAuthor::none
                                               : chat.isSignedInPlayer(author->playerID())
                                                   ? ChatComposeRules::QuotedAuthor::signedIn
                                                   : ChatComposeRules::QuotedAuthor::other;
    const ChatComposeRules::QuoteStyle style = ChatComposeRules::quoteStyle(who, chat.playerID() != -1);
    const QColor textColor = style.whiteText ? QColor(Qt::white) : QVColors::textOnBackground();
    m_quoteBlock->setColor(style.fill);
    m_quoteBlock->setCorners(style.corners);
    m_quotedPseudo->setText(author ? author->pseudo().value_or(QString()) : QString());
    m_quotedPseudo->setFixedHeight(int(style.nameHeight));
    // A name height of zero from the style means no name line, so the label is hidden and takes no
    // space in the layout.
    m_quotedPseudo->setVisible(style.nameHeight > 0);
    ViewUtils::setPaletteColor(m_quotedPseudo, QPalette::WindowText, textColor);
    ViewUtils::setPaletteColor(m_quotedLabel, QPalette::WindowText, textColor);
    // One line of the quoted text, cut to the block.
    const QString body = message->body().value_or(QString()).simplified();
    const int room = kQuoteMaxWidth - kQuoteChrome;
    m_quotedLabel->setText(m_quotedLabel->fontMetrics().elidedText(body, Qt::ElideRight, room));
    // Measured after the body was shortened, taking the wider of the two lines. With a name of 40
    // and a body of 90, the block gets 90 plus kQuoteChrome, raised to 160 if smaller. The name is
    // not shortened, so the upper bound matters for long ones. std::clamp needs kQuoteMaxWidth to
    // be at least 160.
    const int textWidth = std::max(m_quotedLabel->fontMetrics().horizontalAdvance(m_quotedLabel->text()),
                                   m_quotedPseudo->fontMetrics().horizontalAdvance(m_quotedPseudo->text()));
    m_quoteBlock->setFixedWidth(std::clamp(textWidth + kQuoteChrome, 160, kQuoteMaxWidth));
    m_quoteBlock->update();
    scrollToBottomSoon();
}

} // namespace qv
