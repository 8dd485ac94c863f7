#include "engine/LocalTrickTable.h"

#include <QTest>

#include <algorithm>
#include <random>
#include <vector>

using namespace qv::local;

namespace {

using Pattern = LocalTrickTable::Pattern;

// A kept bound as a plain list holds it.
struct Kept {
    quint64 key = 0;
    quint64 tops = 0;
    quint64 first = 0;
    quint64 second = 0;
    qint64 lower = 0;
    qint64 upper = 13;

    bool serves(quint64 at, const Pattern& pattern) const {
        return at == key && (pattern.first & tops) == first && (pattern.second & tops) == second;
    }
};

// Each suit's top cards, from none to `most`, as a mask of a pattern's fields.
quint64 topsOf(std::mt19937& random, qint64 most) {
    quint64 tops = 0;
    for (qint64 suit = 0; suit < 4; ++suit) {
        const qint64 size = std::uniform_int_distribution<qint64>(0, most)(random);
        tops |= ((quint64(1) << size) - 1) << (13 - size + 13 * suit);
    }
    return tops;
}

quint64 fieldsOf(std::mt19937& random) {
    return std::uniform_int_distribution<quint64>()(random) & ((quint64(1) << 52) - 1);
}

} // namespace

// The table against a list of every bound kept: the same answers, whichever bounds serve.
class TestLocalTrickTable : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void findsWhatTheKeptBoundsTell_data() {
        QTest::addColumn<qint64>("most");
        // Few top cards: many bounds serve a position. Many: few do, and most are told apart by
        // the four top cards of each suit, or only lower.
        QTest::newRow("up to three cards a suit") << qint64(3);
        QTest::newRow("up to six cards a suit") << qint64(6);
        QTest::newRow("up to thirteen cards a suit") << qint64(13);
    }
    void findsWhatTheKeptBoundsTell() {
        QFETCH(qint64, most);
        std::mt19937 random{quint32(most)};
        LocalTrickTable table(100'000);
        std::vector<Kept> kept;
        // Runs of every length, so that none is a whole number of the table's steps.
        const quint64 keys[] = {11, 12, 13, 14, 15, 16, 17};
        for (qint64 i = 0; i < 3000; ++i) {
            const quint64 key = keys[std::uniform_int_distribution<size_t>(0, std::size(keys) - 1)(random)];
            const quint64 tops = topsOf(random, most);
            // Often the same cards as a bound already kept, which the table then narrows.
            Pattern pattern{fieldsOf(random), fieldsOf(random)};
            if (!kept.empty() && random() % 4 == 0) {
                const Kept& again = kept[random() % kept.size()];
                pattern = {again.first | (pattern.first & ~again.tops),
                           again.second | (pattern.second & ~again.tops)};
            }
            const bool lower = random() % 2 == 0;
            const qint64 bound = std::uniform_int_distribution<qint64>(0, 13)(random);
            table.keep(key, pattern, tops, bound, lower, -1, 0);
            Kept bounds{key,
                        tops,
                        pattern.first & tops,
                        pattern.second & tops,
                        lower ? bound : 0,
                        lower ? 13 : bound};
            auto same = std::find_if(kept.begin(), kept.end(), [&](const Kept& k) {
                return k.key == key && k.tops == tops && k.first == bounds.first && k.second == bounds.second;
            });
            if (same == kept.end()) {
                kept.push_back(bounds);
            } else {
                same->lower = std::max(same->lower, bounds.lower);
                same->upper = std::min(same->upper, bounds.upper);
            }
        }

        for (qint64 i = 0; i < 3000; ++i) {
            // Positions that some bound serves, and any at all.
            Pattern pattern{fieldsOf(random), fieldsOf(random)};
            quint64 key = keys[random() % std::size(keys)];
            if (random() % 4 != 0) {
                const Kept& near = kept[random() % kept.size()];
                key = near.key;
                pattern = {near.first | (pattern.first & ~near.tops),
                           near.second | (pattern.second & ~near.tops)};
            }
            qint64 lower = 0;
            qint64 upper = 13;
            for (const Kept& bound : kept)
                if (bound.serves(key, pattern)) {
                    lower = std::max(lower, bound.lower);
                    upper = std::min(upper, bound.upper);
                }
            for (qint64 need = 1; need <= 13; ++need) {
                const LocalTrickTable::Found found = table.find(key, pattern, need);
                const bool settled = lower >= need || upper < need;
                QCOMPARE(found.lower >= need || found.upper < need, settled);
                if (!settled) {
                    QCOMPARE(found.lower, lower);
                    QCOMPARE(found.upper, upper);
                }
                // The cards a settling bound rested on are those of a bound that serves.
                const quint64 tops = found.lower >= need ? found.lowerTops : found.upperTops;
                if (settled)
                    QVERIFY(std::any_of(kept.begin(), kept.end(), [&](const Kept& bound) {
                        return bound.tops == tops && bound.serves(key, pattern) &&
                               (found.lower >= need ? bound.lower >= need : bound.upper < need);
                    }));
            }
            if (QTest::currentTestFailed())
                return;
        }
    }

    // Past its room the table gives up its oldest bounds, a key's or all of them, and never
    // answers with a bound it did not keep for the position.
    void givesUpItsOldestBounds_data() {
        QTest::addColumn<qint64>("entries");
        QTest::addColumn<qint64>("keys");
        QTest::addColumn<qint64>("bounds");
        QTest::addColumn<qint64>("newestKept");
        QTest::newRow("one key past the most it keeps")
            << qint64(100'000) << qint64(1) << qint64(40'000) << qint64(16'000);
        QTest::newRow("keys' runs past the table's room")
            << qint64(2000) << qint64(300) << qint64(20'000) << qint64(1);
        QTest::newRow("a bound a key past the room for keys")
            << qint64(2000) << qint64(20'000) << qint64(20'000) << qint64(1);
    }
    void givesUpItsOldestBounds() {
        QFETCH(qint64, entries);
        QFETCH(qint64, keys);
        QFETCH(qint64, bounds);
        QFETCH(qint64, newestKept);
        LocalTrickTable table(entries);
        // Every card's owner counts, so that a bound serves its own position only.
        const quint64 all = (quint64(1) << 52) - 1;
        const auto patternOf = [](qint64 i) { return Pattern{quint64(i) * 0x9e3779b1, quint64(i) << 20}; };
        for (qint64 i = 0; i < bounds; ++i)
            table.keep(quint64(i % keys), patternOf(i), all, 1 + i % 13, true, -1, 0);
        qint64 found = 0;
        bool newestFound = true;
        for (qint64 i = bounds - 1; i >= 0; --i) {
            const LocalTrickTable::Found bound = table.find(quint64(i % keys), patternOf(i), 1 + i % 13);
            if (bound.lower > 0) {
                QCOMPARE(bound.lower, 1 + i % 13);
                QCOMPARE(bound.lowerTops, all);
                ++found;
            } else {
                QCOMPARE(bound.lower, qint64(0));
                newestFound = newestFound && bounds - 1 - i >= newestKept;
            }
            QCOMPARE(bound.upper, qint64(13));
        }
        QVERIFY(newestFound);
        QVERIFY(found >= newestKept);
        QVERIFY(found < bounds);
    }

    // The lead kept with a bound is offered again only to the question it settled: East-West's
    // lead that holds North-South to three tricks may not hold them to two.
    void offersALeadToItsOwnQuestion_data() {
        QTest::addColumn<bool>("served");
        QTest::addColumn<qint64>("need");
        QTest::addColumn<qint64>("bestSuit");
        QTest::newRow("the bound serves, the same question") << true << qint64(4) << qint64(2);
        QTest::newRow("the bound serves, fewer tricks") << true << qint64(3) << qint64(-1);
        QTest::newRow("elsewhere in the key, the same question") << false << qint64(4) << qint64(2);
        QTest::newRow("elsewhere in the key, more tricks") << false << qint64(5) << qint64(-1);
    }
    void offersALeadToItsOwnQuestion() {
        QFETCH(bool, served);
        QFETCH(qint64, need);
        QFETCH(qint64, bestSuit);
        LocalTrickTable table(1000);
        const quint64 key = 7;
        // The top spade with East.
        const quint64 tops = quint64(1) << 12;
        const Pattern pattern{tops, 0};
        table.keep(key, pattern, tops, 3, false, 2, 1);
        const LocalTrickTable::Found found = table.find(key, served ? pattern : Pattern{0, 0}, need);
        QCOMPARE(found.bestSuit, bestSuit);
        if (bestSuit >= 0)
            QCOMPARE(found.bestOrder, qint64(1));
    }
};

QTEST_GUILESS_MAIN(TestLocalTrickTable)
#include "tst_localtricktable.moc"
