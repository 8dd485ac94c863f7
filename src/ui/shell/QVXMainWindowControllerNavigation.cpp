/*
 * Routes each request to put a screen on display or take it away. The window's own show operations
 * only build a ScreenPlace and pass it to show, which switches on its kind and hands the screen to
 * a place function, or to a MainScreen for content. close goes the other way: it finds the layer
 * that displays the screen and steps that layer back. current reports the front screen, looking
 * from popover and popup down to content and window. The popover is also built and taken down
 * here, with m_popover and m_popoverSender holding its state between the two.
 */
#include "ui/shell/MainScreen.h"
#include "ui/shell/PopoverFrame.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXViewController.h"
#include "ui/shell/ScreenNavigation.h"

namespace qv {

ScreenNavigation& ScreenNavigation::shared() {
    return QVXMainWindowController::wController();
}

// ---- The one road ----

QVXViewController* QVXMainWindowController::show(QVXViewController* screen, const ScreenPlace& place) {
    if (!screen) {
        // What failed to be made still clears the way it would have taken.
        if (place.kind == ScreenPlace::Kind::Popover ||
            (place.kind == ScreenPlace::Kind::Popup && place.alone))
            closePopover();
        if (place.kind == ScreenPlace::Kind::Popup && place.alone)
            closePopup();
        return nullptr;
    }
    switch (place.kind) {
    case ScreenPlace::Kind::Window:
        if (place.replacing)
            replaceScreen(screen);
        else
            placeScreen(screen, place.addToStack);
        return screen;
    case ScreenPlace::Kind::Content: {
        // A main screen named in the place wins; place.from is consulted only without one.
        MainScreen* main = place.main ? place.main : mainScreenFor(place.from);
        if (!main) {
            // With no main screen to take it, the screen is deleted here, so after a null result
            // the caller must not use the pointer it passed in.
            delete screen;
            return nullptr;
        }
        if (place.replacing)
            main->replaceContent(screen);
        else
            main->placeContent(screen, place.addToStack, place.widthFixed);
        return screen;
    }
    case ScreenPlace::Kind::Popup:
        if (place.alone) {
            closePopover();
            closePopup();
        }
        if (place.centre == ScreenPlace::Centre::Anchor)
            placePopupOn(screen, place.anchor);
        else
            placePopup(screen, place.addToStack, place.centre == ScreenPlace::Centre::Board);
        return screen;
    case ScreenPlace::Kind::ModalPopup:
        placeModalPopup(screen, place.addToStack);
        return screen;
    case ScreenPlace::Kind::Popover:
        // The open popover goes before the anchor is checked, so a request without an anchor still
        // closes it.
        closePopover();
        if (!place.anchor)
            return nullptr;
        placePopover(screen, place.anchor, place.besideX);
        return screen;
    }
    return screen;
}

void QVXMainWindowController::close(QVXViewController* screen) {
    if (!screen)
        return;
    if (screen == m_currentPopup) {
        closePopup();
        return;
    }
    if (m_popover && m_popover->content() == screen) {
        closePopover();
        return;
    }
    MainScreen* main = mainScreen();
    if (main && main->getCurrentViewController() == screen) {
        // The first content screen has nothing to step back to, so closing it leads to showHome
        // instead.
        if (main->getPreviousViewController())
            main->showPrevious();
        else
            main->showHome(false);
        return;
    }
    // A screen that is not displayed on any layer, such as one waiting further down a stack, is
    // left where it is.
    if (screen != m_current)
        return;
    // hasPrevious needs two entries: with one screen on the stack this goes to showMain if there
    // is a main screen, else to showLaunch.
    if (hasPrevious())
        showPrevious();
    else if (m_main)
        showMain();
    else
        showLaunch();
}

QVXViewController* QVXMainWindowController::current() const {
    if (m_popover && m_popover->content())
        return m_popover->content();
    if (m_currentPopup)
        return m_currentPopup;
    // While the main screen fills the window, the answer is the content inside it; without
    // content, the main screen itself is returned below.
    if (m_current && m_current == m_main)
        if (auto* main = dynamic_cast<MainScreen*>(m_main.data()); main && main->getCurrentViewController())
            return main->getCurrentViewController();
    return m_current;
}

// ---- The window's own doors, on the road ----

void QVXMainWindowController::showViewController(QVXViewController* screen, bool addToStack) {
    show(screen, ScreenPlace::window(addToStack));
}

void QVXMainWindowController::showControllerWithCurrentRemove(QVXViewController* screen) {
    show(screen, ScreenPlace::window().replacingCurrent());
}

void QVXMainWindowController::showPopup(QVXViewController* popup, bool addToStack, bool boardCentering) {
    show(popup, boardCentering ? ScreenPlace::boardPopup(addToStack) : ScreenPlace::popup(addToStack));
}

void QVXMainWindowController::showPopupCenteredOn(QVXViewController* popup, QWidget* view) {
    show(popup, ScreenPlace::popupOn(view));
}

void QVXMainWindowController::showModalPopup(QVXViewController* popup, bool addToStack) {
    show(popup, ScreenPlace::modalPopup(addToStack));
}

void QVXMainWindowController::showPopover(QVXViewController* content, QWidget* sender, bool positionX) {
    show(content, ScreenPlace::popover(sender, positionX));
}

// ---- Popover ----

void QVXMainWindowController::placePopover(QVXViewController* content, QWidget* sender, bool positionX) {
    m_popoverSender = sender;
    // The sender is dereferenced here, which is why show turns back a null anchor first.
    auto* frame = new PopoverFrame(content, sender->window());
    m_popover = frame;
    connect(frame, &PopoverFrame::dismissed, this, [this, frame] {
        // A click outside closed it: the same road as closePopover, checked again once queued as
        // the press that closed this one may have opened the next.
        QMetaObject::invokeMethod(
            this,
            [this, closed = QPointer<PopoverFrame>(frame)] {
                // If a second popover opened before this queued call runs, m_popover already
                // points to that one and it stays open; closed is null if the old frame is gone.
                if (closed && m_popover == closed)
                    closePopover();
            },
            Qt::QueuedConnection);
    });
    content->viewWillAppear();
    frame->showBeside(sender, positionX);
    content->viewDidAppear();
}

void QVXMainWindowController::closePopover() {
    PopoverFrame* frame = m_popover;
    if (!frame)
        return;
    // Cleared before the content's disappear calls, so a closePopover made from inside them finds
    // nothing and returns.
    m_popover = nullptr;
    m_popoverSender = nullptr;
    QVXViewController* content = frame->content();
    if (content) {
        content->viewWillDisappear();
        content->viewDidDisappear();
    }
    // The content leaves the frame before the frame is due for deletion, so its fate rests with
    // retire. deleteLater keeps the frame alive until control is back in the event loop, as the
    // call may come from code running inside it.
    QPointer<QVXViewController> taken = frame->takeContent();
    frame->hide();
    frame->deleteLater();
    retire(taken);
}

} // namespace qv
