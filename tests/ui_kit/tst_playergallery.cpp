/*
 * Builds one window with avatars, ranking rows, simple cells and trend arrows, and saves a picture
 * of it. The small functions at the top each return a widget without a parent, which gets its
 * owner when the caller adds it to a layout. Photos and player records come from two fakes that
 * are installed before the first avatar is made and taken out again after the picture is saved.
 */
#include "FakeSources.h"
#include "Screenshot.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXArrowView.h"
#include "ui/kit/QVXAvatarView.h"
#include "ui/kit/QVXPlayerPseudo.h"
#include "ui/kit/QVXTableCellView.h"
#include "ui/kit/QVXTableViewCell.h"
#include "ui/kit/UIDefs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>
#include <QtTest>

using namespace qv;

namespace {

// A stand-in photo: a soft gradient with the player's initials.
QPixmap photo(const QString& initials, QColor from, QColor to) {
    // A new QPixmap has undefined content, so the gradient has to fill the whole square before the
    // initials go on top.
    QPixmap p(128, 128);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 128, 128);
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    painter.fillRect(p.rect(), g);
    painter.setPen(Qt::white);
    painter.setFont(UIDefs::boldFontOfSize(46));
    painter.drawText(p.rect(), Qt::AlignCenter, initials);
    return p;
}

QLabel* playerCaption(const QString& text) {
    auto* label = new QLabel(text);
    label->setFont(UIDefs::fontOfSize(11));
    label->setAlignment(Qt::AlignHCenter);
    // palette() gives a read-only reference, so the colour is changed in a copy that is then set
    // back.
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, QVColors::buttonGrey());
    label->setPalette(pal);
    return label;
}

QLabel* heading(const QString& text) {
    auto* label = new QLabel(text);
    label->setFont(UIDefs::boldFontOfSize(14));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, QVColors::textOnBackground());
    label->setPalette(pal);
    return label;
}

// The tile takes over the avatar through its layout, so the caller must not delete the avatar or
// add it elsewhere. The size is fixed here, whatever the caller set before.
QWidget* avatarTile(QVXAvatarView* avatar, const QString& text, int side = 64) {
    auto* tile = new QWidget;
    auto* v = new QVBoxLayout(tile);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    avatar->setFixedSize(side, side);
    v->addWidget(avatar, 0, Qt::AlignHCenter);
    v->addWidget(playerCaption(text));
    return tile;
}

// One ranking row: rank, avatar, pseudo, trend.
QVXTableViewCell* row(int rank, qint64 id, const QString& pseudo, const QString& country, int trend,
                      bool captain = false) {
    // The layout is created on the cell, so the cell owns the label, avatar, name and arrow added
    // below.
    auto* cell = new QVXTableViewCell;
    cell->setFixedHeight(52);
    cell->setSeparatorRatio(0.05f);
    cell->setSeparatorEndRatio(0.95f);
    auto* h = new QHBoxLayout(cell);
    // Margins of 4 above and below leave 44 of the 52 pixels, enough for the avatar of 40.
    h->setContentsMargins(24, 4, 40, 4);
    h->setSpacing(12);
    auto* number = new QLabel(QString::number(rank));
    number->setFont(UIDefs::boldFontOfSize(15));
    // A fixed width keeps the avatars of all rows in one column, however wide the number is.
    number->setFixedWidth(24);
    h->addWidget(number);
    auto* avatar = new QVXAvatarView;
    avatar->setFixedSize(40, 40);
    avatar->setPlayerID(id, true);
    avatar->setCountryCode(country);
    h->addWidget(avatar);
    auto* name = new QVXPlayerPseudo;
    name->setFont(UIDefs::fontOfSize(15));
    name->setText(pseudo);
    name->setPlayerID(id);
    name->setCaptain(captain);
    // Only the name stretches, which pushes the arrow to the right edge in each row.
    h->addWidget(name, 1);
    auto* arrow = new QVXArrowView;
    arrow->setFixedSize(24, 24);
    arrow->setTrend(trend);
    h->addWidget(arrow);
    return cell;
}

} // namespace

// A picture for the eye only: nothing here can fail, so nothing runs without a folder for it.
class TestPlayerGallery : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        // True for a variable that is unset as well as for an empty one. A skip in initTestCase
        // skips the whole class, so gallery does not run.
        if (qEnvironmentVariableIsEmpty("QV_SCREENSHOT_DIR"))
            QSKIP("screenshots only");
    }
    void gallery();
};

void TestPlayerGallery::gallery() {
    // Both fakes are declared before the sheet, so they are still alive when its widgets are
    // destroyed at the end of the function.
    auto avatars = std::make_shared<test::FakeAvatarSource>();
    auto directory = std::make_shared<test::FakeDirectory>();
    // Only players 11 to 14 get a photo and a record. Ids 20, -1 and -2, used further down, have
    // neither.
    avatars->cache.insert(11, photo(QStringLiteral("AL"), QColor(64, 120, 192), QColor(30, 60, 110)));
    avatars->cache.insert(12, photo(QStringLiteral("BM"), QColor(214, 120, 72), QColor(140, 60, 40)));
    avatars->cache.insert(13, photo(QStringLiteral("CK"), QColor(90, 160, 110), QColor(40, 90, 60)));
    avatars->cache.insert(14, photo(QStringLiteral("DS"), QColor(150, 100, 180), QColor(80, 50, 110)));
    directory->records.insert(11, {true, true, false, false});
    directory->records.insert(12, {true, false, false, true});
    directory->records.insert(13, {false, false, false, false});
    directory->records.insert(14, {true, false, false, false});
    // The same id as in the tile captioned "signed in" and in the fourth ranking row.
    directory->signedIn = 14;
    AvatarSource::install(avatars);
    PlayerDirectory::install(directory);

    QWidget sheet;
    sheet.setAutoFillBackground(true);
    QPalette pal = sheet.palette();
    pal.setColor(QPalette::Window, Qt::white);
    sheet.setPalette(pal);
    // Widgets added to this layout, directly or through a nested one, become children of the sheet
    // and are deleted with it.
    auto* page = new QVBoxLayout(&sheet);
    page->setContentsMargins(28, 24, 28, 28);
    page->setSpacing(14);

    page->addWidget(heading(QStringLiteral("Avatars")));
    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(22);
    auto make = [] { return new QVXAvatarView; };
    // The pointer is used again for each tile. By then the previous avatar already belongs to its
    // tile, so nothing is lost.
    QVXAvatarView* a = make();
    a->setPlayerID(11, true);
    a->setCountryCode(QStringLiteral("FR"));
    tiles->addWidget(avatarTile(a, QStringLiteral("friend request")));
    a = make();
    a->setPlayerID(12, true);
    a->setCountryCode(QStringLiteral("IT"));
    tiles->addWidget(avatarTile(a, QStringLiteral("partner training")));
    a = make();
    a->setPlayerID(13, true);
    a->setCountryCode(QStringLiteral("GB"));
    tiles->addWidget(avatarTile(a, QStringLiteral("offline")));
    a = make();
    a->setPlayerID(14, true);
    tiles->addWidget(avatarTile(a, QStringLiteral("signed in")));
    a = make();
    a->setPlayerID(20, false);
    // Set by hand, as the fake directory holds no record for player 20.
    a->setConnected(true);
    tiles->addWidget(avatarTile(a, QStringLiteral("no picture")));
    a = make();
    a->setPlayerID(-2, false);
    a->setConnected(false);
    tiles->addWidget(avatarTile(a, QStringLiteral("robot")));
    a = make();
    a->setPlayerID(-1, true);
    tiles->addWidget(avatarTile(a, QStringLiteral("service")));
    a = make();
    // The one avatar here that is given no player id.
    a->setAvailableSpot();
    tiles->addWidget(avatarTile(a, QStringLiteral("free seat")));
    a = make();
    a->setChatDisplay(true);
    a->setPlayerID(11, true);
    a->setRounded(false);
    a->setDontShowBorder(true);
    tiles->addWidget(avatarTile(a, QStringLiteral("chat, square")));
    // Takes up the spare width, so the tiles stay together on the left. Nine tiles of 64 with
    // eight gaps of 22 need 752 pixels, more where a caption is wider than its avatar.
    tiles->addStretch();
    page->addLayout(tiles);

    page->addSpacing(6);
    page->addWidget(heading(QStringLiteral("Ranking rows")));
    auto* list = new QVBoxLayout;
    // The rows must touch, so that they and their separators read as one list.
    list->setSpacing(0);
    QVXTableViewCell* first = row(1, 11, QStringLiteral("alice_l"), QStringLiteral("FR"), 1);
    // Under a header the first row draws no line, as the paged table asks.
    first->setDontDrawSeparator(true);
    list->addWidget(first);
    list->addWidget(row(2, 12, QStringLiteral("bruno"), QStringLiteral("IT"), 0, true));
    QVXTableViewCell* selected = row(3, 13, QStringLiteral("carla.k"), QStringLiteral("GB"), -1);
    // This row and the next both get a selection colour, but only this one is selected. The next
    // has a coloured background instead, so the picture shows the two looks side by side.
    selected->setEnableSelectionArrow(true);
    selected->setSelectionColor(QColor(214, 234, 244));
    selected->setIsSelected(true);
    list->addWidget(selected);
    QVXTableViewCell* coloured = row(4, 14, QStringLiteral("dana"), QStringLiteral("ES"), 1);
    coloured->setColoredBackground(true);
    coloured->setSelectionColor(QColor(255, 239, 214));
    list->addWidget(coloured);
    list->addWidget(row(5, 20, QStringLiteral("eric"), QStringLiteral("DE"), 0));
    page->addLayout(list);

    page->addSpacing(6);
    page->addWidget(heading(QStringLiteral("Simple cells")));
    for (const auto& [text, margin] : {std::pair{QStringLiteral("Archive of 12 March"), 0},
                                       std::pair{QStringLiteral("Lesson: opening leads"), 20}}) {
        auto* cell = new QVXTableCellView;
        cell->setFixedHeight(36);
        cell->setMarginLeft(margin);
        auto* h = new QHBoxLayout(cell);
        // The margin is given to the cell and to the layout, so the text moves in along with it:
        // the labels start at 4 and at 24 pixels.
        h->setContentsMargins(margin + 4, 0, 8, 0);
        auto* label = new QLabel(text);
        label->setFont(UIDefs::fontOfSize(14));
        h->addWidget(label);
        page->addWidget(cell);
    }

    page->addSpacing(6);
    page->addWidget(heading(QStringLiteral("Trend arrows")));
    auto* arrows = new QHBoxLayout;
    arrows->setSpacing(24);
    // The sign of the trend decides the arrow, so one value of each kind is enough.
    for (const auto& [trend, label] :
         {std::pair{1, QStringLiteral("rising")}, std::pair{0, QStringLiteral("steady")},
          std::pair{-1, QStringLiteral("falling")}}) {
        auto* box = new QVBoxLayout;
        auto* arrow = new QVXArrowView;
        arrow->setFixedSize(36, 36);
        arrow->setTrend(trend);
        box->addWidget(arrow, 0, Qt::AlignHCenter);
        box->addWidget(playerCaption(label));
        arrows->addLayout(box);
    }
    arrows->addStretch();
    page->addLayout(arrows);
    // Gathers the spare height at the bottom, so the sections keep their own height at the top.
    page->addStretch();

    sheet.resize(840, 660);
    sheet.show();
    // Runs the event loop until the window is on screen, so that it is laid out before the picture
    // is taken.
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    test::saveScreenshot(&sheet, QStringLiteral("kit_players"));

    // The installed sources outlast this function, so they are cleared here and the fakes do not
    // stay behind.
    AvatarSource::install(nullptr);
    PlayerDirectory::install(nullptr);
}

QTEST_MAIN(TestPlayerGallery)
#include "tst_playergallery.moc"
