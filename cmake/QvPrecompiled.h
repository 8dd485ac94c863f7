// Precompiled into every library and test program: Qt's headers are most of what a source file
// parses. Each module is guarded by the macro its CMake package defines, so a target sees only
// the modules it links and a headless library never sees widgets.
#include <QtCore/QtCore>
#ifdef QT_NETWORK_LIB
#include <QtNetwork/QtNetwork>
#endif
#ifdef QT_GUI_LIB
#include <QtGui/QtGui>
#endif
#ifdef QT_WIDGETS_LIB
#include <QtWidgets/QtWidgets>
#endif
#ifdef QT_TESTLIB_LIB
#include <QtTest/QtTest>
#endif
