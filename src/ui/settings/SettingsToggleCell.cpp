#include "ui/settings/SettingsToggleCell.h"

#include "ui/kit/QVColors.h"
#include "ui/kit/QVXCheckToggleButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/settings/ConventionLook.h"
#include "ui/settings/SettingsArt.h"

#include <QHBoxLayout>
#include <QLabel>

namespace qv {

SettingsToggleCell::SettingsToggleCell(const QString& title, const QString& image, bool on, int tag,
                                       Handler handler, QWidget* parent)
    : ConventionCell(parent)
    , m_title(new QLabel(title, this))
    , m_toggle(new QVXCheckToggleButton(this))
    , m_tag(tag)
    , m_handler(std::move(handler)) {
    setDrawSeparator(false);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    m_title->setFont(UIDefs::fontOfSize(14));
    ConventionLook::setTextColor(m_title, QVColors::textOnBackground());
    if (!image.isEmpty())
        m_title->setPixmap(SettingsArt::named(image, QSizeF(28, 28)));
    passClicks(m_title);
    m_toggle->setInitialState(on);
    m_toggle->setHandler([this](QVXCheckToggleButton* t) {
        if (m_handler)
            m_handler(m_tag, t->isOn());
    });
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(24, 4, 24, 4);
    row->setSpacing(12);
    row->addWidget(m_title, 1);
    row->addWidget(m_toggle);
}

void SettingsToggleCell::flip() {
    m_toggle->setOn(!m_toggle->isOn());
    if (m_handler)
        m_handler(m_tag, m_toggle->isOn());
}

} // namespace qv
