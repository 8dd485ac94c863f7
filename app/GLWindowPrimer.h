#pragma once

#include <QtPlugin>

class QWidget;

namespace qv {

// The side of the GL module that has a window made for GL drawing from the start; the client
// reaches it only where the platform composes windows with GL, so that elsewhere the GL widgets'
// libraries stay out of the start.
class GLWindowPrimer {
public:
    virtual ~GLWindowPrimer() = default;
    virtual void prime(QWidget* window) = 0;
};

} // namespace qv

#define QvGLWindowPrimer_iid "org.quavindel.GLWindowPrimer/1.0"
Q_DECLARE_INTERFACE(qv::GLWindowPrimer, QvGLWindowPrimer_iid)
