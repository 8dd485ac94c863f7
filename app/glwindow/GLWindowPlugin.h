#pragma once

#include "GLWindowPrimer.h"

#include <QObject>

namespace qv {

class GLWindowPlugin : public QObject, public GLWindowPrimer {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QvGLWindowPrimer_iid FILE "glwindow.json")
    Q_INTERFACES(qv::GLWindowPrimer)
public:
    void prime(QWidget* window) override;
};

} // namespace qv
