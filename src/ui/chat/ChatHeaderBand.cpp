/*
 * Builds two ready-styled widgets for the chat screens, a title band of fixed height and a green
 * button. Each belongs to the parent passed in, and placing it in a layout is left to the caller.
 */
#include "ui/chat/ChatHeaderBand.h"

#include "platform/Localization.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"

#include <QHBoxLayout>
#include <QLabel>

namespace qv {

QWidget* ChatHeaderBand::make(QWidget* parent, const QString& text, QLabel** title) {
    auto* band = new QWidget(parent);
    // A plain QWidget does not fill itself with its palette's Window colour unless this is on.
    band->setAutoFillBackground(true);
    ViewUtils::setPaletteColor(band, QPalette::Window, QVColors::darkBackground2());
    band->setFixedHeight(kHeight);
    auto* layout = new QHBoxLayout(band);
    // Room for the main screen's back button on the left, mirrored so the title stays centred.
    layout->setContentsMargins(110, 0, 110, 0);
    auto* label = new QLabel(text, band);
    label->setFont(UIDefs::lightFontOfSize(22));
    label->setAlignment(Qt::AlignCenter);
    ViewUtils::setPaletteColor(label, QPalette::WindowText, Qt::white);
    layout->addWidget(label);
    // A caller that won't change the title may pass null. The label belongs to the band and must
    // not be used after it.
    if (title)
        *title = label;
    return band;
}

QVXRoundedButton* ChatHeaderBand::validateButton(QWidget* parent) {
    auto* button = new QVXRoundedButton(parent);
    button->setColor(QVColors::green());
    button->setTitleColor(Qt::white);
    button->setTitle(L(QStringLiteral("Valider")));
    button->setFont(UIDefs::fontOfSize(15));
    button->setFixedHeight(34);
    button->titleAutoWidth();
    return button;
}

} // namespace qv
