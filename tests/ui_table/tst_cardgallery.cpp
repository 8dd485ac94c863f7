/*
 * Lays cards and avatars out for saved screenshots, with a few checks on image names and icons
 * along the way. Board puts CardViews in a graphics scene at fixed grid places, while the avatar
 * test uses plain widgets on a sheet. What the views draw depends on globally installed sources,
 * so these are set before the views are filled and removed after each test. A picture is saved
 * only once its window has been exposed.
 */
#include "FakeSettings.h"
#include "Screenshot.h"
#include "ui/kit/AvatarSource.h"
#include "ui/kit/PlayerDirectory.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXURLAvatarView.h"
#include "ui/kit/ScaledImageView.h"
#include "ui/table/CardView.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLinearGradient>
#include <QPainter>
#include <QtTest>

using namespace qv;

namespace {

// The green felt of the table, the cards laid on it in rows.
class Board {
public:
    // The scene leaves one gap before the first card and one after each card. Four cards 100 wide
    // with a gap of 10 give 4 * 110 + 10 = 450.
    Board(int columns, int rows, QSizeF card, qreal gap = 10)
        : m_card(card)
        , m_gap(gap)
        , m_scene(0, 0, columns * (card.width() + gap) + gap, rows * (card.height() + gap) + gap) {
        m_scene.setBackgroundBrush(QVColors::tapis());
        m_view.setScene(&m_scene);
        m_view.setFrameShape(QFrame::NoFrame);
        m_view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_view.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        // The view is exactly as large as the scene and has no scroll bars or frame, so a
        // screenshot shows the whole board unscaled.
        m_view.setFixedSize(m_scene.sceneRect().size().toSize());
        m_view.setSceneRect(m_scene.sceneRect());
    }

    // Column 0, row 0 starts one gap in from the corner. The scene owns the view, so the returned
    // pointer is good only while the board lives.
    CardView* add(int column, int row, CardPtr card, quint64 back, bool showBack) {
        const QRectF frame(
            QPointF(m_gap + column * (m_card.width() + m_gap), m_gap + row * (m_card.height() + m_gap)),
            m_card);
        auto* view = new CardView(frame, std::move(card), back, showBack);
        m_scene.addItem(view);
        return view;
    }

    QGraphicsView* view() { return &m_view; }

private:
    QSizeF m_card;
    qreal m_gap;
    // Declared before the view: members are destroyed in reverse order, so the view goes before
    // the scene it shows.
    QGraphicsScene m_scene;
    QGraphicsView m_view;
};

// Knows a picture for player 1 only. A fetch never completes, so other players stay without one
// and no answer arrives late.
struct OneAvatar : AvatarSource {
    QPixmap picture;
    QPixmap cachedAvatar(qint64 playerID) const override { return playerID == 1 ? picture : QPixmap(); }
    void fetchAvatar(qint64, bool, Completion) override {}
    QPixmap placeholder() const override { return {}; }
};

// Has a record for player 1 only; the avatar test expects its connected state and icon from it.
struct OneServer : PlayerDirectory {
    std::optional<QString> currentServerHost() const override { return QStringLiteral("game.example.test"); }
    std::optional<Record> playerRecord(qint64 playerID) const override {
        if (playerID == 1)
            return Record{true, true, false, false};
        return std::nullopt;
    }
};

// A stand-in photograph: a face drawn on a gradient.
QPixmap portrait() {
    QPixmap pixmap(256, 256);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 256);
    sky.setColorAt(0, QColor(250, 190, 120));
    sky.setColorAt(1, QColor(200, 90, 110));
    // A new QPixmap has undefined content, so the gradient must cover all of it before the shapes
    // are drawn.
    painter.fillRect(pixmap.rect(), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(60, 50, 70));
    // Reaches down to 310, beyond the picture's 256, so the lower edge cuts the shoulders off.
    painter.drawEllipse(QRectF(58, 150, 140, 160));
    painter.setBrush(QColor(240, 205, 175));
    painter.drawEllipse(QRectF(82, 52, 92, 110));
    return pixmap;
}

} // namespace

class TestCardGallery : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void faces_data();
    void faces();
    void backs();
    void tintedAndMasked();
    void avatars();

private:
    std::shared_ptr<test::FakeSettings> m_settings;
};

// Keeps a pointer to the installed settings, so a test can change them afterwards, as faces does
// with the game.
void TestCardGallery::init() {
    m_settings = std::make_shared<test::FakeSettings>();
    PlayerSettingsSource::install(m_settings);
}

// Clears all three sources whichever test ran; only avatars installs the last two.
void TestCardGallery::cleanup() {
    PlayerSettingsSource::install(nullptr);
    AvatarSource::install(nullptr);
    PlayerDirectory::install(nullptr);
}

void TestCardGallery::faces_data() {
    QTest::addColumn<QString>("game");
    QTest::newRow("fr") << "fr";
    QTest::newRow("us-4c") << "us-4c";
}

void TestCardGallery::faces() {
    QFETCH(QString, game);
    // Must come before the board is filled, because each card's image name is checked as soon as
    // the card is made.
    m_settings->game = game;
    // One row per suit. Rank 12 goes to column 12 - 12 = 0, so the highest card is at the left and
    // rank 0 at the right.
    Board board(13, 4, CardView::cardSize() * 0.5);
    for (int suit = 0; suit < 4; ++suit)
        for (int rank = 12; rank >= 0; --rank)
            QVERIFY(!board.add(12 - rank, suit, std::make_shared<Card>(rank, suit, 0), 0, false)
                         ->imageName()
                         .isEmpty());
    board.view()->show();
    QVERIFY(QTest::qWaitForWindowExposed(board.view()));
    test::saveScreenshot(board.view(), QStringLiteral("cards-faces-") + game);
}

void TestCardGallery::backs() {
    Board board(10, 1, CardView::cardSize() * 0.5);
    // Indexes count from 0 and image names from 1: index 0 gives back-1 and index 9 gives back-10.
    for (int back = 0; back < 10; ++back)
        QCOMPARE(board.add(back, 0, std::make_shared<Card>(0, 0, 0), quint64(back), true)->imageName(),
                 QStringLiteral("back-%1").arg(back + 1));
    board.view()->show();
    QVERIFY(QTest::qWaitForWindowExposed(board.view()));
    test::saveScreenshot(board.view(), QStringLiteral("cards-backs"));
}

void TestCardGallery::tintedAndMasked() {
    Board board(4, 1, CardView::cardSize() * 0.6);
    // Left plain beside the tinted copy of the same card, for comparison.
    board.add(0, 0, std::make_shared<Card>(11, 1, 0), 0, false);
    board.add(1, 0, std::make_shared<Card>(11, 1, 0), 0, false)->tintWithColor(QColor(Qt::black));
    board.add(2, 0, std::make_shared<Card>(8, 3, 0), 0, false)->maskBottom(true, 0.5);
    CardView* turned = board.add(3, 0, std::make_shared<Card>(12, 0, 0), 4, true);
    turned->setAngle(-12); // a quarter-turned card reads the same on the table
    board.view()->show();
    QVERIFY(QTest::qWaitForWindowExposed(board.view()));
    test::saveScreenshot(board.view(), QStringLiteral("cards-tinted-masked"));
}

void TestCardGallery::avatars() {
    auto source = std::make_shared<OneAvatar>();
    source->picture = portrait();
    // Both sources are in place before a view is given its player.
    AvatarSource::install(source);
    PlayerDirectory::install(std::make_shared<OneServer>());

    QWidget sheet;
    sheet.resize(250, 120);
    sheet.setAutoFillBackground(true);
    QPalette palette = sheet.palette();
    palette.setColor(QPalette::Window, QVColors::lightBackground());
    sheet.setPalette(palette);
    auto* generic = new QVXURLAvatarView(QRect(20, 15, 90, 90), &sheet);
    // Player 2 has no picture in OneAvatar and no record in OneServer.
    generic->setPlayer(2, false);
    auto* photo = new QVXURLAvatarView(QRect(140, 15, 90, 90), &sheet);
    photo->setDisplayIcons(true);
    photo->setPlayer(1, true);
    photo->updateIcons();
    photo->setCountryCode(QStringLiteral("EU"));
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    QVERIFY(photo->connected());
    QCOMPARE(photo->iconName(), QStringLiteral("ami_pastille"));
    // The source offers player 2 neither a picture nor a placeholder, so the view must supply an
    // image of its own.
    QVERIFY(!generic->imageView()->pixmap().isNull());
    test::saveScreenshot(&sheet, QStringLiteral("avatars"));
}

QTEST_MAIN(TestCardGallery)
#include "tst_cardgallery.moc"
