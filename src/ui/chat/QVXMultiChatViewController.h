#pragma once

#include "chat/ChatDrafts.h"
#include "chat/ChatListBuilder.h"
#include "chat/ChatReadMarks.h"
#include "chat/MessageIDAndDate.h"
#include "chat/QVChatControllerDelegate.h"
#include "model/GamePlayer.h"
#include "platform/NotificationCenter.h"
#include "records/ChatMessage.h"
#include "records/ChatRoom.h"
#include "records/QVPlayerLight.h"
#include "server/Error.h"
#include "session/ChatroomDisplay.h"
#include "ui/chat/CPTextView.h"
#include "ui/chat/MultiChatCellHost.h"
#include "ui/shell/ChatMessageTable.h"
#include "ui/shell/QVXViewController.h"

#include <QHash>
#include <QImage>
#include <QMetaObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <optional>

class QBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTimer;

namespace qv {

class ChatBubbleSizes;
class QVImageAttachmentCell;
class QVXQuotedMessageBackgroundView;
class QVXMultiChatRoomCellBase;
class QVXActivityIndicator;
class QVXRoundedButton;
struct ChatConversationSetup;

// One private, group or team conversation: its messages page by page under their date rows, newest
// at the bottom, and the read mark of what the player saw. Embedded and reused for each room, beside
// a game with the partner, or as a window popup.
class QVXMultiChatViewController : public QVXViewController,
                                   public ChatroomDisplay,
                                   public MultiChatCellHost,
                                   public QVChatControllerDelegate {
    Q_OBJECT
public:
    static inline const QString kScreenClass = QStringLiteral("QVXMultiChatViewController");
    static constexpr qint64 kPageSize = 50;
    static constexpr int kSpinnerSide = 45;
    static constexpr QSize kPopupSize{500, 550};
    // A bubble's margins around its text and the text's own inset.
    static constexpr qreal kSystemBubbleInset = 8 + 8 + 2;
    static constexpr int kQuoteMaxWidth = 420;
    // The quote block's bar, margins and remove button around its text.
    static constexpr int kQuoteChrome = 16 + 6 + 20 + 4 + 4;

    explicit QVXMultiChatViewController(const ChatConversationSetup& setup, QWidget* parent = nullptr);
    ~QVXMultiChatViewController() override;
    QString screenClass() const override { return kScreenClass; }
    bool readsAgainWhenServerBack() const override { return true; }

    // ---- Opening ----
    void showChatroom(const ChatRoomPtr& room) override;
    void showTemporaryChatroom(const QVPlayerLightPtr& player, const ChatRoomPtr& room) override;
    ChatRoomPtr chatroom() const override { return m_chatroom; }
    const QVPlayerLightPtr& player() const { return m_player; }
    const ChatRoomPtr& temporaryChatroom() const { return m_temporaryChatroom; }
    bool isPopup() const { return m_isPopup; }
    const GamePlayerPtr& gamePlayer() const { return m_gamePlayer; }
    void setGamePlayer(const GamePlayerPtr& player) { m_gamePlayer = player; }

    void viewWillAppear() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;

    // ---- The list ----
    void resetScreen();
    void updateTitle();
    void reloadMessages();
    void scrollToBottom();
    bool isScrolledToBottom() const;
    void updateSendButton();
    void windowResized();
    int numberOfRows() const;
    // The height the list gives a row, and the view it shows there.
    qreal heightOfRow(int row);
    QWidget* rowView(int row) const;
    ChatMessagePtr messageWithTempID(const std::optional<QString>& tempID) const;
    void markMessageDeleted(const ChatMessagePtr& message) override;

    // ---- Loading ----
    void loadMessages(qint64 offset, bool firstPage);
    bool hasMoreMessages() const;
    // Local copies are not on the server's pages.
    qint64 serverMessageCount() const;
    // The paging check, run for each move of the list.
    void loadOlderMessagesIfAtTop();
    void askResendMessage(const ChatMessagePtr& message) override;

    // ---- Read marks ----
    void checkMessageRead();
    void sendMessageRead(const QString& messageID, const QDateTime& date);
    void noteMessageRead(const MessageIDAndDate& marker);
    void scheduleReadCheck();
    void stopReadTimer();
    bool readCheckPending() const;
    std::chrono::milliseconds readCheckDelay() const { return m_readCheckDelay; }
    void setReadCheckDelay(std::chrono::milliseconds delay) { m_readCheckDelay = delay; }

    // ---- Cells ----
    QObject* hostObject() override { return this; }
    void setQuote(const ChatMessagePtr& message) override;
    void setAttachment(const QImage& image) override;
    void onRemoveQuote() { setQuote(nullptr); }

    // ---- Composing ----
    void sendMessage();
    void onNewline();
    void onEmoji();
    void onPhoto();
    void adjustInputHeight();
    void updateSendButtonForText(const QString& text);
    bool ignoreNewLine() const { return m_ignoreNewLine; }
    qreal inputHeightMax() const { return m_inputHeightMax; }
    const QImage& attachedImage() const { return m_attachedImage; }
    const ChatMessagePtr& quotedMessage() const { return m_quotedMessage; }
    bool uploading() const { return m_uploading; }
    // How long after a picture or a quote the list scrolls to its end.
    std::chrono::milliseconds attachmentScrollDelay() const { return m_attachmentScrollDelay; }
    void setAttachmentScrollDelay(std::chrono::milliseconds delay) { m_attachmentScrollDelay = delay; }

    // ---- Chat controller reports ----
    void chatroomDidChange(const ChatRoomPtr& chatroom) override;
    void chatroomReceivedMessage(const QString& chatroomID, const ChatMessagePtr& message) override;
    void chatroomUpdatedForPlayer(const ChatRoomPtr& chatroom, qint64 playerID) override;

    // ---- Options ----
    void openChatOptions();
    void presentChatOptions(const ChatRoomPtr& room);
    void closeOptions();
    QVXViewController* optionsVC() const { return m_optionsVC; }

    // ---- State ----
    const std::optional<QHash<QString, ChatMessagePtr>>& messages() const { return m_messages; }
    const std::optional<QList<ChatSectionPtr>>& data() const { return m_data; }
    const std::optional<QList<ChatRow>>& bubbleData() const { return m_bubbleData; }
    bool loading() const { return m_loading; }
    qint64 nbTotalMessage() const { return m_nbTotalMessage; }
    qint64 categoryID() const { return m_categoryID; }
    qint64 myPlayerID() const { return m_myPlayerID; }
    const std::optional<MessageIDAndDate>& lastMessageRead() const { return m_lastMessageRead; }
    const std::optional<QDateTime>& lastMessageReadDate() const { return m_lastMessageReadDate; }
    bool isAppeared() const { return m_appeared; }
    // The conversation's key among the kept drafts; empty while none is shown.
    const QString& draftKey() const { return m_draftKey; }
    // The first page could not be read: the list says so and offers to try again.
    bool loadFailed() const { return m_loadFailed; }
    QPushButton* retryLoadButton() const { return m_retryLoad; }

    // ---- Views ----
    QLabel* titleLabel() const { return m_titleLabel; }
    QPushButton* optionsButton() const { return m_optionsButton; }
    QTableWidget* tableView() const { return m_tableView; }
    QLabel* noResult() const { return m_noResult; }
    CPTextView* textView() const { return m_textView; }
    QPushButton* newLineBtn() const { return m_newLineBtn; }
    QPushButton* emojiBtn() const { return m_emojiBtn; }
    QPushButton* photoButton() const { return m_photoButton; }
    QProgressBar* progressIndicator() const { return m_progressIndicator; }
    QWidget* attachmentArea() const { return m_attachmentArea; }
    QVImageAttachmentCell* attachmentItem() const { return m_attachmentItem; }
    QVXQuotedMessageBackgroundView* quotedMessageBackgroundView() const { return m_quoteBlock; }
    QLabel* quotedMessagePseudoLabel() const { return m_quotedPseudo; }
    QLabel* quotedMessageLabel() const { return m_quotedLabel; }
    QVXRoundedButton* sendBtn() const { return m_sendBtn; }
    QPushButton* closeBtn() const { return m_closeBtn; }
    int closeBtnTrailing() const { return m_closeBtnTrailing; }
    QVXActivityIndicator* indicator() const { return m_indicator; }

protected:
    void initView() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void appear();
    void disappear();
    void lookUpPartnerRoom();
    // Shown again: what came to the room while the screen was hidden joins its list, as received.
    void catchUpMessages();
    void buildLists();
    void messagesPageLoaded(const std::optional<QList<ChatMessagePtr>>& page, qint64 totalSize,
                            const ErrorPtr& error, bool firstPage);
    QWidget* makeRowView(int row);
    QString separatorText(const ChatSection& section) const;
    ChatBubbleSizes sizes() const;
    qreal listWidth() const;
    void fitSystemRow(QVXMultiChatRoomCellBase* cell) const;
    void sizeBubble(QVXMultiChatRoomCellBase* cell, const ChatMessage& message,
                    const ChatBubbleSizes& sizes) const;
    void trackScrollViewWidth();
    void reloadIfWidthChanged();
    // New heights and bubble widths for the list's width, keeping the row views.
    void relayoutRows();
    // `back` brings a conversation held under the prompt back once the answer came; without it
    // the prompt closes.
    void resendMessage(const ChatMessagePtr& message, std::function<void()> back);
    void buildInputZone(QBoxLayout* root);
    bool textShouldChange(int position, int removed, const QString& inserted);
    void textDidChange();
    // The local copy, shown at once, then the server route; `sentText` is the input's text that
    // this message takes away.
    void sendComposedMessage(const std::optional<QString>& mediaID, const std::optional<QString>& mediaSize,
                             std::optional<qreal> width, std::optional<qreal> height, const QString& text,
                             const QString& sentText, const ChatMessagePtr& quote);
    void sendDone(const std::optional<QString>& tempID, std::optional<bool> status);
    // The kept text and failed messages of the player signed in now.
    static ChatDrafts drafts();
    // What the input holds while no conversation is shown: it belongs to no draft yet.
    QString unkeptText() const;
    // A room, a player or a game partner to write to; without one the input takes no text, so
    // nothing typed waits there to be glued onto the next conversation's draft.
    bool hasConversation() const { return m_chatroom || m_player || m_gamePlayer; }
    void updateInputAcceptance();
    // The conversation's kept text into the input, once it is known, with what was typed before
    // any conversation was chosen; an empty key keeps only the latter.
    void restoreDraft(const QString& key, const QString& unkept);
    // The conversation's failed messages among the first page; those the server got after all go.
    void mergeUnsent(const QList<ChatMessagePtr>& page);
    // A chat without a room shows what it could not send, kept for its player.
    void showKeptUnsent();
    // The room the first message made, taken as this conversation's while it is still shown.
    void adoptMadeRoom(const ChatRoomPtr& made, const QString& key, quint64 generation);
    // A send's outcome kept for the conversation it was written in, shown or not.
    static void keepOutcome(const QString& key, const ChatMessagePtr& copy, bool success);
    void showLoadFailed(bool failed);
    // The text over an empty list: with nobody to write to, where a conversation begins instead of
    // an invitation to type into an input that takes nothing.
    QString emptyListText() const;
    // The error's popup; a conversation shown as a popup comes back once it is closed.
    void reportError(const ErrorPtr& error);
    void scrollToBottomSoon();
    void followNewMessage(bool hadLastShown, bool wasAtBottom, bool own);
    void showTopArea(QWidget* shown);
    // Removes every held message with that tempID; the send state of the last one that had one.
    std::optional<bool> takeCopiesWithTempID(const std::optional<QString>& tempID);

    // Set-up
    ChatRoomPtr m_chatroom;
    QVPlayerLightPtr m_player;
    bool m_isPopup = false;
    GamePlayerPtr m_gamePlayer;
    ChatRoomPtr m_temporaryChatroom;
    qint64 m_categoryID = -1;
    qint64 m_myPlayerID = -1;

    // List
    std::optional<QHash<QString, ChatMessagePtr>> m_messages;
    std::optional<QList<ChatSectionPtr>> m_data;
    std::optional<QList<ChatRow>> m_bubbleData;
    bool m_loading = false;
    // Counts the lists shown; a page request keeps the count it was made under.
    quint64 m_listGeneration = 0;
    qint64 m_nbTotalMessage = -1;
    qreal m_tmpScrollViewWidth = 0;
    bool m_needUpdateFame = false;
    bool m_reloading = false;
    int m_laidOutWidth = -1;

    // Read marks
    std::optional<MessageIDAndDate> m_lastMessageRead;
    std::optional<QDateTime> m_lastMessageReadDate;
    QTimer* m_readTimer = nullptr;
    std::chrono::milliseconds m_readCheckDelay = chatReadCheckDelay;

    // Input
    ChatMessagePtr m_quotedMessage;
    QImage m_attachedImage;
    bool m_ignoreNewLine = false;
    qreal m_inputHeightMax = 300;
    bool m_uploading = false;
    std::chrono::milliseconds m_attachmentScrollDelay{300};
    QString m_draftKey;
    bool m_loadFailed = false;
    QPointer<QVXViewController> m_optionsVC;
    bool m_optionsLoading = false;

    // Appearance
    bool m_appeared = false;
    bool m_appearedOnce = false;
    bool m_lookingUpPartner = false;
    NotificationCenter::ObserverId m_resizeObserver = 0;
    QMetaObject::Connection m_scrollObserver;

    // Views
    QLabel* m_titleLabel = nullptr;
    QPushButton* m_optionsButton = nullptr;
    QWidget* m_topSeparator = nullptr;
    ChatMessageTable* m_tableView = nullptr;
    QLabel* m_noResult = nullptr;
    QPushButton* m_retryLoad = nullptr;
    QWidget* m_inputZone = nullptr;
    CPTextView* m_textView = nullptr;
    QPushButton* m_newLineBtn = nullptr;
    QPushButton* m_emojiBtn = nullptr;
    QPushButton* m_photoButton = nullptr;
    QProgressBar* m_progressIndicator = nullptr;
    QWidget* m_attachmentArea = nullptr;
    QVImageAttachmentCell* m_attachmentItem = nullptr;
    QVXQuotedMessageBackgroundView* m_quoteBlock = nullptr;
    QLabel* m_quotedPseudo = nullptr;
    QLabel* m_quotedLabel = nullptr;
    QVXRoundedButton* m_sendBtn = nullptr;
    QPushButton* m_closeBtn = nullptr;
    int m_closeBtnTrailing = 0;
    QVXActivityIndicator* m_indicator = nullptr;
};

} // namespace qv
