/*
 * Maps a value from 0 to 1 onto a slider of whole steps and hands changes back as a fraction.
 */
#include "ui/settings/SettingsSliderCell.h"

#include <QHBoxLayout>
#include <QSlider>

namespace qv {

SettingsSliderCell::SettingsSliderCell(const QString& title, double value, std::function<void(float)> handler,
                                       QWidget* parent)
    : SettingsRowCell(title, parent)
    , m_slider(new QSlider(Qt::Horizontal, this)) {
    m_slider->setRange(0, kSteps);
    // Set before the connection, so building the row does not call the handler. 0.256 becomes step
    // 26 and reads back as 0.26.
    m_slider->setValue(qRound(value * kSteps));
    m_slider->setMinimumWidth(160);
    connect(m_slider, &QSlider::valueChanged, this, [handler](int v) { handler(float(v) / float(kSteps)); });
    row()->addWidget(m_slider, 1);
}

} // namespace qv
