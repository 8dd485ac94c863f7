#pragma once

class QComboBox;

namespace qv {

// Opens and closes a combo box's list from code.
class ComboBoxExtensions {
public:
    ComboBoxExtensions() = delete;

    static bool isExpanded(const QComboBox* combo);
    static void setExpanded(QComboBox* combo, bool expanded);
};

} // namespace qv
