#pragma once

#include "ui/shell/ScreenFactory.h"

#include <QString>

class QWidget;

namespace qv {

class MainScreen;
class QVXViewController;

// Where a screen is placed.
struct ScreenPlace {
    enum class Kind {
        // The window's own screen: start, sign-in, the main screen, the card table.
        Window,
        // The content area of a main screen: `main`, else the one that holds `from`, else the window's.
        Content,
        // Over the window with a veil under it: centred, on the card table's felt, or on `anchor`.
        Popup,
        // Over the whole window without a veil of its own.
        ModalPopup,
        // Beside `anchor`: on its right side when besideX, else below it.
        Popover,
    };
    enum class Centre { Window, Board, Anchor };

    Kind kind = Kind::Content;
    // Window, popups: kept on their stack. Content: on the back history.
    bool addToStack = false;
    // Content: at the main screen's fixed width.
    bool widthFixed = false;
    // Window, content: the current screen goes without a place on the stack.
    bool replacing = false;
    // Popup: the popover and the current popup close first.
    bool alone = false;
    Centre centre = Centre::Window;
    MainScreen* main = nullptr;
    const QWidget* from = nullptr;
    QWidget* anchor = nullptr;
    bool besideX = false;

    static ScreenPlace window(bool addToStack = false) {
        ScreenPlace place;
        place.kind = Kind::Window;
        place.addToStack = addToStack;
        return place;
    }
    static ScreenPlace content(const QWidget* from = nullptr, bool addToStack = true,
                               bool widthFixed = false) {
        ScreenPlace place;
        place.addToStack = addToStack;
        place.widthFixed = widthFixed;
        place.from = from;
        return place;
    }
    static ScreenPlace contentOf(MainScreen* main, bool addToStack = true, bool widthFixed = false) {
        ScreenPlace place = content(nullptr, addToStack, widthFixed);
        place.main = main;
        return place;
    }
    static ScreenPlace popup(bool addToStack = false) {
        ScreenPlace place;
        place.kind = Kind::Popup;
        place.addToStack = addToStack;
        return place;
    }
    static ScreenPlace alonePopup() {
        ScreenPlace place = popup();
        place.alone = true;
        return place;
    }
    static ScreenPlace boardPopup(bool addToStack = false) {
        ScreenPlace place = popup(addToStack);
        place.centre = Centre::Board;
        return place;
    }
    static ScreenPlace popupOn(QWidget* view) {
        ScreenPlace place = popup();
        place.centre = Centre::Anchor;
        place.anchor = view;
        return place;
    }
    static ScreenPlace modalPopup(bool addToStack = false) {
        ScreenPlace place;
        place.kind = Kind::ModalPopup;
        place.addToStack = addToStack;
        return place;
    }
    static ScreenPlace popover(QWidget* anchor, bool besideX) {
        ScreenPlace place;
        place.kind = Kind::Popover;
        place.anchor = anchor;
        place.besideX = besideX;
        return place;
    }
    ScreenPlace replacingCurrent() const {
        ScreenPlace place = *this;
        place.replacing = true;
        return place;
    }
};

// The one road by which screens, popups and popovers are opened and closed. The window controller
// implements it; MainScreen's show operations, the Navigator, the popup factory and the shells of
// the session, the table and the kit all come through it.
class ScreenNavigation {
public:
    virtual ~ScreenNavigation() = default;

    // The window's.
    static ScreenNavigation& shared();

    // The screen made from its typed set-up (ScreenFactory) and placed; null for an unknown name,
    // a set-up of another type or no place for it.
    template <typename Setup>
    QVXViewController* open(const QString& screenClass, const Setup& setup, const ScreenPlace& place) {
        return show(ScreenFactory::create(screenClass, setup), place);
    }
    QVXViewController* open(const QString& screenClass, const ScreenPlace& place) {
        return show(ScreenFactory::create(screenClass), place);
    }

    // Places a screen made already (a popup of the popup factory, a view held by a bare screen);
    // null does nothing. Content without a main screen is deleted; a popover without anchor stays
    // the caller's. Null is returned for both.
    virtual QVXViewController* show(QVXViewController* screen, const ScreenPlace& place) = 0;
    // Takes the screen from where it is shown: the current popup, the popover, the main screen's
    // content (back to the one before, else home) or the window's screen (back to the one before,
    // else the main screen, else the start). A screen not on top of its place stays.
    virtual void close(QVXViewController* screen) = 0;
    // The top screen: the popover's content, else the popup, else the main screen's content when
    // the main screen is the window's screen, else the window's screen.
    virtual QVXViewController* current() const = 0;
};

} // namespace qv
