/*
 * Turns a lesson setup into a page: the content is parsed into keyed lines, and each recognised
 * line becomes the page title or a widget in a scrolling column. initView() builds the frame and
 * fills the column with a provisional width. viewDidAppear() and the resizes after it then fit the
 * elements to the real viewport and move the title clear of the main screen's back button. The
 * buttons only call the handlers carried in the setup, so navigation is decided by whoever opened
 * the page.
 */
#include "ui/lessons/QVXLessonViewer.h"

#include "lessons/LessonPage.h"
#include "platform/Localization.h"
#include "ui/kit/AttributedText.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/lessons/LessonPageText.h"
#include "ui/lessons/LessonPictureRow.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/ShellArt.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qv {

namespace {

// Used twice: as the top margin of the root layout, and subtracted again in keepTitleClear(). The
// two must stay equal, or the title leaves the back button's line.
constexpr int kTopMargin = 8;
constexpr int kBackHeight = 36;

// The size feeds the two fonts that the markup can name. A given overall font is then added as a
// further format over the text, while nullopt leaves the markup fonts to decide, so bold passages
// in paragraphs survive. Colour is added last and applies in both cases.
AttributedText pageText(const QString& value, float size, Qt::Alignment alignment,
                        std::optional<QFont> overall) {
    AttributedText text = AttributedText::fromMarkupAttributes(
        value, {{QStringLiteral("font"), UIDefs::fontOfSize(size)},
                {QStringLiteral("boldFont"), UIDefs::boldFontOfSize(size)}});
    if (overall) {
        QTextCharFormat format;
        format.setFont(*overall);
        text.addFormat(format);
    }
    QTextCharFormat colour;
    colour.setForeground(QVColors::textOnBackground());
    text.addFormat(colour);
    text.setAlignment(alignment);
    return text;
}

QPixmap crossImage() {
    return ShellArt::render(
        [](QPainter& p) {
            p.setPen(ShellArt::line(Qt::white, 2.4));
            p.drawLine(QPointF(6, 6), QPointF(18, 18));
            p.drawLine(QPointF(18, 6), QPointF(6, 18));
        },
        QSizeF(16, 16));
}

} // namespace

QVXLessonViewer::QVXLessonViewer(LessonViewerSetup setup, QWidget* parent)
    : QVXViewController(parent)
    , m_setup(std::move(setup)) {
    // Reads the member because the parameter has already been moved from.
    setTitleString(m_setup.title);
}

// Order matters here: the title label, the content widget and its column must exist before
// renderContent(), which writes to all three.
void QVXLessonViewer::initView() {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, kTopMargin, 0, 0);
    root->setSpacing(8);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(8, 0, 8, 0);
    root->addLayout(top);
    m_top = top;

    m_backButton = new QVXRoundedButton(this);
    m_backButton->setTitle(Localization::shared().localizedString(QStringLiteral("Back")));
    m_backButton->setTitleColor(QVColors::textOnBackground());
    m_backButton->setFont(UIDefs::fontOfSize(16));
    m_backButton->setImage(ShellArt::named(QStringLiteral("arrow-backward-grey"), QSizeF(18, 18)));
    m_backButton->setImagePosition(QVXRoundedButton::ImagePosition::ImageLeft);
    m_backButton->setShadowOffset(QSizeF(0, 0));
    m_backButton->setShadowColor(Qt::transparent);
    m_backButton->setColor(Qt::transparent);
    m_backButton->setFixedHeight(kBackHeight);
    m_backButton->setClickHandler([this](QVXRoundedButton*) { onClose(); });
    // The page's own back button shows only when there is no vController() and the page has a
    // bottom button, which is also the case where the cross is removed below.
    m_backButton->setHidden(QVXMainWindowController::vController() != nullptr || !m_setup.showBottomButton);
    top->addWidget(m_backButton);

    m_titleLabel = new LessonPageText(this);
    m_titleLabel->setText(pageText(m_setup.title, 22, Qt::AlignHCenter, UIDefs::boldFontOfSize(18)));
    // Centred on the line of the back buttons, its own or the main screen's.
    top->addStrut(kBackHeight);
    // The strut keeps this row at least 36 high even while the back button is hidden.
    top->addWidget(m_titleLabel, 1, Qt::AlignVCenter);

    m_closeButton = new QVXRoundedButton(this);
    m_closeButton->setColor(QVColors::red());
    m_closeButton->setRadius(5);
    m_closeButton->setImage(crossImage());
    m_closeButton->setImagePosition(QVXRoundedButton::ImagePosition::ImageOnly);
    m_closeButton->setImageOffset(QSizeF(10, 10));
    m_closeButton->setFixedSize(36, 36);
    m_closeButton->setClickHandler([this](QVXRoundedButton*) { onClose(); });
    top->addWidget(m_closeButton);

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Lets the content widget follow the viewport's width, so the column can centre its
    // fixed-width elements in it.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = new QWidget;
    m_content->setAutoFillBackground(true);
    m_content->setPalette(p);
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(0, LessonPage::kMargin, 0, LessonPage::kMargin);
    m_column->setSpacing(LessonPage::kMargin);
    m_scroll->setWidget(m_content);
    root->addWidget(m_scroll, 1);

    // A starting value only: the viewport has no final width before the page is shown, and
    // updateContentWidths() replaces it then.
    m_elementWidth = LessonPage::kInitialWidth;
    renderContent();

    // Comes after renderContent(), which may have replaced the title and centres it when it does.
    // Deleting the cross clears the QPointer, so closeButton() returns null on such pages.
    if (m_setup.showBottomButton) {
        // The page leads on by its bottom button; the title moves to the leading edge.
        delete m_closeButton;
        m_titleLabel->setText(
            pageText(m_titleLabel->text().text(), 22, Qt::AlignLeft, UIDefs::boldFontOfSize(18)));
    }
}

// Meant to run once, from initView(): it empties the element list but does not remove widgets from
// the column.
void QVXLessonViewer::renderContent() {
    m_elements.clear();
    // Without content the column gets just a stretch and m_bottomButton stays null, which
    // updateContentWidths() allows for.
    if (!m_setup.content) {
        m_column->addStretch(1);
        return;
    }
    for (const LessonPage::Line& line : LessonPage::parse(*m_setup.content)) {
        // The page may name itself. The new title is also stored in the setup, so setup() reports
        // what is displayed. Lines with a key not handled in this chain add nothing.
        if (line.key == QLatin1String("page_title")) {
            m_setup.title = line.value;
            m_titleLabel->setText(pageText(line.value, 22, Qt::AlignHCenter, UIDefs::boldFontOfSize(18)));
        } else if (line.key == QLatin1String("title")) {
            auto* field = new LessonPageText(m_content);
            field->setText(pageText(line.value, 16, Qt::AlignHCenter, UIDefs::boldFontOfSize(18)));
            place(field);
        } else if (line.key == QLatin1String("text") || line.key == QLatin1String("centered-text")) {
            auto* field = new LessonPageText(m_content);
            const bool centred = line.key == QLatin1String("centered-text");
            field->setText(
                pageText(line.value, 16, centred ? Qt::AlignHCenter : Qt::AlignLeft, std::nullopt));
            place(field);
        } else if (line.key == QLatin1String("image")) {
            place(new LessonPictureRow(LessonPage::imageNames(line.value), m_content));
        }
    }
    if (m_setup.showBottomButton) {
        m_bottomButton = new QVXRoundedButton(QRect(0, 0, 0, LessonPage::kButtonHeight), m_content);
        if (m_setup.btnTitle)
            m_bottomButton->setTitle(*m_setup.btnTitle);
        m_bottomButton->setColor(QVColors::green());
        m_bottomButton->setTitleColor(Qt::white);
        m_bottomButton->setFont(UIDefs::boldFontOfSize(16));
        m_bottomButton->setClickHandler([this](QVXRoundedButton*) { onBtn(); });
        m_bottomButton->titleAutoWidthWithPadding(20);
        m_bottomButton->setFixedHeight(LessonPage::kButtonHeight);
        m_column->addWidget(m_bottomButton, 0, Qt::AlignHCenter);
    }
    // Takes up the spare height, so a short page stays at the top.
    m_column->addStretch(1);
}

// Records the element so that updateContentWidths() can resize it later. The bottom button
// bypasses this, since its width comes from its title.
void QVXLessonViewer::place(QWidget* element) {
    element->setFixedWidth(int(m_elementWidth));
    m_column->addWidget(element, 0, Qt::AlignHCenter);
    m_elements.append(element);
}

// Public, so it may be called before initView() has created the content; it then does nothing.
void QVXLessonViewer::updateContentWidths() {
    if (!m_content)
        return;
    m_elementWidth = LessonPage::elementWidth(m_scroll->viewport()->width());
    for (QWidget* element : std::as_const(m_elements))
        element->setFixedWidth(int(m_elementWidth));
    // Its width is measured within the column's, which is known only now.
    if (m_bottomButton)
        m_bottomButton->titleAutoWidthWithPadding(20);
}

void QVXLessonViewer::viewDidAppear() {
    // Until this is set, resizeEvent() skips the fitting, because sizes seen before the page
    // appears are not final.
    m_appeared = true;
    updateContentWidths();
    keepTitleClear();
}

void QVXLessonViewer::resizeEvent(QResizeEvent* event) {
    QVXViewController::resizeEvent(event);
    if (m_appeared) {
        updateContentWidths();
        keepTitleClear();
    }
}

void QVXLessonViewer::keepTitleClear() {
    // In the main screen its own back button lies over this page's top left corner, where the
    // title starts: the title starts after it, on the same centre line.
    const QWidget* back = mainBackButton();
    // QRect::right() is the last pixel inside, hence the + 1. With the page at x 0 and a back
    // button at 8 that is 36 wide, right() is 43 and the margin becomes 44 + 8 = 52. For the top,
    // a button at y 20 with height 44 gives 20 - 8 + (44 - 36) / 2 = 16, which puts both centres
    // on one line. The subtraction of x() and y() expects the button's geometry in the page's
    // parent coordinates.
    const int left = back ? std::max(8, back->geometry().right() + 1 - x() + 8) : 8;
    const int top =
        back ? std::max(0, back->geometry().top() - y() - kTopMargin + (back->height() - kBackHeight) / 2)
             : 0;
    // Margins are set only when they differ, which spares a new layout pass on each resize.
    if (m_top && (m_top->contentsMargins().left() != left || m_top->contentsMargins().top() != top))
        m_top->setContentsMargins(left, top, 8, 0);
}

void QVXLessonViewer::onClose() {
    if (m_setup.closeHandler)
        m_setup.closeHandler();
}

void QVXLessonViewer::onBtn() {
    if (m_setup.nextHandler)
        m_setup.nextHandler();
}

} // namespace qv
