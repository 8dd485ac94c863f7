#include "ui/federations/FederationViews.h"

#include "federations/FederationRules.h"
#include "model/LocaleText.h"
#include "ui/federations/FederationLogoPicture.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/ViewUtils.h"

#include <QLabel>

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

void FederationViews::fillFederationLines(const Federation& federation, QLabel* first, QLabel* second) {
    const std::optional<QString> country =
        federation.countryCode() ? LocaleText::countryName(*federation.countryCode()) : std::nullopt;
    const FederationRules::Lines lines = FederationRules::federationLines(federation, country);
    first->setText(lines.first);
    second->setText(lines.second);
}

} // namespace qv
