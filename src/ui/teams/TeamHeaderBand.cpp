/*
 * Builds the head of a screen in one call: the background, the column, then the band and a gap as
 * the column's first items. The caller adds its content to the returned column; the widgets belong
 * to the screen.
 */
#include "ui/teams/TeamHeaderBand.h"

#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qv {

TeamHeaderBand TeamHeaderBand::install(QWidget* screen, const QString& title) {
    TeamHeaderBand h;
    screen->setAutoFillBackground(true);
    ViewUtils::setPaletteColor(screen, QPalette::Window, QVColors::lightBackground());
    // This installs the layout on the screen, which must not have one already.
    h.column = new QVBoxLayout(screen);
    h.column->setContentsMargins(0, 0, 0, 0);
    h.column->setSpacing(0);

    h.band = new QWidget(screen);
    h.band->setObjectName(QStringLiteral("bgHeader"));
    h.band->setAutoFillBackground(true);
    ViewUtils::setPaletteColor(h.band, QPalette::Window, QVColors::green());
    h.band->setFixedHeight(60);
    auto* row = new QHBoxLayout(h.band);
    row->setContentsMargins(20, 0, 20, 0);
    h.title = new QLabel(h.band);
    h.title->setObjectName(QStringLiteral("titleLabel"));
    h.title->setTextFormat(Qt::PlainText);
    h.title->setFont(UIDefs::lightFontOfSize(22));
    ViewUtils::setPaletteColor(h.title, QPalette::WindowText, QVColors::textOnBackground());
    h.title->setText(title);
    // Equal stretches on both sides keep the title centred at any width.
    row->addStretch(1);
    row->addWidget(h.title);
    row->addStretch(1);
    h.column->addWidget(h.band);
    h.column->addSpacing(20);
    return h;
}

} // namespace qv
