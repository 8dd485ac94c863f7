#pragma once

#include <Qt>

class QColor;
class QFont;
class QLabel;
class QWidget;

namespace qv {

// Small widgets that screens build by the dozen: labels that never read their text as markup, and
// plain filled backgrounds.
class PlainWidgets {
public:
    static QLabel* label(QWidget* parent, const QFont& font, const QColor& color, Qt::Alignment alignment);
    static void paintBackground(QWidget* widget, const QColor& color);
};

} // namespace qv
