#pragma once

// The window's current popup as the chat screens' tests read and click it. Header-only.

#include "ui/kit/QVXRoundedButton.h"
#include "ui/shell/PopoverFrame.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/QVXPopupManager.h"

#include <QCoreApplication>
#include <QtTest>

namespace qv::test {

inline QVXPopupBasic* popup() {
    return qobject_cast<QVXPopupBasic*>(QVXMainWindowController::wController().currentPopup());
}

inline QStringList popupButtons() {
    QStringList titles;
    if (QVXPopupBasic* shown = popup())
        for (QVXRoundedButton* b : shown->btnArray() + shown->btnStaticArray())
            titles << b->title();
    return titles;
}

// Clicks the button of that title; the popup runs its handler once the click has returned.
inline bool clickPopupButton(const QString& title) {
    // The popup lays its buttons out once shown.
    QCoreApplication::processEvents();
    if (QVXPopupBasic* shown = popup())
        for (QVXRoundedButton* b : shown->btnArray() + shown->btnStaticArray())
            if (b->title() == title) {
                QTest::mouseClick(b, Qt::LeftButton);
                QCoreApplication::processEvents();
                return true;
            }
    return false;
}

// The popover's list of buttons, as shown beside its sender.
inline QVXPopupBasic* popoverList() {
    PopoverFrame* frame = QVXPopupManager::sharedManager().popover();
    return frame && frame->isVisible() ? qobject_cast<QVXPopupBasic*>(frame->content()) : nullptr;
}

inline QStringList popoverButtons() {
    QStringList titles;
    if (QVXPopupBasic* shown = popoverList())
        for (QVXRoundedButton* b : shown->btnArray() + shown->btnStaticArray())
            titles << b->title();
    return titles;
}

inline bool clickPopoverButton(const QString& title) {
    QCoreApplication::processEvents();
    if (QVXPopupBasic* shown = popoverList())
        for (QVXRoundedButton* b : shown->btnArray() + shown->btnStaticArray())
            if (b->title() == title) {
                QTest::mouseClick(b, Qt::LeftButton);
                QCoreApplication::processEvents();
                return true;
            }
    return false;
}

} // namespace qv::test
