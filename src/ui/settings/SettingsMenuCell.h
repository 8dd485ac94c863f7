#pragma once

#include "ui/settings/ConventionCell.h"

class QLabel;

namespace qv {

// A row of the settings window's list: a section header (upper-case bold title) or a page (image,
// title and a chevron); a selected page row is filled dark blue with a white title.
class SettingsMenuCell : public ConventionCell {
    Q_OBJECT
public:
    // An empty image makes a header.
    SettingsMenuCell(const QString& title, const QString& image, QWidget* parent = nullptr);

    bool isHeader() const { return m_header; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QLabel* title() const { return m_title; }
    QColor titleColor() const;

private:
    QLabel* m_title;
    bool m_header;
    bool m_selected = false;
};

} // namespace qv
