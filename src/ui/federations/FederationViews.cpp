/*
 * Builds the widgets that the federation screens and selector rows share, so that they look alike.
 * The functions keep no state: each widget made here gets a parent, which owns it, and the caller
 * keeps the returned pointer only to fill or connect it.
 */
#include "ui/federations/FederationViews.h"

#include "federations/FederationRules.h"
#include "model/LocaleText.h"
#include "platform/Localization.h"
#include "ui/federations/FederationButton.h"
#include "ui/kit/FederationLogoPicture.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/ViewUtils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qv {

QLabel* FederationViews::label(QWidget* parent, const QFont& font, const QString& text) {
    auto* label = new QLabel(text, parent);
    // Names come from the server.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    ViewUtils::setPaletteColor(label, QPalette::WindowText, QVColors::textOnBackground());
    return label;
}

QWidget* FederationViews::separator(QWidget* parent) {
    auto* line = new QWidget(parent);
    line->setFixedHeight(1);
    // A plain widget does not paint its Window colour unless this is on; without it the line would
    // not show.
    line->setAutoFillBackground(true);
    ViewUtils::setPaletteColor(line, QPalette::Window, QVColors::outlineGrey());
    return line;
}

QLabel* FederationViews::logo(QWidget* parent, const Federation& federation) {
    auto* icon = new QLabel(parent);
    icon->setFixedSize(kLogoSide, kLogoSide);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(FederationLogoPicture::pixmap(federation, QSizeF(kLogoSide - 8, kLogoSide - 8)));
    return icon;
}

// Installs the cell's top layout, so the cell must not have one yet. The labels are required and
// leading may be null. The caller connects the returned button, which the cell owns.
FederationButton* FederationViews::buildChooseRow(QWidget* cell, QWidget* leading, QLabel* first,
                                                  QLabel* second) {
    cell->setAutoFillBackground(true);
    ViewUtils::setPaletteColor(cell, QPalette::Window, QVColors::lightBackground());
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(12);
    if (leading)
        row->addWidget(leading);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    // Equal stretches above and below keep the two lines together at mid-height.
    lines->addStretch(1);
    lines->addWidget(first);
    lines->addWidget(second);
    lines->addStretch(1);
    // The lines take the spare width, which pushes the fixed-size button to the right edge.
    row->addLayout(lines, 1);
    auto* button = new FederationButton(L(QStringLiteral("Choose")), QVColors::green(), {}, cell);
    button->setFixedSize(110, 32);
    row->addWidget(button);
    column->addLayout(row, 1);
    column->addWidget(separator(cell));
    return button;
}

void FederationViews::fillFederationLines(const Federation& federation, QLabel* first, QLabel* second) {
    // The country stays empty when the federation has no code or the locale has no name for it;
    // federationLines() receives that case as nullopt.
    const std::optional<QString> country =
        federation.countryCode() ? LocaleText::countryName(*federation.countryCode()) : std::nullopt;
    const FederationRules::Lines lines = FederationRules::federationLines(federation, country);
    first->setText(lines.first);
    second->setText(lines.second);
}

} // namespace qv
