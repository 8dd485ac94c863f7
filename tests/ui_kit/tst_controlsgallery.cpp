/*
 * Builds sheets of kit controls in many states and saves a picture of each sheet for a person to
 * look at. Each slot creates a sheet, places controls and captions on it by fixed pixel
 * arithmetic, shows it, waits until it is exposed and hands it to saveScreenshot under a name of
 * its own. The sheet owns what is put on it and a unique_ptr owns the sheet, so both go when the
 * slot returns. The slots share the helpers but no state, so their order does not matter.
 */
#include "Screenshot.h"
#include "platform/Localization.h"
#include "ui/kit/ActivityOverlay.h"
#include "ui/kit/AttributedText.h"
#include "ui/kit/FlagViewX.h"
#include "ui/kit/ImageRegistry.h"
#include "ui/kit/NoResultViewX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXActivityIndicator.h"
#include "ui/kit/QVXBadgeView.h"
#include "ui/kit/QVXCheckToggleButton.h"
#include "ui/kit/QVXChoiceButton.h"
#include "ui/kit/QVXClickableTextField.h"
#include "ui/kit/QVXFlatButton.h"
#include "ui/kit/QVXHelper.h"
#include "ui/kit/QVXHomeButton.h"
#include "ui/kit/QVXHomeRoundButton.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/QVXScroller.h"
#include "ui/kit/QVXSearchButton.h"
#include "ui/kit/QVXSwitch.h"
#include "ui/kit/QVXTableHeaderCell.h"
#include "ui/kit/QVXTintedSegmentedControl.h"
#include "ui/kit/QVXToggleButton.h"
#include "ui/kit/ScaledImageView.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/UnderlinedLabel.h"

#include <QEnterEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTableWidget>
#include <QtTest>

using namespace qv;

namespace {

// Returns a widget without a parent, so the caller must own it or give it one: the slots wrap it
// in a unique_ptr, and busy() also reparents one into another sheet. The auto fill matters there,
// because a plain child widget does not paint its palette's Window colour by itself.
QWidget* sheet(QSize size, const QColor& background) {
    auto* w = new QWidget;
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, background);
    w->setPalette(pal);
    w->resize(size);
    return w;
}

// The label belongs to parent and has a fixed box of 190 by 14, which fits the 200-pixel columns
// used below. A caption on a dark background has to be given its own colour, as tiles() does.
void caption(QWidget* parent, const QString& text, int x, int y,
             QColor color = QVColors::textOnBackground()) {
    auto* label = new QLabel(text, parent);
    label->setFont(UIDefs::fontOfSize(11));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    label->setGeometry(x, y, 190, 14);
}

// A white glyph on clear, for tinting.
QPixmap glyph(int side) {
    QPixmap p(side, side);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    // Sizes scale with side: at 40 the pen is 5 wide, the ring spans 4.8 to 24.8 and the handle
    // runs from 22.4 to 35.2 on both axes. The handle starts close to the ring's lower right edge,
    // so the two strokes join.
    painter.setPen(QPen(Qt::black, side / 8.0, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(side * 0.12, side * 0.12, side * 0.5, side * 0.5));
    painter.drawLine(QPointF(side * 0.56, side * 0.56), QPointF(side * 0.88, side * 0.88));
    return p;
}

// A table header that draws its sections with the kit's header cells.
class CellHeader : public QHeaderView {
public:
    explicit CellHeader(QWidget* parent)
        : QHeaderView(Qt::Horizontal, parent) {}
    // One cell per column, looked up by logical section index, so the order here must match the
    // table's columns.
    QList<QVXTableHeaderCell> cells;

protected:
    // The base painting is not called, so a section shows what its cell draws and nothing of the
    // style's header. A section without a cell stays unpainted rather than reading past the list.
    void paintSection(QPainter* painter, const QRect& rect, int index) const override {
        if (index >= 0 && index < cells.size())
            cells.at(index).draw(*painter, QRectF(rect));
    }
    QSize sizeHint() const override { return {QHeaderView::sizeHint().width(), 34}; }
};

} // namespace

// Pictures for the eye only: nothing here can fail, so nothing runs without a folder for them.
class TestControlsGallery : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A skip in initTestCase makes Qt Test skip the other slots too, so one check covers the
    // class. A variable that is set but empty counts as missing.
    void initTestCase() {
        if (qEnvironmentVariableIsEmpty("QV_SCREENSHOT_DIR"))
            QSKIP("screenshots only");
    }
    void badges();
    void flatButtons();
    void busy();
    void flagsAndHeaders();
    void styledText();
    void controls();
    void tiles();
};

void TestControlsGallery::badges() {
    std::unique_ptr<QWidget> s(sheet(QSize(620, 120), QVColors::lightBackground2()));
    struct Row {
        QString label;
        qint64 number;
        qint64 numMax;
        QColor color;
        float border;
        bool empty;
    };
    // The rows cover a number within its maximum, one above it, two and three digits with a
    // maximum of 0, a border, and zero with and without drawEmpty.
    const QList<Row> rows = {{"3", 3, 9, Qt::black, 0, false},
                             {"12, max 9", 12, 9, QVColors::red(), 0, false},
                             {"99", 99, 0, QVColors::blue(), 0, false},
                             {"100", 100, 0, QVColors::purple(), 0, false},
                             {"ring 2", 5, 9, QVColors::green(), 2, false},
                             {"0", 0, 9, QVColors::red(), 0, false},
                             {"0, drawEmpty", 0, 9, QVColors::orange(), 0, true}};
    for (int i = 0; i < rows.size(); ++i) {
        const Row& r = rows.at(i);
        // Columns are 86 pixels apart and a badge sits 10 to the right of its caption: the last
        // one, i = 6, starts at 24 + 516 = 540 and ends at 570 on a sheet 620 wide.
        caption(s.get(), r.label, 14 + i * 86, 20);
        auto* badge = new QVXBadgeView(s.get());
        badge->setNumMax(r.numMax);
        badge->setFontSize(16);
        badge->setColor(r.color);
        badge->setBorderSize(r.border);
        badge->setDrawEmpty(r.empty);
        badge->setNumber(r.number);
        badge->setGeometry(24 + i * 86, 50, 30, 30);
    }
    s->show();
    // The picture has to wait until the window is exposed. On a timeout QVERIFY returns from the
    // slot, no picture is saved, and the unique_ptr still frees the sheet.
    QVERIFY(QTest::qWaitForWindowExposed(s.get()));
    test::saveScreenshot(s.get(), QStringLiteral("kit_badges"));
}

void TestControlsGallery::flatButtons() {
    // Room for four columns of 200 and six rows of 74 plus margins, 820 by 474. The same steps are
    // repeated in make() and in the controls placed by hand below, so they have to change
    // together.
    std::unique_ptr<QWidget> s(sheet(QSize(4 * 200 + 20, 6 * 74 + 30), QVColors::lightBackground2()));
    // Puts a captioned green button in a grid cell and returns it, so the caller sets just what
    // differs. Column 3, row 1 gives x = 614 and y = 102, with the caption at 86. The sheet owns
    // the button.
    auto make = [&](int col, int row, const QString& label, const QString& title) {
        const int x = 14 + col * 200, y = 28 + row * 74;
        caption(s.get(), label, x, y - 16);
        auto* b = new QVXFlatButton(s.get());
        b->setGeometry(x, y, 180, 42);
        b->setText(title);
        b->setColor(QVColors::green());
        b->setTextColor(Qt::white);
        return b;
    };
    make(0, 0, QStringLiteral("rest, bottom strip"), QStringLiteral("Play"));
    make(1, 0, QStringLiteral("pressed"), QStringLiteral("Play"))->setDown(true);
    make(2, 0, QStringLiteral("disabled"), QStringLiteral("Play"))->setEnabled(false);
    auto* dim = make(3, 0, QStringLiteral("disabled, dimWhenDisabled"), QStringLiteral("Play"));
    dim->setDimWhenDisabled(true);
    dim->setEnabled(false);

    auto* plain = make(0, 1, QStringLiteral("no strip, radius 12"), QStringLiteral("Validate"));
    plain->setBorderColor(std::nullopt);
    plain->setColor(QVColors::blue());
    plain->setCornerRadius(12);
    auto* square = make(1, 1, QStringLiteral("notRounded"), QStringLiteral("Validate"));
    square->setNotRounded(true);
    square->setColor(QVColors::purple());
    // Apart from their titles, this button and the next share their settings, including the
    // selected colour, and differ in setSelected alone, so the pair shows what selection changes.
    auto* selected = make(2, 1, QStringLiteral("plain, selected colour"), QStringLiteral("Selected"));
    selected->setShowBottomBorder(false);
    selected->setBorderColor(std::nullopt);
    selected->setColor(Qt::white);
    selected->setTextColor(QVColors::buttonGrey());
    selected->setSelectedColor(QVColors::orange());
    selected->setSelected(true);
    auto* unselected = make(3, 1, QStringLiteral("plain, unselected"), QStringLiteral("Unselected"));
    unselected->setShowBottomBorder(false);
    unselected->setBorderColor(std::nullopt);
    unselected->setColor(Qt::white);
    unselected->setTextColor(QVColors::buttonGrey());
    unselected->setSelectedColor(QVColors::orange());

    for (int i = 0; i < 2; ++i) {
        auto* tab = make(i, 2, i ? QStringLiteral("arrowTop") : QStringLiteral("arrowTop, selected"),
                         QStringLiteral("Results"));
        tab->setArrowTop(true);
        tab->setColor(QVColors::darkBlue());
        tab->setSelected(i == 0);
        auto* down =
            make(2 + i, 2, i ? QStringLiteral("arrowBottom") : QStringLiteral("arrowBottom, selected"),
                 QStringLiteral("Rankings"));
        down->setArrowBottom(true);
        down->setColor(QVColors::red());
        down->setSelected(i == 0);
    }

    const QPixmap icon = glyph(18);
    auto* left = make(0, 3, QStringLiteral("forceCenterY, image left"), QStringLiteral("Search"));
    left->setForceCenterY(true);
    left->setImage(icon);
    left->setImagePosition(QVXFlatButton::ImagePosition::ImageLeft);
    left->setSelectionColor(Qt::white);
    left->setTextColor(Qt::white);
    auto* right = make(1, 3, QStringLiteral("forceCenterY, image right"), QStringLiteral("Search"));
    right->setForceCenterY(true);
    right->setImage(icon);
    right->setImagePosition(QVXFlatButton::ImagePosition::ImageRight);
    right->setSelectionColor(QVColors::orange());
    auto* cut = make(2, 3, QStringLiteral("forceCenterY, cut"),
                     QStringLiteral("Extraordinarilylongtitlewithoutspaces"));
    cut->setForceCenterY(true);
    auto* above = make(3, 3, QStringLiteral("alignBottom: icon above"), QStringLiteral("Search"));
    // The taller button still fits its row: it ends at 250 + 56 = 306, and the captions of the
    // next row start at 308.
    above->setGeometry(above->x(), above->y(), 180, 56);
    above->setAlignBottom(true);
    above->setImage(icon);
    above->setSelectionColor(Qt::white);
    above->setFont(UIDefs::fontOfSize(12));

    auto* rightAligned = make(0, 4, QStringLiteral("textAlign right"), QStringLiteral("Right"));
    rightAligned->setTextAlign(QVXFlatButton::AlignRight);
    auto* margin = make(1, 4, QStringLiteral("marginLeft"), QStringLiteral("Margin left"));
    margin->setMarginLeft(true);
    // The plain title reads "hidden" so that the picture gives it away if it is drawn in place of
    // the attributed text.
    auto* attributed = make(2, 4, QStringLiteral("attributedText"), QStringLiteral("hidden"));
    QTextCharFormat bold;
    bold.setFont(UIDefs::boldFontOfSize(15));
    bold.setForeground(Qt::white);
    QTextCharFormat small;
    small.setFont(UIDefs::fontOfSize(11));
    small.setForeground(QColor(255, 255, 255, 200));
    AttributedText title(QStringLiteral("12 "), bold);
    title.append(QStringLiteral("deals"), small);
    attributed->setAttributedText(title);
    // A choice button is another class, so make() cannot build it; its position repeats the sum
    // for column 3, row 4, which is 614 and 324.
    auto* choice = new QVXChoiceButton(s.get());
    caption(s.get(), QStringLiteral("choice button"), 14 + 3 * 200, 28 + 4 * 74 - 16);
    choice->setGeometry(14 + 3 * 200, 28 + 4 * 74, 180, 42);
    choice->setColor(Qt::white);
    choice->setChoices(QStringList{QStringLiteral("North"), QStringLiteral("East"), QStringLiteral("South")});
    choice->selectChoice(0);
    QTest::mouseClick(choice, Qt::LeftButton);

    // The loop runs over decorations 1 to 5, hence d - 1 in the position. The last button ends at
    // x = 414, leaving the rest of the row to the search button at 554.
    for (int d = 1; d <= 5; ++d) {
        const int x = 14 + (d - 1) * 90, y = 28 + 5 * 74;
        auto* deco = new QVXFlatButton(s.get());
        deco->setGeometry(x, y, 40, 20);
        deco->setColor(QVColors::buttonGrey());
        deco->setDecoration(d);
        caption(s.get(), QStringLiteral("decoration %1").arg(d), x, y - 16);
    }
    auto* search = new QVXSearchButton(s.get());
    caption(s.get(), QStringLiteral("search button"), 14 + 3 * 200 - 60, 28 + 5 * 74 - 16);
    search->setGeometry(14 + 3 * 200 - 60, 28 + 5 * 74 - 2, search->sizeHint().width() + 10,
                        search->sizeHint().height());

    s->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.get()));
    test::saveScreenshot(s.get(), QStringLiteral("kit_flat_buttons"));
}

void TestControlsGallery::busy() {
    std::unique_ptr<QWidget> s(sheet(QSize(760, 250), QVColors::lightBackground2()));
    for (int i = 0; i < 4; ++i) {
        const int x = 14 + i * 94;
        auto* spinner = new QVXActivityIndicator(QRect(x, 30, 50, 50), s.get());
        spinner->show();
        // Ticks are made by hand, so spinner i has moved on by i steps, from none for the first to
        // three for the last, without waiting for a timer.
        for (int t = 0; t < i; ++t)
            spinner->timerTick();
        caption(s.get(), QStringLiteral("lit %1").arg(i), x, 12);
    }
    auto* bare = new QVXActivityIndicator(QRect(14 + 4 * 94, 30, 50, 50), s.get());
    bare->setDrawBackground(false);
    bare->show();
    caption(s.get(), QStringLiteral("no plate"), 14 + 4 * 94, 12);

    auto* button = new QVXFlatButton(s.get());
    button->setGeometry(14, 120, 220, 110);
    button->setText(QStringLiteral("Join the tournament"));
    button->setColor(QVColors::blue());
    button->setTextColor(Qt::white);
    caption(s.get(), QStringLiteral("overlay with veil, size 0"), 14, 102);
    // The overlay goes on a button here and on a line edit below. As the captions tell, the third
    // argument chooses the veil and the last one the size.
    ActivityOverlay::showActivityIndicator(button, QVColors::orange(), true, 0);

    auto* field = new QLineEdit(QStringLiteral("Searching players…"), s.get());
    field->setGeometry(260, 120, 220, 110);
    caption(s.get(), QStringLiteral("clear overlay, size 1"), 260, 102);
    ActivityOverlay::showActivityIndicator(field, QVColors::orange(), false, 1);

    auto* list = sheet(QSize(240, 110), QVColors::darkBlue());
    // The inner sheet is created without a parent and is handed to the outer one, which then
    // deletes it. Setting the parent moves a widget to the origin, so the geometry has to come
    // after.
    list->setParent(s.get());
    list->setGeometry(506, 120, 240, 110);
    caption(s.get(), QStringLiteral("no-result view"), 506, 102);
    auto* empty = new NoResultViewX(QRect(50, 50, 240, 110), list);
    empty->message()->setText(QStringLiteral("No tournament matches your search. Try another name."));

    s->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.get()));
    test::saveScreenshot(s.get(), QStringLiteral("kit_busy"));
}

void TestControlsGallery::flagsAndHeaders() {
    std::unique_ptr<QWidget> s(sheet(QSize(640, 260), QVColors::lightBackground2()));
    // XX is not assigned to a country, so the last flag shows what the view does with such a code.
    const QStringList codes = {QStringLiteral("FR"), QStringLiteral("UK"), QStringLiteral("EU"),
                               QStringLiteral("XX")};
    for (int i = 0; i < codes.size(); ++i) {
        const int x = 14 + i * 80;
        auto* flag = new FlagViewX(s.get());
        flag->setGeometry(x, 30, 40, 40);
        flag->setFlag(codes.at(i));
        flag->setBorder(i == 1);
        caption(s.get(), codes.at(i) + (i == 1 ? QStringLiteral(", border") : QString()), x, 12);
    }

    auto* table = new QTableWidget(3, 5, s.get());
    table->setGeometry(14, 90, 612, 156);
    auto* header = new CellHeader(table);
    // The five cells vary in what they carry: a localised title, a band colour, a flag in place of
    // a title, a long title, and a right-aligned one.
    QVXTableHeaderCell player(L(QStringLiteral("PlayerMaj")));
    QVXTableHeaderCell band(QStringLiteral("Score"));
    band.setBgColor(QVColors::QVColorMainGreenLight());
    QVXTableHeaderCell flagged(QString{});
    flagged.setCountryCode(QStringLiteral("FR"));
    QVXTableHeaderCell cut(QStringLiteral("A very long column title"), true);
    QVXTableHeaderCell wrapped(QStringLiteral("Rank"), false, Qt::AlignRight);
    header->cells = {player, band, flagged, cut, wrapped};
    // The table deletes its old header here and takes over the new one. Column widths are kept by
    // the header, so setting them before this line would lose them with the old one.
    table->setHorizontalHeader(header);
    table->verticalHeader()->hide();
    table->setColumnWidth(0, 160);
    table->setColumnWidth(1, 110);
    table->setColumnWidth(2, 80);
    table->setColumnWidth(3, 100);
    table->setColumnWidth(4, 100);
    const QStringList names = {QStringLiteral("alice"), QStringLiteral("bob"), QStringLiteral("carol")};
    // Columns 2 and 3 get no items and stay blank under their headers. The scores come out as
    // 62.50, 58.25 and 54.00, and the table takes ownership of the items.
    for (int r = 0; r < names.size(); ++r) {
        table->setItem(r, 0, new QTableWidgetItem(names.at(r)));
        table->setItem(r, 1, new QTableWidgetItem(QString::number(62.5 - r * 4.25, 'f', 2)));
        table->setItem(r, 4, new QTableWidgetItem(QString::number(r + 1)));
    }
    s->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.get()));
    test::saveScreenshot(s.get(), QStringLiteral("kit_flags_headers"));
}

void TestControlsGallery::styledText() {
    std::unique_ptr<QWidget> s(sheet(QSize(520, 150), Qt::white));
    auto* label = new QLabel(s.get());
    QPixmap picture(260, 90);
    picture.fill(Qt::white);
    {
        // The block ends the painter before the pixmap is handed to the label; a pixmap should not
        // be copied while a painter is still active on it.
        QPainter p(&picture);
        QTextCharFormat text;
        text.setFont(UIDefs::fontOfSize(16));
        text.setForeground(QVColors::textOnBackground());
        const QPixmap suit = ImageRegistry::named(QStringLiteral("s-24-2c"));
        // Both lines use the same text format and the same picture at 16 by 16, and differ in how
        // the picture is appended. Drawn 34 pixels apart in boxes 30 high, they can be compared
        // one above the other.
        AttributedText plain(QStringLiteral("Standing "), text);
        plain.appendImage(suit, QSizeF(16, 16), text);
        plain.append(QStringLiteral(" on the line"), text);
        plain.draw(p, QRectF(0, 0, 260, 30));
        AttributedText centred(QStringLiteral("Lowered "), text);
        centred.appendCenteredImage(suit, QSizeF(16, 16), 0, text);
        centred.append(QStringLiteral(" onto the line"), text);
        centred.draw(p, QRectF(0, 34, 260, 30));
    }
    label->setPixmap(picture);
    label->setGeometry(14, 30, 260, 90);
    caption(s.get(), QStringLiteral("plain and centred pictures"), 14, 10);

    auto* rounded = new QVXRoundedButton(QRect(300, 40, 200, 50), s.get());
    QTextCharFormat red;
    red.setFont(UIDefs::boldFontOfSize(16));
    red.setForeground(QVColors::red());
    QTextCharFormat grey;
    grey.setFont(UIDefs::fontOfSize(13));
    grey.setForeground(QVColors::buttonGrey());
    AttributedText title(QStringLiteral("7 "), red);
    title.append(QStringLiteral("new duels"), grey);
    rounded->setAttributedTitle(title);
    rounded->setUseAttribuated(true);
    caption(s.get(), QStringLiteral("rounded button, styled title"), 300, 10);
    s->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.get()));
    test::saveScreenshot(s.get(), QStringLiteral("kit_styled_text"));
}

void TestControlsGallery::controls() {
    std::unique_ptr<QWidget> s(sheet(QSize(820, 330), QVColors::lightBackground2()));
    // Adds the caption and returns the control's top left corner, so it can be called right where
    // the geometry is set. Calling it twice for one cell would stack two captions. Column 2, row 1
    // gives the point 414, 98.
    auto at = [&](int col, int row, const QString& label) {
        const QPoint p(14 + col * 200, 26 + row * 72);
        caption(s.get(), label, p.x(), p.y() - 16);
        return p;
    };
    for (int i = 0; i < 2; ++i) {
        auto* toggle = new QVXToggleButton(s.get());
        toggle->setTitleStr(i ? QStringLiteral("My friends") : QStringLiteral("All"));
        toggle->setSelected(i == 0);
        toggle->setColor(QVColors::blue());
        const QPoint p = at(i, 0, i ? QStringLiteral("toggle, off") : QStringLiteral("toggle, on"));
        toggle->setGeometry(QRect(p, QSize(150, 32)));
    }
    auto* segments = new QVXTintedSegmentedControl(s.get());
    segments->setColor(QVColors::purple());
    segments->setGreenParenthesis(true);
    // The middle title has a count in brackets for the green setting to act on, and the last is
    // far longer than its share of the 380 pixels, so the picture shows how a title is cut.
    for (const char* title : {"Day", "Friends (12)", "Federation with a very long name"})
        segments->addButtonWithTitle(QString::fromUtf8(title));
    segments->setSelectedIndex(1);
    segments->setGeometry(
        QRect(at(2, 0, QStringLiteral("segments, green count, cut title")), QSize(380, 30)));

    const QList<std::pair<QString, bool>> switches = {{QStringLiteral("switch off"), false},
                                                      {QStringLiteral("switch on"), true}};
    for (int i = 0; i < 2; ++i) {
        auto* sw = new QVXSwitch(QRect(at(i, 1, switches.at(i).first), QSize(50, 30)), s.get());
        sw->setInitialState(switches.at(i).second);
    }
    for (int i = 0; i < 2; ++i) {
        auto* sw = new QVXSwitch(
            QRect(at(2 + i, 1, i ? QStringLiteral("defaultColor, on") : QStringLiteral("defaultColor, off")),
                  QSize(60, 30)),
            s.get());
        sw->defaultColor();
        sw->setInitialState(i == 1);
    }
    auto* square = new QVXSwitch(QRect(at(0, 2, QStringLiteral("not rounded")), QSize(50, 30)), s.get());
    square->setIsRounded(false);
    square->setInitialState(true);

    // One caption serves both check toggles, so the point is kept and the second toggle is moved
    // 40 to the right, to x = 254, rather than calling at() again.
    const QPoint checks = at(1, 2, QStringLiteral("check toggle off / on"));
    for (int i = 0; i < 2; ++i) {
        auto* check = new QVXCheckToggleButton(s.get());
        check->setGeometry(QRect(checks + QPoint(i * 40, 0), QSize(24, 24)));
        check->setInitialState(i == 1);
    }
    auto* link = new QVXClickableTextField(s.get());
    link->setText(QStringLiteral("Team Aces"));
    link->setFont(UIDefs::fontOfSize(15));
    link->setUnderline(true);
    link->setGeometry(QRect(at(2, 2, QStringLiteral("clickable text, underlined")), QSize(150, 24)));
    auto* chip = new QVXClickableTextField(s.get());
    chip->setText(QStringLiteral("  12 connected  "));
    chip->setBgColor(QVColors::QVColorMainOrangeLight());
    chip->setGeometry(QRect(at(3, 2, QStringLiteral("clickable text, background")), QSize(130, 24)));

    auto* under = new UnderlinedLabel(s.get());
    under->setText(QStringLiteral("NORTH"));
    under->setAlignment(Qt::AlignCenter);
    under->setUnderline(true);
    under->setGeometry(QRect(at(0, 3, QStringLiteral("underlined label")), QSize(100, 24)));
    auto* area = new QWidget(s.get());
    area->setGeometry(QRect(at(1, 3, QStringLiteral("thin scrollers, dimmed and hovered")), QSize(120, 50)));
    for (int i = 0; i < 2; ++i) {
        auto* bar = new QVXScroller(Qt::Vertical, area);
        bar->setRange(0, 100);
        bar->setPageStep(30);
        bar->setValue(20 + i * 40);
        // A zero duration leaves no fade to wait for, so the hover look can be in a picture taken
        // right after.
        bar->setFadeDuration(0);
        bar->setGeometry(i * 30, 0, 15, 50);
        if (i) {
            // Hover is imitated by sending the enter event straight to the second bar, so the real
            // mouse pointer is not needed. sendEvent returns after delivery and does not take
            // ownership, so the event can live on the stack.
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QCoreApplication::sendEvent(bar, &enter);
        }
    }
    s->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.get()));
    test::saveScreenshot(s.get(), QStringLiteral("kit_controls"));
}

void TestControlsGallery::tiles() {
    std::unique_ptr<QWidget> s(sheet(QSize(760, 300), QVColors::darkBlue()));
    // The number picks the state: 1 sets the tile down, 2 disables it, and 0 does neither.
    const QList<std::pair<QString, int>> looks = {
        {QStringLiteral("normal"), 0}, {QStringLiteral("pressed"), 1}, {QStringLiteral("disabled"), 2}};
    for (int i = 0; i < looks.size(); ++i) {
        auto* tile = new QVXHomeButton(s.get());
        tile->setText(QStringLiteral("Tournaments"));
        tile->setColor(QVColors::orange());
        tile->setGeometry(14 + i * 220, 30, 200, 100);
        tile->setDown(looks.at(i).second == 1);
        tile->setEnabled(looks.at(i).second != 2);
        caption(s.get(), QStringLiteral("home button, ") + looks.at(i).first, 14 + i * 220, 10, Qt::white);
    }
    const QStringList names = {QStringLiteral("Friends"), QStringLiteral("Messages"),
                               QStringLiteral("Rankings")};
    for (int i = 0; i < names.size(); ++i) {
        auto* round = new QVXHomeRoundButton(s.get());
        round->setGeometry(14 + i * 130, 170, 110, 100);
        round->imageView()->setPixmap(QVXHelper::ipMaskedImage(glyph(40), Qt::white));
        round->label()->setText(names.at(i));
        round->rightBadge()->setFontSize(13);
        // The badges get one digit, two digits and zero. The tile with zero is also the one with
        // showNew set, so that mark and a number do not meet on one tile.
        round->rightBadge()->setNumber(i == 0 ? 3 : i == 1 ? 14 : 0);
        round->setShowNew(i == 2);
    }
    auto* small = new QVXHomeRoundButton(s.get());
    // The icon and the outer box match the three tiles before it, so the picture shows what a
    // diameter of 45 changes. Its x of 420 leaves a gap after the third tile, which ends at 384.
    small->setRoundWidth(45);
    small->setGeometry(420, 170, 110, 100);
    small->imageView()->setPixmap(QVXHelper::ipMaskedImage(glyph(40), Qt::white));
    small->label()->setText(QStringLiteral("diameter 45"));
    small->rightBadge()->setNumber(2);
    s->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.get()));
    test::saveScreenshot(s.get(), QStringLiteral("kit_tiles"));
}

QTEST_MAIN(TestControlsGallery)
#include "tst_controlsgallery.moc"
