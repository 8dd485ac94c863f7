#pragma once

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
#include "ui/chat/MultiChatCellHost.h"
#include "ui/shell/QVXViewController.h"

#include <QHash>
#include <QImage>
#include <QMetaObject>

#include <chrono>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTimer;

namespace qv {

class ChatBubbleSizes;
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

    explicit QVXMultiChatViewController(const ChatConversationSetup& setup, QWidget* parent = nullptr);
    ~QVXMultiChatViewController() override;
    QString screenClass() const override { return kScreenClass; }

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

    // ---- Views ----
    QLabel* titleLabel() const { return m_titleLabel; }
    QPushButton* optionsButton() const { return m_optionsButton; }
    QTableWidget* tableView() const { return m_tableView; }
    QLabel* noResult() const { return m_noResult; }
    QPlainTextEdit* textView() const { return m_textView; }
    QVXRoundedButton* sendBtn() const { return m_sendBtn; }
    QPushButton* closeBtn() const { return m_closeBtn; }
    int closeBtnTrailing() const { return m_closeBtnTrailing; }
    QVXActivityIndicator* indicator() const { return m_indicator; }

protected:
    void initView() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void appear();
    void disappear();
    void lookUpPartnerRoom();
    void buildLists();
    void messagesPageLoaded(const std::optional<QList<ChatMessagePtr>>& page, qint64 totalSize,
                            const ErrorPtr& error, bool firstPage);
    QWidget* makeRowView(int row);
    QString separatorText(const ChatSection& section) const;
    ChatBubbleSizes sizes() const;
    qreal listWidth() const;
    void fitSystemRow(QVXMultiChatRoomCellBase* cell) const;
    void trackScrollViewWidth();
    void reloadIfWidthChanged();
    // New heights and bubble widths for the list's width, keeping the row views.
    void relayoutRows();
    void resendMessage(const ChatMessagePtr& message);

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

    // Input (composing is added on top of it)
    ChatMessagePtr m_quotedMessage;
    QImage m_attachedImage;

    // Appearance
    bool m_appeared = false;
    bool m_lookingUpPartner = false;
    NotificationCenter::ObserverId m_resizeObserver = 0;
    QMetaObject::Connection m_scrollObserver;

    // Views
    QLabel* m_titleLabel = nullptr;
    QPushButton* m_optionsButton = nullptr;
    QWidget* m_topSeparator = nullptr;
    QTableWidget* m_tableView = nullptr;
    QLabel* m_noResult = nullptr;
    QWidget* m_inputZone = nullptr;
    QPlainTextEdit* m_textView = nullptr;
    QVXRoundedButton* m_sendBtn = nullptr;
    QPushButton* m_closeBtn = nullptr;
    int m_closeBtnTrailing = 0;
    QVXActivityIndicator* m_indicator = nullptr;
};

} // namespace qv
