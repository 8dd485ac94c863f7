#pragma once

#include <QString>

class QBoxLayout;
class QFont;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QWidget;

namespace qv {

class ProfileBlockViewController;

// What the profile blocks are built from: the white frame with its heading, the thin separators and
// the lines of an icon beside a title over a value.
class ProfileBlockParts {
public:
    ProfileBlockParts() = delete;

    // The block's column under its heading, which becomes the block's title label.
    static QVBoxLayout* frame(ProfileBlockViewController* block);
    // The block's white background and its separators' grey.
    static void paint(ProfileBlockViewController* block, std::initializer_list<QWidget*> separators);
    static QWidget* separator(QWidget* parent);

    struct Line {
        QWidget* view = nullptr;
        QHBoxLayout* row = nullptr;
        QLabel* icon = nullptr;
        QLabel* label1 = nullptr;
        QLabel* label2 = nullptr;
    };
    // An icon (none when the name is empty) beside a title over a value; the value wraps so that a
    // long one never widens the page. `view` may be a click area made by the caller; a widget of
    // the caller's may stand in for the value label.
    static Line line(QWidget* view, const QString& iconName, QWidget* value = nullptr);
    static void setIcon(QLabel* icon, const QString& name);
    // Plain text, the font and the block's text colour.
    static void style(QLabel* label, const QFont& font);

    static constexpr int kIconSide = 32;
};

} // namespace qv
