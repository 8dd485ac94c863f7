/*
 * Judges whether a hand is worth opening and lists the opening bids, each with the meaning it
 * shows the table and, for the suit bids, a test on the hand itself. The tests overlap, so the
 * list's order matters to anyone adding or moving an option.
 */
#include "engine/LocalBiddingRules.h"

#include <algorithm>

namespace qv::local::bidding {

// Below 12 points the two longest suits must make up the difference: 10 points with 5-5 reach 20,
// with 5-4 only 19.
bool openingStrength(const LocalHandShape& h) {
    std::array<qint64, 4> sorted = h.lengths;
    std::sort(sorted.begin(), sorted.end());
    return h.points >= 12 || (h.points >= 10 && h.points + sorted[3] + sorted[2] >= 20);
}

// Ties go to the higher strain whatever the list's order; an empty list gives -1, which must not
// be used as an index.
qint64 longestAmong(const LocalHandShape& h, const QList<qint64>& strains) {
    qint64 best = -1;
    for (qint64 s : strains)
        if (best < 0 || h.lengths[s] > h.lengths[best] || (h.lengths[s] == h.lengths[best] && s > best))
            best = s;
    return best;
}

QList<Option> openingOptions() {
    using M = LocalBidMeaning;
    QList<Option> o;
    o.append(
        {bid(2, 0), alerted(meaning(M::StrongOpening, QStringLiteral("Strong hand, artificial"), 22), true)});
    LocalBidMeaning twoNoTrump = meaning(M::NoTrumpOpening, QStringLiteral("Balanced hand, strong"), 20, 21);
    twoNoTrump.balanced = true;
    for (qint64 s = 0; s < 4; ++s)
        twoNoTrump = withLength(twoNoTrump, s, 2, 5);
    o.append({bid(2, kNoTrump), twoNoTrump});
    // The copy keeps the balanced flag and the lengths of two to five; 18 or 19 points fit neither
    // range.
    LocalBidMeaning oneNoTrump = twoNoTrump;
    oneNoTrump.text = QStringLiteral("Balanced hand");
    oneNoTrump.minPoints = 15;
    oneNoTrump.maxPoints = 17;
    o.append({bid(1, kNoTrump), oneNoTrump});
    const auto opening = [](const LocalHandShape& h) { return openingStrength(h); };
    // Equal length goes to spades, so 5-5 passes here, while five spades with six hearts is left
    // to hearts. The tests outlive this function, hence the captures by value.
    o.append({bid(1, 3), withLength(meaning(M::Opening, QStringLiteral("Five or more spades"), 11, 21), 3, 5),
              Measure::Points, -1,
              [=](const LocalHandShape& h) { return opening(h) && h.lengths[3] >= h.lengths[2]; }});
    o.append({bid(1, 2), withLength(meaning(M::Opening, QStringLiteral("Five or more hearts"), 11, 21), 2, 5),
              Measure::Points, -1, opening});
    const auto noMajor = [](const LocalHandShape& h) { return h.lengths[2] < 5 && h.lengths[3] < 5; };
    // Without a five-card major the minors hold at least five cards, so the longer has three: 4-4
    // passes here, 3-3 is left to clubs.
    o.append({bid(1, 1),
              withLength(meaning(M::Opening, QStringLiteral("Three or more diamonds"), 11, 21), 1, 3),
              Measure::Points, -1, [=](const LocalHandShape& h) {
                  const qint64 c = h.lengths[0], d = h.lengths[1];
                  return opening(h) && noMajor(h) && (d > c || (d == c && d >= 4) || c < 3);
              }});
    o.append({bid(1, 0), withLength(meaning(M::Opening, QStringLiteral("Three or more clubs"), 11, 21), 0, 3),
              Measure::Points, -1, [=](const LocalHandShape& h) { return opening(h) && noMajor(h); }});
    for (qint64 s : {3, 2, 1})
        o.append({bid(2, s),
                  withLength(meaning(M::Opening, QStringLiteral("Weak, six %1").arg(kStrainNames[s]), 6, 10),
                             s, 6, 6),
                  Measure::Points, -1, [s](const LocalHandShape& h) {
                      // A void plays a second suit as well as this one, which the weak two denies.
                      if (*std::min_element(h.lengths.begin(), h.lengths.end()) == 0)
                          return false;
                      // On six points the suit must hold three of the top five honours: the
                      // tricks it promises have to come from it.
                      return h.topHonours(s) >= (h.points >= 7 ? 2 : 3);
                  }});
    // Overlaps the openings at 11 points: 5-4 makes 20 and opens, 4-4 makes 19 and does not.
    LocalBidMeaning none = meaning(M::Pass, QStringLiteral("No opening"), 0, 11);
    o.append({pass(), none});
    return o;
}

} // namespace qv::local::bidding
