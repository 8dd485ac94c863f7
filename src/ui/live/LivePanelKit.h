#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QVBoxLayout;
class QPushButton;
class QTableWidget;
class QWidget;

namespace qv {

class LiveTableHeaderView;
class QVXMultilineTextField;

// The pieces the live bar's data panels share: their labels, step buttons and tables.
class LivePanelKit {
public:
    LivePanelKit() = delete;

    // Plain text (server and player texts never become markup), one line.
    static QLabel* label(QWidget* parent, float size, const QColor& color, bool bold = false,
                         Qt::Alignment alignment = Qt::AlignCenter);
    // A team's or a player's name: the same, cut short with an ellipsis where the row has no room for it.
    static QLabel* nameLabel(QWidget* parent, float size, const QColor& color, bool bold = false,
                             Qt::Alignment alignment = Qt::AlignLeft);
    // White behind a panel; its column, with room above for the step row.
    static QVBoxLayout* panelLayout(QWidget* panel);
    // A panel's title between its step buttons: plain text, centred.
    static QVXMultilineTextField* titleField(QWidget* parent);
    // A previous or next button: a chevron on the light background.
    static QPushButton* stepButton(QWidget* parent, bool forward, const QString& toolTip);
    // Whole rows, one at a time, no grid or frame; rows of that height drawn by the selection row view.
    // With a header view, the table shows column headers.
    static QTableWidget* table(QWidget* parent, int columns, int rowHeight, LiveTableHeaderView* header);
};

} // namespace qv
