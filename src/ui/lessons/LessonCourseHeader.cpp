/*
 * Builds the top of a course screen as three stacked parts: a row with the back button and title,
 * a picture band with the badge and description, and a thin separator. The constructor makes the
 * widgets and fixes the title from the language; the description stays empty until setDescription.
 * install prepares a whole screen, puts a header at the top of its column and gives the back
 * button its action.
 */
#include "ui/lessons/LessonCourseHeader.h"

#include "lessons/LinHelper.h"
#include "platform/Localization.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/lessons/LessonArt.h"
#include "ui/shell/QVXMainWindowController.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace qv {

namespace {

constexpr int kIconSide = 64;

// The header's picture behind its texts.
class HeaderBackground : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The picture is asked for at the widget's present size on each paint, so it follows the band
    // when the window is resized.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawPixmap(rect(), LessonArt::named(QStringLiteral("mac_bg-elites"), size()));
    }
};

} // namespace

LessonCourseHeader::LessonCourseHeader(const QString& language, QWidget* parent)
    : QWidget(parent) {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto* top = new QHBoxLayout;
    // The back button's row starts where the main screen's own does, so that the title shares its line.
    top->setContentsMargins(8, 10, 8, 2);
    m_btnBack = new QVXRoundedButton(this);
    m_btnBack->setObjectName(QStringLiteral("btnBack"));
    m_btnBack->setTitle(L(QStringLiteral("Back")));
    m_btnBack->setTitleColor(QVColors::textOnBackground());
    m_btnBack->setFont(UIDefs::fontOfSize(16));
    m_btnBack->setImage(LessonArt::named(QStringLiteral("arrow-backward-grey"), QSizeF(18, 18)));
    m_btnBack->setImagePosition(QVXRoundedButton::ImagePosition::ImageLeft);
    m_btnBack->setShadowOffset(QSizeF(0, 0));
    m_btnBack->setShadowColor(Qt::transparent);
    m_btnBack->setColor(Qt::transparent);
    // The fixed size takes effect at once, so width() already gives 110 when the balancing space
    // at the row's other end is added below. Set later, the two sides would differ and the title
    // would sit off centre.
    m_btnBack->setFixedSize(110, 36);
    // Hidden, it keeps its place: the main screen's own back button stands there.
    QSizePolicy keep = m_btnBack->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_btnBack->setSizePolicy(keep);
    // Decided once, when the header is made: a main screen that comes or goes later does not
    // change it.
    m_btnBack->setHidden(QVXMainWindowController::vController() != nullptr);
    m_titleLabel = new QLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    // Plain text keeps QLabel from guessing, so a title that looks like markup is shown as
    // written.
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setFont(UIDefs::lightFontOfSize(22));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    ViewUtils::setPaletteColor(m_titleLabel, QPalette::WindowText, QVColors::textOnBackground());
    m_titleLabel->setText(LinHelper::courseTitle(language));
    top->addWidget(m_btnBack);
    top->addWidget(m_titleLabel, 1);
    // Balances the back button so that the title stays centred.
    top->addSpacing(m_btnBack->width());
    root->addLayout(top);

    // The badge and the description are children of the band, so they are painted over its
    // picture.
    auto* band = new HeaderBackground(this);
    band->setObjectName(QStringLiteral("headerBg"));
    auto* header = new QHBoxLayout(band);
    header->setContentsMargins(24, 14, 24, 14);
    header->setSpacing(20);
    auto* icon = new QLabel(band);
    icon->setObjectName(QStringLiteral("headerIcon"));
    icon->setFixedSize(kIconSide, kIconSide);
    icon->setPixmap(
        LessonArt::named(QStringLiteral("entrainement-initiation"), QSizeF(kIconSide, kIconSide)));
    header->addWidget(icon, 0, Qt::AlignVCenter);
    m_label = new QLabel(band);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setTextFormat(Qt::PlainText);
    // The description wraps in the width left beside the 64 point badge, so a long one makes the
    // band taller, not wider.
    m_label->setWordWrap(true);
    m_label->setFont(UIDefs::fontOfSize(16));
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ViewUtils::setPaletteColor(m_label, QPalette::WindowText, QVColors::textOnBackground());
    header->addWidget(m_label, 1);
    root->addWidget(band);

    m_separatorView = new QWidget(this);
    // The style sheet below selects by this object name; renaming one without the other would lose
    // the colours.
    m_separatorView->setObjectName(QStringLiteral("separatorView"));
    m_separatorView->setAttribute(Qt::WA_StyledBackground, true);
    m_separatorView->setStyleSheet(
        QStringLiteral("#separatorView { background: %1; border: 1px solid %2; }")
            .arg(QVColors::lightBackground().name(), QVColors::outlineGrey().name()));
    // The border takes one pixel at the top and bottom, which leaves 8 of the 10 for the fill.
    m_separatorView->setFixedHeight(10);
    root->addWidget(m_separatorView);
}

LessonCourseHeader* LessonCourseHeader::install(QWidget* screen, const QString& language,
                                                QVBoxLayout*& column) {
    // The white palette colour is painted only because the screen fills its own background.
    screen->setAutoFillBackground(true);
    ViewUtils::setPaletteColor(screen, QPalette::Window, Qt::white);
    // The screen must not have a layout yet, as Qt does not replace an existing one. The caller
    // receives this column and adds the rest of the screen after the header.
    column = new QVBoxLayout(screen);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new LessonCourseHeader(language, screen);
    // The constructor gives the button no action, so a header made without install needs a handler
    // of its own.
    header->backButton()->setClickHandler(
        [](QVXRoundedButton*) { QVXMainWindowController::wController().showPrevious(); });
    column->addWidget(header);
    return header;
}

void LessonCourseHeader::setDescription(const QString& text) {
    m_label->setText(text);
}

} // namespace qv
