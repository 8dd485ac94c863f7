#include "ui/settings/SettingsToggleCell.h"

#include "ui/kit/QVXCheckToggleButton.h"
#include "ui/settings/SettingsArt.h"

#include <QHBoxLayout>
#include <QLabel>

namespace qv {

SettingsToggleCell::SettingsToggleCell(const QString& title, const QString& image, bool on, int tag,
                                       Handler handler, QWidget* parent)
    : SettingsRowCell(title, parent)
    , m_toggle(new QVXCheckToggleButton(this))
    , m_tag(tag)
    , m_handler(std::move(handler)) {
    if (!image.isEmpty()) {
        // A picture alone would leave the option without a name.
        m_icon = new QLabel(this);
        m_icon->setPixmap(SettingsArt::named(image, QSizeF(28, 28)));
        passClicks(m_icon);
        row()->insertWidget(0, m_icon);
    }
    // Every row is a setting of its own: a switch, not a radio button that reads as one choice
    // among the page's rows.
    const QSizeF size(40, 24);
    m_toggle->setOnImage(SettingsArt::switchPicture(true, size));
    m_toggle->setOffImage(SettingsArt::switchPicture(false, size));
    m_toggle->setFixedSize(size.toSize());
    m_toggle->setInitialState(on);
    m_toggle->setHandler([this](QVXCheckToggleButton* t) {
        if (m_handler)
            m_handler(m_tag, t->isOn());
    });
    row()->addWidget(m_toggle);
}

void SettingsToggleCell::flip() {
    m_toggle->setOn(!m_toggle->isOn());
    // Called after the turn, so the handler gets the new state: a row that was off reports true.
    if (m_handler)
        m_handler(m_tag, m_toggle->isOn());
}

} // namespace qv
