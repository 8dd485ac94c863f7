#pragma once

#include <QColor>

class QWidget;

namespace qv {

// The palette settings the convention screens share.
class ConventionLook {
public:
    ConventionLook() = delete;

    static void fillWhite(QWidget* widget);
    static void setTextColor(QWidget* text, const QColor& color);
};

} // namespace qv
