#pragma once

#include <QString>

class QLabel;
class QVBoxLayout;
class QWidget;

namespace qv {

// The green band with its centred title that heads the team lists (invitations, the captain's
// screen), on the light background, and the screen's column below it.
struct TeamHeaderBand {
    QWidget* band = nullptr;
    QLabel* title = nullptr;
    QVBoxLayout* column = nullptr;

    static TeamHeaderBand install(QWidget* screen, const QString& title);
};

} // namespace qv
