#pragma once

#include <QColor>
#include <QFont>

class QLabel;
class QWidget;

namespace qv {

// The colours and fonts the live home's rows share.
class LiveHomeStyle {
public:
    LiveHomeStyle() = delete;

    static QColor darkBackground() { return QColor::fromRgbF(0.13f, 0.15f, 0.17f); }
    // The home team's side, the other team's side.
    static QColor homeColor() { return QColor::fromRgbF(0.38f, 0.54f, 0.60f); }
    static QColor awayColor() { return QColor::fromRgbF(0.92f, 0.62f, 0.11f); }
    static QFont bold();
    static QFont regular();
    // Coloured by style sheet: a label inside a list row does not keep a palette of its own.
    static QLabel* label(QWidget* parent, const char* name, bool bold, const QColor& color,
                         Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter,
                         const QColor& background = Qt::transparent);
    // A flat rectangle of one colour.
    static QWidget* block(QWidget* parent, const char* name, const QColor& color);
    static void fill(QWidget* widget, const QColor& color);
};

} // namespace qv
