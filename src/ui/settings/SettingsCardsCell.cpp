/*
 * Lays out a title, a picture between two arrows and the picture's name, and reports an arrow
 * click as a step of -1 or +1. The cell keeps no list and no position: the owner's handler works
 * out what the step leads to and calls show with the next image and name.
 */
#include "ui/settings/SettingsCardsCell.h"

#include "ui/kit/ImageRegistry.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/settings/ConventionLook.h"
#include "ui/settings/SettingsArt.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace qv {

namespace {

// The picture label is fixed at this size, so the arrows and the name stay put when pictures of
// different shapes follow one another.
constexpr QSize kPreview(180, 130);

QPushButton* arrow(QWidget* parent, const QString& image) {
    auto* button = new QPushButton(parent);
    button->setIcon(QIcon(SettingsArt::named(image, QSizeF(32, 32))));
    button->setIconSize(QSize(32, 32));
    button->setFixedSize(44, 44);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

SettingsCardsCell::SettingsCardsCell(const QString& title, std::function<void(int)> handler, QWidget* parent)
    : ConventionCell(parent)
    , m_title(new QLabel(title, this))
    , m_cards(new QLabel(this))
    , m_name(new QLabel(this))
    , m_previous(arrow(this, QStringLiteral("view-arrow-back")))
    , m_next(arrow(this, QStringLiteral("view-arrow"))) {
    setDrawSeparator(false);
    for (QLabel* text : {m_title, m_name}) {
        text->setTextFormat(Qt::PlainText);
        text->setFont(UIDefs::fontOfSize(14));
        ConventionLook::setTextColor(text, QVColors::textOnBackground());
        passClicks(text);
    }
    m_name->setAlignment(Qt::AlignCenter);
    m_cards->setFixedSize(kPreview);
    m_cards->setAlignment(Qt::AlignCenter);
    passClicks(m_cards);
    // Both lambdas hold their own copy of the handler and call it untested, so it must not be
    // empty.
    connect(m_previous, &QPushButton::clicked, this, [handler] { handler(-1); });
    connect(m_next, &QPushButton::clicked, this, [handler] { handler(1); });
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(24, 8, 24, 8);
    grid->setVerticalSpacing(6);
    grid->addWidget(m_title, 0, 0, 1, 3);
    grid->addWidget(m_previous, 1, 0, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(m_cards, 1, 1, Qt::AlignCenter);
    grid->addWidget(m_next, 1, 2, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(m_name, 2, 0, 1, 3);
    // Equal stretch on the two outer columns keeps the preview centred, with the arrows aligned
    // against it.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
}

void SettingsCardsCell::show(const QString& image, const QString& name) {
    m_imageName = image;
    // Drawn at its own proportions within the preview's box, never stretched to the box's.
    const QSizeF natural = ImageRegistry::naturalSize(image);
    // A 400 by 200 picture becomes 180 by 90, and a 60 by 65 one grows to 120 by 130. A picture
    // with no natural size takes the full box.
    const QSizeF fitted =
        natural.isEmpty() ? QSizeF(kPreview) : natural.scaled(QSizeF(kPreview), Qt::KeepAspectRatio);
    m_cards->setPixmap(image.isEmpty() ? QPixmap() : SettingsArt::named(image, fitted));
    m_name->setText(name);
}

} // namespace qv
