#pragma once

#include "records/Federation.h"

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

namespace qv {

class FederationButton;

// The pieces the federation screens build alike: plain-text labels, grey separator lines, the
// federation's logo and its block's two lines.
class FederationViews {
public:
    FederationViews() = delete;

    static constexpr int kLogoSide = 40;

    static QLabel* label(QWidget* parent, const QFont& font, const QString& text = {});
    static QWidget* separator(QWidget* parent);
    static QLabel* logo(QWidget* parent, const Federation& federation);
    // The two lines of a federation block: the locale's country name when it has one.
    // A selector's row on the light background: an optional leading picture, two lines, the green
    // "Choose" button, and a separator under it all. Returns the button.
    static FederationButton* buildChooseRow(QWidget* cell, QWidget* leading, QLabel* first, QLabel* second);
    static void fillFederationLines(const Federation& federation, QLabel* first, QLabel* second);
};

} // namespace qv
