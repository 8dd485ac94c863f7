#pragma once

#include "ui/settings/SettingsRowCell.h"

#include <functional>

class QSlider;

namespace qv {

// A settings row with a slider over 0 to 1; the handler hears every value change.
class SettingsSliderCell : public SettingsRowCell {
    Q_OBJECT
public:
    SettingsSliderCell(const QString& title, double value, std::function<void(float)> handler,
                       QWidget* parent = nullptr);

    QSlider* slider() const { return m_slider; }
    static constexpr int kSteps = 100;

private:
    QSlider* m_slider;
};

} // namespace qv
