#pragma once

#include "ui/settings/ConventionCell.h"

class QHBoxLayout;
class QLabel;

namespace qv {

// Base of the settings pages' rows: a wrapping title at the left, the row's control at the right,
// no separator.
class SettingsRowCell : public ConventionCell {
    Q_OBJECT
public:
    explicit SettingsRowCell(const QString& title, QWidget* parent = nullptr);

    QLabel* title() const { return m_title; }

protected:
    // The title with a stretch; controls go after it.
    QHBoxLayout* row() const { return m_row; }

private:
    QLabel* m_title;
    QHBoxLayout* m_row;
};

} // namespace qv
