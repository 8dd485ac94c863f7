#pragma once

#include "Screenshot.h"

#include <QCoreApplication>
#include <QSize>
#include <QTest>
#include <QWidget>

#include <functional>

namespace qv::test {

// Shows window at the sizes a screen is seen at, 1280x800 then 800x600, lets its layouts settle for
// settleMs, runs ready (a scroll that brings something into view) and saves what (the window when
// null) as <name>_<width>x<height> when QV_SCREENSHOT_DIR is set; the window ends at 1280x800.
inline void saveScreenshotsAtSizes(QWidget* window, const QString& name, int settleMs,
                                   const std::function<void()>& ready = {}, QWidget* what = nullptr) {
    for (const QSize size : {QSize(1280, 800), QSize(800, 600)}) {
        window->resize(size);
        QCoreApplication::processEvents();
        QTest::qWait(settleMs);
        if (ready)
            ready();
        saveScreenshot(what ? what : window,
                       QStringLiteral("%1_%2x%3").arg(name).arg(size.width()).arg(size.height()));
    }
    window->resize(1280, 800);
    QCoreApplication::processEvents();
}

} // namespace qv::test
