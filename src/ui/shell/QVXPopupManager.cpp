/*
 * Builds the program's standard popups and runs the pop-up side of its tooltip bubbles, all
 * through one shared manager. A popup is configured in full, then handed to ScreenNavigation,
 * while closing goes to the main window controller; wrap() decides whether a button closes its
 * popup, calls its action, or both. Text popups share one stored text, guarded by a generation
 * number so that an old popup's button cannot clear a newer popup's text. For bubbles, m_bubbles
 * decides what to show; the manager dims the screen, opens the frame, keeps it beside its moving
 * target and reports the close, with a token telling one bubble from the next.
 */
#include "ui/shell/QVXPopupManager.h"

#include "model/ReplayRules.h"
#include "platform/Localization.h"
#include "session/GameStarters.h"
#include "session/QVCore.h"
#include "session/SessionShell.h"
#include "shell/ClaimText.h"
#include "ui/kit/QVColors.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/PlayerProfileSetup.h"
#include "ui/shell/QVXBubbleBackgroundView.h"
#include "ui/shell/QVXBubbleViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupAvatar.h"
#include "ui/shell/QVXPopupCLDImage.h"
#include "ui/shell/ScreenNavigation.h"

#include <QEvent>
#include <QGraphicsObject>
#include <QJsonArray>
#include <QJsonObject>

#include <memory>
#include <utility>

namespace qv {

namespace {
// Held by pointer rather than as a plain static object, so that resetShared() can destroy the
// manager and a later sharedManager() call can build a new one.
std::unique_ptr<QVXPopupManager>& instance() {
    static std::unique_ptr<QVXPopupManager> shared;
    return shared;
}

QVXMainWindowController& wc() {
    return QVXMainWindowController::wController();
}

QVXPopupButtonDataPtr button(const QString& title, QVXPopupButtonData::Handler handler, const QColor& color) {
    return QVXPopupButtonData::make(title, std::move(handler), color, Qt::white);
}
} // namespace

QVXPopupManager::QVXPopupManager() = default;

// Creates the manager on first use, and again on the first use after resetShared(). The reference
// is good only until that reset, so fetch it anew instead of storing it.
QVXPopupManager& QVXPopupManager::sharedManager() {
    auto& shared = instance();
    if (!shared)
        shared.reset(new QVXPopupManager);
    return *shared;
}

void QVXPopupManager::resetShared() {
    auto& shared = instance();
    if (shared) {
        // The popover and the bubbles are closed while the manager still exists, because a
        // bubble's dismissal runs through bubbleDismissed() on this object.
        shared->closePopover();
        shared->cleanBubbles();
        shared->closeBubble();
    }
    // Qt drops calls still queued for a destroyed object, so a popoverDidClose() posted by
    // bubbleDismissed() and not yet delivered will not run after this.
    shared.reset();
}

void QVXPopupManager::showPopup(QVXViewController* popup) {
    ScreenNavigation::shared().show(popup, ScreenPlace::alonePopup());
}

void QVXPopupManager::showPopupOnCenterBoard(QVXViewController* popup) {
    ScreenNavigation::shared().show(popup, ScreenPlace::boardPopup());
}

void QVXPopupManager::closePopup() {
    wc().closePopup();
}

void QVXPopupManager::showPopover(QVXViewController* content, QWidget* sender, bool positionX) {
    ScreenNavigation::shared().show(content, ScreenPlace::popover(sender, positionX));
}

void QVXPopupManager::closePopover() {
    wc().closePopover();
}

PopoverFrame* QVXPopupManager::popover() const {
    return wc().popover();
}

QWidget* QVXPopupManager::popoverSender() const {
    return wc().popoverSender();
}

// ---- Tooltip bubbles ----

void QVXPopupManager::addBubble(QVXViewController* controller, QObject* sender, uint edge, int posPlayer) {
    m_bubbles.addBubble(controller, sender, edge, posPlayer);
}

void QVXPopupManager::startBubbles() {
    m_bubbles.startBubbles();
}

void QVXPopupManager::closeBubble() {
    m_bubbles.closeBubble();
}

// Closes the shown bubble only when its target no longer has a displayed rectangle. With no bubble
// target, or with one still in sight, nothing happens.
void QVXPopupManager::closeBubbleOutOfSight() {
    QObject* target = m_bubbles.shownSender();
    if (!target || QVXBubbleBackgroundView::displayedRect(target))
        return;
    // The covered handler runs before the close, while shownController() still refers to this
    // bubble.
    if (auto* bubble = qobject_cast<QVXBubbleViewController*>(m_bubbles.shownController()))
        bubble->runCoveredHandler();
    m_bubbles.closeBubble();
}

void QVXPopupManager::cleanBubbles() {
    m_bubbles.cleanBubbles();
}

// False for a null controller and for one that is not a bubble controller, as well as for a bubble
// whose own answer is false.
bool QVXPopupManager::closeCompletion(QObject* controller) const {
    auto* bubble = qobject_cast<QVXBubbleViewController*>(controller);
    return bubble && bubble->closeCompletion();
}

void QVXPopupManager::runHandler(QObject* controller) {
    // The handler is copied into a local before it runs, so it stays alive even if running it
    // destroys the bubble it came from.
    if (auto* bubble = qobject_cast<QVXBubbleViewController*>(controller))
        if (const auto handler = bubble->handler())
            handler();
}

// Lays the dimming over the current screen as its child, so it is destroyed with that screen.
// Without a current screen there is no dimming, and the code that uses m_bgBubble has to allow for
// that.
void QVXPopupManager::showDimming(QObject* sender, int posPlayer) {
    QVXViewController* screen = wc().currentViewController();
    if (!screen)
        return;
    auto* dimming = new QVXBubbleBackgroundView(screen);
    dimming->setClearView(sender);
    dimming->setPosition(posPlayer);
    // A click on the dimming closes nothing by itself; m_bubbles decides what it means.
    dimming->setClickHandler([this] { m_bubbles.dimmingClicked(); });
    dimming->show();
    dimming->raise();
    m_bgBubble = dimming;
}

void QVXPopupManager::removeDimming() {
    if (QVXBubbleBackgroundView* dimming = m_bgBubble) {
        // The member is cleared first, so a second call finds nothing to remove. The view is
        // hidden at once but deleted later, since the removal may have started in its own click
        // handler, which must be able to return.
        m_bgBubble = nullptr;
        dimming->hide();
        dimming->deleteLater();
    }
}

// Opens a bubble beside the sender and returns its token, or 0 when the controller is not a view
// controller or the sender is not displayed. The caller passes the token to closePopover(quint64)
// and gets it back in popoverDidClose().
quint64 QVXPopupManager::openPopover(QObject* controller, QObject* sender, uint edge) {
    auto* content = qobject_cast<QVXViewController*>(controller);
    const std::optional<QRect> anchor = QVXBubbleBackgroundView::displayedRect(sender);
    if (!content || !anchor)
        return 0;
    // A graphics item has no window() of its own, so the main window is the default owner. A
    // widget gives its own window, which may be another one.
    QWidget* owner = wc().window();
    if (auto* widget = qobject_cast<QWidget*>(sender))
        owner = widget->window();
    auto* frame = new PopoverFrame(content, owner);
    // A click anywhere on the window closes the bubble and reaches what it was meant for, the
    // target or another control: the dimming lets it through. One outside the window goes no further.
    frame->setAttribute(Qt::WA_NoMouseReplay);
    if (m_bgBubble)
        m_bgBubble->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Each bubble takes a fresh number, so a late request meant for an earlier bubble no longer
    // matches. These members must be set before placeBubble(), which reads the frame, the target
    // and the edge from them.
    const quint64 token = ++m_lastBubbleToken;
    m_bubble = frame;
    m_bubbleToken = token;
    m_bubbleSender = sender;
    m_bubbleEdge = edge;
    connect(frame, &PopoverFrame::dismissed, this, [this, frame, token] { bubbleDismissed(frame, token); });
    // The content is told it will appear before placeBubble() puts the frame on screen, and that
    // it did appear afterwards. bubbleDismissed() sends the matching pair of calls.
    content->viewWillAppear();
    placeBubble();
    content->viewDidAppear();
    followBubbleTarget(sender, owner);
    return token;
}

// Works out the bubble's position from scratch, both at opening and after each move of the target.
// If the target has no displayed rectangle at that moment, the frame stays where it was.
void QVXPopupManager::placeBubble() {
    PopoverFrame* frame = m_bubble;
    const std::optional<QRect> anchor = QVXBubbleBackgroundView::displayedRect(m_bubbleSender);
    if (!frame || !anchor)
        return;
    QWidget* owner = frame->parentWidget();
    QRect bounds = PopoverFrame::contentArea(owner);
    if (auto* bubble = qobject_cast<QVXBubbleViewController*>(frame->content())) {
        // The bubble's area can only narrow the bounds: a content area spanning x 0 to 999 and an
        // area spanning 200 to 699 leave 200 to 699. An area that is not displayed leaves the
        // bounds as they are.
        if (const auto area = QVXBubbleBackgroundView::displayedRect(bubble->area()))
            bounds &= *area;
        // Turns a list of views into the rectangles they occupy now, dropping those that are not
        // displayed. It is redone at every placement because these controls move too.
        const auto shownRects = [](const QList<QPointer<QWidget>>& views) {
            QList<QRect> rects;
            for (const QPointer<QWidget>& view : views)
                if (const auto shown = QVXBubbleBackgroundView::displayedRect(view))
                    rects << *shown;
            return rects;
        };
        frame->setKeepClearFirst(shownRects(bubble->keepClearFirst()));
        frame->setKeepClear(shownRects(bubble->keepClear()));
        frame->setKeepClearIfRoom(shownRects(bubble->keepClearIfRoom()));
    }
    // The region is the whole frame of the top-level window in screen coordinates, or just the
    // target when the frame has no parent. It is set again each time since the window itself may
    // have moved.
    frame->setPassThrough(owner ? owner->window()->frameGeometry() : *anchor);
    frame->showBesideRect(*anchor, bounds, m_bubbleEdge);
}

// Watches everything whose movement can shift the bubble and records it in m_bubbleWatched, which
// eventFilter() checks and unfollowBubbleTarget() undoes. It needs m_bubble to be set already, to
// reach the controls the bubble keeps clear of.
void QVXPopupManager::followBubbleTarget(QObject* sender, QWidget* owner) {
    // The target moves with any of its parents (a line above the screen coming or going, the
    // window resized or moved): the bubble and the dimming's hole go with it.
    QWidget* from = qobject_cast<QWidget*>(sender);
    if (auto* item = qobject_cast<QGraphicsObject*>(sender)) {
        // A graphics item gets no widget move events, so its change signals are used instead. The
        // slot is a member function because Qt::UniqueConnection cannot detect duplicates among
        // lambdas.
        for (auto moved : {&QGraphicsObject::xChanged, &QGraphicsObject::yChanged,
                           &QGraphicsObject::rotationChanged, &QGraphicsObject::scaleChanged})
            connect(item, moved, this, &QVXPopupManager::bubbleTargetMoved, Qt::UniqueConnection);
        m_bubbleWatched << item;
        // From here the walk goes on with the widget that displays the item, since scrolling
        // aside, that widget and its parents carry the item along when they move.
        from = QVXBubbleBackgroundView::viewOf(item);
    }
    // Reached when the sender is neither a widget nor an item with a view; the owner window is
    // then the only thing to follow.
    if (!from)
        from = owner;
    for (QWidget* widget = from; widget; widget = widget->parentWidget()) {
        widget->installEventFilter(this);
        m_bubbleWatched << widget;
    }
    // So do the controls it keeps clear of, as their titles come in.
    if (auto* bubble = m_bubble ? qobject_cast<QVXBubbleViewController*>(m_bubble->content()) : nullptr)
        for (const auto* views :
             {&bubble->keepClearFirst(), &bubble->keepClear(), &bubble->keepClearIfRoom()})
            for (const QPointer<QWidget>& view : *views)
                if (view && !m_bubbleWatched.contains(view.data())) {
                    // A control may stand in two of the lists or already be one of the target's
                    // parents; the contains() test keeps it in m_bubbleWatched once.
                    view->installEventFilter(this);
                    m_bubbleWatched << view.data();
                }
}

void QVXPopupManager::unfollowBubbleTarget() {
    // The list is emptied as it is taken, ready for the next bubble. Objects destroyed in the
    // meantime show up as null pointers and are skipped.
    for (const QPointer<QObject>& watched : std::exchange(m_bubbleWatched, {}))
        if (watched) {
            watched->removeEventFilter(this);
            // This cuts every connection from the watched object to the manager, not only those
            // made for following. A lasting connection between the two would therefore be lost
            // when a bubble closes.
            disconnect(watched, nullptr, this, nullptr);
        }
}

// Only observes: the base class returns false, so the event still reaches its widget. The filter
// runs before the widget has handled the event, which is why bubbleTargetMoved() postpones the
// placement.
bool QVXPopupManager::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        if (m_bubbleWatched.contains(watched))
            bubbleTargetMoved();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void QVXPopupManager::bubbleTargetMoved() {
    // Once the layout has moved everything it moves.
    if (m_followPending || !m_bubble)
        return;
    // Merges a burst of moves into one placement. Resizing a window may send events to five nested
    // parents, but the first one queues the call and the other four return at the test above.
    m_followPending = true;
    QMetaObject::invokeMethod(
        this,
        [this, token = m_bubbleToken] {
            // Cleared before the checks below, since returning early with the flag still set would
            // stop all further following. Moves that happen during the placement can also queue a
            // new call.
            m_followPending = false;
            // While the call waited, the bubble may have closed and another may have opened. The
            // captured token tells them apart, and a stale call does nothing.
            if (!m_bubble || m_bubbleToken != token)
                return;
            if (m_bgBubble)
                m_bgBubble->followClearView();
            // placeBubble() ends by showing the frame, so a frame that is already hidden is left
            // alone; otherwise a bubble on its way out could come back.
            if (m_bubble->isVisible())
                placeBubble();
        },
        Qt::QueuedConnection);
}

// Closes the bubble only if the token is that of the current one; a token from an earlier bubble
// is ignored.
void QVXPopupManager::closePopover(quint64 popover) {
    if (m_bubble && m_bubbleToken == popover) {
        PopoverFrame* frame = m_bubble;
        // For a visible frame, hiding is enough, and its dismissed signal leads to
        // bubbleDismissed(). A frame that is not visible has nothing left to hide, so the cleanup
        // is called directly.
        if (frame->isVisible())
            frame->hide();
        else
            bubbleDismissed(frame, popover);
    }
}

// The single end point of a bubble, reached from the frame's signal or from closePopover(). It
// does its work once per frame, because the first pass clears m_bubble and later ones stop at the
// test.
void QVXPopupManager::bubbleDismissed(PopoverFrame* frame, quint64 token) {
    if (m_bubble != frame)
        return;
    // Cleared before the content is told it disappears, so that code run from those calls which
    // tries to close the bubble again finds none.
    m_bubble = nullptr;
    m_bubbleToken = 0;
    unfollowBubbleTarget();
    frame->disconnect(this);
    if (QVXViewController* content = frame->content()) {
        content->viewWillDisappear();
        content->viewDidDisappear();
    }
    // The queue decides what becomes of the content.
    frame->takeContent();
    // Deleted later, not at once, because this may be running inside the frame's own dismissed
    // signal.
    frame->deleteLater();
    // Posted, so that m_bubbles hears of the close only after the signal or call that led here has
    // returned. The token is captured since m_bubbleToken is already back to 0.
    QMetaObject::invokeMethod(
        this, [this, token] { m_bubbles.popoverDidClose(token); }, Qt::QueuedConnection);
}

void QVXPopupManager::disableWindowResizing(bool disable) {
    wc().disableWindowResizing(disable);
}

bool QVXPopupManager::isWindowResizingDisabled() const {
    return !wc().isResizable();
}

// Deletes a controller that nobody owns. One with a parent is left to that parent, and null is
// accepted.
void QVXPopupManager::discard(QObject* controller) {
    if (controller && !controller->parent())
        controller->deleteLater();
}

// Turns an action into a button handler. CloseThenCall closes the popup and then runs the action,
// if there is one. The other two policies run the action instead of closing, so an action given to
// them must close or replace the popup itself; only an empty action closes it.
QVXPopupButtonData::Handler QVXPopupManager::wrap(Action action, Policy policy) {
    // Taken when the button is built. If popup A is built at generation 4 and its action opens
    // text popup B, the counter goes to 5; back in A's handler 4 no longer equals 5, so B's text
    // is kept.
    const quint64 generation = m_textGeneration;
    return [this, action = std::move(action), policy, generation](QVXRoundedButton*) {
        if (policy == Policy::CloseThenCall) {
            // Closing comes first so that an action which opens another popup does not have that
            // new popup closed behind it.
            closePopup();
            if (action)
                action();
            return;
        }
        if (action)
            action();
        else
            closePopup();
        // A handler that opened another text popup keeps that popup's text.
        if (policy == Policy::CallOrCloseThenClear && generation == m_textGeneration)
            m_textFieldContent.reset();
    };
}

// The button closes the popup before okHandler runs, so okHandler need not close anything and may
// be empty.
QVXPopupBasic* QVXPopupManager::showInfoPopup(const QString& title, const QString& message,
                                              bool alignmentCenter, const QString& textBtn,
                                              Action okHandler) {
    auto* popup = new QVXPopupBasic;
    popup->titleStr = title;
    popup->explStr = message;
    if (!alignmentCenter)
        popup->explAlignment = 0;
    popup->btnDatas = {
        button(textBtn, wrap(std::move(okHandler), Policy::CloseThenCall), QVColors::buttonGrey())};
    showPopup(popup);
    return popup;
}

QVXPopupBasic* QVXPopupManager::showInfoPopup(const QString& title, const QString& message,
                                              const QString& textBtn, Action okHandler) {
    return showInfoPopup(title, message, true, textBtn, std::move(okHandler));
}

// Unlike the plain-text overload, a non-empty okHandler replaces the closing, so it has to close
// the popup itself. The button is also a static one, which stays in view when the others scroll.
QVXPopupBasic* QVXPopupManager::showInfoPopup(const QString& title, const AttributedText& attrMessage,
                                              const QString& textBtn, Action okHandler) {
    auto* popup = new QVXPopupBasic;
    popup->titleStr = title;
    popup->explAttrStr = attrMessage;
    popup->btnStaticDatas = {
        button(textBtn, wrap(std::move(okHandler), Policy::CallOrClose), QVColors::buttonGrey())};
    showPopup(popup);
    return popup;
}

// Whichever handler is given must close the popup or put another in its place; an empty one makes
// its button simply close.
QVXPopupBasic* QVXPopupManager::showChoicePopup(const QString& title, const QString& message,
                                                bool alignmentCenter, const QString& textYes,
                                                const QString& textNo, Action yesHandler, Action noHandler) {
    auto* popup = new QVXPopupBasic;
    popup->titleStr = title;
    popup->explStr = message;
    if (!alignmentCenter)
        popup->explAlignment = 0;
    // The order matters: validationButton() takes the last static button, so Yes is the one that
    // Return acts on.
    popup->btnStaticDatas = {
        button(textNo, wrap(std::move(noHandler), Policy::CallOrClose), QVColors::red()),
        button(textYes, wrap(std::move(yesHandler), Policy::CallOrClose), QVColors::green())};
    showPopup(popup);
    return popup;
}

QVXPopupBasic* QVXPopupManager::showChoicePopup(const QString& title, const QString& message,
                                                const QString& textYes, const QString& textNo,
                                                Action yesHandler, Action noHandler) {
    return showChoicePopup(title, message, true, textYes, textNo, std::move(yesHandler),
                           std::move(noHandler));
}

// Here both buttons close the popup before their handler runs, unlike showChoicePopup(), so a
// handler written for one is not a drop-in for the other.
QVXPopupBasic* QVXPopupManager::showChoicePopupOnCenterBoard(const QString& title, const QString& message,
                                                             const QString& textYes, const QString& textNo,
                                                             Action yesHandler, Action noHandler) {
    auto* popup = new QVXPopupBasic;
    popup->titleStr = title;
    popup->explStr = message;
    popup->btnStaticDatas = {
        button(textNo, wrap(std::move(noHandler), Policy::CloseThenCall), QVColors::red()),
        button(textYes, wrap(std::move(yesHandler), Policy::CloseThenCall), QVColors::green())};
    showPopupOnCenterBoard(popup);
    return popup;
}

// Builds the part common to the text popups without showing it. The caller still has to choose the
// field or the text view, set m_textFieldContent and call showPopup().
QVXPopupBasic* QVXPopupManager::textPopup(const QString& title, const QString& message,
                                          const QString& textYes, const QString& textNo, Action yesHandler,
                                          Action noHandler, const QString& messageBonus) {
    // Raised before the buttons are wrapped, so that their handlers capture this popup's own
    // number; raised afterwards, they would never match it and the text would not be cleared.
    ++m_textGeneration;
    auto* popup = new QVXPopupBasic;
    popup->titleStr = title;
    popup->explStr = message;
    popup->expl2Str = messageBonus;
    popup->btnStaticDatas = {
        button(textNo, wrap(std::move(noHandler), Policy::CallOrCloseThenClear), QVColors::red()),
        button(textYes, wrap(std::move(yesHandler), Policy::CallOrCloseThenClear), QVColors::green())};
    return popup;
}

QString QVXPopupManager::takeTextFieldContentDefault() {
    // One popup's prefill (a password, say) must never reach the next text popup.
    return std::exchange(m_textFieldContentDefault, QString());
}

QVXPopupBasic* QVXPopupManager::showChoicePopup(const QString& title, const QString& message,
                                                const QString& textYes, const QString& textNo,
                                                Action yesHandler, Action noHandler, bool withTextField,
                                                bool optionalTextField, const QString& placeholderTextField,
                                                const QPixmap& imageTxtField, const QString& messageBonus) {
    QVXPopupBasic* popup =
        textPopup(title, message, textYes, textNo, std::move(yesHandler), std::move(noHandler), messageBonus);
    popup->txtFieldImage = imageTxtField;
    popup->txtFieldPlaceholder = placeholderTextField;
    popup->txtFieldPrefill = takeTextFieldContentDefault();
    popup->optionalTxtField = optionalTextField;
    popup->hideTxtField = !withTextField;
    // The stored text starts out equal to the prefill, so it is already right if a button is
    // pressed before anything is typed. It is set before the popup is shown.
    m_textFieldContent = popup->txtFieldPrefill;
    showPopup(popup);
    return popup;
}

// The variant for a compulsory field: it is always visible, never optional, and carries length
// limits and, when secure, hidden typing. The prefill is used up here as well.
QVXPopupBasic* QVXPopupManager::showTextFieldPopup(const QString& title, const QString& message,
                                                   const QString& textYes, const QString& textNo,
                                                   Action yesHandler, Action noHandler, qint64 minChar,
                                                   qint64 maxChar, const QString& placeholderTextField,
                                                   const QPixmap& imageTxtField, const QString& messageBonus,
                                                   bool secure) {
    QVXPopupBasic* popup =
        textPopup(title, message, textYes, textNo, std::move(yesHandler), std::move(noHandler), messageBonus);
    popup->txtFieldImage = imageTxtField;
    popup->secureTxtField = secure;
    popup->txtFieldPlaceholder = placeholderTextField;
    popup->txtFieldPrefill = takeTextFieldContentDefault();
    popup->optionalTxtField = false;
    popup->hideTxtField = false;
    popup->minChar = minChar;
    popup->maxChar = maxChar;
    m_textFieldContent = popup->txtFieldPrefill;
    showPopup(popup);
    return popup;
}

QVXPopupBasic* QVXPopupManager::showTextViewPopup(const QString& title, const QString& message,
                                                  const QString& textYes, const QString& textNo,
                                                  Action yesHandler, Action noHandler, bool optionalTextField,
                                                  const QString& placeholderTextField,
                                                  const QString& messageBonus) {
    QVXPopupBasic* popup =
        textPopup(title, message, textYes, textNo, std::move(yesHandler), std::move(noHandler), messageBonus);
    popup->optionalTxtField = optionalTextField;
    popup->hideTxtView = false;
    popup->txtFieldPlaceholder = placeholderTextField;
    // Present but empty, which differs from the state after reset(), where there is no text at
    // all.
    m_textFieldContent = QString();
    showPopup(popup);
    return popup;
}

QVXPopupBasic* QVXPopupManager::showTextViewPopover(const QString& title, const QString& message,
                                                    const QString& textBtn, Action btnHandler,
                                                    bool optionalTextField,
                                                    const QString& placeholderTextField,
                                                    const QString& messageBonus, QWidget* sender,
                                                    bool positionX) {
    ++m_textGeneration;
    const quint64 generation = m_textGeneration;
    auto* popup = new QVXPopupBasic;
    popup->popupCornerRadius = 0;
    popup->titleStr = title;
    popup->explStr = message;
    popup->expl2Str = messageBonus;
    popup->optionalTxtField = optionalTextField;
    popup->hideTxtView = false;
    popup->txtFieldPlaceholder = placeholderTextField;
    // wrap() is not used because its policies close the popup, not a popover. The button never
    // closes the popover by itself, so btnHandler has to; the text is cleared after it has run,
    // under the same generation rule as in wrap().
    popup->btnStaticDatas = {button(
        textBtn,
        [this, handler = std::move(btnHandler), generation](QVXRoundedButton*) {
            if (handler)
                handler();
            if (generation == m_textGeneration)
                m_textFieldContent.reset();
        },
        QVColors::green())};
    m_textFieldContent = QString();
    showPopover(popup, sender, positionX);
    return popup;
}

// Offers three choices, or four when textBTN4 has a value; without it btn4Handler is never used.
QVXPopupBasic* QVXPopupManager::showChoicePopup(const QString& title, const QString& message,
                                                const QString& textBTN1, const QString& textBTN2,
                                                const QString& textBTN3,
                                                const std::optional<QString>& textBTN4, Action btn1Handler,
                                                Action btn2Handler, Action btn3Handler, Action btn4Handler) {
    auto* popup = new QVXPopupBasic;
    popup->titleStr = title;
    popup->explStr = message;
    // Buttons are added in the order 4, 3, 2, 1, so button 1, the red one, comes last and is the
    // one validationButton() returns.
    if (textBTN4)
        popup->btnStaticDatas.append(
            button(*textBTN4, wrap(std::move(btn4Handler), Policy::CallOrClose), QVColors::buttonGrey()));
    popup->btnStaticDatas.append(
        button(textBTN3, wrap(std::move(btn3Handler), Policy::CallOrClose), QVColors::buttonGrey()));
    popup->btnStaticDatas.append(
        button(textBTN2, wrap(std::move(btn2Handler), Policy::CallOrClose), QVColors::buttonGrey()));
    popup->btnStaticDatas.append(
        button(textBTN1, wrap(std::move(btn1Handler), Policy::CallOrClose), QVColors::red()));
    showPopup(popup);
    return popup;
}

// Shows one button for each claim from tag 0 to numRemainingTrick, plus Cancel. With 3 tricks left
// that makes four claim buttons tagged 0 to 3. A tag is not itself a number of tricks:
// ClaimText::tricksForTag() converts it according to the side of the player.
QVXPopupBasic* QVXPopupManager::showClaim(const DealPtr& deal, std::function<void(qint64)> claimTricks,
                                          qint64 numRemainingTrick, qint64 playerOnTable) {
    auto* popup = new QVXPopupBasic;
    popup->nbBtnByLine = 1;
    popup->titleStr = L(QStringLiteral("HowManyTrickToClaim"));
    const bool declarerSide = deal && deal->playerIsInDeclaringTeam(playerOnTable);
    // One shared copy serves every claim button and the Yes button of the confirmation, which can
    // still call it once this first popup has gone.
    auto claim = std::make_shared<std::function<void(qint64)>>(std::move(claimTricks));
    for (qint64 k = 0; k <= numRemainingTrick; ++k) {
        const qint64 n = ClaimText::tricksForTag(k, numRemainingTrick, declarerSide);
        auto data = button(
            ClaimText::stringForClaimTrick(n, deal, declarerSide),
            [this, deal, claim, declarerSide](QVXRoundedButton* pressed) {
                // The popup runs a handler without a button for the Return key of its text field;
                // there is then no tag to read, so no claim is made.
                if (!pressed || !deal)
                    return;
                // Counted again at the press, since play may have moved on since the popup opened.
                // The tag is converted with this current count, not with the one used for the
                // title.
                const qint64 remaining = deal->numberOfRemainingTrick();
                const qint64 c =
                    ClaimText::tricksForTag(pressed->property("tag").toLongLong(), remaining, declarerSide);
                // A claim that needs no confirmation goes straight to the callback. The popup is
                // not closed here, nor by Yes below, so claimTricks has to see to that.
                if (!ClaimText::needsConfirmation(c, remaining)) {
                    if (*claim)
                        (*claim)(c);
                    return;
                }
                auto* confirm = new QVXPopupBasic;
                confirm->titleStr = L(QStringLiteral("Warning"));
                confirm->explStr = LF(QStringLiteral("claimConfirm"), c);
                confirm->btnStaticDatas = {button(
                                               L(QStringLiteral("No")),
                                               [this](QVXRoundedButton*) { closePopup(); }, QVColors::red()),
                                           button(
                                               L(QStringLiteral("Yes")),
                                               [claim, c](QVXRoundedButton*) {
                                                   if (*claim)
                                                       (*claim)(c);
                                               },
                                               QVColors::green())};
                showPopup(confirm);
            },
            QVColors::orange());
        // The press handler above gets this number back through the button's tag property.
        data->setTag(k);
        popup->btnDatas.append(data);
    }
    auto cancel = button(
        L(QStringLiteral("Cancel")), [this](QVXRoundedButton*) { closePopup(); }, QVColors::red());
    // One past the last claim tag, 4 when 3 tricks remain, so Cancel shares its tag with no claim.
    cancel->setTag(numRemainingTrick + 1);
    popup->btnStaticDatas = {cancel};
    showPopup(popup);
    return popup;
}

// First step of a replay: lists the deals that player 1 has played, and the chosen one goes on to
// replayDeal(). A null duel gives a popup with Cancel alone.
QVXPopupBasic* QVXPopupManager::showReplaySelect(const DuelPtr& duel, const DuelHistoryPtr& duelHistory) {
    auto* popup = new QVXPopupBasic;
    popup->nbBtnByLine = 1;
    popup->titleStr = L(QStringLiteral("Play again"));
    popup->explStr = L(QStringLiteral("Selectadeal"));
    const QList<DuelDealPtr> deals = duel ? duel->deals() : QList<DuelDealPtr>();
    for (qsizetype i = 0; i < deals.size(); ++i) {
        const DuelDealPtr& deal = deals.at(i);
        // Skipped deals still count in the numbering below: if only the first and third were
        // played, the buttons read 1 and 3, matching their places in the duel.
        if (!deal->playedPlayer1())
            continue;
        const QString dealID = deal->dealID().value_or(QString());
        popup->btnDatas.append(button(
            Localization::format(QStringLiteral("%@ %i"), {L(QStringLiteral("Deal")), qint64(i + 1)}),
            [this, duel, duelHistory, dealID](QVXRoundedButton*) { replayDeal(duel, duelHistory, dealID); },
            QVColors::green()));
    }
    popup->btnStaticDatas = {button(
        L(QStringLiteral("Cancel")), [this](QVXRoundedButton*) { closePopup(); }, QVColors::red())};
    showPopup(popup);
    return popup;
}

// Second step of a replay: asks whether to replay the whole deal or, where the rules allow it, the
// cards alone. Returns null and shows nothing when there is no duel.
QVXPopupBasic* QVXPopupManager::replayDeal(const DuelPtr& duel, const DuelHistoryPtr& duelHistory,
                                           const QString& dealID) {
    if (!duel)
        return nullptr;
    bool cardsOnly = false;
    // A deal without an ID matches nothing here, because an empty optional is never equal to a
    // string; the cards-only choice is then not offered.
    for (const DuelDealPtr& deal : duel->deals())
        if (deal->dealID() == dealID)
            cardsOnly = ReplayRules::canReplayCardsOnly(deal->contract1(), deal->scorePlayer1());
    auto* popup = new QVXPopupBasic;
    popup->nbBtnByLine = 1;
    popup->titleStr = L(QStringLiteral("Play again"));
    popup->btnDatas.append(button(
        L(QStringLiteral("replayDeal")),
        [this, duelHistory, dealID, cardsOnly](QVXRoundedButton*) {
            startReplay(duelHistory, dealID, false, cardsOnly);
        },
        QVColors::buttonGrey()));
    if (cardsOnly)
        popup->btnDatas.append(button(
            L(QStringLiteral("replayCards")),
            [this, duelHistory, dealID](QVXRoundedButton*) { startReplay(duelHistory, dealID, true, true); },
            QVColors::buttonGrey()));
    // There are no static buttons in this popup, so validationButton() falls back to the last
    // regular one, which is Cancel.
    popup->btnDatas.append(button(
        L(QStringLiteral("Cancel")), [this](QVXRoundedButton*) { closePopup(); }, QVColors::red()));
    showPopup(popup);
    return popup;
}

// Closes the popup, then asks for the replay and opens the table when the answer comes. The
// callback does not capture the manager, so it does not depend on this object still existing by
// then.
void QVXPopupManager::startReplay(const DuelHistoryPtr& duelHistory, const QString& dealID, bool skipBids,
                                  bool cardsReplayable) {
    closePopup();
    QVCore::sharedCore().starters().replay(
        dealID, 5, skipBids,
        [duelHistory, cardsReplayable,
         busy = wc().holdActivity()](const std::optional<TableTournament>& tableTournament,
                                     bool replayDisabled, const ErrorPtr& error) mutable {
            // The activity is held from the request until this point and released first on every
            // outcome, including an answer with neither a table nor an error. Releasing changes
            // the captured object, hence the mutable lambda.
            busy.release();
            if (tableTournament) {
                GameTableSetup setup;
                setup.deal = tableTournament->currentDeal();
                setup.table = tableTournament->table();
                setup.tournament = tableTournament->tournament();
                setup.gameID = tableTournament->gameID();
                setup.startedConventionProfile = tableTournament->conventionProfil();
                setup.duelHistory = duelHistory;
                // The history is optional; without it the table is set up with no duel opponent.
                setup.duelOpponent = duelHistory ? duelHistory->player2() : nullptr;
                setup.replayDisabled = replayDisabled;
                setup.cardsReplayable = cardsReplayable;
                if (SessionShell* shell = QVCore::sharedCore().shell())
                    shell->showGameTable(setup);
            } else if (error) {
                wc().handleError(error);
            }
        });
}

void QVXPopupManager::showCDV(qint64 playerID) {
    // The main screen pushes it on its content stack when there is one; else the window stacks it.
    ScreenNavigation::shared().open(QStringLiteral("QVXPlayerProfileViewController"),
                                    PlayerProfileSetup{playerID},
                                    mainScreen() ? ScreenPlace::content() : ScreenPlace::window(true));
}

void QVXPopupManager::showAvatarFullScreen(qint64 playerID) {
    auto* popup = new QVXPopupAvatar;
    // The view is loaded before the ID is set, so that setPlayerID() has existing views to work
    // on. QVXPopupBasic needs the opposite order, as it reads its settings while loading.
    popup->loadViewIfNeeded();
    popup->setPlayerID(playerID, true);
    showPopup(popup);
}

void QVXPopupManager::showCLDFullScreen(const QString& url) {
    auto* popup = new QVXPopupCLDImage;
    // Only the address is known here. The picture's size stays 0 by 0 for now, and fittedSize()
    // gives no content size until the real one is known.
    popup->setUrl(url);
    showPopup(popup);
}

} // namespace qv
