#include "FakeSources.h"
#include "model/NumberFormat.h"
#include "platform/Localization.h"
#include "ui/kit/ImageLoader.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXHelper.h"
#include "ui/kit/UIDefs.h"

#include <QLocale>
#include <QtTest>

using namespace qv;

namespace {

// An attachment takes up one character of the text, U+FFFC, so the expected strings contain one of
// these for each picture.
const QChar kObjectReplacement(0xFFFC);

// Answers inside load(), as a careless loader might.
class ImmediateLoader : public ImageLoader {
public:
    // Tells a refused address, which leaves this at 0, from one that was loaded but gave no
    // picture.
    int loads = 0;
    void load(const QUrl&, Completion completion) override {
        ++loads;
        // The 8 by 6 size is what imageAsync() looks for to know that the picture came from here.
        completion(test::solidImage(Qt::green, QSize(8, 6)));
    }
};

QTextCharFormat attributesOfSize(int pixelSize) {
    QTextCharFormat f;
    f.setFont(UIDefs::fontOfSize(float(pixelSize)));
    return f;
}

QPixmap solidAttachment(int w, int h, QColor color = Qt::red) {
    QPixmap p(w, h);
    p.fill(color);
    return p;
}

} // namespace

class TestQVXHelper : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        // Expected strings such as "1,234" and "50.00" use the en_US group and decimal marks. The
        // locale is set before the formatters are reset, so that those used by the tests follow it
        // and not the machine's own settings.
        Localization::shared().setLanguage(QStringLiteral("en"));
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        resetNumberFormatters();
    }
    // Runs after every data row too, so a loader installed by one row can't answer the next.
    void cleanup() { ImageLoader::install(nullptr); }

    void texts() {
        // 47 characters is the longest value kept whole: a 48th is cut off, leaving the same 47. A
        // null string gives no value at all, not an empty one.
        const QString s47(47, u'a');
        QCOMPARE(QVXHelper::reduceConvValue(s47), s47);
        QCOMPARE(QVXHelper::reduceConvValue(s47 + u'b'), s47);
        QCOMPARE(QVXHelper::reduceConvValue(QString()), std::nullopt);
        // Index 3 still has a letter; 4 lies past the last one and gives an empty string.
        QCOMPARE(QVXHelper::getLetterForPlayer(3), L("W"));
        QCOMPARE(QVXHelper::getLetterForPlayer(4), QString());
    }

    void playersNum() {
        QVERIFY(QVXHelper::stringForPlayersNum(0, UIDefs::fontOfSize(14), Qt::black).isEmpty());
        const AttributedText twelve = QVXHelper::stringForPlayersNum(12, UIDefs::fontOfSize(14), Qt::blue);
        // The count is followed by one attachment, here 12 by 12 beside a 14 pixel font. A count
        // of 0 gives an empty text without the picture.
        QCOMPARE(twelve.text(), QStringLiteral("12") + kObjectReplacement);
        QCOMPARE(twelve.attachments().first().size, QSizeF(12, 12));
        QVERIFY(!twelve.attachments().first().centered);
        QCOMPARE(twelve.alignment(), Qt::AlignHCenter);
        QCOMPARE(twelve.formats().last().format.foreground().color(), QColor(Qt::blue));
    }

    // A count of 1 takes a word of its own, other counts share the plural, and thousands are
    // grouped.
    void deals_data() {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("one") << qint64(1) << "1 " + L("DealMin");
        QTest::newRow("two") << qint64(2) << "2 " + L("Deals");
        QTest::newRow("grouped") << qint64(1234) << "1,234 " + L("Deals");
    }
    void deals() {
        QFETCH(qint64, count);
        QFETCH(QString, text);
        // With a ratio of 1 the word after the number shrinks from 20 to 16 pixels while the
        // number keeps its size.
        const AttributedText out = QVXHelper::attrStringForNbDeals(count, attributesOfSize(20), 1.0f);
        QCOMPARE(out.text(), text);
        QCOMPARE(out.formats().first().format.font().pixelSize(), 20);
        QCOMPARE(out.formats().last().format.font().pixelSize(), 16);
    }

    // Type 1 is a fraction shown as a percentage with two decimals, so 0.5 becomes 50.00. Type 2
    // is shown as it is, -2.0 becoming -2, and the space before its unit belongs to the first
    // part.
    void results_data() {
        QTest::addColumn<double>("result");
        QTest::addColumn<qint64>("type");
        QTest::addColumn<QString>("big");
        QTest::addColumn<QString>("small");
        QTest::newRow("whole") << 1.0 << qint64(1) << "100.00"
                               << "%";
        QTest::newRow("half") << 0.5 << qint64(1) << "50.00"
                              << "%";
        QTest::newRow("imp") << -2.0 << qint64(2) << "-2 " << L("IMP");
    }
    void results() {
        QFETCH(double, result);
        QFETCH(qint64, type);
        QFETCH(QString, big);
        QFETCH(QString, small);
        const AttributedText out = QVXHelper::attrStringForResult(result, type, attributesOfSize(18), 0.0f);
        QCOMPARE(out.text(), big + small);
        // A ratio of 0 keeps one size.
        QCOMPARE(out.formats().last().format.font().pixelSize(), 18);
        // The unit is a format run of its own even when both sizes agree. For "50.00" it starts at
        // character 5.
        QCOMPARE(out.formats().last().start, int(big.size()));
    }

    void help() {
        // Without a colour the mark falls back to the one for text on the background.
        const AttributedText mark = QVXHelper::attrStringForHelp(std::nullopt);
        QCOMPARE(mark.text(), QStringLiteral("?"));
        QCOMPARE(mark.formats().first().format.foreground().color(), QVColors::textOnBackground());
        QCOMPARE(mark.formats().first().format.font().pixelSize(), UIDefs::buttonHelpFont().pixelSize());
        QCOMPARE(QVXHelper::attrStringForHelp(QColor(Qt::red)).formats().first().format.foreground().color(),
                 QColor(Qt::red));
    }

    // A placeholder is matched without regard to case, may have other characters inside, and
    // swallows the rest of the text when it isn't closed. Without a picture it is removed, but the
    // spaces on both sides stay, hence the double space in "a  b".
    void placeholders_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("withImage");
        QTest::addColumn<QString>("expected");
        const QString o(kObjectReplacement);
        QTest::newRow("at start") << "%image% first" << true << o + " first";
        QTest::newRow("adjacent") << "a %IMAGE%%image% b" << true << "a " + o + o + " b";
        QTest::newRow("anything between") << "x%imXXage%y" << true << "x" + o + "y";
        QTest::newRow("unterminated") << "go %image here" << true << "go " + o;
        QTest::newRow("without image") << "a %image% b" << false << "a  b";
        QTest::newRow("no placeholder") << "plain" << true << "plain";
    }
    void placeholders() {
        QFETCH(QString, text);
        QFETCH(bool, withImage);
        QFETCH(QString, expected);
        const auto out = QVXHelper::attributedString(text, withImage ? solidAttachment(10, 10) : QPixmap(),
                                                     attributesOfSize(15));
        QVERIFY(out);
        QCOMPARE(out->text(), expected);
        for (const auto& a : out->attachments())
            QVERIFY(a.centered);
        QCOMPARE(out->formats().first().format.font().pixelSize(), 15);
        // An empty text gives no value even though a picture is supplied.
        QCOMPARE(QVXHelper::attributedString(QString(), solidAttachment(1, 1), {}), std::nullopt);
    }

    void images() {
        const QPixmap source = solidAttachment(40, 20);
        // Fractions of a pixel are dropped, so 10.9 by 5.2 becomes 10 by 5.
        const QPixmap resized = QVXHelper::imageResize(source, QSizeF(10.9, 5.2));
        QCOMPARE(resized.size(), QSize(10, 5));
        QCOMPARE(resized.devicePixelRatio(), 1.0);
        QVERIFY(QVXHelper::imageResize(QPixmap(), QSizeF(4, 4)).isNull());

        QCOMPARE(QVXHelper::partOfImage(source, QRectF(5, 5, 10, 4)).size(), QSize(10, 4));
        // A part with no width or no height gives a null pixmap.
        QVERIFY(QVXHelper::partOfImage(source, QRectF(5, 5, 10, 0)).isNull());
        QVERIFY(QVXHelper::partOfImage(source, QRectF(5, 5, 0, 3)).isNull());

        const QImage masked = QVXHelper::ipMaskedImageNamed("picto_player", Qt::blue).toImage();
        QVERIFY(!masked.isNull());
        QVERIFY(QVXHelper::ipMaskedImageNamed("no-such-picture", Qt::blue).isNull());

        // The 30.7 side is cut to 30. The corner lies outside the circle and stays transparent,
        // the centre shows the picture, and (15, 3) is inside the circle but above the picture, so
        // it shows the fill.
        const QImage disc =
            QVXHelper::roundedImage(Qt::green, QSizeF(30.7, 30.7), solidAttachment(4, 4)).toImage();
        QCOMPARE(disc.size(), QSize(30, 30));
        QCOMPARE(qAlpha(disc.pixel(0, 0)), 0);
        QCOMPARE(disc.pixelColor(15, 15), QColor(Qt::red));
        QCOMPARE(disc.pixelColor(15, 3), QColor(Qt::green));
    }

    // Only the http and https addresses reach the loader. The other rows must still get their
    // callback, with a null pixmap.
    void imageAsync_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("read");
        QTest::newRow("https") << "https://pictures.example/a.png" << true;
        QTest::newRow("http") << "http://127.0.0.1/b.png" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("malformed") << "http://[::1" << false;
        QTest::newRow("empty") << "" << false;
    }
    void imageAsync() {
        QFETCH(QString, address);
        QFETCH(bool, read);
        auto loader = std::make_shared<ImmediateLoader>();
        ImageLoader::install(loader);
        int calls = 0;
        QPixmap got;
        // The callback writes to locals by reference, so the test has to wait for it before
        // returning.
        QVXHelper::getImageAsync(address, [&](const QPixmap& image) {
            ++calls;
            got = image;
        });
        // Never inside the call, even when the loader answers at once.
        QCOMPARE(calls, 0);
        // The callback arrives through the event loop, which this macro keeps running while it
        // waits.
        QTRY_COMPARE(calls, 1);
        QCOMPARE(loader->loads, read ? 1 : 0);
        QCOMPARE(got.isNull(), !read);
        if (read)
            QCOMPARE(got.size(), QSize(8, 6));
    }

    void imageAsyncLater() {
        auto loader = std::make_shared<test::FakeImageLoader>();
        ImageLoader::install(loader);
        QPixmap got;
        bool called = false;
        QVXHelper::getImageAsync("https://pictures.example/c.png", [&](const QPixmap& image) {
            called = true;
            got = image;
        });
        QCOMPARE(loader->pending.size(), 1);
        // A loader that answers with a null image still leads to the callback, which then receives
        // a null pixmap.
        QVERIFY(loader->answer("https://pictures.example/c.png", QImage()));
        QTRY_VERIFY(called);
        QVERIFY(got.isNull());
    }
};

QTEST_MAIN(TestQVXHelper)
#include "tst_qvxhelper.moc"
