#include "shell/UnansweredRelease.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <utility>

namespace qv {

UnansweredRelease::~UnansweredRelease() {
    std::function<void()> release = std::exchange(m_release, nullptr);
    // Without an application the loop is gone, and whoever waited with it.
    if (release && QCoreApplication::instance())
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(release), Qt::QueuedConnection);
}

} // namespace qv
