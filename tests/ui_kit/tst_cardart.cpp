/*
 * Draws card faces into images and judges them by their pixels: pips are counted as connected
 * shapes, and courts are compared by the share of pixels that differ. Both measures look only at
 * the area between the corner indices, so rank letters do not disturb them. A further test lays
 * the courts out on one sheet and saves it as a screenshot.
 */
#include "Screenshot.h"
#include "ui/kit/CardArt.h"
#include "ui/kit/QVColors.h"

#include <QLabel>
#include <QPainter>
#include <QtTest>

#include <vector>

using namespace qv;

namespace {

// Faces are drawn at twice the 212 by 330 card, so a narrow gap between two pips spans more
// pixels.
constexpr int kScale = 2;
// Between the corner indices: only the pips, or the court's frame, lie here.
const QRect kField(60 * kScale, 20 * kScale, 92 * kScale, 290 * kScale);

// The white ground matters: inked() tells a drawn pixel from an empty one by its distance from
// white.
QImage face(int rank, int suit, bool french = true, CardArt::Variant variant = CardArt::Variant::TwoColours) {
    QImage image(212 * kScale, 330 * kScale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    CardArt::drawFace(painter, QRectF(image.rect()), {rank, suit, french, variant});
    return image;
}

// One dark channel is enough, so pure red (255, 0, 0) counts as ink just as black does, while a
// pale edge pixel such as (220, 220, 220) does not.
bool inked(QRgb pixel) {
    return qRed(pixel) < 200 || qGreen(pixel) < 200 || qBlue(pixel) < 200;
}

// Separate shapes in the field: pips that touch count as one.
int shapesInField(const QImage& image) {
    std::vector<char> seen(size_t(kField.width()) * kField.height(), 0);
    // Row-major offset within kField. It is valid only for points inside the field, so contains()
    // has to be tested first in the condition below.
    auto index = [&](int x, int y) {
        return size_t(y - kField.top()) * kField.width() + (x - kField.left());
    };
    int shapes = 0;
    std::vector<QPoint> stack;
    // QRect::bottom() and right() are the last pixels inside the rectangle, hence the inclusive
    // bounds.
    for (int y = kField.top(); y <= kField.bottom(); ++y)
        for (int x = kField.left(); x <= kField.right(); ++x) {
            if (seen[index(x, y)] || !inked(image.pixel(x, y)))
                continue;
            // An unseen inked pixel starts a new shape. The fill that follows marks all pixels
            // connected to it, so the scan does not count that shape again. An explicit stack
            // avoids deep recursion on large pips.
            ++shapes;
            stack.push_back({x, y});
            seen[index(x, y)] = 1;
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                // Only the four direct neighbours connect, so shapes that meet just at a corner
                // stay separate.
                for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint n = p + d;
                    if (kField.contains(n) && !seen[index(n.x(), n.y())] && inked(image.pixel(n))) {
                        // Marked when pushed rather than when popped, so a pixel enters the stack
                        // only once.
                        seen[index(n.x(), n.y())] = 1;
                        stack.push_back(n);
                    }
                }
            }
        }
    return shapes;
}

// The share of the court frame's pixels that differ between two faces.
double frameDifference(const QImage& a, const QImage& b) {
    // Two card units inside kField on each side, which keeps the edge of the frame out of the
    // comparison.
    const QRect frame(62 * kScale, 22 * kScale, 88 * kScale, 286 * kScale);
    int differ = 0;
    for (int y = frame.top(); y <= frame.bottom(); ++y)
        for (int x = frame.left(); x <= frame.right(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                ++differ;
    return double(differ) / (frame.width() * frame.height());
}

} // namespace

class TestCardArt : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pipsNeverTouch_data() {
        QTest::addColumn<int>("rank");
        QTest::addColumn<int>("suit");
        for (int suit = 0; suit < 4; ++suit)
            for (int rank : {0, 5, 6, 7, 8, 12})
                QTest::addRow("%s%c", qPrintable(CardArt::rankText(rank, false)), "SHCD"[suit])
                    << rank << suit;
    }

    void pipsNeverTouch() {
        QFETCH(int, rank);
        QFETCH(int, suit);
        // Ranks start at 0 for the two, so rank 8 must show 10 shapes; rank 12 is the ace with its
        // single pip. Touching pips merge and lower the count.
        QCOMPARE(shapesInField(face(rank, suit)), rank == 12 ? 1 : rank + 2);
    }

    void courtsAreTheirOwnDrawings() {
        for (int suit = 0; suit < 4; ++suit) {
            const QImage jack = face(9, suit), queen = face(10, suit), king = face(11, suit);
            QVERIFY(frameDifference(jack, queen) > 0.2);
            QVERIFY(frameDifference(queen, king) > 0.2);
            QVERIFY(frameDifference(king, jack) > 0.2);
            // The same figure under the French and the English letters.
            for (int rank = 9; rank <= 11; ++rank)
                QCOMPARE(frameDifference(face(rank, suit, true), face(rank, suit, false)), 0.0);
        }
    }

    // The courts at full size, French above English, for the eye.
    void courtSheet() {
        const QSize card(212, 330);
        QPixmap sheet(12 + 6 * (card.width() + 12), 12 + 2 * (card.height() + 12));
        sheet.fill(QVColors::tapis());
        QPainter painter(&sheet);
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 6; ++column) {
                const QRectF at(QPointF(12 + column * (card.width() + 12), 12 + row * (card.height() + 12)),
                                card);
                // Columns 0 to 2 are jack, queen and king of spades, and columns 3 to 5 the same
                // for hearts.
                CardArt::drawFace(painter, at, {9 + column % 3, column < 3 ? 0 : 1, row == 0});
            }
        // Painting has to end before the pixmap is handed to the label.
        painter.end();
        QLabel label;
        label.setPixmap(sheet);
        label.resize(sheet.size());
        QVERIFY(!label.grab().isNull());
        test::saveScreenshot(&label, QStringLiteral("cards-courts"));
    }

    void fourColoursKeepTheCourts() {
        const QImage two = face(11, 2), four = face(11, 2, true, CardArt::Variant::FourColours);
        QVERIFY(frameDifference(two, four) > 0);   // the suit's own colour
        QVERIFY(frameDifference(two, four) < 0.1); // on the same figure
    }
};

QTEST_MAIN(TestCardArt)
#include "tst_cardart.moc"
