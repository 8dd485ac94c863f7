#include "ui/settings/SettingsSliderCell.h"

#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/settings/ConventionLook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>

namespace qv {

SettingsSliderCell::SettingsSliderCell(const QString& title, double value, std::function<void(float)> handler,
                                       QWidget* parent)
    : ConventionCell(parent)
    , m_title(new QLabel(title, this))
    , m_slider(new QSlider(Qt::Horizontal, this)) {
    setDrawSeparator(false);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    m_title->setFont(UIDefs::fontOfSize(14));
    ConventionLook::setTextColor(m_title, QVColors::textOnBackground());
    passClicks(m_title);
    m_slider->setRange(0, kSteps);
    m_slider->setValue(qRound(value * kSteps));
    m_slider->setMinimumWidth(160);
    connect(m_slider, &QSlider::valueChanged, this, [handler](int v) { handler(float(v) / float(kSteps)); });
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(24, 4, 24, 4);
    row->setSpacing(12);
    row->addWidget(m_title, 1);
    row->addWidget(m_slider, 1);
}

} // namespace qv
