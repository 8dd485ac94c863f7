#pragma once

#include "ShellFixture.h"

#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "session/QVCache.h"
#include "session/QVCore.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/QVXPopupManager.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace qv::test {

// Drops the window's screens, the popups and the session; declared after what the session uses, so
// that it goes first even when a check fails early.
struct SessionTeardown {
    ~SessionTeardown() {
        QVXPopupManager::resetShared();
        QVXMainWindowController::resetShared();
        QVCore::resetShared();
    }
};

// A main screen on the window, shown as the window shows it (home opened by the menu), over a
// session that is not signed in.
class MainScreenFixture : public ShellFixture {
public:
    explicit MainScreenFixture(QSize size = {1200, 800}) {
        window->resize(size);
        QVXMainViewController::registerScreens();
        QVCore::Parts parts;
        parts.cache = &cache;
        QVCore::installShared(std::make_unique<QVCore>(parts));
        NotificationCenter::defaultCenter().addObserver(
            QVXMainViewController::kNotifNavButtonStateChanged, &observer, [this](const Notification& n) {
                ++navPosts;
                lastPrevious = n.userInfo.value(QStringLiteral("previous")).toBool();
            });
        controller().showMain();
        main = qobject_cast<QVXMainViewController*>(controller().mainViewController());
    }
    ~MainScreenFixture() {
        QVXPopupManager::resetShared();
        QVXMainWindowController::resetShared();
        QVCore::resetShared();
    }

    // Runs the popup button with that title as a press would; false when there is none.
    static bool press(const QString& title) {
        auto* popup = qobject_cast<QVXPopupBasic*>(controller().currentPopup());
        if (!popup)
            return false;
        for (const auto& list : {popup->btnDatas, popup->btnStaticDatas})
            for (const auto& data : list)
                if (data->title() == title && data->handler()) {
                    data->handler()(nullptr);
                    return true;
                }
        return false;
    }
    static QString popupTitle() {
        auto* popup = qobject_cast<QVXPopupBasic*>(controller().currentPopup());
        return popup ? popup->titleStr : QString();
    }
    static void flush() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    QTemporaryDir dir;
    QVCache cache{dir.path(), 7};
    QObject observer;
    int navPosts = 0;
    bool lastPrevious = false;
    QVXMainViewController* main = nullptr;
};

} // namespace qv::test
