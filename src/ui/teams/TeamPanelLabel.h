#pragma once

#include <QLabel>

namespace qv {

// A white, centred plain-text label of the green championship panels.
class TeamPanelLabel : public QLabel {
    Q_OBJECT
public:
    TeamPanelLabel(float fontSize, const QString& text = {}, QWidget* parent = nullptr);
};

} // namespace qv
