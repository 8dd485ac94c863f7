#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace qv {

class QVXRoundedButton;

// The dark band at the top of the chat screens, its light title centred between the spaces kept
// for the main screen's back button.
class ChatHeaderBand {
public:
    static constexpr int kHeight = 60;

    ChatHeaderBand() = delete;

    // The band, with its title label given back through title.
    static QWidget* make(QWidget* parent, const QString& text, QLabel** title);
    // The green Validate that ends a group's set-up steps.
    static QVXRoundedButton* validateButton(QWidget* parent);
};

} // namespace qv
