/*
 * Builds a centred column of title, text and Back button for a screen that has nothing else to
 * show. The constructor only records the class name; the widgets are made in initView, so
 * titleLabel and backButton return null until it has run. Back hands the screen itself to
 * ScreenNavigation to be closed.
 */
#include "ui/shell/PlaceholderScreen.h"

#include "platform/Localization.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/ScreenNavigation.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qv {

namespace {

QLabel* plainLabel(QWidget* parent, const QString& text, const QFont& font, const QColor& color) {
    auto* label = new QLabel(text, parent);
    // QLabel would otherwise guess the format and could read a text with tags in it as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

} // namespace

PlaceholderScreen::PlaceholderScreen(const QString& screenClass, QWidget* parent)
    : QVXViewController(parent)
    , m_screenClass(screenClass) {
    setObjectName(screenClass);
}

void PlaceholderScreen::initView() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(12);
    // This stretch and the equal one at the end share the spare height, which keeps the column
    // vertically centred.
    layout->addStretch(1);
    m_title = plainLabel(this, L(QStringLiteral("placeholderTitle")), UIDefs::lightFontOfSize(22),
                         QVColors::textOnBackground());
    m_title->setObjectName(QStringLiteral("titleLabel"));
    layout->addWidget(m_title);
    layout->addWidget(plainLabel(this, L(QStringLiteral("placeholderText")), UIDefs::fontOfSize(15),
                                 QVColors::mediumGrey()));
    m_back = new QVXRoundedButton(this);
    m_back->setObjectName(QStringLiteral("backButton"));
    m_back->setTitle(L(QStringLiteral("Back")));
    m_back->setFont(UIDefs::buttonFontMedium());
    m_back->setCursor(Qt::PointingHandCursor);
    m_back->setClickHandler([this](QVXRoundedButton*) { goBack(); });
    // The larger value wins in each dimension: a hint of 180 by 30 gives a minimum of 180 by 40.
    m_back->setMinimumSize(m_back->sizeHint().expandedTo(QSize(140, 40)));
    layout->addSpacing(12);
    layout->addWidget(m_back, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}

void PlaceholderScreen::goBack() {
    ScreenNavigation::shared().close(this);
}

} // namespace qv
