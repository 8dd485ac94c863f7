#pragma once

#include <QLabel>

namespace qv {

// A white, centred plain-text label of the green championship panels.
class TeamPanelLabel : public QLabel {
    Q_OBJECT
public:
    TeamPanelLabel(float fontSize, const QString& text = {}, QWidget* parent = nullptr);

    // The green plate that fills a panel, for the panel's own layout.
    static QWidget* plate(QWidget* panel);
};

} // namespace qv
