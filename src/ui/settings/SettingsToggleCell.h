#pragma once

#include "ui/settings/SettingsRowCell.h"

#include <functional>

namespace qv {

class QVXCheckToggleButton;

// An on/off row of the settings pages: a title, with a picture before it when given, and a switch. The list
// flips the toggle for a click anywhere else on the row.
class SettingsToggleCell : public SettingsRowCell {
    Q_OBJECT
public:
    using Handler = std::function<void(int tag, bool on)>;

    SettingsToggleCell(const QString& title, const QString& image, bool on, int tag, Handler handler,
                       QWidget* parent = nullptr);

    // What a click on the row does: the toggle turns and the handler hears it.
    void flip();
    QVXCheckToggleButton* toggle() const { return m_toggle; }
    // Null without a picture.
    QLabel* icon() const { return m_icon; }
    int tag() const { return m_tag; }

private:
    QVXCheckToggleButton* m_toggle;
    QLabel* m_icon = nullptr;
    int m_tag;
    Handler m_handler;
};

} // namespace qv
