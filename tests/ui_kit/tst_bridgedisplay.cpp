/*
 * Checks how BridgeDisplay turns bridge tags, contracts, leads, results and rankings into rich
 * text, pictures, colours and label contents. Expected words and picture sizes are partly literals
 * and partly looked up through L() and ImageRegistry, so a change of translation or artwork does
 * not break those rows. The language, default locale and number formatters are fixed once before
 * the first test, and forms such as "1,534" depend on them. Notation settings are shared state as
 * well: the test that installs its own removes them before it compares anything.
 */
#include "model/Contract.h"
#include "model/NotationSettings.h"
#include "model/NumberFormat.h"
#include "platform/Localization.h"
#include "records/Tournament.h"
#include "ui/kit/BridgeDisplay.h"
#include "ui/kit/ImageRegistry.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"

#include <QLabel>
#include <QLocale>
#include <QtTest>

using namespace qv;

namespace {

// U+FFFC, the Unicode object replacement character, holds the place of a picture in the text.
// Comparing text() therefore checks where the pictures stand as well as the words.
const QChar kObject(0xFFFC);

// The size an attachment is shown at. An explicit size wins; an empty one falls back to the
// picture's device-independent size, so a 32-pixel pixmap with a ratio of 2 counts as 16.
QSizeF shownSize(const AttributedText::Attachment& a) {
    return a.size.isEmpty() ? a.image.deviceIndependentSize() : a.size;
}

// A format that carries nothing but the font, so a pixel size read back later from the produced
// text can only be the one passed in here.
QTextCharFormat fontAttributes(int pixelSize) {
    QTextCharFormat f;
    QFont font = UIDefs::fontOfSize(float(pixelSize));
    f.setFont(font);
    return f;
}

// Settings that differ from French display; leads() installs them to show that the order of rank
// and suit does not follow them.
class UsFaces : public NotationSettings {
public:
    QString cardGame() const override { return QStringLiteral("us"); }
    bool levFrenchDisplay() const override { return false; }
};

} // namespace

// Qt Test runs the private slots in order of declaration. A slot ending in _data supplies the rows
// for the slot of the same name, which then runs once for each row.
class TestBridgeDisplay : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        Localization::shared().setLanguage(QStringLiteral("en"));
        // Changing the default affects only QLocale objects constructed afterwards, which is why
        // the formatters are reset after this line and not before.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        resetNumberFormatters();
    }

    // An empty size in a row means that the tag has no picture.
    void imageForBalise_data() {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QSizeF>("size");
        QTest::newRow("spade") << "{S}" << QSizeF(16, 16);
        QTest::newRow("club") << "{C}" << QSizeF(16, 16);
        // The no-trump picture has a localised name, so its size is looked up instead of written
        // as a number.
        QTest::newRow("no trump") << "{N}" << ImageRegistry::naturalSize(L("bid_icon", "LocalizedHelpers"));
        QTest::newRow("double") << "{X}" << QSizeF(22, 22);
        QTest::newRow("redouble") << "{XX}" << QSizeF(22, 22);
        QTest::newRow("contract") << "{4SX1}" << QSizeF(22, 22);
        QTest::newRow("pass") << "{PA}" << QSizeF(22, 22);
        QTest::newRow("lower-case suit reads as no contract") << "{s}" << QSizeF();
        QTest::newRow("word") << "{foo}" << QSizeF();
        QTest::newRow("empty") << "{}" << QSizeF();
    }
    void imageForBalise() {
        QFETCH(QString, tag);
        QFETCH(QSizeF, size);
        const QPixmap image = BridgeDisplay::imageForBalise(tag);
        // The picture must be missing exactly when the row expects none; the size is compared only
        // when there is a picture to measure.
        QCOMPARE(image.isNull(), size.isEmpty());
        if (!image.isNull())
            QCOMPARE(image.deviceIndependentSize(), size);
    }

    void taggedText() {
        // Positions count in the finished text, not in the tagged source: the two suits take 0 and
        // 1, the space 2, the digit 3 and the no-trump picture 4, although its tag starts at 8 in
        // the source.
        const auto text = BridgeDisplay::attribuatedTextFrom(QStringLiteral("{S}{H} 4{N}"));
        // A failed QVERIFY leaves the test function, so the optional is not dereferenced below
        // when it is empty.
        QVERIFY(text);
        QCOMPARE(text->text(), QString(kObject) + kObject + QStringLiteral(" 4") + kObject);
        QCOMPARE(text->attachments().size(), 3);
        QCOMPARE(text->attachments().at(0).position, 0);
        QCOMPARE(text->attachments().at(1).position, 1);
        QCOMPARE(text->attachments().at(2).position, 4);
        // Suits stand on the baseline, other pictures are centred on the line.
        QVERIFY(!text->attachments().at(0).centered);
        QVERIFY(text->attachments().at(2).centered);
        QCOMPARE(text->alignment(), Qt::AlignJustify);

        // Empty and absent input both give no text at all, not an attributed text of length zero.
        QCOMPARE(BridgeDisplay::attribuatedTextFrom(QString()), std::nullopt);
        QCOMPARE(BridgeDisplay::attribuatedTextFrom(std::nullopt), std::nullopt);
        // A tag without a picture shows its text; an unterminated one runs to the end.
        const auto words = BridgeDisplay::attribuatedTextFrom(QStringLiteral("Bid {foo} then {4S"));
        QCOMPARE(words->text(), QStringLiteral("Bid foo then ") + kObject);
        const auto lines = BridgeDisplay::attribuatedTextFrom(QStringLiteral("a\n {s}"));
        // The lower-case suit has no picture but still becomes a symbol: U+2660 followed by
        // U+FE0F, the selector for emoji presentation. The line break and the space before it
        // survive.
        QCOMPARE(lines->text(), QStringLiteral(u"a\n \u2660\uFE0F"));
    }

    // The Contract arguments read as level less one, denomination from 0 for clubs to 4 for no
    // trump, 0 to 2 for undoubled to redoubled, and declarer, where 0 is N, 3 is W and -1 is
    // nobody. Contract(2, 4, 0, 0) is thus 3NT by N.
    void contractPieces_data() {
        QTest::addColumn<Contract>("contract");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<QSizeF>>("pictures");
        const QString sep = QStringLiteral("  ");
        QTest::newRow("4S doubled by W")
            << Contract(3, 3, 1, 3) << "4" + QString(kObject) + kObject + sep + "W"
            << QList<QSizeF>{QSizeF(16, 16), QSizeF(17, 17)};
        // No trump is written as a localised word here, so this row expects no pictures.
        QTest::newRow("3NT by N") << Contract(2, 4, 0, 0) << "3" + L("SA") + sep + "N" << QList<QSizeF>{};
        QTest::newRow("6C redoubled, no declarer")
            << Contract(5, 0, 2, -1) << "6" + QString(kObject) + kObject + sep
            << QList<QSizeF>{QSizeF(16, 16), QSizeF(17, 17)};
        // The separator is written even when there is neither a contract nor a declarer around it.
        QTest::newRow("empty") << Contract() << sep << QList<QSizeF>{};
    }
    void contractPieces() {
        QFETCH(Contract, contract);
        QFETCH(QString, text);
        QFETCH(QList<QSizeF>, pictures);
        const AttributedText out =
            BridgeDisplay::toAttrString(contract, fontAttributes(20), QStringLiteral("  "));
        QCOMPARE(out.text(), text);
        QList<QSizeF> sizes;
        for (const auto& a : out.attachments())
            sizes << shownSize(a);
        // Sizes are compared in text order, suit before double. A 20-pixel font gives 16 for the
        // suit and 17 for the double.
        QCOMPARE(sizes, pictures);
        // The attributes' font covers every piece.
        for (const auto& range : out.formats())
            QCOMPARE(range.format.font().pixelSize(), 20);
    }

    void contractPicture() {
        // Without a separator argument the whole contract becomes a single picture instead of a
        // row of pieces.
        const AttributedText picture = BridgeDisplay::toAttrString(Contract(3, 3, 2, 1), fontAttributes(20));
        QCOMPARE(picture.text(), QString(kObject));
        QCOMPARE(shownSize(picture.attachments().first()), QSizeF(35, 35));
        // Without a font the pictures keep their own sizes.
        const AttributedText plain = BridgeDisplay::toAttrString(Contract(3, 3, 1, 1), {}, QString());
        QCOMPARE(shownSize(plain.attachments().at(0)), ImageRegistry::naturalSize("s-24-2c"));
        QCOMPARE(shownSize(plain.attachments().at(1)), ImageRegistry::naturalSize("X"));
    }

    void leads() {
        // The rank letter T is written out as "10", so the suit picture follows two characters,
        // not one.
        const auto small = BridgeDisplay::stringForEntame(QStringLiteral("TH"), 14.0f);
        QCOMPARE(small->text(), QStringLiteral("10") + kObject);
        QCOMPARE(shownSize(small->attachments().first()), QSizeF(12, 12));
        QCOMPARE(small->alignment(), Qt::AlignHCenter);
        QCOMPARE(small->formats().first().format.foreground().color(), QVColors::textOnBackground());

        NotationSettings::install(std::make_shared<UsFaces>());
        const auto large =
            BridgeDisplay::stringForEntame(QStringLiteral("KD"), UIDefs::fontOfSize(20), Qt::red);
        // Removed before the comparisons, because a failing QCOMPARE returns at once and would
        // leave these settings in force for later tests.
        NotationSettings::install(nullptr);
        // English leads put the rank first whatever the faces.
        QCOMPARE(large->text(), L("cardK") + kObject);
        QCOMPARE(shownSize(large->attachments().first()), QSizeF(16, 16));

        QCOMPARE(BridgeDisplay::stringForEntame(std::nullopt, 12.0f), std::nullopt);
        // A lead without a suit gives a present but empty text, unlike a missing lead, which gives
        // none.
        QVERIFY(BridgeDisplay::stringForEntame(QStringLiteral("K"), 12.0f)->isEmpty());
    }

    void colours() {
        // The letter names a vulnerable side rather than one seat: E makes player 3 red as well,
        // while player 2 stays green. The indexes 4 and -1 get no colour.
        QCOMPARE(BridgeDisplay::colorForPlayerOnGreenBackground(0, u'N'), QVColors::vulColorRed());
        QCOMPARE(BridgeDisplay::colorForPlayerOnGreenBackground(1, u'N'), QVColors::vulColorGreen());
        QCOMPARE(BridgeDisplay::colorForPlayerOnGreenBackground(4, u'A'), std::nullopt);
        QCOMPARE(BridgeDisplay::colorForPlayerOnWhiteBackground(3, "E"), QVColors::vulColorRed());
        QCOMPARE(BridgeDisplay::colorForPlayerOnWhiteBackground(2, "E"), QVColors::vulColorGreen2());
        QCOMPARE(BridgeDisplay::colorForPlayerOnWhiteBackground(-1, "A"), std::nullopt);
        // The boundary belongs to green: 0.5 for result type 1 and 0 for type 2.
        QCOMPARE(BridgeDisplay::colorForResult(0.49, 1), QVColors::red());
        QCOMPARE(BridgeDisplay::colorForResult(0.5, 1), QVColors::green());
        QCOMPARE(BridgeDisplay::colorForResult(-1, 2), QVColors::red());
        QCOMPARE(BridgeDisplay::colorForResult(0, 2), QVColors::green());
        // NaN fails every ordered comparison, so red here means that green has to be earned by
        // reaching the boundary.
        QCOMPARE(BridgeDisplay::colorForResult(qQNaN(), 2), QVColors::red());
    }

    void seriesDictionaries() {
        QCOMPARE(BridgeDisplay::seriesImageDictionary().size(), 25);
        QCOMPARE(BridgeDisplay::largeSeriesImageDictionary().value("TOP").deviceIndependentSize(),
                 ImageRegistry::naturalSize("TOPB"));
        // Equal cache keys show that both are the same pixmap, which equal sizes alone would not.
        QCOMPARE(BridgeDisplay::smallSeriesImageDictionary().value("S05R").cacheKey(),
                 ImageRegistry::named("S05RS").cacheKey());
    }

    void ranks() {
        QCOMPARE(BridgeDisplay::rankStringForTournament(nullptr), QString());
        Tournament t;
        t.setNbTotalPlayer(1534);
        QCOMPARE(BridgeDisplay::rankStringForTournament(&t), QStringLiteral("1,534 ") + L("playersMin"));
        auto result = std::make_shared<TournamentResultForPlayer>();
        result->setNbDealPlayed(3);
        result->setRank(12);
        result->setNbTotalPlayer(1534);
        // The tournament refers to this same object, so the later changes made through result show
        // up in t without setting it again.
        t.setResult(result);
        QCOMPARE(BridgeDisplay::rankStringForTournament(&t), QStringLiteral("12 / 1,534"));
        QLabel label;
        label.setVisible(false);
        BridgeDisplay::setRank(&t, &label, UIDefs::fontOfSize(13), {}, Qt::blue, Qt::AlignRight);
        // The label writes the total without a thousands separator, while the string form above
        // has one.
        QCOMPARE(label.text(), QStringLiteral("12 / 1534"));
        QCOMPARE(label.alignment(), Qt::AlignRight);
        QCOMPARE(label.palette().color(QPalette::WindowText), QColor(Qt::blue));
        result->setRank(-1);
        QCOMPARE(BridgeDisplay::rankStringForTournament(&t), QStringLiteral("- / 1,534"));
        // A total of zero drops the second half along with its slash.
        result->setNbTotalPlayer(0);
        QCOMPARE(BridgeDisplay::rankStringForTournament(&t), QStringLiteral("-"));
        // With no deals played the result is passed over and the tournament's own player count is
        // shown, in the singular for 1.
        result->setNbDealPlayed(0);
        t.setNbTotalPlayer(1);
        QCOMPARE(BridgeDisplay::rankStringForTournament(&t), QStringLiteral("1 ") + L("Player"));
    }

    void labelFillers() {
        QLabel label;
        label.setAlignment(Qt::AlignCenter);
        // An unplayed result shows a fixed word and leaves the label's alignment alone; the left
        // alignment passed in takes effect only in the played case below.
        BridgeDisplay::setResult(0.5, 1, false, &label, UIDefs::fontOfSize(13), {}, Qt::black, Qt::AlignLeft);
        QCOMPARE(label.text(), L("unplayedMasc"));
        QCOMPARE(label.alignment(), Qt::AlignCenter);
        BridgeDisplay::setResult(0.5, 1, true, &label, UIDefs::fontOfSize(13), {}, Qt::black, Qt::AlignLeft);
        QCOMPARE(label.text(), QStringLiteral("50%"));
        QCOMPARE(label.alignment(), Qt::AlignLeft);
        BridgeDisplay::setDeal(1, 12, true, &label, {}, {}, Qt::black, Qt::AlignLeft, false);
        QCOMPARE(label.text(), "1 " + L("DealMin") + " / 12");
        BridgeDisplay::setDeal(1, 1200, false, &label, {}, {}, Qt::black, Qt::AlignLeft, false);
        QCOMPARE(label.text(), "1200 " + L("Deals"));
        BridgeDisplay::setRank(-1, 40, &label, {}, {}, Qt::black, Qt::AlignLeft);
        QCOMPARE(label.text(), QStringLiteral("- / 40"));
        // A rank of 3 is hidden when the total is zero, since there is nothing to rank against.
        BridgeDisplay::setRank(3, 0, &label, {}, {}, Qt::black, Qt::AlignLeft);
        QCOMPARE(label.text(), QStringLiteral("-"));
        BridgeDisplay::setText(QStringLiteral("<b>a</b>"), QStringLiteral("b"), &label, {}, {}, Qt::black,
                               Qt::AlignLeft, true);
        QCOMPARE(label.text(), QStringLiteral("<b>a</b> b"));
        // Plain text keeps the tags in the string visible as characters instead of turning them
        // into bold type.
        QCOMPARE(label.textFormat(), Qt::PlainText);
    }
};

// The main function supplies the application object that pixmaps and labels need. The moc output
// is included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestBridgeDisplay)
#include "tst_bridgedisplay.moc"
