/*
 * Checks which picture names a bid or contract is built from, that those names exist in the image
 * registry, and that pictures come out at the size asked for. Numbers go into BidArt, which
 * answers with a main name, an overlay and a badge; ImageRegistry then confirms or draws them. The
 * gallery test paints the pictures on one sheet and saves a screenshot for the eye. Localized
 * picture names depend on the language, which is set once before the tests run.
 */
#include "Screenshot.h"
#include "model/BridgeHelper.h"
#include "model/Contract.h"
#include "platform/Localization.h"
#include "ui/kit/AttributedText.h"
#include "ui/kit/BidArt.h"
#include "ui/kit/BridgeDisplay.h"
#include "ui/kit/ImageRegistry.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"

#include <QPainter>
#include <QWidget>
#include <QtTest>

using namespace qv;

namespace {

// Looks the picture name up under LocalizedHelpers, so the result can change with the language set
// at the time of the call.
QString helper(const char* key) {
    return L(QString::fromLatin1(key), QStringLiteral("LocalizedHelpers"));
}

// Every bid and series picture on a sheet, with a commented line of a lesson under them.
class Gallery : public QWidget {
public:
    QSize sizeHint() const override { return {900, 870}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), QVColors::lightBackground2());
        p.setFont(UIDefs::semiBoldFontOfSize(13));
        p.setPen(QVColors::textOnBackground());
        // y is the running top edge: heading and row draw at it and then move it down, so the
        // order of the calls below is the order on the sheet.
        int y = 16;
        const auto heading = [&](const QString& text) {
            p.drawText(QPointF(20, y + 13), text);
            y += 22;
        };
        const auto row = [&](const QStringList& names, qreal side, qreal gap) {
            qreal x = 20;
            for (const QString& name : names) {
                const QSizeF own = ImageRegistry::naturalSize(name);
                // Scales by height and keeps the proportions: a picture of 96 by 48 with side 32
                // becomes 64 by 32, and x then moves on by 64 plus the gap.
                const QSizeF size = own * (side / own.height());
                p.drawPixmap(QRectF(QPointF(x, y), size), ImageRegistry::named(name, size), QRectF());
                x += size.width() + gap;
            }
            y += int(side) + 8;
        };
        for (const QString& prefix : {QStringLiteral("fl_"), QString()}) {
            heading(prefix.isEmpty() ? QStringLiteral("Bids") : QStringLiteral("Flat bids"));
            for (int level = 1; level <= 7; ++level) {
                QStringList names;
                for (QChar strain : QStringLiteral("CDHSN"))
                    names << prefix + QString::number(level) + strain;
                // A level takes 118 pixels: three cells at a pitch of 38 make 114, and 4 separate
                // it from the next. Strains 0 to 2 fill the upper row, 3 and 4 the lower one.
                qreal x = 20 + (level - 1) * 118;
                // Five strains stacked per level, no-trump with its overlay.
                for (int i = 0; i < 5; ++i) {
                    const QRectF r(x + (i % 3) * 38, y + (i / 3) * 38, 36, 36);
                    p.drawPixmap(r, ImageRegistry::named(names.at(i), r.size()), QRectF());
                    // Index 4 is N in CDHSN. Its overlay is a picture of its own with the same
                    // prefix and has to be drawn after the bid, or the bid would cover it.
                    if (i == 4)
                        p.drawPixmap(r, ImageRegistry::named(prefix + helper("bid_SA"), r.size()), QRectF());
                }
            }
            // Two rows at a pitch of 38 plus a gap of 8 make 84.
            y += 84;
            row({prefix + helper("bid_pass"), prefix + QStringLiteral("X"), prefix + QStringLiteral("XX"),
                 prefix + helper("bid_pass_large")},
                36, 8);
        }
        heading(QStringLiteral("Contracts, forfeit, alert, no-trump icon"));
        qreal x = 20;
        // Levels count from 0 and strains follow CDHSN, so (3, 3) is 4S and (2, 4) is 3N. The
        // third number picks the badge: none for 0, X for 1, XX for 2. The pair (7, 5) is a pass,
        // and a default contract gives the forfeit picture.
        for (const Contract& c : {Contract(3, 3, 0, 0), Contract(2, 4, 1, 1), Contract(5, 1, 2, 2),
                                  Contract(7, 5, 0, -1), Contract()}) {
            p.drawPixmap(QPointF(x, y), BidArt::imageForContract(c, QSizeF(48, 48)));
            x += 58;
        }
        p.drawPixmap(QPointF(x, y + 14), ImageRegistry::named(QStringLiteral("icon-alerte")));
        p.drawPixmap(QPointF(x + 32, y + 16), ImageRegistry::named(helper("bid_icon")));
        y += 60;
        for (const QString& suffix : {QString(), QStringLiteral("B"), QStringLiteral("S")}) {
            heading(suffix.isEmpty() ? QStringLiteral("Series") : QStringLiteral("Series, %1").arg(suffix));
            QStringList names;
            for (const QString& code : BridgeHelper::serieNames())
                names << code + suffix;
            row(names, 32, 3);
        }
        // A few at full size, where the details show.
        row({QStringLiteral("SNCB"), QStringLiteral("S11RB"), QStringLiteral("S05B"), QStringLiteral("S01RB"),
             QStringLiteral("TOPB"), QStringLiteral("fl_4H"), QStringLiteral("3D"), QStringLiteral("XX")},
            96, 12);
        heading(QStringLiteral("Lesson text"));
        // The sentence mixes suits with cards, bids, a pass and a redouble; {foo} is there as an
        // unknown code, expected to stay as written.
        const auto text = BridgeDisplay::attribuatedTextFrom(QStringLiteral(
            "West leads the {S}K against {4SX1}. Holding {H}AQ and {D}KJ, declarer passes "
            "{PA} only after partner's {3N}, a {XX} would have been a {N} request; {foo} stays."));
        AttributedText lesson = *text;
        QTextCharFormat format;
        format.setFont(UIDefs::fontOfSize(15));
        format.setForeground(QVColors::textOnBackground());
        lesson.addFormat(format);
        lesson.draw(p, QRectF(20, y, 560, 120));
    }
};

} // namespace

class TestBidArt : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest runs this before the data functions, so the names helper() puts into their rows are
    // already the English ones.
    void initTestCase() { Localization::shared().setLanguage(QStringLiteral("en")); }

    void bidNames_data() {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<qint64>("color");
        QTest::addColumn<bool>("border");
        QTest::addColumn<bool>("largePass");
        QTest::addColumn<QString>("main");
        QTest::addColumn<QString>("overlay");
        // The value is the level minus one and the color an index into CDHSN: 2 and 1 give "3D".
        // Without a border the name takes the "fl_" prefix.
        QTest::newRow("flat 3D") << qint64(2) << qint64(1) << false << false << "fl_3D"
                                 << "";
        QTest::newRow("plain 3D") << qint64(2) << qint64(1) << true << false << "3D"
                                  << "";
        // No-trump needs two pictures, and both carry the prefix or both go without it.
        QTest::newRow("flat 3NT") << qint64(2) << qint64(4) << false << false << "fl_3N"
                                  << "fl_" + helper("bid_SA");
        QTest::newRow("plain 7NT") << qint64(6) << qint64(4) << true << false << "7N" << helper("bid_SA");
        QTest::newRow("pass") << qint64(7) << qint64(5) << false << false << "fl_" + helper("bid_pass") << "";
        QTest::newRow("large pass") << qint64(7) << qint64(5) << true << true << helper("bid_pass_large")
                                    << "";
        QTest::newRow("double") << qint64(8) << qint64(5) << false << false << "fl_X"
                                << "";
        QTest::newRow("redouble") << qint64(9) << qint64(5) << true << false << "XX"
                                  << "";
        // Strain 5 holds calls instead of levels: 7 is a pass, 8 a double, 9 a redouble. Value 11
        // there, strain 6, and value 7 with strain 4 (level 8) match no picture and must give
        // empty names.
        QTest::newRow("strain 5 value 11") << qint64(11) << qint64(5) << false << false << ""
                                           << "";
        QTest::newRow("strain 6") << qint64(2) << qint64(6) << false << false << ""
                                  << "";
        QTest::newRow("level 8") << qint64(7) << qint64(4) << false << false << ""
                                 << "";
    }
    void bidNames() {
        QFETCH(qint64, value);
        QFETCH(qint64, color);
        QFETCH(bool, border);
        QFETCH(bool, largePass);
        QFETCH(QString, main);
        QFETCH(QString, overlay);
        const BidArt::Layers layers = BidArt::layersForBid(value, color, border, largePass);
        QCOMPARE(layers.main, main);
        QCOMPARE(layers.overlay, overlay);
        QVERIFY(layers.badge.isEmpty());
        // Empty names are the expected answer for bids without a picture, so they skip the
        // registry check. A name that is well formed but has no picture behind it fails here.
        for (const QString& name : {main, overlay})
            QVERIFY2(name.isEmpty() || ImageRegistry::contains(name), qPrintable(name));
    }

    void contracts() {
        // For a contract the third number ends up in the badge, apart from the main name, so
        // doubling leaves "fl_4S" as it is.
        const BidArt::Layers redoubled = BidArt::layersForContract(Contract(3, 3, 2, 0), false);
        QCOMPARE(redoubled.main, QStringLiteral("fl_4S"));
        QCOMPARE(redoubled.badge, QStringLiteral("XX"));
        QCOMPARE(BidArt::layersForContract(Contract(3, 3, 2, 0), true).main, QStringLiteral("4S"));
        // The badge takes the lower right quarter: 40 by 30 halves to 20 by 15, starting at (20,
        // 15).
        QCOMPARE(BidArt::badgeRect(QRectF(0, 0, 40, 30)), QRectF(20, 15, 20, 15));
        QCOMPARE(BidArt::layersForContract(Contract(1, 2, 1, 0), false).badge, QStringLiteral("X"));
        QVERIFY(BidArt::layersForContract(Contract(1, 2, 0, 0), false).badge.isEmpty());
        // A level or strain of -1 is enough to make a forfeit, even when the other number is
        // valid.
        for (const Contract& forfeit : {Contract(), Contract(-1, 3, 0, 0), Contract(3, -1, 0, 0)})
            QCOMPARE(BidArt::layersForContract(forfeit, false).main, QStringLiteral("forfait"));

        const QPixmap picture = BidArt::imageForContract(Contract(3, 3, 2, 0), QSizeF(22, 22));
        QCOMPARE(picture.deviceIndependentSize(), QSizeF(22, 22));
        QVERIFY(!BidArt::imageForContract(Contract(), QSizeF(35, 35)).isNull());
        // Unlike a forfeit, which has its own picture, value 11 with strain 5 has no name at all,
        // so the result is a null pixmap.
        QVERIFY(BidArt::imageForContract(Contract(11, 5, 0, 0), QSizeF(35, 35)).isNull());
    }

    void series() {
        const QPixmap stored = BidArt::imageForSerie(QStringLiteral("S05"), QSizeF(48, 48));
        // Equal cache keys mean the same pixmap data. At 48 by 48, the natural size of the "S"
        // variant, the stored picture comes back as it is; at 30 by 30 a new one has to be made.
        QCOMPARE(stored.cacheKey(), ImageRegistry::named(QStringLiteral("S05S")).cacheKey());
        const QPixmap redrawn = BidArt::imageForSerie(QStringLiteral("S05"), QSizeF(30, 30));
        QCOMPARE(redrawn.deviceIndependentSize(), QSizeF(30, 30));
        QVERIFY(redrawn.cacheKey() != stored.cacheKey());
        QVERIFY(BidArt::imageForSerie(QStringLiteral("S12"), QSizeF(48, 48)).isNull());
        for (const QString& code : BridgeHelper::serieNames()) {
            QCOMPARE(ImageRegistry::naturalSize(code + QLatin1Char('S')), QSizeF(48, 48));
            QVERIFY(ImageRegistry::contains(code));
            // The "B" variant must be wider than the plain one, since callers choose it to get the
            // larger picture.
            QVERIFY(ImageRegistry::naturalSize(code + QLatin1Char('B')).width() >
                    ImageRegistry::naturalSize(code).width());
        }
    }

    void namedPictures() {
        int count = 0;
        for (const QString& prefix : {QStringLiteral("fl_"), QString()}) {
            // contains() adds 1 for a hit and 0 for a miss, so one missing picture makes the total
            // fall short. A prefix has 7 * 5 = 35 bids and 5 further pictures, which makes 80 for
            // the two prefixes.
            for (int level = 1; level <= 7; ++level)
                for (QChar strain : QStringLiteral("CDHSN"))
                    count += ImageRegistry::contains(prefix + QString::number(level) + strain);
            for (const QString& name : {QStringLiteral("X"), QStringLiteral("XX"), helper("bid_pass"),
                                        helper("bid_pass_large"), helper("bid_SA")})
                count += ImageRegistry::contains(prefix + name);
        }
        QCOMPARE(count, 2 * (35 + 5));
        for (const QString& name :
             {QStringLiteral("forfait"), QStringLiteral("icon-alerte"), helper("bid_icon")})
            QVERIFY2(ImageRegistry::contains(name), qPrintable(name));
    }

    void gallery() {
        Gallery g;
        g.resize(g.sizeHint());
        g.show();
        // The screenshot waits until the window is exposed, so that the sheet is on screen when it
        // is taken.
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        test::saveScreenshot(&g, QStringLiteral("bid_pictures"));
    }
};

QTEST_MAIN(TestBidArt)
#include "tst_bidart.moc"
