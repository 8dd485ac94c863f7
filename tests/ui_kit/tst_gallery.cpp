/*
 * Builds sample sheets of the kit's widgets and saves them as pictures for the eye to judge. The
 * palette and button sheets are skipped unless a screenshot directory is named in the environment,
 * and assert little more than that the sheet can be grabbed. The field sheet runs regardless,
 * because it also checks the focus ring's border width, and for that it needs a shown, active
 * window. Widgets are created as children of a sheet on the stack, which deletes them when the
 * test function ends, so the functions share no state and can run in any order.
 */
#include "PaletteEntries.h"
#include "Screenshot.h"
#include "ui/kit/FocusRingComboBox.h"
#include "ui/kit/FocusRingSecureTextfield.h"
#include "ui/kit/FocusRingTextView.h"
#include "ui/kit/FocusRingTextfield.h"
#include "ui/kit/FocusRingView.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/VerticalCenterTextFieldCell.h"
#include "ui/kit/VerticalCenteredTextFieldCell.h"

#include <QLabel>
#include <QPainter>
#include <QtTest>

using namespace qv;

namespace {

// A small round picture drawn here, standing in for the named pictures that come later.
QPixmap badge(int size, QColor color) {
    QPixmap p(size, size);
    // A pixmap made from a size alone starts with undefined contents, so it has to be cleared
    // before the antialiased edge is blended onto it.
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(color);
    // Without this the painter's default pen would draw a thin black outline around both discs.
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(0, 0, size, size));
    painter.setBrush(Qt::white);
    // The white centre takes the middle 40 percent: for size 40 it runs from 12 to 28 in both
    // directions.
    painter.drawEllipse(QRectF(size * 0.3, size * 0.3, size * 0.4, size * 0.4));
    return p;
}

// Gives the shared starting look; callers change the returned button afterwards, and a later
// setFont replaces the size 15 set here. The parent is handed the button, so callers must not
// delete it.
QVXRoundedButton* button(QWidget* parent, const QString& title, int x, int y, int w = 180, int h = 50) {
    auto* b = new QVXRoundedButton(QRect(x, y, w, h), parent);
    b->setTitle(title);
    b->setFont(UIDefs::boldFontOfSize(15));
    return b;
}

// The label belongs to the parent and is not returned, since nothing changes it later. It is 14
// high, so a caption placed 16 above a button leaves a gap of 2.
void galleryCaption(QWidget* parent, const QString& text, int x, int y) {
    auto* label = new QLabel(text, parent);
    label->setFont(UIDefs::fontOfSize(11));
    label->setGeometry(x, y, 180, 14);
}

} // namespace

class TestGallery : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void palette();
    void buttons();
    void fields();
};

// Lays the palette entries out in rows of six swatches, each filled with its colour and labelled
// with its name.
void TestGallery::palette() {
    // True for an unset variable as well as an empty one. QSKIP returns from the function, so no
    // widget is built on an ordinary run.
    if (qEnvironmentVariableIsEmpty("QV_SCREENSHOT_DIR"))
        QSKIP("screenshots only");
    QWidget sheet;
    sheet.setAutoFillBackground(true);
    QPalette pal = sheet.palette();
    pal.setColor(QPalette::Window, QColor(190, 190, 190));
    sheet.setPalette(pal);
    const auto entries = test::paletteEntries();
    const int columns = 6;
    const int cw = 170, ch = 44;
    // Adding columns - 1 before dividing rounds the row count up, so a part-filled last row still
    // gets its height: 13 entries give 18 / 6 = 3 rows and a sheet 142 high.
    sheet.resize(columns * cw + 10, (int(entries.size()) + columns - 1) / columns * ch + 10);
    for (int i = 0; i < entries.size(); ++i) {
        // The colour is held through a pointer and dereferenced below without a check, so an entry
        // must not carry a null one.
        const auto& [name, color] = entries.at(i);
        auto* swatch = new QWidget(&sheet);
        // Column is the remainder and row the quotient: entry 8 lands in column 2, row 1, at x 350
        // and y 54. Taking 10 off the cell size leaves the gap between neighbours.
        swatch->setGeometry(10 + i % columns * cw, 10 + i / columns * ch, cw - 10, ch - 10);
        // A child widget does not paint its palette's Window colour by itself; without this the
        // sheet's grey would show instead of the swatch.
        swatch->setAutoFillBackground(true);
        QPalette sp = swatch->palette();
        sp.setColor(QPalette::Window, *color);
        // Weighted brightness from 0 to 1, with green counting the most: pure red gives 0.299 and
        // so white text, pure green gives 0.587 and so black text.
        const qreal luminance = 0.299 * color->redF() + 0.587 * color->greenF() + 0.114 * color->blueF();
        // A colour that is at most half opaque lets the light grey sheet through, so it gets black
        // text however dark its own channels are.
        sp.setColor(QPalette::WindowText, luminance < 0.55 && color->alphaF() > 0.5 ? Qt::white : Qt::black);
        swatch->setPalette(sp);
        // As a child of the swatch the label inherits the palette set just above, which is how the
        // chosen text colour reaches it.
        auto* label = new VerticalCenterTextFieldCell(name, swatch);
        label->setGeometry(swatch->rect());
        label->setFont(UIDefs::fontOfSize(11));
    }
    // grab() renders the sheet and its children without showing a window.
    QVERIFY(!sheet.grab().isNull());
    test::saveScreenshot(&sheet, QStringLiteral("kit_palette"));
}

// Fills a grid of four columns and six rows, one button to a cell, each with a caption naming the
// style it shows. The states are set through setters, so no mouse events are needed to show a
// pressed button.
void TestGallery::buttons() {
    if (qEnvironmentVariableIsEmpty("QV_SCREENSHOT_DIR"))
        QSKIP("screenshots only");
    QWidget sheet;
    sheet.setAutoFillBackground(true);
    QPalette pal = sheet.palette();
    pal.setColor(QPalette::Window, QVColors::lightBackground2());
    sheet.setPalette(pal);
    sheet.resize(4 * 200 + 20, 6 * 80 + 20);
    const QPixmap picture = badge(40, QVColors::blue());
    // Cells are 200 by 80. Starting at y 24 leaves room for the first caption at y 8; the last row
    // starts at 424, and its buttons end at 474 on a sheet 500 high.
    auto cell = [](int col, int row) { return QPoint(10 + col * 200, 24 + row * 80); };
    // Returns the button so that the caller can style it; the caption needs no further handling.
    auto add = [&](int col, int row, const QString& label, const QString& title) {
        const QPoint at = cell(col, row);
        galleryCaption(&sheet, label, at.x(), at.y() - 16);
        return button(&sheet, title, at.x(), at.y());
    };

    add(0, 0, QStringLiteral("rest"), QStringLiteral("Play"));
    // Sets the pressed look directly, as the sheet is drawn without a pointer over it.
    add(1, 0, QStringLiteral("pressed"), QStringLiteral("Play"))->setHighlighted(true);
    add(2, 0, QStringLiteral("disabled"), QStringLiteral("Play"))->setEnabled(false);
    auto* common = add(3, 0, QStringLiteral("common, orange"), QStringLiteral("Tournament"));
    common->setCommon(true);
    common->setColor(QVColors::orange());
    common->setTitleColor(Qt::white);

    auto* flat = add(0, 1, QStringLiteral("no shadow, border 1"), QStringLiteral("Cancel"));
    flat->setDrawShadow(false);
    flat->setBorderWidth(1);
    flat->setBorderColor(QVColors::outlineGrey());
    auto* square = add(1, 1, QStringLiteral("radius 6, green"), QStringLiteral("Validate"));
    square->setRadius(6);
    square->setColor(QVColors::green());
    square->setTitleColor(Qt::white);
    auto* subtitle = add(2, 1, QStringLiteral("subtitle"), QStringLiteral("Day tournament"));
    subtitle->setSubtitle(QStringLiteral("12 deals"));
    subtitle->setFont(UIDefs::boldFontOfSize(13));
    subtitle->setSubtitleFont(UIDefs::fontOfSize(11));
    // The title is much wider than the 180 pixels of the button, which is what brings out the
    // shortening named in the caption.
    auto* longTitle = add(3, 1, QStringLiteral("too long: ellipsis"),
                          QStringLiteral("A title far too long to fit into this small button at all"));
    longTitle->setFont(UIDefs::boldFontOfSize(14));

    auto* left = add(0, 2, QStringLiteral("image left, extended"), QStringLiteral("Partner"));
    left->setImage(picture);
    left->setImagePosition(QVXRoundedButton::ImagePosition::ImageLeft);
    left->setImageBackgroundColor(QVColors::lightBackground());
    auto* right = add(1, 2, QStringLiteral("image right, extended"), QStringLiteral("Partner"));
    right->setImage(picture);
    right->setImagePosition(QVXRoundedButton::ImagePosition::ImageRight);
    auto* small = add(2, 2, QStringLiteral("image left, own size"), QStringLiteral("Friends"));
    small->setImage(picture);
    small->setImageExtended(false);
    small->setImageSize(QSizeF(24, 24));
    small->setImagePosition(QVXRoundedButton::ImagePosition::ImageLeft);
    small->setFakeImageToCenter(false);
    // Set up exactly like the button before it except for the highlight, so the two can be
    // compared side by side. Keep both in step when changing one.
    auto* smallPressed = add(3, 2, QStringLiteral("own size, pressed"), QStringLiteral("Friends"));
    smallPressed->setImage(picture);
    smallPressed->setImageExtended(false);
    smallPressed->setImageSize(QSizeF(24, 24));
    smallPressed->setImagePosition(QVXRoundedButton::ImagePosition::ImageLeft);
    smallPressed->setFakeImageToCenter(false);
    smallPressed->setHighlighted(true);

    auto* above = add(0, 3, QStringLiteral("image above"), QStringLiteral("Lessons"));
    // Replaces the 180 by 50 rectangle from add with one 20 taller, as picture and title are
    // stacked here.
    above->setGeometry(QRect(cell(0, 3), QSize(180, 70)));
    above->setImage(badge(26, QVColors::purple()));
    above->setImagePosition(QVXRoundedButton::ImagePosition::ImageAbove);
    above->setRadius(10);
    above->setFont(UIDefs::boldFontOfSize(12));
    auto* only = add(1, 3, QStringLiteral("image only, own size"), QString());
    only->setImage(picture);
    only->setImageExtended(false);
    only->setImageSize(QSizeF(30, 30));
    only->setImagePosition(QVXRoundedButton::ImagePosition::ImageOnly);
    auto* related = add(2, 3, QStringLiteral("image related to title"), QStringLiteral("Chat"));
    related->setImage(badge(22, QVColors::red()));
    related->setImageRelatedTitle(true);
    related->setImagePosition(QVXRoundedButton::ImagePosition::ImageLeft);
    auto* fill = add(3, 3, QStringLiteral("image fills the body"), QStringLiteral("Overlay"));
    // Drawn at the button's own 180 by 50 so that the picture has the same proportions as the body
    // it is to fill.
    QPixmap stripes(180, 50);
    stripes.fill(QVColors::chatMeColor());
    {
        // The enclosing block ends the painter before the pixmap is handed to the button; a pixmap
        // should not be used elsewhere while it is still being painted on.
        QPainter sp(&stripes);
        for (int x = 0; x < 180; x += 20)
            sp.fillRect(x, 0, 10, 50, QVColors::QVColorPEBlue());
    }
    fill->setImage(stripes);
    fill->setImagePosition(QVXRoundedButton::ImagePosition::ImageOverlaps);

    auto* secondary = add(0, 4, QStringLiteral("secondary button"), QStringLiteral("Table 12"));
    secondary->setBtnRightImage(badge(20, QVColors::cardRed()));
    secondary->setBtnRightSize(QSizeF(20, 20));
    secondary->setBtnRightBackgroundOffset(QSizeF(4, 4));
    secondary->setBtnRightBackgroundColor(QVColors::chatBgLeft());
    // Same settings as the button before it, plus the held state of the secondary button, so that
    // any difference in the picture comes from that state.
    auto* held = add(1, 4, QStringLiteral("secondary held"), QStringLiteral("Table 12"));
    held->setBtnRightImage(badge(20, QVColors::cardRed()));
    held->setBtnRightSize(QSizeF(20, 20));
    held->setBtnRightBackgroundOffset(QSizeF(4, 4));
    held->setBtnRightBackgroundColor(QVColors::chatBgLeft());
    held->setBtnRightClicked(true);
    auto* underlined = add(2, 4, QStringLiteral("underlined, blue"), QStringLiteral("Rules"));
    underlined->setUnderlineTitle(true);
    underlined->setColor(QVColors::blue());
    underlined->setTitleColor(Qt::white);
    auto* countdown = add(3, 4, QStringLiteral("count-down"), QString());
    countdown->setTextPattern(QStringLiteral("Ends in %@"));
    // Two days and 3723 seconds, that is 2 days, 1 hour, 2 minutes and 3 seconds from now.
    // Counting from the current time keeps the end in the future whenever the test runs.
    countdown->setEndDate(QDateTime::currentDateTimeUtc().addSecs(2 * 86400 + 3723));
    // The button was created with an empty title, so the count-down text is asked for here, before
    // the sheet is grabbed.
    countdown->updateCountdownTitle();
    countdown->setFont(UIDefs::boldFontOfSize(13));

    auto* bigLeft = add(0, 5, QStringLiteral("image left on top"), QStringLiteral("Top"));
    bigLeft->setImage(picture);
    bigLeft->setImageExtended(false);
    bigLeft->setImageSize(QSizeF(20, 20));
    bigLeft->setImageToTop(true);
    bigLeft->setImagePosition(QVXRoundedButton::ImagePosition::ImageLeft);
    auto* dark = add(1, 5, QStringLiteral("dark, selected style"), QStringLiteral("Selected"));
    dark->setColor(QVColors::darkBackground());
    dark->setTitleColor(Qt::white);
    dark->setSelectionColor(Qt::white);
    // The dark button again, now highlighted, to show the selection colour's effect next to the
    // resting one.
    auto* darkPressed = add(2, 5, QStringLiteral("dark, pressed"), QStringLiteral("Selected"));
    darkPressed->setColor(QVColors::darkBackground());
    darkPressed->setTitleColor(Qt::white);
    darkPressed->setSelectionColor(Qt::white);
    darkPressed->setHighlighted(true);
    auto* emoji = add(3, 5, QStringLiteral("two-line title"), QStringLiteral("Bridge\nclub"));
    emoji->setFont(UIDefs::boldFontOfSize(13));

    QVERIFY(!sheet.grab().isNull());
    test::saveScreenshot(&sheet, QStringLiteral("kit_buttons"));
}

// Puts input fields inside ring views, gives one of them the focus and checks that its ring widens
// while another stays thin. Unlike the other two sheets this one must be shown on screen, since
// focus goes to a widget in an active window.
void TestGallery::fields() {
    QWidget sheet;
    sheet.setAutoFillBackground(true);
    sheet.resize(340, 330);
    // Makes a ring view 320 wide, which leaves a margin of 10 on both sides of the 340 wide sheet.
    auto container = [&](int y, int h) {
        auto* c = new FocusRingView(&sheet);
        c->setGeometry(10, y, 320, h);
        return c;
    };
    auto* nameBox = container(10, 36);
    auto* name = new FocusRingTextfield(nameBox);
    // The field's own frame is switched off so that the surrounding view draws the border alone.
    name->setFrame(false);
    // Inset by 8 and 4 inside the 320 by 36 box: 320 - 16 = 304 and 36 - 8 = 28. This leaves the
    // ring uncovered.
    name->setGeometry(8, 4, 304, 28);
    name->setPlaceholderText(QStringLiteral("Nickname"));
    auto* passwordBox = container(56, 36);
    auto* password = new FocusRingSecureTextfield(passwordBox);
    password->setFrame(false);
    password->setGeometry(8, 4, 304, 28);
    password->setText(QStringLiteral("secret"));
    auto* comboBox = container(102, 36);
    auto* combo = new FocusRingComboBox(comboBox);
    combo->setGeometry(8, 4, 304, 28);
    combo->addItem(QStringLiteral("France"));
    auto* textBox = container(148, 90);
    auto* text = new FocusRingTextView(textBox);
    text->setFrameShape(QFrame::NoFrame);
    text->setGeometry(0, 0, 320, 90);
    text->setPlaceholder(QStringLiteral("Tell the club why you would like to join it"));
    auto* centered = new VerticalCenterTextFieldCell(QStringLiteral("Centred both ways"), &sheet);
    centered->setGeometry(10, 248, 320, 34);
    // The border makes the label's box visible, so that the centring of the text can be judged in
    // the picture.
    centered->setStyleSheet(QStringLiteral("border: 1px dashed grey"));
    auto* vertical = new VerticalCenteredTextFieldCell(QStringLiteral("Left, centred down"), &sheet);
    vertical->setGeometry(10, 288, 320, 34);
    vertical->setFrameShape(QFrame::Box);
    sheet.show();
    sheet.activateWindow();
    // Activation is up to the window system and arrives later. If it does not come in time the
    // test stops here, rather than failing on a border width below.
    QVERIFY(QTest::qWaitForWindowActive(&sheet));
    name->setFocus();
    // The width may change only after events have been handled, so the check is repeated until it
    // holds or times out. The focused box must reach 3.
    QTRY_COMPARE(nameBox->shownBorderWidth(), 3.0);
    // The text view has no focus, so its ring must rest at 1; this shows that the widening follows
    // the focused field and is not applied to all boxes.
    QTRY_COMPARE(textBox->shownBorderWidth(), 1.0);
    // Saved after both widths have settled, so the picture shows the finished focus state.
    test::saveScreenshot(&sheet, QStringLiteral("kit_fields"));
}

// Generates main() with an application object. The include after it is needed because the Q_OBJECT
// class is declared in a source file, not a header.
QTEST_MAIN(TestGallery)
#include "tst_gallery.moc"
