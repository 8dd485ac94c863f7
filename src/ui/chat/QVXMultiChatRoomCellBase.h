#pragma once

#include "records/ChatMessage.h"
#include "ui/chat/MultiChatCellHost.h"

#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace qv {

class ChatMessageTextField;
class QVXAvatarView;
class QVXMessageBackgroundView;
class QVXQuotedMessageBackgroundView;

// A message row of the conversation: the text in a bubble with its links, an optional quote block,
// the failed-send icon and an options button shown while the pointer is near the bubble. The
// screen sets the message and itself, then asks the row to fill; every fill sets every look,
// corner and visibility it names, so a reused row carries nothing over.
class QVXMultiChatRoomCellBase : public QWidget {
    Q_OBJECT
public:
    // Where the bubble sits: another player's (with avatar and nickname), the player's own, or a
    // system message in the middle.
    enum class Side { left, right, center };
    // How far the hover zone reaches past the bubble toward the options button.
    static constexpr int kHoverReach = 60;

    explicit QVXMultiChatRoomCellBase(Side side, QWidget* parent = nullptr);

    static QColor ownBubbleColor() { return QColor::fromRgbF(0.23f, 0.51f, 0.69f); }
    static QColor deletedColor() { return QColor::fromRgbF(0.82f, 0.84f, 0.85f); }
    // The quoted text's font, for drawing it and for measuring the bubble around it.
    static QFont quotedTextFont();

    const ChatMessagePtr& message() const { return m_message; }
    void setMessage(const ChatMessagePtr& message) { m_message = message; }
    MultiChatCellHost* vc() const { return m_vcObject ? m_vc : nullptr; }
    void setVc(MultiChatCellHost* host);
    bool isRight() const { return m_isRight; }

    virtual void fillWithMessage(const ChatMessagePtr& message);
    // The bubble's width, as the screen computes it for the message.
    void setBubbleWidth(int width);
    // The widest the texts may be laid out, as the bubble was measured: longer words break. The
    // text wraps at lineWidth, where its row's height was measured, not in the bubble's slack.
    void setTextWidth(qreal width, qreal lineWidth = 0);

    // The failed-send icon: offers the screen to send again.
    void onRetry();
    // The options popup of the message; none when only Cancel would be in it.
    void onOptions();

    // The bubble widened toward the options button; empty without a bubble on screen.
    QRect hoverZone() const;
    // Shows or hides the options button for a pointer at pos (cell coordinates).
    void updateHover(const QPoint& pos);
    void mouseEntered();
    void mouseExited();

    QVXMessageBackgroundView* backgroundView() const { return m_backgroundView; }
    ChatMessageTextField* messageLabel() const { return m_messageLabel; }
    QPushButton* optionsBtn() const { return m_optionsBtn; }
    QLabel* quotedPlayer() const { return m_quotedPlayer; }
    QLabel* quotedLabel() const { return m_quotedLabel; }
    QVXQuotedMessageBackgroundView* quotedMessageBackgroundView() const {
        return m_quotedMessageBackgroundView;
    }
    QPushButton* distributionStatus() const { return m_distributionStatus; }
    // Another player's rows only.
    QVXAvatarView* avatar() const { return m_avatar; }
    QLabel* pseudo() const { return m_pseudo; }
    bool isQuoteCollapsed() const;
    bool isMessageCollapsed() const;

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // The look of a normal or deleted message of this side: bubble colour, text colour and font.
    void applyLook(bool deleted);
    // The author's avatar and nickname, on another player's rows.
    void fillAuthor(const ChatMessagePtr& message);
    // Where picture rows put their picture: inside the bubble, between quote and text.
    QVBoxLayout* bubbleLayout() const { return m_bubbleLayout; }
    void setIsRight(bool right) { m_isRight = right; }
    void setTextColor(const QColor& color);
    // Checks the pointer against the zone at once, so the button is right without a move.
    void updateTrackingAreas();

private:
    QString quotedText(const ChatMessage& quoted) const;
    void fitTextToLines();
    void collapseQuote();
    QColor linkColor() const;

    Side m_side;
    ChatMessagePtr m_message;
    MultiChatCellHost* m_vc = nullptr;
    QPointer<QObject> m_vcObject;
    bool m_isRight = false;
    qreal m_textWidth = 0;
    qreal m_lineWidth = 0;
    QVXMessageBackgroundView* m_backgroundView = nullptr;
    QVBoxLayout* m_bubbleLayout = nullptr;
    ChatMessageTextField* m_messageLabel = nullptr;
    QPushButton* m_optionsBtn = nullptr;
    QLabel* m_quotedPlayer = nullptr;
    QLabel* m_quotedLabel = nullptr;
    QVXQuotedMessageBackgroundView* m_quotedMessageBackgroundView = nullptr;
    QPushButton* m_distributionStatus = nullptr;
    QVXAvatarView* m_avatar = nullptr;
    QLabel* m_pseudo = nullptr;
    QColor m_textColor;
};

} // namespace qv
