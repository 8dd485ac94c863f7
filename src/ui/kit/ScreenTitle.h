#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace qv {

// The large light title centred at the top of a screen.
class ScreenTitle {
public:
    ScreenTitle() = delete;

    static QLabel* make(QWidget* parent, const QString& text);
};

} // namespace qv
