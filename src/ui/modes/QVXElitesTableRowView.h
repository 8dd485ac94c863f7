#pragma once

#include "ui/kit/QVXTableRowView.h"

class QWidget;

namespace qv {

// Rows of the elite and easy list: a selected row is orange with white text and a white arrow.
class QVXElitesTableRowView : public QVXTableRowView {
    Q_OBJECT
public:
    explicit QVXElitesTableRowView(QObject* parent = nullptr);

    // Colours an archive cell and its arrow for the row's selection; other cells are left alone.
    static void applySelection(QWidget* cell, bool selected);
};

} // namespace qv
