#pragma once

#include "model/Deal.h"
#include "records/Duel.h"
#include "records/DuelHistory.h"
#include "shell/BubbleQueue.h"
#include "ui/kit/AttributedText.h"
#include "ui/shell/PopoverFrame.h"
#include "ui/shell/QVXBubbleBackgroundView.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/QVXViewController.h"

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace qv {

// The one factory of the standard popups. Shows them through ScreenNavigation (the window's one
// popover included) and keeps the text the text popups share.
class QVXPopupManager : public QObject, private BubbleHost {
    Q_OBJECT
public:
    using Action = std::function<void()>;

    static QVXPopupManager& sharedManager();
    // Tests: closes the popover and drops the instance.
    static void resetShared();

    // Closes the popover and the current popup first.
    void showPopup(QVXViewController* popup);
    // Centred on the card table; closes nothing.
    void showPopupOnCenterBoard(QVXViewController* popup);
    void closePopup();
    // Beside the sender: on its right side when positionX, else below it. Needs both.
    void showPopover(QVXViewController* content, QWidget* sender, bool positionX);
    void closePopover();
    PopoverFrame* popover() const;
    QWidget* popoverSender() const;

    // ---- Tooltip bubbles: one at a time over a dimmed screen, the sender left visible ----
    // The sender is a widget or an item of the card table's scene (a QGraphicsObject); edge 0
    // left, 1 below, 2 right, 3 above; posPlayer the sender's seat on the table. The queue owns
    // the controller.
    void addBubble(QVXViewController* controller, QObject* sender, uint edge, int posPlayer = 0);
    void startBubbles();
    void closeBubble();
    // Closes the bubble whose target a screen or a popup has just covered or hidden; the queue
    // goes on with the next one still in sight.
    void closeBubbleOutOfSight();
    void cleanBubbles();
    PopoverFrame* bubble() const { return m_bubble; }
    QVXBubbleBackgroundView* bgBubble() const { return m_bgBubble; }
    qsizetype bubbleCount() const { return m_bubbles.count(); }

    const std::optional<QString>& textFieldContent() const { return m_textFieldContent; }
    void setTextFieldContent(const std::optional<QString>& text) { m_textFieldContent = text; }
    const QString& textFieldContentDefault() const { return m_textFieldContentDefault; }
    void setTextFieldContentDefault(const QString& text) { m_textFieldContentDefault = text; }

    // ---- Standard popups; each returns the popup it shows ----
    QVXPopupBasic* showInfoPopup(const QString& title, const QString& message, bool alignmentCenter,
                                 const QString& textBtn, Action okHandler);
    QVXPopupBasic* showInfoPopup(const QString& title, const QString& message, const QString& textBtn,
                                 Action okHandler);
    QVXPopupBasic* showInfoPopup(const QString& title, const AttributedText& attrMessage,
                                 const QString& textBtn, Action okHandler);
    QVXPopupBasic* showChoicePopup(const QString& title, const QString& message, bool alignmentCenter,
                                   const QString& textYes, const QString& textNo, Action yesHandler,
                                   Action noHandler);
    QVXPopupBasic* showChoicePopup(const QString& title, const QString& message, const QString& textYes,
                                   const QString& textNo, Action yesHandler, Action noHandler);
    QVXPopupBasic* showChoicePopupOnCenterBoard(const QString& title, const QString& message,
                                                const QString& textYes, const QString& textNo,
                                                Action yesHandler, Action noHandler);
    // A choice with a one-line field prefilled from textFieldContentDefault.
    QVXPopupBasic* showChoicePopup(const QString& title, const QString& message, const QString& textYes,
                                   const QString& textNo, Action yesHandler, Action noHandler,
                                   bool withTextField, bool optionalTextField,
                                   const QString& placeholderTextField, const QPixmap& imageTxtField,
                                   const QString& messageBonus);
    QVXPopupBasic* showTextFieldPopup(const QString& title, const QString& message, const QString& textYes,
                                      const QString& textNo, Action yesHandler, Action noHandler,
                                      qint64 minChar, qint64 maxChar, const QString& placeholderTextField,
                                      const QPixmap& imageTxtField, const QString& messageBonus,
                                      bool secure = false);
    QVXPopupBasic* showTextViewPopup(const QString& title, const QString& message, const QString& textYes,
                                     const QString& textNo, Action yesHandler, Action noHandler,
                                     bool optionalTextField, const QString& placeholderTextField,
                                     const QString& messageBonus);
    QVXPopupBasic* showTextViewPopover(const QString& title, const QString& message, const QString& textBtn,
                                       Action btnHandler, bool optionalTextField,
                                       const QString& placeholderTextField, const QString& messageBonus,
                                       QWidget* sender, bool positionX);
    // Up to four buttons, shown as [4, 3, 2, 1]; textBTN4 may be absent.
    QVXPopupBasic* showChoicePopup(const QString& title, const QString& message, const QString& textBTN1,
                                   const QString& textBTN2, const QString& textBTN3,
                                   const std::optional<QString>& textBTN4, Action btn1Handler,
                                   Action btn2Handler, Action btn3Handler, Action btn4Handler);

    // The claim choice of the card table; claimTricks is the table's claim call.
    QVXPopupBasic* showClaim(const DealPtr& deal, std::function<void(qint64)> claimTricks,
                             qint64 numRemainingTrick, qint64 playerOnTable);
    // The deals of a duel the player has played, to play one again.
    QVXPopupBasic* showReplaySelect(const DuelPtr& duel, const DuelHistoryPtr& duelHistory);
    QVXPopupBasic* replayDeal(const DuelPtr& duel, const DuelHistoryPtr& duelHistory, const QString& dealID);

    void showCDV(qint64 playerID);
    void showAvatarFullScreen(qint64 playerID);
    void showCLDFullScreen(const QString& url);

private:
    QVXPopupManager();

    bool closeCompletion(QObject* controller) const override;
    void runHandler(QObject* controller) override;
    void showDimming(QObject* sender, int posPlayer) override;
    void removeDimming() override;
    quint64 openPopover(QObject* controller, QObject* sender, uint edge) override;
    void closePopover(quint64 popover) override;
    void disableWindowResizing(bool disable) override;
    bool isWindowResizingDisabled() const override;
    void discard(QObject* controller) override;
    void bubbleDismissed(PopoverFrame* frame, quint64 token);
    void placeBubble();
    void followBubbleTarget(QObject* sender, QWidget* owner);
    void unfollowBubbleTarget();
    void bubbleTargetMoved();
    bool eventFilter(QObject* watched, QEvent* event) override;

    enum class Policy { CloseThenCall, CallOrClose, CallOrCloseThenClear };
    QVXPopupButtonData::Handler wrap(Action action, Policy policy);
    QVXPopupBasic* textPopup(const QString& title, const QString& message, const QString& textYes,
                             const QString& textNo, Action yesHandler, Action noHandler,
                             const QString& messageBonus);
    void startReplay(const DuelHistoryPtr& duelHistory, const QString& dealID, bool skipBids,
                     bool cardsReplayable);
    QString takeTextFieldContentDefault();

    std::optional<QString> m_textFieldContent;
    QString m_textFieldContentDefault;
    // Bumped by each text popup, so a handler clears only the text of the popup it belongs to.
    quint64 m_textGeneration = 0;

    BubbleQueue m_bubbles{*this};
    QPointer<PopoverFrame> m_bubble;
    quint64 m_bubbleToken = 0;
    quint64 m_lastBubbleToken = 0;
    QPointer<QObject> m_bubbleSender;
    uint m_bubbleEdge = 1;
    QList<QPointer<QObject>> m_bubbleWatched;
    bool m_followPending = false;
    QPointer<QVXBubbleBackgroundView> m_bgBubble;
};

} // namespace qv
