/*
 * Tests the small helpers of the kit: listener lists, colours and style, digests and the cipher,
 * view data and stacking order, placeholders, dates, texts and emoji. Most tests call static
 * functions and compare the results with fixed values, many of them from data rows. Some of these
 * functions read state that belongs to the whole process: the default locale, the providers of
 * Clock, the stored settings and the registered views. initTestCase() sets a known start, and
 * cleanup() puts the locale and the providers back after each test, so that the tests do not
 * depend on one another's settings.
 */
#include "platform/Clock.h"
#include "platform/MulticastDelegate.h"
#include "platform/UserDefaults.h"
#include "ui/kit/DateUtils.h"
#include "ui/kit/DigestUtils.h"
#include "ui/kit/EmojiFont.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXUtils.h"
#include "ui/kit/TextUtils.h"
#include "ui/kit/ViewFactory.h"
#include "ui/kit/ViewUtils.h"

#include "ManualClock.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QStyle>
#include <QtTest>

using namespace qv;

namespace {

// The listener interface that MulticastDelegate is tested with. It is no QObject itself; the
// listener below adds that.
class Ping {
public:
    virtual ~Ping() = default;
    virtual void ping() = 0;
};

// Counts its calls before it runs onPing, so a call still counts when onPing removes the listener
// from the list.
class PingListener : public QObject, public Ping {
public:
    void ping() override {
        ++calls;
        if (onPing)
            onPing();
    }
    int calls = 0;
    // Empty unless a test sets it, and calling an empty std::function throws, hence the check in
    // ping(). It runs in the middle of a pass and may change the list.
    std::function<void()> onPing;
};

// Q_OBJECT gives the class its own name and type at run time, distinct from QLabel.
class Panel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
};

// Sixteen characters, the key length the cipher takes; cipherFailuresGiveNothing() shows that 15
// and 17 are refused.
const QString kKey = QStringLiteral("0123456789abcdef");

} // namespace

class TestKitUtils : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the first test. The store must be switched before the friends filter is
    // written, and the locale fixed because month names follow it, not the machine's settings.
    void initTestCase() {
        UserDefaults::useTemporaryStore();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    // Runs after every test and every data row. Without it the provider set by monthNames() would
    // still be there in timeLeft(), whose first check expects no text as long as there is no
    // server context.
    void cleanup() {
        Clock::setServerTimeOffsetProvider(nullptr);
        Clock::setServerContextProvider({}, {});
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void multicastCallsEachListenerOnce();
    void multicastForgetsReleasedListeners();
    void multicastPassIsASnapshot();

    void tableBrightness_data();
    void tableBrightness();
    void colorWithBrightness_data();
    void colorWithBrightness();
    void notifIcons_data();
    void notifIcons();
    void friendsFilterIsStoredAtOnce();
    void urlCacheClearersGoWithTheirOwners();
    void appearanceIsLightFusion();

    void digests_data();
    void digests();
    void cipherHexLengths_data();
    void cipherHexLengths();
    void cipherFailuresGiveNothing();

    void viewDatas();
    void ordersRaiseTheHighestKey();
    void loadFromNib();
    void bringToFrontKeepsTheLayout();
    void tintedKeepsTheShape();
    void placeholders();

    void monthNames_data();
    void monthNames();
    void timeLeft();
    void dayAndTime();
    void texts_data();
    void texts();
    void emoji_data();
    void emoji();
    void emojiRuns_data();
    void emojiRuns();
    void offsetsAndBuffers();
};

// A listener added twice is held once: one pass calls it once, and one remove() takes it out
// entirely.
void TestKitUtils::multicastCallsEachListenerOnce() {
    MulticastDelegate<Ping> listeners;
    PingListener a;
    PingListener b;
    QVERIFY(listeners.isEmpty());
    QVERIFY(!listeners.contains(&a));
    listeners.add(&a);
    listeners.add(&a);
    listeners.add(&b);
    QVERIFY(!listeners.isEmpty());
    listeners.invoke([](Ping* p) { p->ping(); });
    QCOMPARE(a.calls, 1);
    QCOMPARE(b.calls, 1);

    listeners.remove(&a);
    QVERIFY(!listeners.contains(&a));
    QVERIFY(listeners.contains(&b));
    listeners.invoke([](Ping* p) { p->ping(); });
    QCOMPARE(a.calls, 1);
    QCOMPARE(b.calls, 2);
}

// The listener is deleted without remove(). The pass must skip it, and the list then counts as
// empty.
void TestKitUtils::multicastForgetsReleasedListeners() {
    MulticastDelegate<Ping> listeners;
    auto* gone = new PingListener;
    listeners.add(gone);
    delete gone;
    int calls = 0;
    listeners.invoke([&](Ping*) { ++calls; });
    QCOMPARE(calls, 0);
    QVERIFY(listeners.isEmpty());
}

// A pass goes over the listeners as they were when it began. One added on the way waits for the
// next pass, but one destroyed on the way must be skipped, or the call would reach freed memory.
void TestKitUtils::multicastPassIsASnapshot() {
    MulticastDelegate<Ping> listeners;
    PingListener first;
    PingListener late;
    auto* doomed = new PingListener;
    listeners.add(&first);
    listeners.add(doomed);
    // The first listener to run adds one, removes itself and destroys another.
    bool changed = false;
    // The flag lets the changes happen once only, even if the first listener were called again.
    const auto change = [&] {
        if (changed)
            return;
        changed = true;
        listeners.add(&late);
        listeners.remove(&first);
        if (doomed) {
            delete doomed;
            // Cleared so that the delete at the end of the test does nothing after this one.
            doomed = nullptr;
        }
    };
    first.onPing = change;
    listeners.invoke([](Ping* p) { p->ping(); });
    QCOMPARE(late.calls, 0);
    listeners.invoke([](Ping* p) { p->ping(); });
    QCOMPARE(late.calls, 1);
    // Still 1 after two passes: it removed itself during the first.
    QCOMPARE(first.calls, 1);
    // Frees the listener only if the change did not run; deleting a null pointer does nothing.
    delete doomed;
}

// The slider value 0 to 1 maps to a factor of 0.85 to 1.15, with 0.5 in the middle leaving the
// table as it is.
void TestKitUtils::tableBrightness_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("factor");
    QTest::newRow("0") << 0.0 << 0.85;
    QTest::newRow("0.5") << 0.5 << 1.0;
    QTest::newRow("1") << 1.0 << 1.15;
}

void TestKitUtils::tableBrightness() {
    QFETCH(double, value);
    QFETCH(double, factor);
    QVERIFY(qFuzzyCompare(QVXUtils::convertTableBrightnessWithValue(value), factor));
}

// The brightness acts as a shift of the HSV value by brightness - 1, held within 0 and 1. 0.3 with
// 0.5 gives 0.3 - 0.5 = -0.2, so 0, where a product would give 0.15. 0.95 with 1.15 gives 1.10, so
// 1. The alpha is kept.
void TestKitUtils::colorWithBrightness_data() {
    QTest::addColumn<QColor>("color");
    QTest::addColumn<double>("brightness");
    QTest::addColumn<QColor>("expected");
    const QColor felt = QVColors::tapis();
    QTest::newRow("1 keeps the colour") << felt << 1.0 << felt;
    QTest::newRow("0.3 with 0.5 is black")
        << QColor::fromHsvF(0.3f, 0.6f, 0.3f, 0.5f) << 0.5 << QColor::fromHsvF(0.3f, 0.6f, 0.0f, 0.5f);
    QTest::newRow("0.95 with 1.15 stops at 1")
        << QColor::fromHsvF(0.6f, 0.4f, 0.95f) << 1.15 << QColor::fromHsvF(0.6f, 0.4f, 1.0f);
}

void TestKitUtils::colorWithBrightness() {
    QFETCH(QColor, color);
    QFETCH(double, brightness);
    QFETCH(QColor, expected);
    const QColor result = QVXUtils::colorWithBrightness(color, brightness);
    // Compared as RGB, because QColor's == also compares the colour model, and an HSV colour would
    // differ from the same colour in RGB.
    QCOMPARE(result.toRgb().rgba(), expected.toRgb().rgba());
    QCOMPARE(result.alphaF(), expected.alphaF());
}

// Some keys name their picture directly, others get a name of their own, and two keys share the
// tips picture. An unknown key gives no value at all, not an empty name.
void TestKitUtils::notifIcons_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<std::optional<QString>>("image");
    QTest::newRow("alert") << "alert" << std::optional<QString>("notif-alert");
    QTest::newRow("series code") << "S05R" << std::optional<QString>("S05R");
    QTest::newRow("elite series") << "TOP" << std::optional<QString>("TOP");
    QTest::newRow("tips") << "tips" << std::optional<QString>("notif-tips");
    QTest::newRow("ulvaneTips") << "ulvaneTips" << std::optional<QString>("notif-tips");
    QTest::newRow("federation") << "ACBL" << std::optional<QString>("notif-acbl");
    QTest::newRow("case matters") << "Alert" << std::optional<QString>();
    QTest::newRow("no such series") << "S12" << std::optional<QString>();
    QTest::newRow("empty") << "" << std::optional<QString>();
}

void TestKitUtils::notifIcons() {
    QFETCH(QString, key);
    QFETCH(std::optional<QString>, image);
    QCOMPARE(QVXUtils::imageNameForNotifKeyWithKey(key), image);
}

void TestKitUtils::friendsFilterIsStoredAtOnce() {
    QVXUtils::setFriendsSelected(true);
    QVERIFY(UserDefaults::standard().boolForKey(QStringLiteral("friends")));
    QVXUtils::setFriendsSelected(false);
    // Off is stored as a value of its own and does not remove the key, so hasValue() stays true.
    QVERIFY(UserDefaults::standard().hasValue(QStringLiteral("friends")));
    QVERIFY(!UserDefaults::standard().boolForKey(QStringLiteral("friends")));
}

void TestKitUtils::urlCacheClearersGoWithTheirOwners() {
    int cleared = 0;
    auto* owner = new QObject;
    // The clearer is registered through the class and run through a temporary object, so the
    // instances share one list. It refers to a local variable, and deleting the owner must drop
    // it.
    QVXUtils::registerURLCacheClearer(owner, [&cleared] { ++cleared; });
    QVXUtils().clearURLCache();
    QCOMPARE(cleared, 1);
    delete owner;
    QVXUtils().clearURLCache();
    QCOMPARE(cleared, 1);
}

void TestKitUtils::appearanceIsLightFusion() {
    // This changes the style and palette of the whole application. cleanup() does not undo it, so
    // the tests that follow run with them too.
    QVXUtils::setupAppearence();
    // Fusion, with the client's own scroll bars.
    auto* style = qobject_cast<QProxyStyle*>(QApplication::style());
    QVERIFY(style && style->baseStyle());
    QCOMPARE(style->baseStyle()->name().toLower(), QStringLiteral("fusion"));
    // Lightness goes from 0 to 255: a light window with dark text.
    QVERIFY(QApplication::palette().color(QPalette::Window).lightness() > 200);
    QVERIFY(QApplication::palette().color(QPalette::WindowText).lightness() < 60);
}

void TestKitUtils::digests_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("md5");
    QTest::addColumn<QString>("sha256");
    QTest::newRow("empty") << ""
                           << "d41d8cd98f00b204e9800998ecf8427e"
                           << "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
    QTest::newRow("abc") << "abc"
                         << "900150983cd24fb0d6963f7d28e17f72"
                         << "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    // The accented letter is hashed as its two UTF-8 bytes; the cipher below takes its text as
    // Latin-1 instead.
    QTest::newRow("UTF-8") << QStringLiteral("h\u00e9llo") << "be50e8478cf24ff3595bc7307fb91b50"
                           << "3c48591d8d098a4538f5e013dfcf406e948eac4d3277b10bf614e295d6068179";
}

void TestKitUtils::digests() {
    QFETCH(QString, text);
    QFETCH(QString, md5);
    QFETCH(QString, sha256);
    QCOMPARE(DigestUtils::md5(text), md5);
    QCOMPARE(DigestUtils::md5Hex(text), md5);
    QCOMPARE(DigestUtils::sha256(text), sha256);
}

// The padding adds at least one byte up to the next multiple of 16, and each byte gives two
// digits. 15 bytes become 16, so 32 digits; 16 bytes get a whole block more, so 64; an empty text
// is one block of padding.
void TestKitUtils::cipherHexLengths_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("digits");
    QTest::newRow("15 bytes") << QString(15, QLatin1Char('a')) << 32;
    QTest::newRow("16 bytes") << QString(16, QLatin1Char('a')) << 64;
    QTest::newRow("empty") << QString() << 32;
    QTest::newRow("Latin-1") << QStringLiteral("caf\u00e9") << 32;
}

void TestKitUtils::cipherHexLengths() {
    QFETCH(QString, text);
    QFETCH(int, digits);
    const std::optional<QString> hex = DigestUtils::aesEncryptedHex(text, kKey);
    QVERIFY(hex);
    QCOMPARE(hex->size(), digits);
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]*$")).match(*hex).hasMatch());
    // The way back also proves the encoding: the accented word would give 32 digits in UTF-8 too,
    // but only Latin-1 gives these bytes again.
    const auto back =
        DigestUtils::aesCrypt(DigestUtils::Decipher, kKey, QByteArray::fromHex(hex->toLatin1()));
    QCOMPARE(back, std::optional<QByteArray>(text.toLatin1()));
}

void TestKitUtils::cipherFailuresGiveNothing() {
    // 15 bytes are no whole number of 16-byte blocks, so there is nothing to decipher.
    QCOMPARE(DigestUtils::aesCrypt(DigestUtils::Decipher, kKey, QByteArray(15, 'x')), std::nullopt);
    // A short key would otherwise be padded with zeros and "work".
    QCOMPARE(DigestUtils::aesCrypt(DigestUtils::Encipher, kKey.left(15), QByteArray("secret")), std::nullopt);
    QCOMPARE(DigestUtils::aesEncryptedHex(QStringLiteral("secret"), kKey + QLatin1Char('!')), std::nullopt);
    // The euro sign does not exist in Latin-1. The call gives no value where a plain conversion
    // would lose the character without notice.
    QCOMPARE(DigestUtils::aesEncryptedHex(QStringLiteral("5 \u20ac"), kKey), std::nullopt);
    // The length is given by hand, and the leading zero of 0a must be kept so that each byte takes
    // two digits.
    QCOMPARE(DigestUtils::hexString(QByteArray("\x0a\xff", 2)), QStringLiteral("0aff"));
    QCOMPARE(DigestUtils::hexString(QByteArray()), QString());
}

void TestKitUtils::viewDatas() {
    QWidget view;
    QCOMPARE(ViewUtils::viewDatas(&view).ID(), 0);
    // Reading gives a default with ID 0 and must not leave a property on the view.
    QVERIFY(view.dynamicPropertyNames().isEmpty());
    ViewUtils::setViewDatas(&view, ViewDatas(3));
    QCOMPARE(ViewUtils::viewDatas(&view).ID(), 3);
    // This is a copy: the new ID reaches the view only through setViewDatas().
    ViewDatas datas = ViewUtils::viewDatas(&view);
    datas.setID(5);
    ViewUtils::setViewDatas(&view, datas);
    QCOMPARE(ViewUtils::viewDatas(&view).ID(), 5);
    QCOMPARE(ViewUtils::viewDatas(nullptr).ID(), 0);
}

// The children of a widget are stacked in list order, the last one on top, so sorting in rising
// order puts the highest key in front.
void TestKitUtils::ordersRaiseTheHighestKey() {
    QWidget parent;
    QList<QWidget*> views;
    for (int id : {2, 0, 1}) {
        auto* w = new QWidget(&parent);
        ViewUtils::setViewDatas(w, ViewDatas(id));
        // The tags run against the IDs: 2, 0, 1 get 8, 10, 9. The second sort therefore has to
        // reverse the order the first one made.
        ViewUtils::setTag(w, 10 - id);
        views.append(w);
    }
    const auto order = [&parent](auto key) {
        QList<qint64> keys;
        for (QObject* child : parent.children())
            keys.append(key(child));
        return keys;
    };
    const auto id = [](const QObject* o) { return ViewUtils::viewDatas(o).ID(); };
    const auto tag = [](const QObject* o) { return qint64(ViewUtils::tag(o)); };

    QCOMPARE(ViewUtils::compareViewsByViewDatasID(views[0], views[1]), 1);
    QCOMPARE(ViewUtils::compareViewsByViewDatasID(views[1], views[0]), -1);
    // Equal IDs compare as -1 and not 0, so the function is no strict ordering for standard
    // algorithms.
    QCOMPARE(ViewUtils::compareViewsByViewDatasID(views[1], views[1]), -1);
    ViewUtils::sortSubviews(&parent, &ViewUtils::compareViewsByViewDatasID);
    QCOMPARE(order(id), (QList<qint64>{0, 1, 2}));
    ViewUtils::sortSubviews(&parent, &ViewUtils::compareViewsByTag);
    QCOMPARE(order(tag), (QList<qint64>{8, 9, 10}));

    // Equal keys keep their stacking order.
    for (QWidget* w : views)
        ViewUtils::setTag(w, 1);
    const QObjectList before = parent.children();
    ViewUtils::sortSubviews(&parent, &ViewUtils::compareViewsByTag);
    QCOMPARE(parent.children(), before);
}

// A view is made by the function registered under its name. A product of another type and an
// unknown name both give null. The caller owns the result, hence the unique_ptr.
void TestKitUtils::loadFromNib() {
    ViewFactory::registerView(QStringLiteral("Panel"), [] { return new Panel(QStringLiteral("made")); });
    ViewFactory::registerView(QStringLiteral("PlainBox"), [] { return new QWidget; });
    std::unique_ptr<Panel> panel(ViewFactory::loadFromNib<Panel>());
    QVERIFY(panel);
    QCOMPARE(panel->text(), QStringLiteral("made"));
    QVERIFY(!ViewFactory::loadFromNib<Panel>(QStringLiteral("PlainBox")));
    QVERIFY(!ViewFactory::loadFromNib<Panel>(QStringLiteral("Nothing")));
    // The registry outlives the test, so the names are taken out again.
    ViewFactory::unregisterView(QStringLiteral("Panel"));
    ViewFactory::unregisterView(QStringLiteral("PlainBox"));
    QVERIFY(!ViewFactory::isRegistered(QStringLiteral("Panel")));
}

void TestKitUtils::bringToFrontKeepsTheLayout() {
    QWidget parent;
    auto* row = new QHBoxLayout(&parent);
    auto* a = new QLabel(QStringLiteral("a"), &parent);
    auto* b = new QLabel(QStringLiteral("b"), &parent);
    row->addWidget(a);
    row->addWidget(b);
    parent.resize(200, 40);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    // Taken once the window is up, when the layout has placed the labels.
    const QRect frame = a->geometry();
    ViewUtils::bringToFront(a);
    // Makes any pending layout work happen now; otherwise the old geometry could still stand and
    // the comparison would prove nothing.
    parent.layout()->activate();
    QCOMPARE(parent.children().last(), a);
    QCOMPARE(a->geometry(), frame);
}

// Only the colour changes: the clear pixels stay clear, and the pixmap passed in stays black
// because the result is a new one.
void TestKitUtils::tintedKeepsTheShape() {
    QPixmap glyph(8, 8);
    glyph.fill(Qt::transparent);
    {
        QPainter p(&glyph);
        p.fillRect(QRect(2, 2, 4, 4), Qt::black);
    }
    const QImage out = ViewUtils::tinted(glyph, Qt::white).toImage();
    QCOMPARE(out.pixelColor(3, 3), QColor(Qt::white));
    QCOMPARE(out.pixelColor(0, 0).alpha(), 0);
    QCOMPARE(glyph.toImage().pixelColor(3, 3), QColor(Qt::black));
}

void TestKitUtils::placeholders() {
    QLineEdit field;
    QCOMPARE(ViewUtils::placeholder(&field), std::nullopt);
    ViewUtils::setPlaceholder(&field, QStringLiteral("Nickname"));
    QCOMPARE(ViewUtils::placeholder(&field), std::optional<QString>("Nickname"));

    QLineEdit centred;
    centred.resize(200, 30);
    // A placeholder that was not set has no value, which is not the same as an empty text.
    QCOMPARE(ViewUtils::centereredplaceholder(&centred), std::nullopt);
    ViewUtils::setCentereredplaceholder(&centred, QStringLiteral("Search a club"));
    QCOMPARE(ViewUtils::centereredplaceholder(&centred), std::optional<QString>("Search a club"));
    // The centred placeholder is a child label laid over the whole field.
    auto* label = centred.findChild<QLabel*>();
    QVERIFY(label);
    QVERIFY(label->alignment() & Qt::AlignHCenter);
    QCOMPARE(label->palette().color(QPalette::WindowText), QVColors::textPlaceholder());
    QCOMPARE(label->geometry(), centred.rect());
    // isVisible() is true only when the parent is shown as well, so the field has to be shown
    // first.
    centred.show();
    QVERIFY(label->isVisible());
    centred.setText(QStringLiteral("x"));
    QVERIFY(!label->isVisible());
    ViewUtils::setCentereredplaceholder(&centred, std::nullopt);
    QCOMPARE(ViewUtils::centereredplaceholder(&centred), std::nullopt);
}

void TestKitUtils::monthNames_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<std::optional<QDateTime>>("serverDate");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("previous");
    // Noon in the middle of the month, so that no time zone can move the date into another month.
    const std::optional<QDateTime> january(QDateTime(QDate(2024, 1, 15), QTime(12, 0), Qt::UTC));
    QTest::newRow("January, server date") << "en_US" << january << "January"
                                          << "December";
    QTest::newRow("French names are capitalised") << "fr_FR" << january << "Janvier"
                                                  << "D\u00e9cembre";
    QTest::newRow("no server date: now") << "en_US" << std::optional<QDateTime>() << "March"
                                         << "February";
}

// The server date comes before the clock: with the clock in March and a server date in January the
// current month is January, and the previous one wraps round to December. Without a server date
// the clock decides.
void TestKitUtils::monthNames() {
    QFETCH(QString, locale);
    QFETCH(std::optional<QDateTime>, serverDate);
    QFETCH(QString, current);
    QFETCH(QString, previous);
    test::ManualClock clock(QDateTime(QDate(2024, 3, 15), QTime(12, 0), Qt::UTC));
    QLocale::setDefault(QLocale(locale));
    Clock::setServerContextProvider([] { return true; }, [serverDate] { return serverDate; });
    QCOMPARE(DateUtils::currentMonthName(), std::optional<QString>(current));
    QCOMPARE(DateUtils::previousMonthName(), std::optional<QString>(previous));
    // Months run from 1 to 12; another number gives no value.
    QCOMPARE(DateUtils::monthName(13), std::nullopt);
}

void TestKitUtils::timeLeft() {
    test::ManualClock clock;
    const QDateTime target = clock.now().addSecs(3 * 86400 + 4 * 3600 + 5 * 60 + 6);
    // There is no server context yet, so there is no text.
    QCOMPARE(DateUtils::timeLeftText(target), std::nullopt);
    Clock::setServerContextProvider([] { return true; }, [] { return std::nullopt; });
    QCOMPARE(DateUtils::timeLeftText(target), std::optional<QString>("3d 4h 5m 6s"));
    // An offset of 6 seconds moves the server time closer to the target. That leaves 3d 4h 5m 0s,
    // and the zero seconds are not written.
    Clock::setServerTimeOffsetProvider([] { return 6.0; });
    QCOMPARE(DateUtils::timeLeftText(target), std::optional<QString>("3d 4h 5m"));
}

// The date comes from the first argument and the time of day from the second, both as local time.
// The 1999 date and the 8:00 must leave no trace.
void TestKitUtils::dayAndTime() {
    const QDateTime day(QDate(2021, 3, 12), QTime(8, 0), Qt::LocalTime);
    const QDateTime time(QDate(1999, 7, 1), QTime(20, 30, 15), Qt::LocalTime);
    const QDateTime combined = DateUtils::dateCombiningDayAndTime(day, time);
    QCOMPARE(combined.toLocalTime(), QDateTime(QDate(2021, 3, 12), QTime(20, 30, 15), Qt::LocalTime));
}

// The texts are made here, while the rows are filled; texts() only compares them. With no deal
// played the result is a dash whatever the score. 0.57329 is cut to 57.32%, where rounding would
// give 57.33%.
void TestKitUtils::texts_data() {
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no deal played") << TextUtils::resultText(1, 0, 0.57) << "-";
    QTest::newRow("no deal played, IMP") << TextUtils::resultText(2, 0, 12) << "-";
    QTest::newRow("all the points") << TextUtils::resultText(1, 4, 1.0) << "100%";
    QTest::newRow("percentage cut") << TextUtils::resultText(1, 4, 0.57329) << "57.32%";
    QTest::newRow("capital") << TextUtils::capitalizingFirstLetter(QStringLiteral("\u00e9mile"))
                             << "\u00c9mile";
    QTest::newRow("capital of nothing") << TextUtils::capitalizingFirstLetter(QString()) << "";
    QTest::newRow("rest unchanged") << TextUtils::capitalizingFirstLetter(QStringLiteral("live BOARD"))
                                    << "Live BOARD";
}

void TestKitUtils::texts() {
    QFETCH(QString, result);
    QFETCH(QString, expected);
    QCOMPARE(result, expected);
}

// This check is broader than EmojiFont::runs(): a star without a variation selector counts, and so
// does a selector on its own after a plain letter.
void TestKitUtils::emoji_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("emoji");
    QTest::newRow("black star") << QStringLiteral("Star \u2605") << true;
    QTest::newRow("grinning face") << QString::fromUcs4(U"\U0001F600") << true;
    QTest::newRow("variation selector") << QStringLiteral("a\ufe0f") << true;
    QTest::newRow("plain Latin") << QStringLiteral("Bridge") << false;
    QTest::newRow("accents") << QStringLiteral("\u00e9t\u00e9") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestKitUtils::emoji() {
    QFETCH(QString, text);
    QFETCH(bool, emoji);
    QCOMPARE(TextUtils::containsEmoji(text), emoji);
}

void TestKitUtils::emojiRuns_data() {
    QTest::addColumn<QString>("text");
    // start+length of each run, in UTF-16 units
    QTest::addColumn<QStringList>("runs");
    // Unicode lists digits, # and * as emoji characters, yet on their own they must stay in the
    // text font.
    QTest::newRow("plain, digits") << QStringLiteral("1NT # *") << QStringList{};
    QTest::newRow("text-style suit") << QStringLiteral("1\u2665") << QStringList{};
    // In UTF-16 the first suit is unit 1 and its selector unit 2, so 1+2; after the space and the
    // digit the second suit starts at 5.
    QTest::newRow("suits with selector")
        << QStringLiteral("1\u2665\ufe0f 2\u2660\ufe0f") << QStringList{"1+2", "5+2"};
    QTest::newRow("adjacent emoji are one run")
        << QString::fromUcs4(U"a\U0001F600\u2705b") << QStringList{"1+3"};
    QTest::newRow("keycap") << QString::fromUcs4(U"x1\ufe0f\u20e3") << QStringList{"1+3"};
    QTest::newRow("skin tone") << QString::fromUcs4(U"\U0001F44D\U0001F3FD!") << QStringList{"0+4"};
    // Three faces of two units each and two joiners of one unit make 8.
    QTest::newRow("joined family") << QString::fromUcs4(U"\U0001F468\u200d\U0001F469\u200d\U0001F467 ")
                                   << QStringList{"0+8"};
    QTest::newRow("two flags") << QString::fromUcs4(U"\U0001F1EB\U0001F1F7 \U0001F1EC\U0001F1E7")
                               << QStringList{"0+4", "5+4"};
}

void TestKitUtils::emojiRuns() {
    QFETCH(QString, text);
    QFETCH(QStringList, runs);
    QStringList found;
    for (const auto& [start, length] : EmojiFont::runs(text))
        found << QStringLiteral("%1+%2").arg(start).arg(length);
    // Comparing whole lists also catches a run too many.
    QCOMPARE(found, runs);
}

void TestKitUtils::offsetsAndBuffers() {
    // The last argument is an end offset, not a length: 1 to 3 takes the last two characters. A
    // range that goes past the end gives an empty text and is not shortened.
    QCOMPARE(TextUtils::substringInRange(QStringLiteral("1NT"), 1, 3), QStringLiteral("NT"));
    QCOMPARE(TextUtils::substringInRange(QStringLiteral("1NT"), 2, 9), QString());
    QCOMPARE(TextUtils::characterAtOffset(QStringLiteral("4S"), 1), QStringLiteral("S"));
    QCOMPARE(TextUtils::characterAtOffset(QStringLiteral("4S"), 2), QString());
    QByteArray buffer("a");
    TextUtils::appendString(buffer, QStringLiteral("\u00e9"));
    QCOMPARE(buffer, QByteArray("a\xc3\xa9"));
}

// QTEST_MAIN creates the QApplication that the widgets and pixmaps in these tests need.
QTEST_MAIN(TestKitUtils)
#include "tst_kitutils.moc"
