/*
 * Checks the colour palette, the hex parser, the colours per category and the fonts against fixed
 * expectations. Colours are named by string in the data tables, and entry turns a name into the
 * address of the palette object, so a test can check the value of a colour as well as which object
 * it is. Each _data slot fills a table, and Qt Test runs the slot of the same name once per row.
 */
#include "PaletteEntries.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"

#include <QFontInfo>
#include <QSet>
#include <QtTest>

using namespace qv;

class TestPalette : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void components_data();
    void components();
    void entriesAreDistinctObjectsExceptTheAlias();
    void lightColors();
    void fromHex_data();
    void fromHex();
    void categoryColors_data();
    void categoryColors();
    void fonts();
};

namespace {
// Gives the address of the palette object itself, not of a copy, which the category test needs for
// its pointer comparison. The list is a temporary, but the pointer taken from it outlives the
// loop. An unknown name gives nullptr.
const QColor* entry(const QString& name) {
    for (const auto& [n, c] : test::paletteEntries())
        if (n == name)
            return c;
    return nullptr;
}
} // namespace

void TestPalette::components_data() {
    // Values are streamed into a row in the order of these columns, and their types must match: a
    // name, then four doubles from 0 to 1.
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("r");
    QTest::addColumn<double>("g");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("a");
    // For colours given in steps of 255: 112 becomes 112 / 255, about 0.439. Alpha is full.
    auto i = [](const char* n, int r, int g, int b) {
        QTest::newRow(n) << QString::fromLatin1(n) << r / 255.0 << g / 255.0 << b / 255.0 << 1.0;
    };
    // For colours given as fractions, which need not fall on a step of 1/255.
    auto f = [](const char* n, double r, double g, double b) {
        QTest::newRow(n) << QString::fromLatin1(n) << r << g << b << 1.0;
    };
    // For the light variants: the components of the base colour with an alpha of a quarter.
    auto l = [](const char* n, int r, int g, int b) {
        QTest::newRow(n) << QString::fromLatin1(n) << r / 255.0 << g / 255.0 << b / 255.0 << 0.25;
    };
    i("backgroundColor", 255, 255, 255);
    f("outlineGrey", 0.76, 0.77, 0.81);
    f("outlineGreyDarkBg", 0.27, 0.27, 0.27);
    f("chatBgLeft", 0.91, 0.91, 0.91);
    f("chatBgMessage", 0.45, 0.65, 0.08);
    f("textPlaceholder", 0.8, 0.8, 0.82);
    i("textPlaceholder2", 112, 117, 120);
    f("textfieldOutline", 0.85, 0.85, 0.85);
    f("QVColorMainDarkBlueMedium", 0.27, 0.33, 0.36);
    f("mediumGrey", 0.81, 0.83, 0.84);
    f("cardRed", 0.82, 0.12, 0.15);
    f("BlueFacebook", 0.26, 0.4, 0.7);
    i("tapis", 47, 68, 3);
    f("alertColor", 0.09, 0, 1);
    i("textOnBackground", 33, 38, 44);
    i("text", 33, 38, 44);
    f("chatMeColor", 0.33, 0.69, 0.8);
    i("vulColorRed", 252, 99, 99);
    i("vulColorGreen", 208, 255, 148);
    i("vulColorGreen2", 97, 156, 54);
    // The same numbers as lightBackground, since both names return one object.
    i("QVReportDealColor", 230, 230, 230);
    f("blueWhale", 0.11, 0.2, 0.25);
    i("green", 0, 163, 54);
    i("blue", 12, 135, 176);
    i("purple", 73, 69, 145);
    i("orange", 255, 150, 0);
    i("red", 229, 47, 29);
    f("darkBlue", 0.03, 0.27, 0.49);
    i("lightBackground", 230, 230, 230);
    i("lightBackgroundDark", 0, 0, 0);
    i("darkBackground", 33, 38, 44);
    f("darkBackground2", 0.11, 0.13, 0.15);
    i("connectedGreen", 201, 249, 0);
    f("profilePurple", 0.31, 0.22, 0.53);
    f("buttonGrey", 0.27, 0.33, 0.36);
    i("averageGrey", 150, 150, 150);
    f("QVLiveButtonMediumGrey", 0.44, 0.46, 0.47);
    f("rowHighlightColor", 0.95, 0.95, 0.95);
    i("overlayBackground", 0, 0, 0);
    i("QVColorLightGrey", 220, 220, 220);
    f("QVColorMainMenuSeparator", 0.2, 0.2, 0.2);
    f("QVColorNewLightGrey", 0.89, 0.91, 0.92);
    f("BlueFocus", 0.73, 0.84, 1);
    f("QVColorPEBlue", 0.38, 0.69, 0.8);
    f("QVPlaceholderColor", 0.72, 0.72, 0.72);
    i("QVColorVul", 97, 156, 54);
    i("lightBackground2", 237, 239, 242);
    f("helpColor", 0.24, 0.24, 0.23);
    l("QVColorMainRedLight", 229, 47, 29);
    l("QVColorMainPurpleLight", 73, 69, 145);
    l("QVColorMainOrangeLight", 255, 150, 0);
    l("QVColorMainGreenLight", 0, 163, 54);
    // Written out because l takes only whole steps of 255 and f fixes alpha at 1. The components
    // are those of darkBlue.
    QTest::newRow("QVColorMainDarkBlueLight")
        << QStringLiteral("QVColorMainDarkBlueLight") << 0.03 << 0.27 << 0.49 << 0.25;
}

void TestPalette::components() {
    QFETCH(QString, name);
    QFETCH(double, r);
    QFETCH(double, g);
    QFETCH(double, b);
    QFETCH(double, a);
    const QColor* c = entry(name);
    // Returns on an unknown name, so the null pointer is not dereferenced below.
    QVERIFY2(c, qPrintable(name));
    // redF and the others convert from other colour models without notice, so the model is checked
    // on its own.
    QCOMPARE(c->spec(), QColor::Rgb);
    // About 0.00024: wider than the rounding of 16-bit components, but narrower than that of 8-bit
    // ones. A 0.76 stored as 194 / 255 = 0.7608 would be off by 0.0008 and fail.
    const double eps = 1.0 / 4096;
    QVERIFY2(std::abs(c->redF() - r) < eps, qPrintable(QString::number(c->redF())));
    QVERIFY2(std::abs(c->greenF() - g) < eps, qPrintable(QString::number(c->greenF())));
    QVERIFY2(std::abs(c->blueF() - b) < eps, qPrintable(QString::number(c->blueF())));
    QVERIFY2(std::abs(c->alphaF() - a) < eps, qPrintable(QString::number(c->alphaF())));
}

void TestPalette::entriesAreDistinctObjectsExceptTheAlias() {
    const auto entries = test::paletteEntries();
    // 53 names for 52 objects, as one name is an alias. A new entry raises both numbers and needs
    // a row in components_data, which has 53 rows as well.
    QCOMPARE(entries.size(), 53);
    QSet<const QColor*> objects;
    for (const auto& [name, color] : entries) {
        // Left out by name, so that a second pair sharing an object would show up as a count below
        // 52.
        if (name != QLatin1String("QVReportDealColor"))
            objects.insert(color);
    }
    QCOMPARE(objects.size(), 52);
    QCOMPARE(&QVColors::QVReportDealColor(), &QVColors::lightBackground());
    QCOMPARE(QVColors::green(), QColor(0, 163, 54));
    // Equal values, separate entries.
    QCOMPARE(QVColors::text(), QVColors::darkBackground());
    QVERIFY(&QVColors::text() != &QVColors::textOnBackground());
    QVERIFY(&QVColors::text() != &QVColors::darkBackground());
    QVERIFY(&QVColors::QVColorVul() != &QVColors::vulColorGreen2());
    QVERIFY(&QVColors::buttonGrey() != &QVColors::QVColorMainDarkBlueMedium());
    QCOMPARE(QVColors::lightBackgroundDark(), QColor(0, 0, 0));
    QVERIFY(&QVColors::lightBackgroundDark() != &QVColors::overlayBackground());
}

void TestPalette::lightColors() {
    // Starting from half alpha shows that the result is set to 0.25 and not scaled: halving would
    // turn the opaque orange below into 0.5, and a factor of 0.25 would turn this colour into
    // 0.125.
    QColor half = QColor::fromRgbF(0.2f, 0.4f, 0.6f, 0.5f);
    const QColor light = QVColors::lightColorWithColor(half);
    // Components are held in 16 bits.
    QVERIFY(std::abs(light.alphaF() - 0.25) < 1e-4);
    QCOMPARE(light.redF(), half.redF());
    QCOMPARE(light.blueF(), half.blueF());
    QVERIFY(std::abs(QVColors::lightColorWithColor(QVColors::orange()).alphaF() - 0.25) < 1e-4);
    const QColor& greenLight = QVColors::QVColorMainGreenLight();
    // rgb() reports full alpha whatever the colour holds, so the quarter alpha does not disturb
    // the comparison.
    QCOMPARE(greenLight.rgb(), QVColors::green().rgb());
}

void TestPalette::fromHex_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    // Packed as 0xRRGGBB. In rows that are not valid the number is a filler and is not compared.
    QTest::addColumn<int>("rgb");
    QTest::newRow("hash") << "#FF9600" << true << 0xFF9600;
    QTest::newRow("bare") << "FF9600" << true << 0xFF9600;
    QTest::newRow("lower") << "ff9600" << true << 0xFF9600;
    QTest::newRow("three digits") << "#FFF" << false << 0;
    QTest::newRow("seven digits") << "FF96000" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("only hash") << "#" << false << 0;
    // Only one hash is dropped. What is left, "#12345", has six characters but does not start with
    // a digit.
    QTest::newRow("two hashes") << "##12345" << false << 0;
    // Six characters are required, but not six digits: parsing ends at the first z, and 0x12 lands
    // in the blue component.
    QTest::newRow("stops at first non-digit") << "12zzzz" << true << 0x12;
    // The prefix counts towards the six characters, so only four digits remain and red is 0.
    QTest::newRow("0x prefix") << "0x12AB" << true << 0x12AB;
    QTest::newRow("leading blank") << " 12345" << true << 0x12345;
    QTest::newRow("no digit") << "zz1234" << false << 0;
    // Five digits and one emoji make six characters, though the emoji takes two UTF-16 units and
    // QString::size() would give 7.
    QTest::newRow("emoji counts as one") << QString::fromUtf8("12345\xF0\x9F\x98\x80") << true << 0x12345;
}

void TestPalette::fromHex() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, rgb);
    const std::optional<QColor> c = QVColors::fromHex(text);
    QCOMPARE(c.has_value(), valid);
    // A rejected text has no colour to look into, so the optional is read only here.
    if (valid) {
        // rgb() carries alpha in its top byte; the mask removes it before comparing with 0xRRGGBB.
        QCOMPARE(c->rgb() & 0xFFFFFF, QRgb(rgb));
        QCOMPARE(c->alphaF(), 1.0f);
    }
}

void TestPalette::categoryColors_data() {
    QTest::addColumn<qint64>("category");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("light");
    // The three lists together hold each number from -1 to 32 once, so a category that changes
    // colour moves from one list to another. The loop variable is qint64 because a value must have
    // the type of its column.
    for (qint64 c : {1, 9, 10, 15, 29})
        QTest::addRow("%lld", c) << c << "orange"
                                 << "QVColorMainOrangeLight";
    for (qint64 c : {6, 8, 11, 12, 13, 14, 17, 18, 19, 20, 21, 23, 24, 25, 26, 27, 28, 30, 31})
        QTest::addRow("%lld", c) << c << "green"
                                 << "QVColorMainGreenLight";
    // Empty names stand for "no colour", including the values just outside the range at -1 and 32.
    for (qint64 c : {-1, 0, 2, 3, 4, 5, 7, 16, 22, 32})
        QTest::addRow("%lld", c) << c << QString() << QString();
}

void TestPalette::categoryColors() {
    QFETCH(qint64, category);
    QFETCH(QString, plain);
    QFETCH(QString, light);
    // Compares pointers: the function has to return the palette entry itself, and an equal colour
    // held elsewhere would fail. Category 1 must give the address of orange.
    QCOMPARE(UIDefs::colorForCategory(category, false), plain.isEmpty() ? nullptr : entry(plain));
    QCOMPARE(UIDefs::colorForCategory(category, true), light.isEmpty() ? nullptr : entry(light));
}

void TestPalette::fonts() {
    QCOMPARE(UIDefs::buttonFont(), UIDefs::fontOfSize(18));
    // Sizes are in pixels, not points.
    QCOMPARE(UIDefs::buttonFont().pixelSize(), 18);
    QCOMPARE(UIDefs::legendFont(), UIDefs::lightFontOfSize(12));
    QCOMPARE(UIDefs::boldLegendFont(), UIDefs::boldFontOfSize(12));
    QCOMPARE(UIDefs::buttonFontSmall(), UIDefs::fontOfSize(18));
    QCOMPARE(UIDefs::blockFontSize(), 16.0);

    struct Face {
        QFont font;
        QFont::Weight weight;
        bool italic;
    };
    // The names do not match Qt's weights one to one: semi-bold is Medium here, and ultra-light is
    // ExtraLight.
    const Face faces[] = {{UIDefs::fontOfSize(14), QFont::Normal, false},
                          {UIDefs::italicFontOfSize(14), QFont::Normal, true},
                          {UIDefs::semiBoldFontOfSize(14), QFont::Medium, false},
                          {UIDefs::lightItalicFontOfSize(14), QFont::Light, true},
                          {UIDefs::boldFontOfSize(14), QFont::Bold, false},
                          {UIDefs::lightFontOfSize(14), QFont::Light, false},
                          {UIDefs::ultraLightFontOfSize(14), QFont::ExtraLight, false}};
    for (const Face& face : faces) {
        // QFontInfo describes the font really used after matching, so a face that is not available
        // shows up as another family, weight or slant, while QFont would just repeat the request.
        const QFontInfo info(face.font);
        QCOMPARE(info.family(), QStringLiteral("Inter"));
        QCOMPARE(info.weight(), int(face.weight));
        QCOMPARE(info.italic(), face.italic);
        QCOMPARE(info.pixelSize(), 14);
    }
    QCOMPARE(UIDefs::buttonFontBig().pixelSize(), 30);
    QCOMPARE(UIDefs::buttonHelpFont().pixelSize(), 28);
}

QTEST_MAIN(TestPalette)
#include "tst_palette.moc"
