#pragma once

#include <QLabel>

namespace qv {

// A plain-text label of the championship cells in the interface's text colour.
class TeamCellLabel : public QLabel {
    Q_OBJECT
public:
    TeamCellLabel(const QFont& font, const QString& text = {}, QWidget* parent = nullptr);
};

} // namespace qv
