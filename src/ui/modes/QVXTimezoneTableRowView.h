#pragma once

#include "ui/kit/QVXTableRowView.h"

class QWidget;

namespace qv {

// Rows of the day-tournament list: a selected row is green with white text and a white arrow.
class QVXTimezoneTableRowView : public QVXTableRowView {
    Q_OBJECT
public:
    explicit QVXTimezoneTableRowView(QObject* parent = nullptr);

    // Colours an archive cell and its arrow for the row's selection; other cells are left alone.
    static void applySelection(QWidget* cell, bool selected);
};

} // namespace qv
