#pragma once

#include <QList>
#include <QString>

namespace qv {

// The rows of the settings window's list: two section headers and seven pages, each page with the
// help anchor its screen's help button opens.
class SettingsWindowRows {
public:
    struct Row {
        QString titleKey;
        QString image; // empty for a header
        QString helpAnchor;
        bool header() const { return image.isEmpty(); }
    };
    // The row the window opens on.
    static constexpr int kInitialRow = 1;
    static constexpr int kHeaderHeight = 54;
    static constexpr int kItemHeight = 48;

    SettingsWindowRows() = delete;

    static const QList<Row>& rows();
    static int count() { return int(rows().size()); }
    static bool isItem(int row);
    static int height(int row);
    // The anchor of the page a row shows; with no item row selected the window shows the first
    // page under the general anchor.
    static QString helpAnchor(int row);
};

} // namespace qv
