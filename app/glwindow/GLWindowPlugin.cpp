#include "GLWindowPlugin.h"

#include <QOpenGLWidget>

namespace qv {

void GLWindowPlugin::prime(QWidget* window) {
    // A hidden GL widget is enough for Qt to make the native window a GL one.
    (new QOpenGLWidget(window))->hide();
}

} // namespace qv
