/*
 * Tests the engine's robot bidder with data-driven Qt tests: a hand and the auction so far must
 * give a stated call, and an auction must give a stated explanation. The tables feed
 * LocalBiddingSystem directly, while one further test plays whole boards through LocalGame and
 * replays them with the other hands changed. Calls travel as two-character tokens run together,
 * the dealer's first, so the hand in a row belongs to the seat that acts after the last token.
 * Rows lean on one another: the same hand, or one a card different, returns under another auction,
 * and the ranges in the meanings tables match calls made in the hand tables. A change to one
 * expected call is best checked against those neighbours.
 */
#include "engine/LocalBiddingSystem.h"
#include "engine/LocalGame.h"

#include <QTest>

using namespace qv;
using namespace qv::local;

namespace {
// "AKQ52.K2.Q32.432": spades, hearts, diamonds, clubs.
LocalHandShape shapeOf(const QString& text) {
    // The position of a character in this string is the card value given to the Hand: 2 gives 0, T
    // gives 8 and A gives 12. Rows therefore write the ten as a single T and the honours in
    // capitals; for a character that is not listed here indexOf returns -1.
    static const QString kRanks = QStringLiteral("23456789TJQKA");
    // The index is the place of the group in the text, the entry is the suit number of the card.
    // The third group, diamonds, becomes 3 and the fourth, clubs, becomes 2, so the order is not a
    // plain count. Exchanging the last two entries would swap the minors of the hands and turn an
    // expected 1C into 1D.
    static const qint64 kSuits[4] = {0, 1, 3, 2}; // card suits of S, H, D, C
    Hand hand;
    // QString::split keeps empty parts by default, and the rows depend on it for voids.
    // "KQJ974.Q32.5432." splits into four groups with the clubs empty, and ".AQT854.AQT.AQ42" has
    // its empty group first, so the hearts still land in place 1. The cards are not counted here:
    // a new row has to be counted to 13 by its writer.
    const QStringList suits = text.split(u'.');
    // The bound of 4 keeps the index inside kSuits whatever the number of dots in the text. Groups
    // past the fourth are left out, and an empty group simply adds no card.
    for (qsizetype i = 0; i < suits.size() && i < 4; ++i)
        for (QChar rank : suits.at(i))
            hand.addCardWithValue(kRanks.indexOf(rank), kSuits[i]);
    // What leaves the helper is the hand alone, with no seat, vulnerability or other player's
    // cards attached. Whatever else the bidding rules use in the table tests has to come from the
    // auction passed beside it.
    return LocalHandShape::fromHand(hand);
}

// The opposite way from parseSequence: a call becomes the two-character text the rows are written
// in, such as 1S, PA, X1 for a double and X2 for a redouble. Value and colour are both needed,
// since a level alone does not tell 2H from 2S. A call that has no such text becomes an empty
// string, which differs from the calls expected in the rows, so the comparison fails with a
// readable message rather than on an empty optional.
QString token(const QVBid& call) {
    return QVBid::stringForBidWithValue(call.value(), call.color()).value_or(QString());
}
} // namespace

// Qt Test finds the tests through the meta-object: a private slot is a test, and a slot of the
// same name ending in _data fills its table first and is not itself run as a test. Q_OBJECT and
// the generated file included at the end are what make the slots visible. A new table test needs
// both slots, with names that match exactly.
class TestRobotBidding : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The agreed system, one row for a rule or for one side of a limit. Many rows come in pairs
    // where a single point, card or seat moves the call, so the limit lies between the two. Moving
    // it in the engine should move one row of a pair and leave the other alone; when both change,
    // more than the limit has moved.
    void callsOfTheSystem_data() {
        // The values of a row are streamed in the order the columns are added here, and the types
        // have to match. The names are the link to the test body: QFETCH looks a column up by the
        // name of its local variable, so renaming one side without the other aborts the run.
        QTest::addColumn<QString>("calls");
        QTest::addColumn<QString>("hand");
        QTest::addColumn<QString>("call");
        QTest::addColumn<bool>("alert");
        // Openings.
        QTest::newRow("five-card major") << ""
                                         << "AKQ52.K2.Q32.432"
                                         << "1S" << false;
        // Fourteen points, 5 in spades, 4 in hearts, 3 in diamonds and 2 in clubs, with both
        // minors three cards long. Four spades are one short of a major opening, and with the
        // minors equal at three the lower one is opened. The lengths table at the end shows the
        // same promise from the other side: 1C is three or more clubs.
        QTest::newRow("four spades open a minor") << ""
                                                  << "KQ43.A32.K32.Q32"
                                                  << "1C" << false;
        // Fifteen points in a 3-3-4-3 hand: 6, 4, 2 and 3 from spades down. The same cards return
        // twice under competition, over 1H where they overcall 1N and over their 1N where they
        // double, so the three rows together fix how one balanced 15 is treated in three seats.
        QTest::newRow("strong no trump") << ""
                                         << "AQ3.KJ4.Q432.K32"
                                         << "1N" << false;
        // Twenty-six points. The expected call says nothing about clubs, which is why the alert
        // column is true here although the natural openings around it have false. The spades are
        // shown at a later turn.
        QTest::newRow("strong and artificial") << ""
                                               << "AKQJ5.AK2.AQ3.K2"
                                               << "2C" << true;
        QTest::newRow("weak two") << ""
                                  << "KQJ974.32.432.32"
                                  << "2S" << false;
        // The three spade hands here mark the limit of the weak two between them. KQJ974 opens on
        // six points with three honours in the suit; KJ8743 with an outside queen and jack opens
        // on seven with two honours; QJ8743 with an outside king has two honours and six points,
        // and passes. A change to the rule should be traced through all three.
        QTest::newRow("weak two on seven points, two honours") << ""
                                                               << "KJ8743.Q2.J32.32"
                                                               << "2S" << false;
        QTest::newRow("no weak two on six points, two honours") << ""
                                                                << "QJ8743.K2.432.32"
                                                                << "PA" << false;
        // The strongest of these four six-card hands, eight points with K, Q and J of spades, and
        // still a pass. What differs is the empty club group after the last dot, so the void
        // outweighs a suit that opens 2S on six points a few rows above.
        QTest::newRow("no weak two with a void") << ""
                                                 << "KQJ974.Q32.5432."
                                                 << "PA" << false;
        QTest::newRow("too weak") << ""
                                  << "KQ43.J32.Q32.432"
                                  << "PA" << false;
        // Responses and rebids.
        QTest::newRow("raise") << "1SPA"
                               << "K32.Q432.K432.32"
                               << "2S" << false;
        // Seventeen points, 8 in spades, 2, 4 and 3, which is the bottom of the range "17+" that
        // the meanings table gives this call. The auction goes on in the played deals, where the
        // same hand asks for key cards once the opener has raised to 3S.
        QTest::newRow("jump shift") << "1HPA"
                                    << "AKJ87.Q2.A32.K32"
                                    << "2S" << false;
        // Nine points in high cards and a doubleton club, though the meaning of the call below
        // reads 10-12. A raise counts its short suits as well, so the high cards alone do not tell
        // which side of a raise limit a row is on.
        QTest::newRow("limit raise") << "1HPA"
                                     << "K32.AQ43.5432.32"
                                     << "3H" << false;
        // Six points and a four-card suit are enough at the one level. The spades are bid rather
        // than a pass or no trump, although the hand holds three cards of the opened diamonds.
        QTest::newRow("new suit at one") << "1DPA"
                                         << "KJ43.32.432.Q432"
                                         << "1S" << false;
        // No points at all, and yet not a pass: the strong 2C has to be kept open. The answer
        // promises nothing in diamonds and is therefore alerted. A later row over 2S by the opener
        // shows how real values are brought out afterwards.
        QTest::newRow("waiting") << "2CPA"
                                 << "5432.432.432.432"
                                 << "2D" << true;
        QTest::newRow("opener raises the answer") << "1CPA1HPA"
                                                  << "K3.AQ32.43.Q5432"
                                                  << "2H" << false;
        // Thirteen points with two spades, so there is no raise of the 1S answer. The four hearts
        // are not bid either; the flat 2-4-3-4 shape goes into no trump. With the hearts as
        // partner's suit, as in the row above, four cards raise at once on eleven points.
        QTest::newRow("opener rebids no trump") << "1CPA1SPA"
                                                << "K3.AQ32.Q43.Q432"
                                                << "1N" << false;
        // Thirteen points, 4, 6 and 3, with four trumps: the bottom of the 13-16 that the meaning
        // of this call shows. The suit bid is the short one, so the row would look absurd read as
        // natural, and the alert is part of what is tested.
        QTest::newRow("splinter with a singleton club") << "1SPA"
                                                        << "KJ43.AQ32.K432.2"
                                                        << "4C" << true;
        // With hearts agreed the short suit can be above the trumps. 1S would be a natural suit
        // and 2S is the jump shift tested a few rows up, which leaves 3S, one step higher again,
        // for the singleton.
        QTest::newRow("splinter in spades over hearts") << "1HPA"
                                                        << "2.KJ43.AQ32.K432"
                                                        << "3S" << true;
        // Four trumps and game values without a shortness: the forcing 2NT, answered by the shape.
        QTest::newRow("forcing raise with four trumps") << "1SPA"
                                                        << "KJ43.AQ3.K432.32"
                                                        << "2N" << true;
        // Over the 2NT raise a new suit at three names a shortness, not length: 3C is bid on a
        // single club while the four hearts to the king and queen go unmentioned. The next row
        // holds a singleton club too, but there the fifth heart changes the message.
        QTest::newRow("shortness shown over the forcing raise") << "1SPA2NPA"
                                                                << "AKJ87.KQ32.A32.2"
                                                                << "3C" << true;
        // Five hearts headed by the ace and king come before the singleton club, so the call is 4H
        // and not 3C. It is natural and not alerted. A later row shows partner treating it as
        // forcing and going back to 4S.
        QTest::newRow("a good second suit over the forcing raise") << "1SPA2NPA"
                                                                   << "AQ874.AK873.Q3.2"
                                                                   << "4H" << false;
        // Fifteen points, 5 in spades, 7 in hearts and 3 in diamonds, and none in clubs, the suit
        // where partner has shown a singleton or void. Compare the row below, which has sixteen
        // points but 5 of them in the king and queen of clubs, leaving 11 that work. The weaker
        // hand looks for slam and the stronger one signs off.
        QTest::newRow("nothing wasted opposite the shortness asks for key cards") << "1SPA2NPA3CPA"
                                                                                  << "KQ43.AK3.K432.32"
                                                                                  << "4N" << true;
        QTest::newRow("kings and queens opposite the shortness sign off") << "1SPA2NPA3CPA"
                                                                          << "KQ43.A43.Q42.KQ2"
                                                                          << "4S" << false;
        // The opener's second suit at game is forcing: short of the ask, back to the fit.
        QTest::newRow("the second suit at game is not passed") << "1SPA2NPA4HPA"
                                                               << "A974.65.A4.AT762"
                                                               << "4S" << false;
        // Nineteen points, the least in the 19-21 that the meanings table shows for this call. The
        // suit order matters again: 1S and 2S keep other meanings, so the splinter in a higher
        // suit than the fit is made at three, below the game in hearts.
        QTest::newRow("opener's splinter in spades over hearts") << "1CPA1HPA"
                                                                 << "5.AQ76.KQ4.AKJ52"
                                                                 << "3S" << true;
        // Seventeen points in high cards, two fewer than the splinter above, with a 4-2-6-1 shape.
        // The six diamonds headed by the ace and king carry the rest. Clubs rank below spades, so
        // the shortness is shown at four, the cheapest level above a simple or jump bid in the
        // suit.
        QTest::newRow("opener's splinter in clubs over spades") << "1DPA1SPA"
                                                                << "KQ86.A5.AKJ863.4"
                                                                << "4C" << true;
        // The key cards asked on the least the meaning shows: 11 with the controls.
        QTest::newRow("key cards over the opener's splinter") << "1CPA1HPA4DPA"
                                                              << "A94.J986.A542.J8"
                                                              << "4N" << false;
        // Past game in the agreed major, slam interest shows the cheapest control of a suit this
        // hand has not bid; partner asks for key cards with the suits it skipped controlled, extras
        // and shape, else signs off.
        QTest::newRow("a control bid over the opener's jump raise") << "1CPA1HPA3HPA"
                                                                    << "A2.KQJ75.8643.K2"
                                                                    << "4C" << true;
        // Over 3S the cheapest suit is clubs, and the ace is there, but this hand bid 2C itself.
        // Clubs again would read as the suit and not as a control, so the call moves up to
        // diamonds, where the other ace is. Eleven or more outside the trumps are not required of
        // a fit: the spades here are T8.
        QTest::newRow("a control bid skips a suit of this hand's own") << "1SPA2CPA3SPA"
                                                                       << "T8.Q3.AQT7.AJT65"
                                                                       << "4D" << true;
        // Eleven points with the ace of clubs and the king of diamonds. The expected control is
        // the diamond one: the hand's earlier call was 3C, so clubs are passed over just as in the
        // row above, although that 3C was Stayman and not a suit.
        QTest::newRow("a control bid over Stayman's four spades") << "2NPA3CPA3SPA"
                                                                  << "J983.J2.K985.AQ5"
                                                                  << "4D" << true;
        // Fourteen points with six clubs and a single diamond. The flat hand in the next row,
        // 3-4-3-3, holds eighteen and signs off over the same 4C. The pair shows that shape is a
        // condition of its own here and that four points more do not replace it.
        QTest::newRow("key cards over a control bid with shortness and extras") << "1CPA1HPA3HPA4CPA"
                                                                                << "A3.AK43.5.QJ9832"
                                                                                << "4N" << true;
        QTest::newRow("a flat hand signs off over a control bid") << "1CPA1HPA3HPA4CPA"
                                                                  << "AQ3.AK43.K32.Q32"
                                                                  << "4H" << false;
        // Over 3S partner could have shown a club control with 4C and bid 4D instead, so partner
        // has none. This hand's clubs are QJT932, without ace, king or shortness either, which
        // leaves two quick losers in the suit. Seventeen points and the controls elsewhere do not
        // help, and the call stops in game.
        QTest::newRow("a skipped suit uncontrolled signs off") << "1CPA1SPA3SPA4DPA"
                                                               << "AK43.A.K3.QJT932"
                                                               << "4S" << false;
        // The jump rebid of a six-card major counts a point a card past the fourth, not over 1NT.
        QTest::newRow("six hearts and 14 jump rebid") << "1HPA1SPA"
                                                      << "A2.AQJ954.K73.82"
                                                      << "3H" << false;
        // The count behind these rows: high cards plus a point for a card past the fourth. Six
        // hearts with 14 make 16, seven hearts with 13 make 16, and both jump to three. The row
        // below has six hearts with 13, which makes 15, and bids 2H.
        QTest::newRow("seven hearts and 13 jump rebid") << "1HPA2CPA"
                                                        << "A2.KQJ9543.K7.82"
                                                        << "3H" << false;
        QTest::newRow("six hearts and 13 rebid at two") << "1HPA1SPA"
                                                        << "A2.KQJ954.K73.82"
                                                        << "2H" << false;
        // Exactly the hand that jumped to 3H over 1S, this time over 1NT. Without the length
        // points it stays at 14 and rebids at the cheapest level. A change that counts length in
        // one common place for both auctions would break this row.
        QTest::newRow("six hearts and 14 rebid at two over 1NT") << "1HPA1NPA"
                                                                 << "A2.AQJ954.K73.82"
                                                                 << "2H" << false;
        QTest::newRow("game after a raise") << "1SPA2SPA"
                                            << "AKJ52.AK2.K32.32"
                                            << "4S" << false;
        // Stayman and transfers.
        QTest::newRow("Stayman") << "1NPA"
                                 << "KJ43.Q32.K32.432"
                                 << "2C" << true;
        // Three points are enough: the transfer asks for no strength, since the hand may pass once
        // partner has bid the suit. The bid is one suit below the real one, diamonds for hearts
        // here and hearts for spades in the next row, and both are alerted.
        QTest::newRow("transfer to hearts") << "1NPA"
                                            << "32.QJ543.432.432"
                                            << "2D" << true;
        QTest::newRow("transfer to spades") << "1NPA"
                                            << "QJ543.32.432.432"
                                            << "2H" << true;
        // Five-four or five-five in the majors asks first, the fit in the other in view; over the
        // denial, or their overcall the opener passed, the five-card major invites at two or forces
        // at three.
        QTest::newRow("Stayman with five spades, four hearts and an invitation") << "1NPA"
                                                                                 << "AT963.QJ82.J86.7"
                                                                                 << "2C" << true;
        // The invitation counted with the shape: seven points and a singleton ask too.
        QTest::newRow("Stayman with five-four in the majors on seven and a singleton") << "1NPA"
                                                                                       << "KT963.QJ82.J86.7"
                                                                                       << "2C" << true;
        // Eight points, five hearts and four spades. The 2D answer denied a major of four, so the
        // spades are of no use and the five-card suit is shown at the cheapest level. The hand
        // with eleven points three rows down bids 3S instead: the level tells the strength, two to
        // invite and three to force.
        QTest::newRow("five hearts invite over Stayman denied") << "1NPA2CPA2DPA"
                                                                << "QJ98.AT632.J86.7"
                                                                << "2H" << false;
        // The tokens after 1N, pass, 2C are an overcall of 2D by the last seat, then two passes,
        // so it is the 2C bidder who acts. The opener's pass over the interference is read like
        // the denial, and eight points with five spades invite at two.
        QTest::newRow("five spades invite over Stayman overcalled") << "1NPA2C2DPAPA"
                                                                    << "KQ842.K972.9.T62"
                                                                    << "2S" << false;
        // With five cards in each major the higher one is shown first. The points are eight again,
        // 3, 1 and 4, so the bid stays at the two level like the other invitations.
        QTest::newRow("five of each major show the spades over Stayman denied") << "1NPA2CPA2DPA"
                                                                                << "K6543.JT742.95.A"
                                                                                << "2S" << false;
        QTest::newRow("five spades and game values over Stayman denied") << "1NPA2CPA2DPA"
                                                                         << "AQ963.KJ82.J86.7"
                                                                         << "3S" << false;
        QTest::newRow("two trumps choose no trump over the five-card major's game") << "1NPA2CPA2DPA3SPA"
                                                                                    << "K9.KT7.QT32.AQJ4"
                                                                                    << "3N" << false;
        // The same fifteen points as in the row above, K9.KT7.QT32.AQJ4, with partner's suit
        // changed. Opposite spades the hand has two cards and chose 3N; opposite hearts it has
        // three to the king, so even a minimum takes the invitation and plays in the 5-3 fit.
        QTest::newRow("three trumps accept the major's invitation") << "1NPA2CPA2DPA2HPA"
                                                                    << "K9.KT7.QT32.AQJ4"
                                                                    << "4H" << false;
        // Seventeen points, 3, 5, 5 and 4, opposite an invitation in spades. The top of the no
        // trump range accepts, but K9 is not support for a five-card suit, so the game is 3N
        // rather than 4S.
        QTest::newRow("a maximum with two accepts in no trump") << "1NPA2CPA2DPA2SPA"
                                                                << "K9.KQT.KQT2.KJ42"
                                                                << "3N" << false;
        QTest::newRow("four spades to Stayman") << "1NPA2CPA"
                                                << "AQ32.K4.KJ32.Q32"
                                                << "2S" << false;
        // Fifteen points again, as in the row above, but no suit of four among the majors. The 2D
        // answer says just that and promises no diamonds, hence the alert, while showing four
        // spades is natural and has none.
        QTest::newRow("no major to Stayman") << "1NPA2CPA"
                                             << "AQ3.K42.KJ32.Q32"
                                             << "2D" << true;
        // Acceptance is not a choice: with two hearts and a minimum the opener still bids them,
        // because partner may hold nothing but the five-card suit. The next row, seventeen points
        // and four hearts, is the exception that goes to three, and its alert column is true while
        // this one is false.
        QTest::newRow("transfer accepted") << "1NPA2DPA"
                                           << "AQ3.K4.KJ32.Q432"
                                           << "2H" << false;
        QTest::newRow("transfer accepted a level higher on a maximum with four trumps") << "1NPA2DPA"
                                                                                        << "AQ3.KJ43.KJ2.K32"
                                                                                        << "3H" << true;
        // No trump over Stayman's hearts holds the spades Stayman promised.
        QTest::newRow("four spades to no trump over Stayman's hearts") << "1NPA2CPA2HPA3NPA"
                                                                       << "AQ32.KJ43.K2.Q32"
                                                                       << "4S" << false;
        // Partner's 2NT invitation declined in the major fit it has shown, rather than passed.
        QTest::newRow("2NT after the transfer declined in three-card support") << "1NPA2HPA2SPA2NPA"
                                                                               << "K32.AQ3.KJ32.Q32"
                                                                               << "3S" << false;
        // The opener held both majors and answered 2C with hearts. Partner then bid no trump, so
        // the major behind Stayman must have been spades, and the opener holds four of those as
        // well. Fifteen points decline the invitation, but in the eight-card fit at 3S and not by
        // passing 2NT.
        QTest::newRow("2NT after Stayman's hearts declined in four spades") << "1NPA2CPA2HPA2NPA"
                                                                            << "KJ32.AQ32.K3.Q32"
                                                                            << "3S" << false;
        // The contrast to the three-card row above: fifteen points again, with K2 of spades.
        // Partner's transfer showed five, so two here make seven trumps, and the declined
        // invitation is left in no trump.
        QTest::newRow("2NT after the transfer passed with a doubleton") << "1NPA2HPA2SPA2NPA"
                                                                        << "K2.AQ3.KJ32.Q432"
                                                                        << "PA" << false;
        // Declined with a singleton, in a five-card suit of the opener's own rather than in no trump.
        QTest::newRow("2NT declined in the five-card minor beside a singleton") << "1DPA1SPA2CPA2NPA"
                                                                                << "5.A32.KQJ86.K974"
                                                                                << "3D" << false;
        // Twelve points, five hearts and five diamonds with a single spade. Hearts were opened and
        // diamonds bid next, and it is the second suit that is bid again at three. A pass would
        // leave the hand in no trump with one card in partner's suit.
        QTest::newRow("2NT declined in the second five-card suit") << "1HPA1SPA2DPA2NPA"
                                                                   << "5.KQJ54.AJ762.J3"
                                                                   << "3D" << false;
        // Thirteen points opposite a strong no trump make 28 to 30, enough for game and short of
        // slam, and there is no four-card major to ask about. The quantitative rows further down
        // start from the same opening with 17 and 18.
        QTest::newRow("game in no trump") << "1NPA"
                                          << "K32.Q32.KJ32.A32"
                                          << "3N" << false;
        // After a two over one and the major bid again, 2NT invites: with a singleton or void the
        // opener accepts in the major, balanced in no trump.
        QTest::newRow("a singleton accepts 2NT in the major") << "1SPA2DPA2SPA2NPA"
                                                              << "AKT953.Q8.J962.A"
                                                              << "4S" << false;
        // Fifteen points with the king of diamonds alone, in a hand with just five hearts. Partner
        // has not supported hearts, yet the singleton steers the game to 4H. The balanced opener
        // in the next row holds five spades and two more points and picks 3N.
        QTest::newRow("five hearts and a singleton accept 2NT in hearts") << "1HPA2DPA2HPA2NPA"
                                                                          << "52.AKQ97.K.QJ986"
                                                                          << "4H" << false;
        QTest::newRow("a balanced opener accepts 2NT in no trump") << "1SPA2DPA2SPA2NPA"
                                                                   << "AKT95.Q83.J96.AK"
                                                                   << "3N" << false;
        // New minor forcing after 1m-1M-1NT, and the opener's answers by range.
        QTest::newRow("new minor forcing with five hearts and an invitation") << "1CPA1HPA1NPA"
                                                                              << "K32.AQJ73.T4.Q62"
                                                                              << "2D" << true;
        // The asking suit is the minor that was not opened: 2D after 1C in the row above, 2C after
        // 1D here. It is alerted in both since the hand need not hold the suit, and this one has
        // three clubs. Thirteen points and four cards in each major let the opener show either
        // fit.
        QTest::newRow("new minor forcing with both majors") << "1DPA1HPA1NPA"
                                                            << "KQ43.AJ72.52.K62"
                                                            << "2C" << true;
        // Six points with five hearts pass 1NT, while the next row has the same six points with
        // six hearts and bids 2H. The sixth card is what makes a weak hand take the bid out;
        // asking through the new minor needs the values for an invitation.
        QTest::newRow("no new minor with five hearts and a weak hand") << "1CPA1HPA1NPA"
                                                                       << "K32.QJ873.T4.962"
                                                                       << "PA" << false;
        QTest::newRow("a weak six-card major signs off at two over 1NT") << "1CPA1HPA1NPA"
                                                                         << "32.QJ9873.T42.K2"
                                                                         << "2H" << false;
        // Thirteen points, 3, 2, 5 and 3, and the meanings table shows 12-13 for this answer. With
        // fourteen the next row answers a level higher, at three. Hearts with three cards and
        // spades with four are the two holdings the question was about.
        QTest::newRow("three hearts and a minimum to new minor forcing") << "1CPA1HPA1NPA2DPA"
                                                                         << "K32.Q43.AJ4.K432"
                                                                         << "2H" << false;
        QTest::newRow("four spades and a maximum to new minor forcing") << "1DPA1HPA1NPA2CPA"
                                                                        << "AQ43.K2.QJ43.Q32"
                                                                        << "3S" << false;
        // Neither answer applies: responder's suit is spades and the opener has two of them, and
        // three hearts are not the four that would show the other major. 2N then carries the
        // message of a minimum without a fit.
        QTest::newRow("no fit and a minimum to new minor forcing") << "1CPA1SPA1NPA2DPA"
                                                                   << "Q2.KQ3.QJ3.K5432"
                                                                   << "2N" << false;
        // The hand that asked with 2D in the first row of this group. Partner's 3H brings three
        // hearts and a maximum, 14 opposite 12 here, so the fit and the game are both settled and
        // no further question is needed.
        QTest::newRow("game in the 5-3 fit found by new minor forcing") << "1CPA1HPA1NPA2DPA3HPA"
                                                                        << "K32.AQJ73.T4.Q62"
                                                                        << "4H" << false;
        // Over a single raise an invitation asks for help where the losers are, and is answered by the
        // cards there.
        QTest::newRow("game try in the suit with the most losers") << "1SPA2SPA"
                                                                   << "AKJ52.A32.432.K2"
                                                                   << "3D" << false;
        // Nine points with the ace and king of diamonds, the suit partner asked about. In the next
        // row the same nine points have the ace and king in hearts and only small diamonds, and
        // the try is declined. The answer goes by where the cards lie and not by their number.
        QTest::newRow("game try accepted with help") << "1SPA2SPA3DPA"
                                                     << "Q43.5432.AK2.432"
                                                     << "4S" << false;
        QTest::newRow("game try declined without help") << "1SPA2SPA3DPA"
                                                        << "Q43.AK32.432.432"
                                                        << "3S" << false;
        // Seventeen points, the top of what the game try shows, and still a pass. Partner's 3S
        // already answered the question, and going on would make the question pointless. Changing
        // this to a bid would leave no way to stop at three.
        QTest::newRow("partner's decline of the game try is final") << "1SPA2SPA3DPA3SPA"
                                                                    << "AKJ52.AQ2.432.K2"
                                                                    << "PA" << false;
        // Opposite a limit raise a strong hand with shortness asks for a control in the one side suit
        // without one, or shows them all with 3NT; responder asks for key cards with it and a good raise.
        QTest::newRow("slam try in the suit without a control") << "1SPA3SPA"
                                                                << "AKQJ3.A.8654.KQ2"
                                                                << "4D" << true;
        // The suits beside spades are covered one by one: a single heart, the ace of diamonds, the
        // king of clubs. With no gap to ask about, 3N is free to say so. It is not an offer to
        // play there, hence the alert.
        QTest::newRow("slam try with every side suit controlled") << "1SPA3SPA"
                                                                  << "AKJ52.5.AQ86.K32"
                                                                  << "3N" << true;
        // Eleven points, 2, 2, 3 and 4, with the king of diamonds where partner asked. The row
        // below also has eleven but 853 of diamonds, and goes back to 4S. A single king in the
        // right suit decides between the two calls.
        QTest::newRow("the control asked for and a good raise ask for key cards") << "1SPA3SPA4DPA"
                                                                                  << "Q76.Q854.K3.A942"
                                                                                  << "4N" << true;
        QTest::newRow("no control where partner asks stays in game") << "1SPA3SPA4DPA"
                                                                     << "Q76.AK54.853.Q94"
                                                                     << "4S" << false;
        // A king or queen of trumps fills the opener's suit: a control fewer asks for key cards.
        QTest::newRow("a trump honour and a good raise ask over 3NT") << "1SPA3SPA3NPA"
                                                                      << "Q743.JT4.AQJ7.94"
                                                                      << "4N" << true;
        // Ten points, as in the row above, and one ace outside the trumps in both. The difference
        // is in spades, where that hand has the queen and this one T65. Without the trump honour
        // the lone control is not enough to go past game.
        QTest::newRow("one control and no trump honour stay in game") << "1SPA3SPA3NPA"
                                                                      << "T65.Q7.J6.AQJ962"
                                                                      << "4S" << false;
        // Over 1NT a six-card major plays game through a four-level transfer; game after the two-level
        // one looks for slam, which the opener's maximum asks for.
        QTest::newRow("game in a six-card major transferred at four") << "1NPA"
                                                                      << "KQJ873.84.Q52.93"
                                                                      << "4H" << true;
        // Twelve points with the six-card suit, four more than the hand that transferred at four.
        // Both end in the same game, so the route tells them apart: straight to game is no slam
        // interest, game after the slower transfer invites the opener to go on.
        QTest::newRow("game after the transfer with slam interest") << "1NPA2HPA2SPA"
                                                                    << "AQJ873.K4.Q52.93"
                                                                    << "4S" << false;
        // Seventeen points against fifteen in the next row, where the ace of clubs has become the
        // queen. Partner's 4S is a question about the range, so the same shape asks for key cards
        // with the top and passes with the bottom.
        QTest::newRow("the maximum asks for key cards over the slam try") << "1NPA2HPA2SPA4SPA"
                                                                          << "K4.AQ52.KJ7.AT32"
                                                                          << "4N" << true;
        QTest::newRow("a minimum leaves game after the slam try") << "1NPA2HPA2SPA4SPA"
                                                                  << "K4.AQ52.KJ7.QT32"
                                                                  << "PA" << false;
        // Competition.
        // Before no trump the side's unbid suit is asked about; partner stops it or shows where to play.
        QTest::newRow("a stopper asked for before 3NT") << "1DPA1HPA2DPA"
                                                        << "83.AKQ43.K53.Q95"
                                                        << "2S" << true;
        // Fifteen points with KJ5 of spades, which stops the suit partner asked about with 2S. The
        // next hand has the single 7 there and falls back on its six diamonds at three, a denial
        // that costs no level beyond what the question had already taken.
        QTest::newRow("3NT with the stopper asked for") << "1DPA1HPA2DPA2SPA"
                                                        << "KJ5.J6.AQJ72.K62"
                                                        << "3N" << false;
        QTest::newRow("the long minor again without the stopper") << "1DPA1HPA2DPA2SPA"
                                                                  << "7.J6.AQJT72.K762"
                                                                  << "3D" << false;
        // The hand that put the question, 83 in spades and three diamonds to the king. The
        // opener's 3D has denied the stopper, so no trump would lose the spades at once. The
        // diamonds are known to be long opposite, and fourteen points play the game there.
        QTest::newRow("five of the minor fit once no trump is out") << "1DPA1HPA2DPA2SPA3DPA"
                                                                    << "83.AKQ43.K53.Q95"
                                                                    << "5D" << false;
        // The hand has five clubs of its own but two hearts to the king. The opener has named
        // hearts three times, so K3 is enough for a fit and 4H needs one trick fewer than a game
        // in a minor.
        QTest::newRow("the major bid twice played opposite two cards") << "1HPA2CPA2HPA3DPA3HPA"
                                                                       << "A95.K3.962.AJ875"
                                                                       << "4H" << false;
        // Having raised partner's minor, a singleton answers the question in the fit.
        QTest::newRow("the raised minor with a stopper and a singleton") << "1CPA1DX13DPA3HPA"
                                                                         << "K.AQ4.K752.KT652"
                                                                         << "4D" << false;
        QTest::newRow("a minor's game in 3NT with every other suit stopped") << "1SPA2CPA2DPA"
                                                                             << "Q6.A854.A.AJ9643"
                                                                             << "3N" << false;
        // Eleven points with spades and diamonds held and 83 in hearts. Partner has bid diamonds
        // and spades and this hand clubs, so hearts are the suit nobody has named. 3H asks about
        // them, is alerted, and promises no length. The row above had the ace there and could bid
        // 3N itself.
        QTest::newRow("a minor's game asks for the suit it cannot stop") << "1DPA2CPA2SPA"
                                                                         << "K93.83.KQ.K86432"
                                                                         << "3H" << true;
        // The passer deals, so 1C is from the second seat, 1H from the third and 1S from this
        // hand. Hearts belong to the opponents, which makes 2H free for a question. T86 is no
        // stopper, and thirteen points are too many to let 2C stand.
        QTest::newRow("their suit asked about before 3NT") << "PA1C1H1SPA2CPA"
                                                           << "K872.T86.AK743.K"
                                                           << "2H" << true;
        QTest::newRow("3NT with a stopper in their suit") << "PA1C1H1SPA2CPA2HPA"
                                                          << "A5.K2.QT6.A97532"
                                                          << "3N" << false;
        // The same auction as the first question in this group, with K3 of spades where that hand
        // had 83. The king stops the suit, so 3N is bid at once and the opponents are told nothing
        // about the weak spot.
        QTest::newRow("no question with every unbid suit stopped") << "1DPA1HPA2DPA"
                                                                   << "K3.AKJ43.Q53.Q95"
                                                                   << "3N" << false;
        QTest::newRow("overcall") << "1D"
                                  << "AQJ54.32.432.K32"
                                  << "1S" << false;
        QTest::newRow("takeout double") << "1H"
                                        << "AQ43.2.KJ32.K432"
                                        << "X1" << false;
        QTest::newRow("no trump overcall") << "1H"
                                           << "AQ3.KJ4.Q432.K32"
                                           << "1N" << false;
        // The balanced fifteen from the opening row again. Over 1H it could bid 1N itself with KJ4
        // behind the suit; over 1N there is no suit to stop, and equal strength sitting after the
        // opener doubles to play against it.
        QTest::newRow("penalty double of 1NT") << "1N"
                                               << "AQ3.KJ4.Q432.K32"
                                               << "X1" << false;
        // A doubled one-level contract left to stand: a weak hand, or one short in the doubled suit,
        // takes the side out to its long suit.
        QTest::newRow("a weak five-card suit runs from 1NT doubled") << "1NX1"
                                                                     << "QJT87.T32.Q.JT65"
                                                                     << "2S" << false;
        // The double came in the pass-out seat and was passed by the opener and the doubler's
        // partner, so the player who acts is the responder who passed 1N. With four points and
        // five clubs the small contract in the long suit replaces a doubled one in no trump.
        QTest::newRow("a weak five-card suit runs from 1NT doubled in the pass-out seat")
            << "1NPAPAX1PAPA"
            << "T2.T3.KT32.J8763"
            << "2C" << false;
        // Four points, five diamonds and the 8 of clubs alone. In the row below one diamond has
        // become a club, 9764 and 83, and that hand stays. The two mark the point where running
        // becomes better than sitting.
        QTest::newRow("a singleton in the doubled suit runs to the long one") << "1CPAPAX1PAPA"
                                                                              << "QT42.QT3.97643.8"
                                                                              << "1D" << false;
        QTest::newRow("the doubled suit is left in with three cards of it") << "1CPAPAX1PAPA"
                                                                            << "QT42.QT3.9764.83"
                                                                            << "PA" << false;
        // In the pass-out seat 1NT is bid from ten points, five fewer than straight over the opening.
        QTest::newRow("1NT in the pass-out seat on ten points") << "1CPAPA"
                                                                << "J32.Q432.A32.K32"
                                                                << "1N" << false;
        // One point separates this hand from the one above: the king of clubs is now the queen, 9
        // instead of 10. The meaning shown for the bid reads 10-14, so the lower end is pinned
        // here and in the meanings table, and both have to move together.
        QTest::newRow("no 1NT in the pass-out seat on nine points") << "1CPAPA"
                                                                    << "J32.Q432.A32.Q32"
                                                                    << "PA" << false;
        // Partner's negative double is left in on trump tricks: five cards with two honours, four
        // only with three.
        QTest::newRow("the negative double is left in on five trumps") << "1D1SX1PA"
                                                                       << "KJT73.A4.KQ73.J3"
                                                                       << "PA" << false;
        // Four spades to the king and jack sit under the limit that five with KJT pass in the row
        // above. Eleven points and six diamonds give a natural way out, and 2D is the opened suit
        // at the cheapest level.
        QTest::newRow("the negative double is not left in on four trumps and two honours")
            << "1D1SX1PA"
            << "KJ73.5.KQ7643.Q2"
            << "2D" << false;
        // Sixteen points, enough by count for the double that the balanced fifteen made over the
        // same 1N. The shape is 5-4-1-3 with a good spade suit, and that makes the suit the better
        // call. The next row shows the lower limit, ten points with KQT84, which passes.
        QTest::newRow("a five-card suit overcalls 1NT rather than doubling") << "1N"
                                                                             << "AQJ84.Q953.T.AQJ"
                                                                             << "2S" << false;
        QTest::newRow("no two-level overcall of 1NT on ten points and five cards") << "1N"
                                                                                   << "KQT84.K95.T32.Q3"
                                                                                   << "PA" << false;
        // Nine points with four hearts, the major that neither side has bid. Hearts at the two
        // level would promise more than this, so the double shows them. The meanings table has the
        // same auction with 7+ points and 4+ hearts.
        QTest::newRow("negative double") << "1C1S"
                                         << "32.KJ43.Q432.K32"
                                         << "X1" << false;
        // Thirteen points and two hearts after partner's 1H was doubled. Without a fit to raise,
        // the strength itself is the message. Two rows among the played deals narrow this: a
        // singleton in partner's suit with twelve bids its own suit instead.
        QTest::newRow("redouble") << "1HX1"
                                  << "KJ3.32.AQ43.K432"
                                  << "X2" << false;
        // Five points, and a pass would leave 1H doubled to be played, so the best unbid suit has
        // to be named. Spades and diamonds are both four long, and the major is chosen, which is
        // also the cheaper level.
        QTest::newRow("answer to the double") << "1HX1PA"
                                              << "K432.32.Q432.432"
                                              << "1S" << false;
        // Their raise to 2H has freed this hand from answering, so a bid now shows something. Nine
        // points with AQT94 of clubs compete at three. No alert: it is the suit itself.
        QTest::newRow("the minor at three over their raise on an invitation's values") << "1HX12H"
                                                                                       << "T6.T32.QJ4.AQT94"
                                                                                       << "3C" << false;
        // Game values without a major to bid or their suit stopped: their suit, and the doubler's
        // suits named below game.
        QTest::newRow("cue bid of their suit with game values and no stopper") << "1HX1PA"
                                                                               << "A32.32.KQ432.K32"
                                                                               << "2H" << true;
        // Twelve points with four spades and four clubs. Partner's 2H asked for a choice, and the
        // major comes first. The bid does not promise more than the double did; it is partner who
        // holds the game values.
        QTest::newRow("the doubler's four-card major over the cue bid") << "1HX1PA2HPA"
                                                                        << "AJ32.43.Q32.AJ32"
                                                                        << "2S" << false;
        // Partner passed the redouble, which names no suit, so it falls to the doubler to leave 1S
        // redoubled. The five clubs to the ace and king are taken at the cheapest level rather
        // than the four hearts.
        QTest::newRow("the doubler takes out their redouble passed round") << "1SX1X2PAPA"
                                                                           << "Q.A763.532.AK653"
                                                                           << "2C" << false;
        // The doubler shows the values partner's forced answer could not count on.
        QTest::newRow("the doubler raises the answer with extra values") << "1CX1PA1SPA"
                                                                         << "AQ43.KJ32.32.AK2"
                                                                         << "2S" << false;
        // Eighteen points against seventeen in the row above, both with four spades to the ace and
        // queen. The raise goes one level higher for the point. Partner was forced to answer and
        // may hold nothing, which is why even these hands stop below game.
        QTest::newRow("the doubler jumps in the answer with more") << "1CX1PA1SPA"
                                                                   << "AQ43.AKJ2.32.A32"
                                                                   << "3S" << false;
        // Over their weak two the forced answer at three leaves no jump: the strong hand raises to game.
        QTest::newRow("the doubler raises the forced three-level answer with more") << "2SX1PA3HPA"
                                                                                    << "AK.AKJ5.KJ32.T96"
                                                                                    << "4H" << false;
        // Past the raise's range, game all the same.
        QTest::newRow("the doubler raises the forced three-level answer with 22") << "2SX1PA3HPA"
                                                                                  << "AKQ8.KQ84.8.KQJ5"
                                                                                  << "4H" << false;
        QTest::newRow("the doubler jumps to game over a two-level answer with 22") << "1SX1PA2HPA"
                                                                                   << "A2.AKQ4.AKJ3.K32"
                                                                                   << "4H" << false;
        QTest::newRow("the doubler bids a long suit of his own") << "1DX1PA1HPA"
                                                                 << "AKJ954.A3.2.AQ3"
                                                                 << "1S" << false;
        QTest::newRow("the doubler's six-card suit at three") << "1SX1PA2HPA"
                                                              << "J.A93.K5.AKQJT74"
                                                              << "3C" << false;
        // Eight points, 4, 2 and 2. The first answer of 1S could have been made on none, so this
        // hand has not yet shown its values. Once the doubler raises with extras, the top of the
        // weak range is enough for game.
        QTest::newRow("the doubler's raise is taken to game") << "1CX1PA1SPA2SPA"
                                                              << "KJ54.Q32.Q432.32"
                                                              << "4S" << false;
        // Their raise over partner's overcall: without support, the double shows the suits not bid.
        QTest::newRow("responsive double of their raise") << "1D1H2D"
                                                          << "KQT7.T7.JT2.K652"
                                                          << "X1" << false;
        QTest::newRow("the major of four over the responsive double") << "1D1H2DX1PA"
                                                                      << "J842.K9653.Q.Q93"
                                                                      << "2S" << false;
        // Eight points with three spades to the king. An overcall promises five cards, so three
        // make the fit and the cheapest raise is enough. Without support the two rows below need a
        // good suit of their own to say anything.
        QTest::newRow("raise of the overcall") << "1D1SPA"
                                               << "K32.Q432.432.K32"
                                               << "2S" << false;
        // No fit for the overcall nor their suit stopped: a good suit of five is bid on values.
        QTest::newRow("own good suit over partner's overcall") << "1D1SPA"
                                                               << "32.AKJ54.432.K32"
                                                               << "2H" << false;
        // Nine points and five hearts headed by the queen alone, where the row above had AKJ54 and
        // eleven points. A new suit opposite an overcall carries the side to the two level without
        // a known fit, so a suit this thin stays silent.
        QTest::newRow("a poor suit passes partner's overcall") << "1D1SPA"
                                                               << "32.Q8654.432.AK2"
                                                               << "PA" << false;
        // Partner's cue bid raising the minor overcall: three of it declines below 3NT, not four.
        QTest::newRow("three of the minor over partner's cue bid") << "1D2CPA2DPA"
                                                                   << "32.K32.32.AQJ532"
                                                                   << "3C" << false;
        // Partner's 2NT over their weak two: game on a point less than an invitation would want.
        QTest::newRow("game over the 2NT overcall of a weak two") << "2H2NPA"
                                                                  << "T74.Q83.AQ965.64"
                                                                  << "3N" << false;
        // The queen of diamonds has become the jack: seven points instead of eight, with the same
        // five-card suit and the same Q83 in their hearts. The limit for game opposite the 2NT
        // overcall lies between this row and the one before.
        QTest::newRow("a point less passes the 2NT overcall") << "2H2NPA"
                                                              << "T74.Q83.AJ965.64"
                                                              << "PA" << false;
        // Their 2NT passed round: the side's fit of eight, or a six-card suit, competes at three on
        // the high cards that keep three from a weak contract.
        QTest::newRow("the fit competes over their 2NT passed round") << "1N2SPAPA2NPAPA"
                                                                      << "KQ3.5432.K432.32"
                                                                      << "3S" << false;
        // Eight points with seven clubs to the queen and jack. Partner's 2H finds a singleton
        // here, so the fit is not in hearts and the long suit competes by itself. The next two
        // rows pass on five points, with three cards of partner's suit and with two.
        QTest::newRow("a six-card suit competes over their 2NT passed round") << "1N2HPAPA2NPAPA"
                                                                              << "K2.3.Q32.QJ98432"
                                                                              << "3C" << false;
        QTest::newRow("a weak fit sells out to their 2NT") << "1N2SPAPA2NPAPA"
                                                           << "Q32.5432.K432.32"
                                                           << "PA" << false;
        // The raise's points count its shortness: a minimum opposite it is too weak for three.
        QTest::newRow("a minimum opposite the raise sells out to their 2NT") << "PA1SX12SPAPA2NPAPA"
                                                                             << "KJT84.Q642.8.AQ8"
                                                                             << "PA" << false;
        QTest::newRow("no fit and no long suit sell out to their 2NT") << "1N2SPAPA2NPAPA"
                                                                       << "32.Q432.K432.432"
                                                                       << "PA" << false;
        // In the pass-out seat a suit is bid a king lighter than in the direct seat.
        QTest::newRow("no overcall on six points") << "1H"
                                                   << "KJ854.32.Q32.432"
                                                   << "PA" << false;
        // The identical hand passed in the row above, straight over 1H. Two passes later it bids,
        // since a third pass would end the auction with the opponents in one. The range in the
        // meanings table starts at 5 for the same reason, where six points would be far too few
        // for a direct overcall.
        QTest::newRow("balancing overcall") << "1HPAPA"
                                            << "KJ854.32.Q32.432"
                                            << "1S" << false;
        // The opener shows the major a negative double asks for.
        QTest::newRow("four spades to the negative double") << "1D2CX1PA"
                                                            << "KQ32.A4.KJ832.32"
                                                            << "2S" << false;
        // Over 1D doubled and passed, four hearts could be shown at the one level. The jump to two
        // is made on seventeen points and six clubs, so the level tells partner about the extras
        // and the suit about the fit.
        QTest::newRow("four hearts and extra values to the negative double") << "1C1DX1PA"
                                                                             << "A3.AQ32.K.KJ5432"
                                                                             << "2H" << false;
        // The double may hold none of the opener's suit: a fifth spade alone counts on its least.
        QTest::newRow("the opener's five spades over the negative double at two") << "1S2CX1PA"
                                                                                  << "AQJ73.A4.AJ64.73"
                                                                                  << "2S" << false;
        // Partner's six hearts opposite a singleton: the values duplicate, game is not in view.
        QTest::newRow("a misfit with the opener's rebid suit stops short of game") << "1HPA1SPA2HPA"
                                                                                   << "AJT962.2.97.KQT2"
                                                                                   << "2S" << false;
        // Their overcall passed round: the opener bids a six-card suit again or a second suit of four,
        // not a five-card suit again.
        QTest::newRow("the opener's six-card suit over their overcall") << "1H2CPAPA"
                                                                        << "A3.KQJ952.K32.32"
                                                                        << "2H" << false;
        // Twelve points, with a second suit of four headed by the king and queen. The overcall was
        // passed round and partner may have nothing, but two places to play make it worth a bid.
        // The next row has five hearts, no second suit and thirteen points, and lets 2C go.
        QTest::newRow("the opener's second suit over their overcall") << "1S2CPAPA"
                                                                      << "AQJ52.KQ32.32.32"
                                                                      << "2H" << false;
        QTest::newRow("no five-card suit again over their overcall") << "1H2CPAPA"
                                                                     << "A53.KQJ95.K32.32"
                                                                     << "PA" << false;
        // Their two-level bid takes away the 1NT rebid: 18-19 with their suit stopped bids game.
        QTest::newRow("18-19 balanced bid 3NT when their two-level bid took 1NT") << "1DPA1H2C"
                                                                                  << "AQ5.K7.AQ94.KJ82"
                                                                                  << "3N" << false;
        // Too strong to pass their bid over the opening, short in their suit: a double, whether it
        // was passed round, bid in the pass-out seat or raised; partner answers at the cheapest level.
        QTest::newRow("the strong opener doubles their overcall passed round") << "1D1HPAPA"
                                                                               << "AK83.3.AKQ4.KQ94"
                                                                               << "X1" << false;
        // The same 21 points, 7 in spades and 9 and 5 in the minors, appear in three auctions in a
        // row. Here the opponents bid 1H only after two passes, and the seat is again the
        // opener's. The call must not depend on which of the two opponents named hearts or on
        // whether they were raised.
        QTest::newRow("the strong opener doubles their balancing bid") << "1DPAPA1H"
                                                                       << "AK83.3.AKQ4.KQ94"
                                                                       << "X1" << false;
        QTest::newRow("the strong opener doubles their raise") << "1D1HPA2H"
                                                               << "AK83.3.AKQ4.KQ94"
                                                               << "X1" << false;
        QTest::newRow("a six-card suit competes at three over their raise") << "1H1SPA2S"
                                                                            << "A.AKJ9762.3.KQ53"
                                                                            << "3H" << false;
        QTest::newRow("the cheapest suit over the opener's strong double") << "1DPAPA1HX1PA"
                                                                           << "QJ62.T74.J3.T852"
                                                                           << "1S" << false;
        // Five hearts headed by KQT behind the 1H bidder. The double asked for a suit, and the row
        // above duly bids one on four points, but tricks in their trumps are worth more than a
        // weak three-card suit.
        QTest::newRow("their trumps leave the opener's strong double in") << "1DPAPA1HX1PA"
                                                                          << "32.KQT87.432.432"
                                                                          << "PA" << false;
        QTest::newRow("their fit is not left to play at the two level") << "1HPA2HPAPA"
                                                                        << "QT964.7.K752.KJ8"
                                                                        << "2S" << false;
        // Six points, three fewer than in the row above, where the clubs were KJ8. The opponents
        // have stopped at two with a fit, so partner is marked with some of the missing strength,
        // and the five spades are bid with a singleton heart on either hand.
        QTest::newRow("a five-card suit competes over their raise on six points") << "1HPA2HPAPA"
                                                                                  << "QT964.7.K752.J98"
                                                                                  << "2S" << false;
        // Without a suit to bid there, short in their raised suit doubles; partner answers it at the
        // cheapest level, a king short of a jump.
        QTest::newRow("takeout double of their raise in the pass-out seat") << "1HPA2HPAPA"
                                                                            << "T764.K.AT73.K876"
                                                                            << "X1" << false;
        // Nine points with four spades. The doubler has already counted on some strength here in
        // order to reopen, so the answer does not jump: bidding the values twice would carry the
        // side too high. Where that double comes over an opening alone, the same points mean more.
        QTest::newRow("the cheapest answer to the double of their raise") << "1HPA2HPAPAX1PA"
                                                                          << "KJ54.32.Q432.K32"
                                                                          << "2S" << false;
        // In the pass-out seat 1NT is a king lighter, and a balanced hand above its range doubles.
        QTest::newRow("1NT on eleven in the pass-out seat") << "1CPAPA"
                                                            << "KJ4.54.QJT2.A965"
                                                            << "1N" << false;
        // Sixteen points, above the 10-14 that 1NT shows in this seat. The hand has a stopper in
        // hearts and would suit no trump, so it doubles first and keeps the strength for the next
        // turn.
        QTest::newRow("a strong balanced hand doubles in the pass-out seat") << "1HPAPA"
                                                                             << "KQ3.A32.KJ32.K32"
                                                                             << "X1" << false;
        // Over a two-level bid a good six-card suit overcalls at three.
        QTest::newRow("three-level overcall of a weak two") << "2H"
                                                            << "A2.43.AKJ974.K32"
                                                            << "3D" << false;
        QTest::newRow("three-level overcall in the pass-out seat") << "2SPAPA"
                                                                   << "4.K32.KQT976.Q32"
                                                                   << "3D" << false;
        // Thirteen points and six diamonds like the overcaller two rows up, but the suit is A98764
        // against AKJ974. At three without a known fit the quality of the suit decides. In the
        // pass-out seat the row above bids on ten with KQT976.
        QTest::newRow("no three-level overcall in a poor suit") << "2H"
                                                                << "A2.43.A98764.KQ2"
                                                                << "PA" << false;
        QTest::newRow("a five-card major headed by two top honours overcalls at three on 15")
            << "2S"
            << "K8.AKJ76.K754.J"
            << "3H" << false;
        // Three cards of their two-level suit double in the pass-out seat, not in the direct one.
        QTest::newRow("takeout double in the pass-out seat with three of their suit") << "2HPAPA"
                                                                                      << "KJ32.Q32.A32.K32"
                                                                                      << "X1" << false;
        // The same thirteen points as in the row above, 4-3-3-3 with three small-ish hearts to the
        // queen. Reopening after two passes it doubles; directly over 2H, with a player still to
        // speak behind and no shortness in hearts, it passes. Only the two passes in the auction
        // differ.
        QTest::newRow("no takeout double in the direct seat with three of their suit") << "2H"
                                                                                       << "KJ32.Q32.A32.K32"
                                                                                       << "PA" << false;
        // Five-five straight over their one of a suit is their suit; partner picks the fit.
        QTest::newRow("their minor shows both majors") << "1D"
                                                       << "KQJ87.AJ987.2.32"
                                                       << "2D" << true;
        QTest::newRow("their major shows the other and a minor") << "1H"
                                                                 << "KQJ87.2.AJ987.32"
                                                                 << "2H" << true;
        // Seventeen points with the 5-5 shape that would bid 2D. The cue bid is shown as 8-13 in
        // the meanings table, so a hand this strong starts with a double and names its suits
        // afterwards. The row keeps the upper end of that range in force.
        QTest::newRow("a strong two-suiter doubles first") << "1D"
                                                           << "AKQ87.AKJ87.2.32"
                                                           << "X1" << false;
        QTest::newRow("the longer major to the cue bid") << "1D2DPA"
                                                         << "32.K432.Q432.432"
                                                         << "2H" << false;
        // Six points, with four cards in both of partner's majors and a single diamond. Nine
        // trumps and the shortness take the place of high cards, and with equal length the spades
        // are chosen. The row before has the same cue bid answered with the cheapest call on four
        // hearts and five points.
        QTest::newRow("four trumps and a singleton bid game over the cue bid") << "1D2DPA"
                                                                               << "K432.Q432.2.J432"
                                                                               << "4S" << false;
        // Over their spades the cue bid shows hearts and a minor that is not named. With KQ alone
        // in hearts and five cards in both minors, 2N asks which minor it is, so it is alerted and
        // says nothing about a stopper. The next row is partner's plain answer.
        QTest::newRow("without the major the minor is asked") << "1S2SPA"
                                                              << "2.KQ.J8765.Q8765"
                                                              << "2N" << true;
        QTest::newRow("the minor asked for") << "1S2SPA2NPA"
                                             << "2.AQJ87.KJ987.32"
                                             << "3D" << false;
        // Over their weak two: 3NT with a stopper and the values, a good suit at the three level.
        QTest::newRow("3NT over their weak two") << "2S"
                                                 << "AJ4.KQ2.KJ3.AQ32"
                                                 << "3N" << false;
        // Sixteen points, with nine of them in AKQ932 of diamonds. The suit is counted on for six
        // tricks, which the flat twenty of the row above has to find in high cards. K3 of hearts
        // behind the opening bid is the stopper.
        QTest::newRow("3NT on a running minor over their weak two") << "2H"
                                                                    << "A2.K3.AKQ932.432"
                                                                    << "3N" << false;
        QTest::newRow("3NT over their three-level opening") << "3H"
                                                            << "AJ4.KQ2.KJ3.AQ32"
                                                            << "3N" << false;
        QTest::newRow("a good suit at three over their three-level opening") << "3C"
                                                                             << "AKJ932.A2.32.K32"
                                                                             << "3S" << false;
        // Opposite the three-level overcall about 8 makes the game.
        QTest::newRow("game raise of the three-level overcall") << "2S3HPA"
                                                                << "QT5.A92.T532.K43"
                                                                << "4H" << false;
        // Nine points and five spades to the king and queen, with four clubs for partner. A new
        // major is shown first, since its game takes a trick fewer than one in clubs. The next row
        // has nine points as well, with AQ2 in their suit, and bids the game in no trump.
        QTest::newRow("a five-card major opposite the three-level overcall") << "2D3CPA"
                                                                             << "KQ542.T8.52.A432"
                                                                             << "3S" << false;
        QTest::newRow("3NT opposite the three-level overcall") << "2H3CPA"
                                                               << "32.AQ2.T532.K432"
                                                               << "3N" << false;
        QTest::newRow("no game opposite the three-level overcall") << "2H3CPA"
                                                                   << "32.Q32.T532.J432"
                                                                   << "PA" << false;
        // Their no trump opener holds the points partner did not show.
        QTest::newRow("no lighter overcall over 1NT in the pass-out seat") << "1NPAPA"
                                                                           << "JT943.7.KQ743.J4"
                                                                           << "PA" << false;
        // Slams.
        QTest::newRow("Blackwood") << "1SPA4SPA"
                                   << "AKQJ5.AK2.KJ3.2"
                                   << "4N" << false;
        // Key cards, 1430: the aces and the king of trumps.
        QTest::newRow("one ace") << "1SPA4SPA4NPA"
                                 << "K32.QJ43.A432.K2"
                                 << "5H" << true;
        // The trumps are spades. The king of them and the ace of diamonds are two key cards, and
        // the queen of spades is there too, so the answer is 5S, one step above the 5H that shows
        // two without her. Kings outside trumps do not count, as the king of clubs in the row
        // above shows.
        QTest::newRow("two key cards and the queen of trumps") << "1SPA4SPA4NPA"
                                                               << "KQ32.J43.A432.32"
                                                               << "5S" << true;
        // King of spades, ace of hearts and ace of diamonds make three. In this scheme 5C stands
        // for one or four and 5D for none or three, so the asker has to tell the two apart from
        // the cards in his own hand.
        QTest::newRow("three key cards") << "1SPA4SPA4NPA"
                                         << "K432.A43.A432.2"
                                         << "5D" << true;
        // The asker holds the ace and king of spades and the ace of hearts, three of five. 5C
        // means one or four, and four is impossible beside three, so partner has one and a single
        // key card is missing: 6S.
        QTest::newRow("slam missing one ace") << "1SPA4SPA4NPA5CPA"
                                              << "AKQJ5.AK2.KJ3.2"
                                              << "6S" << false;
        // Three key cards here, and 5D means none or three. Three more would make six, so partner
        // has none, two are missing, and the call stops at 5S. Five of the suit is still open
        // because the answer came below it.
        QTest::newRow("too few aces") << "1SPA4SPA4NPA5DPA"
                                      << "AKQJ5.AK2.KJ3.2"
                                      << "5S" << false;
        QTest::newRow("Stayman over 2NT") << "2NPA"
                                          << "KQT3.95.A5.JT863"
                                          << "3C" << true;
        QTest::newRow("four spades for Stayman over 2NT") << "2NPA3CPA"
                                                          << "AJ76.AQ7.K73.AK4"
                                                          << "3S" << false;
        // Stayman over 2NT promised game values: the answer is never passed.
        QTest::newRow("3NT over a minimum's Stayman answered in diamonds") << "2NPA3CPA3DPA"
                                                                           << "862.J865.K9.9873"
                                                                           << "3N" << false;
        QTest::newRow("four spades shown over Stayman's hearts") << "2NPA3CPA3HPA"
                                                                 << "Q764.9.764.Q8765"
                                                                 << "3S" << false;
        QTest::newRow("the opener's four spades over responder's") << "2NPA3CPA3HPA3SPA"
                                                                   << "AQ54.AK96.AK2.Q4"
                                                                   << "4S" << false;
        // Six points with five hearts and four spades. Over 2NT the transfer is taken in
        // preference to Stayman here, and it runs one suit below the real one at the three level
        // just as at two.
        QTest::newRow("transfer over 2NT") << "2NPA"
                                           << "T642.QJ765.K43.T"
                                           << "3D" << true;
        QTest::newRow("transfer over 2NT accepted") << "2NPA3DPA"
                                                    << "AKJ97.A43.A97.A5"
                                                    << "3H" << false;
        // Six points with four spades, in an auction where no trump came through 2C and 2D. The
        // same devices apply as over a direct 2NT opening, so the two paths to 2N have to be
        // recognised alike.
        QTest::newRow("Stayman over 2C's 2NT") << "2CPA2DPA2NPA"
                                               << "KJ43.Q32.432.432"
                                               << "3C" << true;
        QTest::newRow("transfer over 2C's 2NT") << "2CPA2DPA2NPA"
                                                << "32.QJ543.432.432"
                                                << "3D" << true;
        QTest::newRow("transfer over 2C's 2NT accepted") << "2CPA2DPA2NPA3DPA"
                                                         << "AKJ.A43.AQ97.AK5"
                                                         << "3H" << false;
        // Over the strong 2C opener's suit responder shows his strength, which 2D did not.
        QTest::newRow("support and values raise the strong opener's major") << "2CPA2DPA2SPA"
                                                                            << "K432.Q32.K32.432"
                                                                            << "3S" << false;
        // Three points, two hearts and no suit worth naming. The strong opener's major has to be
        // answered, so 2N fills the place of a pass. The row above has eight points and four
        // spades, and there the raise brings out strength that 2D concealed.
        QTest::newRow("no fit and a weak hand over the strong opener's major") << "2CPA2DPA2HPA"
                                                                               << "Q432.32.J432.432"
                                                                               << "2N" << false;
        QTest::newRow("quantitative") << "1NPA"
                                      << "AQ3.KQ4.KJ32.Q32"
                                      << "4N" << false;
        // One point more than the row above, with the queen of clubs turned into the king: 18
        // instead of 17. Opposite a no trump of at least 15 that makes 33 for certain, so the slam
        // is bid; 17 makes 32 with a minimum, so it asks.
        QTest::newRow("no trump slam") << "1NPA"
                                       << "AQ3.KQ4.KJ32.K32"
                                       << "6N" << false;
        // The opener's minor bid again, supported with slam in view below 3NT, which stays open.
        QTest::newRow("support for the minor bid again, slam in view") << "1DPA1SPA2DPA"
                                                                       << "KT952.J9.AKJ7.A2"
                                                                       << "3D" << false;
        QTest::newRow("three-card support and 17 balanced try for slam") << "1DPA1HPA2DPA"
                                                                         << "K3.AKQ43.K53.Q95"
                                                                         << "3D" << false;
        // Thirteen points, with the ace and king of hearts and the king of clubs. The two rows
        // that follow rest in 3NT, one with eleven points, the other with fifteen but Q874 of
        // hearts. So strength without the control is not enough, and neither is the control
        // without strength.
        QTest::newRow("extra values and the controls ask for key cards") << "1DPA1SPA2DPA3DPA"
                                                                         << "J84.AK74.QT985.K"
                                                                         << "4N" << true;
        QTest::newRow("a minimum rests in 3NT") << "1DPA1SPA2DPA3DPA"
                                                << "K84.AJ74.QJ985.4"
                                                << "3N" << false;
        QTest::newRow("no heart control rests in 3NT") << "1DPA1SPA2DPA3DPA"
                                                       << "A84.Q874.AQ985.K"
                                                       << "3N" << false;
        // Over 1NT a five-card minor and slam interest: key cards with a fit, or two cards and more
        // than a minimum.
        QTest::newRow("a five-card minor with slam interest over 1NT") << "1NPA"
                                                                       << "AT6.K8.A7642.K65"
                                                                       << "3D" << false;
        QTest::newRow("13 and a six-card minor try for slam over 1NT") << "1NPA"
                                                                       << "J3.Q74.A2.AQ8743"
                                                                       << "3C" << false;
        // The points are thirteen in both this row and the hand before last in the list of minors;
        // what changed is that a club has become a diamond, leaving five. The sixth card is worth
        // the step from 3N to a slam try at three.
        QTest::newRow("13 and a five-card minor bid game over 1NT") << "1NPA"
                                                                    << "J3.Q74.A82.AQ874"
                                                                    << "3N" << false;
        // Ten points, the bottom of the 10-15 in the meanings table, carried by seven clubs to AQJ
        // and a void in diamonds. The next row also holds ten in high cards, but its six diamonds
        // are 986543 and its values lie in the short suits, so it settles for game.
        QTest::newRow("10 and a seven-card minor try for slam over 1NT") << "1NPA"
                                                                         << "T83.K95..AQJ9854"
                                                                         << "3C" << false;
        QTest::newRow("12 and a six-card minor bid game over 1NT") << "1NPA"
                                                                   << "AT4.K.986543.QJ4"
                                                                   << "3N" << false;
        QTest::newRow("a fit and a maximum ask for key cards") << "1NPA3DPA"
                                                               << "KJ72.A7.KQ3.AT94"
                                                               << "4N" << true;
        // Four rows cover two questions, the range and the number of diamonds. Three diamonds ask
        // for key cards with 17 and with 15; two diamonds ask with 17 but rest in 3N with 15. The
        // only hand to stop is the one that lacks both the fit and the maximum.
        QTest::newRow("a minimum with a fit asks for key cards") << "1NPA3DPA"
                                                                 << "KJ72.A7.KQ3.QT94"
                                                                 << "4N" << true;
        QTest::newRow("two cards and a maximum ask for key cards") << "1NPA3DPA"
                                                                   << "KJ72.A74.KQ.AT94"
                                                                   << "4N" << true;
        QTest::newRow("a minimum with two cards rests in 3NT") << "1NPA3DPA"
                                                               << "KJ72.A74.KQ.QT94"
                                                               << "3N" << false;
        // The hand that raised to 3D to look for slam. Partner's 3N says the values or a control
        // are missing, so the search is over. Bidding on here would have the raise to 3D and the
        // answer to it count for nothing.
        QTest::newRow("3NT after the slam try is left") << "1DPA1SPA2DPA3DPA3NPA"
                                                        << "KT952.J9.AKJ7.A2"
                                                        << "PA" << false;
        // Every key card held over 5C or 5D: the next step asks for the queen of trumps, answered by
        // the cheapest king beside it, and the grand follows with one king missing at most.
        QTest::newRow("every key card asks for the queen of trumps") << "1HPA3HPA4NPA5CPA"
                                                                     << "A7.AJ9532.A9.AJ2"
                                                                     << "5D" << true;
        // The king of hearts was the one key card shown by 5C, and the queen is beside it. The
        // king of spades is then named, 5S being the cheapest such bid. The next hand has K864 of
        // hearts, without the queen, and returns to 5H, the trump suit at its lowest.
        QTest::newRow("the queen of trumps and the cheapest king") << "1HPA3HPA4NPA5CPA5DPA"
                                                                   << "K2.KQ64.QJ762.76"
                                                                   << "5S" << true;
        QTest::newRow("no queen of trumps") << "1HPA3HPA4NPA5CPA5DPA"
                                            << "K2.K864.QJ762.76"
                                            << "5H" << true;
        // Four aces here and the king of hearts opposite make the five key cards. Partner has
        // added the queen and the king of spades, and this hand holds the king of diamonds, so the
        // king of clubs is the only one missing and the grand is bid.
        QTest::newRow("the grand over the queen and a king") << "1HPA3HPA4NPA5CPA5DPA5SPA"
                                                             << "A7.AJ9532.AK.AJ2"
                                                             << "7H" << false;
    }
    // One row through the bidder. The parsed auction and the shape of one hand are the whole input
    // to chooseCall; no board, dealer or vulnerability exists here. The checks run from the text
    // of the call to its legality to the alert, and the first that fails ends this row while the
    // other rows still run.
    void callsOfTheSystem() {
        QFETCH(QString, calls);
        QFETCH(QString, hand);
        QFETCH(QString, call);
        QFETCH(bool, alert);
        // An auction that does not parse becomes an empty one, and the hand would then be asked
        // for an opening bid. A mistyped row therefore shows up as an unexpected call in the
        // comparison below and not as an error in parsing.
        const QList<QVBid> sofar = LocalBiddingSystem::parseSequence(calls).value_or(QList<QVBid>());
        const QVBid chosen = LocalBiddingSystem::chooseCall(shapeOf(hand), sofar);
        QCOMPARE(token(chosen), call);
        // Legality is asked separately from the expected text because the row itself could be
        // mistaken: a call too low for the auction would match its row and still be impossible at
        // the table. The auction passed is the one before the call is added.
        QVERIFY(LocalBiddingSystem::isLegalNextCall(sofar, chosen));
        // The table shows the alert and the meaning the robot bid by.
        QList<QVBid> after = sofar;
        // The meaning belongs to a call inside an auction, so the chosen call is appended to a
        // copy and looked up by its index, the last one. The original list stays as it was for the
        // legality check above.
        after.append(chosen);
        QCOMPARE(LocalBiddingSystem::meaningOf(after, after.size() - 1).alert, alert);
        // The alert is held in two places, in the meaning worked out from the auction and on the
        // call itself. Both must match the row: the explanation and the mark could otherwise
        // disagree over the same bid.
        QCOMPARE(chosen.isAlert(), alert);
    }

    // Hands from robot deals that once went wrong: strong hands that stopped below game, weak ones
    // that bid game alone, slams missed with the values.
    void handsFromPlayedDeals_data() {
        // Three columns here, with no alert, unlike the table above: these rows care about where
        // the bidding ends up. The text of a row name carries the lesson of the deal, and Qt
        // prints it as the tag of a failure.
        QTest::addColumn<QString>("calls");
        QTest::addColumn<QString>("hand");
        QTest::addColumn<QString>("call");
        // Over their overcall and partner's double a six-card minor is rebid at two, not invited
        // at four past 3NT.
        QTest::newRow("no four-level minor invitation over their overcall") << "PA1D1SX1PA"
                                                                            << "J.K4.KQT654.QJT9"
                                                                            << "2D";
        // Twenty-one points, 9, 2, 4 and 6, with three clubs to the ace and queen. Partner opened
        // and has rebid 3C, so a pass would stop at a part score with more than thirty points
        // between the hands.
        QTest::newRow("21 points do not pass three of a minor") << "PA1CPA2DPA3CPA"
                                                                << "AKQ.QT.A8752.AQT"
                                                                << "4N";
        // The long suit's tricks count toward slam: 21 and six trumps weigh slam over the raise.
        QTest::newRow("six trumps and 21 bid slam over the single raise") << "1HPA2HPA"
                                                                          << "AQ6.AKJT64.5.AK4"
                                                                          << "6H";
        // Count the seats from the dealer: this hand passed first, its partner doubled 1C, and the
        // opponents went on to 3N. Two points have nothing to add, and the three passes in a row
        // end the auction.
        QTest::newRow("a passed hand does not bid game alone") << "PA1CX11HPA3NPAPA"
                                                               << "9874.Q43.65.T532"
                                                               << "PA";
        // Two trumps opposite the opener's minimum six-card rebid ruff nothing: 8 points pass.
        QTest::newRow("two trumps and 8 points leave the minimum rebid") << "1HPA1NPA2HPA"
                                                                         << "6.95.K87652.AJT6"
                                                                         << "PA";
        QTest::newRow("nothing to say after the redouble") << "1CX1X2PA3NPAPA"
                                                           << "J432.J432.432.32"
                                                           << "PA";
        // Twelve points, a bare opening. Partner's 2N shows 13-18 according to the meanings table,
        // so even the least on both sides makes 25 and the game is bid without any extras.
        QTest::newRow("2NT game values is not passed") << "1CPA2NPA"
                                                       << "K32.Q43.K32.A432"
                                                       << "3N";
        QTest::newRow("game opposite the transfer accepted a level higher") << "1NPA2HPA3SPA"
                                                                            << "QT973.4.832.AT64"
                                                                            << "4S";
        // A void beside six trumps: the key cards are asked over partner's game.
        QTest::newRow("a void and six trumps ask for key cards") << "1HPA1SPA3HPA4HPA"
                                                                 << ".AQT854.AQT.AQ42"
                                                                 << "4N";
        // A six-card minor headed by the ace and king runs opposite the balanced rebid.
        QTest::newRow("a running six-card minor bids the slam over 2NT") << "1DPA2CPA2NPA"
                                                                         << "3.T.KQJ75.AKJ976"
                                                                         << "6D";
        // Eleven cards in the minors with the controls: the key cards, not the minor's game.
        QTest::newRow("a controlled minor fit and six-five shape ask for key cards") << "PA1DPA2CPA2DPA"
                                                                                     << "K.J.AQJ984.KT654"
                                                                                     << "4N";
        // 13 opposite the 18-19 of the 2NT rebid: 4NT invites, partner's 19 making 32.
        QTest::newRow("13 invites slam over the 2NT rebid") << "PA1CPA1HPA2NPA"
                                                            << "A2.A974.A962.J64"
                                                            << "4N";
        // A five-card suit headed by two top honours takes a trick in no trump: 12 invites too.
        QTest::newRow("a good five-card suit and 12 invite slam over the 2NT rebid") << "PA1CPA1HPA2NPA"
                                                                                     << "K2.AKT93.Q32.432"
                                                                                     << "4N";
        // Eight trumps and every side suit controlled: the shape makes up the high cards short of 29.
        QTest::newRow("eight trumps and the controls ask for key cards") << "1HPA1SPA2HPA"
                                                                         << "KQJT8632.K.A92.Q"
                                                                         << "4N";
        // Nine trumps in a minor and a singleton: five of the minor, not 3NT or a part score.
        QTest::newRow("the minor's game with a singleton and nine trumps") << "PAPA1SPA1NPA2CPA"
                                                                           << "4.9542.A43.AJ932"
                                                                           << "5C";
        // The opener holds 17 points with five diamonds, a single spade and AKQ2 of hearts.
        // Partner's raise to 2D came over the 1S overcall. The singleton in their suit argues
        // against no trump, so the minor's game is preferred.
        QTest::newRow("the minor's game over their overcall") << "PA1D1S2DPA"
                                                              << "8.AKQ2.AKJ76.754"
                                                              << "5D";
        QTest::newRow("20 points over partner's overcall") << "1C1DPA"
                                                           << "AK32.KQ4.32.AQJ3"
                                                           << "3N";
        // 22 points opposite a weak two: the key cards, not game alone.
        QTest::newRow("a strong fit over a weak two asks for key cards") << "2HPA"
                                                                         << "AK75.A83.AQ5.KQ2"
                                                                         << "4N";
        // Over a weak two in a minor as well, short of five of it; less support bids that game.
        QTest::newRow("a slam's support asks for key cards over a weak two in a minor") << "2DPA"
                                                                                        << "K2.QJ9.AK4.AKQ92"
                                                                                        << "4N";
        // Eighteen points and four diamonds opposite a weak two that has shown six. The row above
        // has 22 with three diamonds to the ace and king and asks for key cards; four points fewer
        // go straight to five, without inviting what cannot be there.
        QTest::newRow("less support bids the minor's game over the weak two") << "2DPA"
                                                                              << "AQ2.KJ4.K932.AJ3"
                                                                              << "5D";
        QTest::newRow("the answer to a strong two is not passed") << "PAPA2CPA2DPA3DPA"
                                                                  << "QJ965.AQ5..J7643"
                                                                  << "4N";
        // Twenty points with AKQJ52 of spades. Four top honours and six cards play for no loser
        // opposite any small doubleton or less, so the trump suit is settled before partner has
        // said anything about it.
        QTest::newRow("a suit that needs no support asks for key cards") << "1SPA2CPA"
                                                                         << "AKQJ52.KQ.AJ3.32"
                                                                         << "4N";
        // Three cards of partner's major and a singleton beside them take his 3NT to the 4-3 fit,
        // where the short hand ruffs; not with the singleton in a suit of his, nor with five cards
        // of the other major here.
        QTest::newRow("three trumps and a singleton take 3NT to the major") << "1CPA1SPA2CPA3NPA"
                                                                            << "K43.J654.3.AKJT5"
                                                                            << "4S";
        // The opener bid spades, then hearts, then 3N. Three hearts are here, but the singleton is
        // in his first suit, where he has the length, and the diamonds AKQJ2 bring their tricks in
        // no trump as well. The row above had its singleton in a suit partner had not bid.
        QTest::newRow("a singleton in his suit leaves 3NT") << "1SPA2DPA2HPA3CPA3NPA"
                                                            << "8.KT3.AKQJ2.T742"
                                                            << "PA";
        QTest::newRow("five spades here leave his 3NT") << "1CPA1SPA2HPA3SPA3NPA"
                                                        << "AK873.964.KT42.3"
                                                        << "PA";
        // Partner's 3NT is left where the minor's game would need two tricks more.
        QTest::newRow("a limit raise in a minor leaves 3NT") << "PAPA1CPA3CPA3NPA"
                                                             << "843.K63.7.AQ7532"
                                                             << "PA";
        // Eleven points with seven spades and 74 in partner's diamonds. The opener heard 1S and 3H
        // and still chose 3N. The same cards come back in a later row one round earlier, over 3D,
        // where they bid 4S at once.
        QTest::newRow("a doubleton of partner's long minor leaves 3NT") << "1DPA1SPA3DPA3HPA3NPA"
                                                                        << "KQJ9864.Q9.74.KT"
                                                                        << "PA";
        // Over the strong 2NT rebid, 22-24, responder counts on 23.
        QTest::newRow("8 points invite slam over the strong 2NT rebid") << "2CPA2DPA2NPA"
                                                                        << "Q2.K32.Q432.J432"
                                                                        << "4N";
        // Ten points counted with 23 make 33, and the slam is bid. The row above has eight, which
        // makes 31, and invites with 4N. The opener's range of 22 to 24 is read at its middle in
        // both.
        QTest::newRow("10 points bid the slam over the strong 2NT rebid") << "2CPA2DPA2NPA"
                                                                          << "Q2.K32.K432.Q432"
                                                                          << "6N";
        // The opener's jump to 3NT shows the values for game opposite a fair response: 15 more
        // invite slam.
        QTest::newRow("slam invited over the opener's jump to 3NT") << "1DPA1HPA3NPA"
                                                                    << "K85.KQT7.Q75.KQ4"
                                                                    << "4N";
        // After a jump shift partner's 3NT still leaves slam to weigh on the long suit.
        QTest::newRow("slam weighed over 3NT after a jump shift") << "1DPA2HPA3NPA"
                                                                  << "K6.AKQJ97.AT2.A9"
                                                                  << "6H";
        QTest::newRow("slam invited with a maximum") << "2NPA4NPA"
                                                     << "AK64.AQ.AQJ6.J72"
                                                     << "6N";
        // The jack of diamonds has become the 9: twenty points and not twenty-one. Since the
        // opening shows 20-21, the invitation is a plain question about that one point, accepted
        // above and declined here.
        QTest::newRow("slam declined with a minimum") << "2NPA4NPA"
                                                      << "AK64.AQ.AQ96.J72"
                                                      << "PA";
        QTest::newRow("aces asked with slam likely") << "PA1HPA"
                                                     << "AK5.AQ742.A84.K3"
                                                     << "4N";
        // What a strong club player would not do.
        QTest::newRow("a takeout double is left in only with trump tricks") << "1SPA2SX1PA"
                                                                            << "T743.82.T983.983"
                                                                            << "3D";
        // Twenty-two points with six clubs. The 3D was forced and may have come from a hand
        // without a single point, as the row above shows with the same auction up to the double. A
        // new suit at the cheapest level still leaves partner room to speak.
        QTest::newRow("22 points do not jump to game over the forced answer") << "1SPA2SX1PA3DPA"
                                                                              << "Q.AKJ4.K6.AKQT42"
                                                                              << "4C";
        QTest::newRow("the overcall raised with support and values") << "1H2DPA"
                                                                     << "AK3.T4.K95.JT986"
                                                                     << "2H";
        QTest::newRow("a long suit rebid, not no trump, after partner passed") << "PA1D1HPAPA"
                                                                               << "AK.AK2.T97653.62"
                                                                               << "2D";
        QTest::newRow("19 balanced bids game over 1NT") << "PA1DPA1NPA"
                                                        << "Q854.AQ8.AQ32.KQ"
                                                        << "3N";
        // The first of three rows that follow one deal. The opener has 19 points, 2, 8, 4 and 5,
        // and four clubs beside the hearts. The jump to 3C tells partner about the strength, and
        // it is what the next row's asker relies on.
        QTest::newRow("19 with a second suit jumps in it") << "PA1HPA1SPA"
                                                           << "Q.AKJ82.A65.AJ43"
                                                           << "3C";
        QTest::newRow("18 opposite the jump asks for aces") << "PA1HPA1SPA3CPA"
                                                            << "AKJ865.Q64.K7.KQ"
                                                            << "4N";
        // Spades to the ace give the asker one key card with hearts as trumps. 5C means one or
        // four, and the strength partner has shown fits four: the hand two rows up indeed has the
        // ace and king of hearts and the two minor aces. One and four are all five, and 18 with 19
        // makes the 37.
        QTest::newRow("the grand slam with every ace and 37 points") << "PA1HPA1SPA3CPA4NPA5CPA"
                                                                     << "AKJ865.Q64.K7.KQ"
                                                                     << "7H";
        QTest::newRow("no no trump without a stopper in their suit") << "PA1DPA1S2H"
                                                                     << "KJ6.42.KQT53.A54"
                                                                     << "PA";
        // Eight points with a void-like fit: one heart, two diamonds and five small spades.
        // Partner has bid diamonds twice and not supported spades, so neither a second spade bid
        // nor 2N leads anywhere. The next row has the same cards after a 1NT overcall, with the
        // same result.
        QTest::newRow("a five-card suit without support does not invite") << "PA1D1H1SPA2DPA"
                                                                          << "T7642.3.Q2.KQJT8"
                                                                          << "PA";
        QTest::newRow("no no trump invitation from a singleton") << "PA1D1NPAPA2DPA"
                                                                 << "T7642.3.Q2.KQJT8"
                                                                 << "PA";
        // A suit the opponents have shown is theirs: however long here, it is not bid to play.
        QTest::newRow("no game in the opener's suit over partner's double") << "PA1HX11S"
                                                                            << "JT5.87543.KT5.AJ"
                                                                            << "PA";
        // The seat is the 1N bidder's. The opponents entered with 2H only after 2C had been
        // passed, so the suit is theirs although five cards of it are here. Eight points with one
        // spade and two clubs for partner leave nothing better than a pass.
        QTest::newRow("no game in their balancing overcall's suit") << "1SPA1NPA2CPAPA2HPAPA"
                                                                    << "3.T9863.AT986.A2"
                                                                    << "PA";
        QTest::newRow("six cards of the overcall's suit do not bid it") << "PAPAPA1C1DPAPA2CPA"
                                                                        << "J3.AT7.765432.A6"
                                                                        << "PA";
        // Six spades to the ace and queen sit in this hand, but the player on the right of the 3H
        // bidder called 1S, which makes spades an enemy suit. Partner's jump to 3H finds three
        // hearts to the queen and thirteen points, and the game is raised.
        QTest::newRow("the doubler raises partner rather than bid their four-card suit") << "PA1DX11S3HPA"
                                                                                         << "AQT532.Q62.4.AJ9"
                                                                                         << "4H";
        // Opposite partner's no trump over their suit a five-card major is shown, not hidden in
        // no trump: forcing at three with game values, at two short of them.
        QTest::newRow("game values show the major over partner's no trump overcall") << "1D1NPA"
                                                                                     << "JT652.QJ.87.KQ83"
                                                                                     << "3S";
        // Seventeen points with five hearts of its own and A3 of spades. The 3S was forcing, so
        // the hand cannot pass below game, and two cards choose no trump. In the next row three
        // cards to the queen, opposite hearts, choose the major.
        QTest::newRow("the overcaller picks no trump opposite the major on two cards") << "1D1NPA3SPA"
                                                                                       << "A3.AK865.KQ6.JT4"
                                                                                       << "3N";
        QTest::newRow("the opener raises the major on three cards") << "PAPA1N2D3HPA"
                                                                    << "AQ5.Q52.J5.AQJT6"
                                                                    << "4H";
        // Seven points, two fewer than the hand that forced with 3S over the same kind of
        // overcall. The five-card suit is bid at the lowest level, and partner is expected to
        // leave it there.
        QTest::newRow("short of game the major competes at two") << "PA1D1NPA"
                                                                 << "QT874.T5.J98.A95"
                                                                 << "2S";
        QTest::newRow("the major over their suit offered to the 1NT opener") << "1N2C"
                                                                             << "QJ742.A52.AK3.82"
                                                                             << "3S";
        QTest::newRow("a six-card minor with a void does not pass 2NT") << "1H2DPA2NPA"
                                                                        << ".A83.QJT932.K983"
                                                                        << "3D";
        QTest::newRow("an honour in partner's long minor bids 3NT") << "1CPA1HPA2CPA"
                                                                    << "K93.QJ43.Q72.K72"
                                                                    << "3N";
        // Eleven points as in the row above, and four hearts in both. There the clubs were K72,
        // here they are 872, and partner's long suit is clubs. One honour in it means the suit
        // should run, so the first bids game and the second invites.
        QTest::newRow("the same values beside his minor invite") << "1CPA1HPA2CPA"
                                                                 << "KQ3.QJ43.K72.872"
                                                                 << "2N";
        QTest::newRow("six-five with a void does not pass 1NT") << "PA1DPA1SPA1NPA"
                                                                << "KJT752.T7..K7653"
                                                                << "3S";
        // A singleton in partner's major: the minor, his or this hand's own, plays the part score
        // that 2NT would invite in.
        QTest::newRow("a singleton in his major raises his minor") << "1SPA1NPA2CPA"
                                                                   << "6.T84.AKT72.J963"
                                                                   << "3C";
        QTest::newRow("a void in his major bids its own long minor") << "PA1SPA1NPA2HPA"
                                                                     << ".872.KJT.QJ98643"
                                                                     << "3C";
        // Eleven points with six spades, and three hearts to the ace and queen. An answer of 2H to
        // 1S promises five cards, so eight trumps are certain. Repeating the spades first would
        // hide the fit.
        QTest::newRow("three cards raise the two over one in hearts") << "PA1SPA2HPA"
                                                                      << "AJ7432.AQ5.2.965"
                                                                      << "3H";
        QTest::newRow("six-five shows the second suit") << "PA1SPA2DPA"
                                                        << "AQJT74.AKJ65..53"
                                                        << "2H";
        // Fourteen points, with six clubs to AQJ and the ace of their spades. The long suit
        // supplies the tricks and the ace the time to take them. The row after next but one has no
        // spade stopper and the same 13 or so points, and stays at 2H.
        QTest::newRow("a six-card suit and a stopper bid game opposite a negative double")
            << "1C1SX1PA"
            << "A98.J7.Q9.AQJT85"
            << "3N";
        // Three cards of the major a negative double showed, their suit unguarded: a minimum bids it
        // at the cheapest level, not game.
        QTest::newRow("a minimum with three hearts stays low opposite a negative double")
            << "PA1C1SX1PA"
            << "T76.AQ2.92.AK875"
            << "2H";
        QTest::newRow("a singleton of their suit does not make game of three hearts") << "PA1D1SX1PA"
                                                                                      << "5.AJ2.J9865.AK64"
                                                                                      << "2H";
        // The doubler, unlimited, bids again with more: the opener's own suit is not taken to game on
        // a guess of the double's strength.
        QTest::newRow("five hearts and 15 rebid two opposite a negative double") << "1H2CX1PA"
                                                                                 << "AQ.AQJT3.J752.98"
                                                                                 << "2H";
        // Thirteen points in high cards and six spades. With a point for a card past the fourth,
        // as in the jump rebid rows of the first table, this makes 15, and so does the hand above
        // with 14 and five hearts. The six-card suit invites at three where the five-card suit
        // stays at two.
        QTest::newRow("six spades and 15 invite opposite a negative double") << "PA1S2DX1PA"
                                                                             << "AK8653.AT2.Q2.96"
                                                                             << "3S";
        // Their overcall between: three cards raise partner's major rather than lose the fit.
        QTest::newRow("three hearts raise over their one-level overcall") << "1DPA1H1S"
                                                                          << "T972.KQ4.AQJ76.J"
                                                                          << "2H";
        // Five losers opposite the raise over their overcall: ten tricks on 14 and partner's 6.
        QTest::newRow("five losers bid game over the raise in competition") << "1H1S2H2S"
                                                                            << "94.KQ985.A.AJ843"
                                                                            << "4H";
        // Four hearts opposite the three or four the answer shows, game values and their suit
        // unguarded: the seven-card fit plays game where no trump cannot.
        QTest::newRow("four hearts and game values opposite the answer to the negative double")
            << "1C1SX1PA2HPA"
            << "T73.AQ73.AK4.T96"
            << "4H";
        // Partner's 2H showed three or four hearts, and this hand has four to the king and queen
        // with twelve points. Q2 of spades is not a sure stopper, so the choice falls on 4H as it
        // did in the row above with thirteen.
        QTest::newRow("four hearts and 12 opposite the answer to the negative double") << "PA1C1SX1PA2HPA"
                                                                                       << "Q2.KQ62.Q542.K94"
                                                                                       << "4H";
        QTest::newRow("a five-card major is bid again over the no trump rebid") << "1CPA1HPA1NPA"
                                                                                << "QJ3.AQJ73.T4.K62"
                                                                                << "3H";
        QTest::newRow("three cards take the five-card major to game") << "1CPA1HPA1NPA3HPA"
                                                                      << "K742.K98.93.AQ73"
                                                                      << "4H";
        // Twelve points opposite five hearts. The row above has K98 in hearts and this one K8,
        // with the spare card moved to diamonds. Three cards make eight trumps and play 4H, two
        // make seven and play 3N; partner's 3H was forcing, so a pass is no choice.
        QTest::newRow("two cards choose no trump over the five-card major") << "1CPA1HPA1NPA3HPA"
                                                                            << "K742.K8.932.AQ73"
                                                                            << "3N";
        QTest::newRow("five hearts and a doubleton more play two over the 1NT rebid") << "1DPA1HPA1NPA"
                                                                                      << "T7.KJ872.Q632.QT"
                                                                                      << "2H";
        // Eight points, as in the row above, where the hearts were KJ872 and the spades T7. With
        // the fifth heart turned into a spade the hand is 3-4-4-2 and no longer has a reason to
        // leave 1N. Neither hand has game in view.
        QTest::newRow("four hearts leave the 1NT rebid") << "1DPA1HPA1NPA"
                                                         << "T73.KJ87.Q632.QT"
                                                         << "PA";
        // A seven-card minor beside a void signs off in it rather than inviting in no trump.
        QTest::newRow("a seven-card minor at three over the opener's second suit") << "PA1SPA1NPA2HPA"
                                                                                   << ".872.KJT.QJ98643"
                                                                                   << "3C";
        QTest::newRow("five spades and a singleton in his rebid suit") << "1DPA1SPA2DPA"
                                                                       << "KQ975.A42.8.J953"
                                                                       << "2S";
        // Ten points and five spades to the king and queen in both this row and the one above. A
        // single diamond in partner's suit kept the bidding at 2S; with 83 the suit can be played
        // in no trump, and the same strength now invites.
        QTest::newRow("two cards of his rebid suit invite in no trump") << "1DPA1SPA2DPA"
                                                                        << "KQ975.A42.83.J95"
                                                                        << "2N";
        QTest::newRow("two cards of his five-card major, not a no trump invitation") << "1SPA1NPA2CPA"
                                                                                     << "T8.J743.AK843.T5"
                                                                                     << "2S";
        QTest::newRow("three cards each prefer his first suit") << "1D1H1SPA2CPA"
                                                                << "QT985.75.985.KJ8"
                                                                << "2D";
        // The hand differs from the one above by one card, a diamond that became a club. With
        // three of each the opener's first suit is preferred, which costs a bid of 2D; with four
        // clubs and two diamonds the second suit is already the right place, and a pass keeps it.
        QTest::newRow("more of his second suit leave it") << "1D1H1SPA2CPA"
                                                          << "QT985.75.98.KJ83"
                                                          << "PA";
        // Twelve points look like a refusal, so the losers decide. Missing top cards are counted
        // in the first three rounds of a suit: two in K76, two in QT972, none for the single ace,
        // two in K765, which makes six.
        QTest::newRow("six losers accept the limit raise") << "1HPA3HPA"
                                                           << "K76.QT972.A.K765"
                                                           << "4H";
        // Opposite an invitation a fifth trump counts as a trick.
        QTest::newRow("a fifth trump accepts the limit raise") << "1SPA3SPA"
                                                               << "AJ742.Q83.Q72.K3"
                                                               << "4S";
        // The king of clubs has become the queen, eleven points in place of twelve. The fifth
        // spade is in both hands, so its extra trick alone does not carry an invitation, and the
        // limit runs between the two.
        QTest::newRow("a point less with five trumps declines it") << "1SPA3SPA"
                                                                   << "AJ742.Q83.Q72.Q3"
                                                                   << "PA";
        // 29 points in a major fit ask for key cards with the ace or king of every other suit.
        QTest::newRow("a control in every suit asks for key cards on 30") << "1SPA3SPA"
                                                                          << "AKQ52.A32.K32.K2"
                                                                          << "4N";
        // Nineteen points like the row above, but there the clubs were K2 and here they are 32.
        // The opponents could take the first two clubs whatever the answer to 4N, so the strength
        // stays in game. The controls are checked before the points are allowed to count.
        QTest::newRow("two quick losers in a suit stay in game") << "1SPA3SPA"
                                                                 << "AKQ52.A32.KQJ.32"
                                                                 << "4S";
        QTest::newRow("the jump shift asks for key cards once the opener raises") << "1HPA2SPA3SPA"
                                                                                  << "AKJ87.Q2.A32.K32"
                                                                                  << "4N";
        // Over a jump shift the opener's six-card minor goes no higher than three, where the jump
        // shift's fit for it asks for key cards.
        QTest::newRow("a six-card minor bid again at three over a jump shift") << "1CPA2DPA"
                                                                               << "AQ5.Q3.QT.KJT432"
                                                                               << "3C";
        // Seventeen points with three clubs to the ace, three hearts to the ace and six diamonds.
        // The opener's 3C in the row above showed six, so nine trumps are known, and the single
        // spade covers the last suit.
        QTest::newRow("the jump shift asks for key cards over the minor bid again") << "1CPA2DPA3CPA"
                                                                                    << "T.AJ4.AKJ943.A76"
                                                                                    << "4N";
        // A balanced 16-18 over a minor forces with 2NT, so that slam is weighed over the opener's
        // rebid.
        QTest::newRow("a balanced 17 over a minor answers 2NT") << "1CPA"
                                                                << "AK3.872.A73.AQT6"
                                                                << "2N";
        // The opener's jump to game in his major over a one-level answer shows 19 or more.
        QTest::newRow("key cards asked over the opener's jump to game in his major") << "PA1HPA1SPA4HPA"
                                                                                     << "KQJ8.Q9.AQ6.T986"
                                                                                     << "4N";
        // Four key cards opposite one: the opener of 2C holds about his share of them.
        QTest::newRow("the higher count read from partner's strength") << "2CPA2DPA3DPA4NPA5DPA"
                                                                       << ".J975.K754.A9653"
                                                                       << "6D";
        QTest::newRow("kings and queens opposite the splinter are wasted") << "1SPA4CPA"
                                                                           << "AKJ32.K32.Q2.KQ2"
                                                                           << "4S";
        // Eighteen points in this row and in the one above. There the king and queen of clubs lay
        // opposite partner's shortness and left 13 that work; here the clubs are 32 and the whole
        // 18 count. One looks for slam, the other returns to 4S.
        QTest::newRow("the same points outside the splinter look for slam") << "1SPA4CPA"
                                                                            << "AKJ32.KQ2.KQ2.32"
                                                                            << "4N";
        QTest::newRow("an opening's values and nothing wasted opposite the splinter") << "1HPA4CPA"
                                                                                      << "T9.AJ9432.KQJ7.A"
                                                                                      << "4N";
        QTest::newRow("a long suit opposite the splinter is not wasted") << "1SPA4CPA"
                                                                         << "AKJ32.K2.32.KQJ32"
                                                                         << "4N";
        // The 2C was bid in the pass-out seat and may be a king light, so ten points with four
        // clubs are no reason to go on. The meanings table gives the cue bid over such an overcall
        // as 13 or more, three above the 10 that a direct overcall needs.
        QTest::newRow("no cue bid on ten points opposite a balancing overcall") << "1DPAPA2CPA"
                                                                                << "73.AJ87.T97.AJ85"
                                                                                << "PA";
        // The doubler's points are not partner's: the redoubler invites rather than bids game.
        QTest::newRow("partner's points are what the doubler leaves") << "1CX1X21SPAPA"
                                                                      << "A84.K6.73.KT9875"
                                                                      << "2N";
        // Nine points with KQT8 in their spades. Partner opened and then passed 2S, which limits
        // the hand opposite, so the values of the two sides are about level. Two sure trump tricks
        // by themselves do not make the double pay.
        QTest::newRow("trump tricks alone do not double with half the points") << "1HPA1N2SPAPA"
                                                                               << "KQT8.32.K32.J432"
                                                                               << "PA";
        QTest::newRow("their cue bid doubled is not left in") << "PAPA1D2DX1PA"
                                                              << "A4.T6.QT872.AQT6"
                                                              << "2N";
        // A minor fit with slam values and a control in every other suit looks past five.
        QTest::newRow("key cards asked in a minor fit") << "1DPA1SPA2CPA"
                                                        << "AKJT8.Q.764.KJT6"
                                                        << "4N";
        // Eighteen points and five clubs opposite an opener who rebid 1N. The clubs were opened by
        // partner, so the fit is there. 4N in this auction would be an invitation and not a
        // question about aces, so the slam is bid directly.
        QTest::newRow("a minor slam where 4NT would invite") << "1CPA1DPA1NPA"
                                                             << "KJ.K9.AK97.AT982"
                                                             << "6C";
        // Every key card and the queen on a little less than a slam's points: the losers decide.
        QTest::newRow("the grand a point short when the losers leave twelve tricks") << "1CPA1SPA2CPA4NPA5SPA"
                                                                                     << "AK92.K5.QJ7.AK64"
                                                                                     << "7C";
        // Twenty-six points. Over 2H partner went to 3N, a call that a hand of no values would not
        // choose after 2D, and that is enough to bid the slam. No trump is kept, as partner has
        // shown no heart fit.
        QTest::newRow("the strong opener bids the slam over values shown in 3NT") << "2CPA2DPA2HPA3NPA"
                                                                                  << "AK.AKQJ5.KQ32.A3"
                                                                                  << "6N";
        // Two key cards missing and the answer past five of the suit: 5NT, not the slam.
        QTest::newRow("5NT stops when the answer passes five of the suit") << "1HPA3HPA4NPA5SPA"
                                                                           << "KQ2.KQJ72.KQ2.K2"
                                                                           << "5N";
        // Every key card and the queen short of a slam's points: 5NT asks for the kings outside the
        // trumps, answered by steps, and the grand follows with one missing at most.
        QTest::newRow("every key card and the queen ask for kings") << "PA1HPA4CPA4NPA5DPA"
                                                                    << "AK4.QT874.9.AK85"
                                                                    << "5N";
        // Partner's side of the row above: the ace and king of hearts and the ace of diamonds are
        // three key cards, which was 5D. 5N now asks about kings beside the trump suit, and there
        // is none, so the answer is the first step, 6C.
        QTest::newRow("no king outside the trumps") << "PA1HPA4CPA4NPA5DPA5NPA"
                                                    << "T76.AKJ3.AQ873.7"
                                                    << "6C";
        // The asker has two aces and the queen of hearts, and three key cards opposite make five.
        // His own kings are those of spades and clubs and partner showed none, so the king of
        // diamonds is the one missing, which the grand allows.
        QTest::newRow("the grand missing one king") << "PA1HPA4CPA4NPA5DPA5NPA6CPA"
                                                    << "AK4.QT874.9.AK85"
                                                    << "7H";
        QTest::newRow("the kings asked a point short when they leave eleven") << "1HPA3HPA4NPA5HPA"
                                                                              << "QJ.AKQT82.AJ4.K4"
                                                                              << "5N";
        // The same hand as in the row above after the answer 6C, no king outside hearts. Here the
        // king of clubs is held and those of spades and diamonds are missing, two instead of one,
        // so the call is 6H. Compare the grand bid three rows earlier.
        QTest::newRow("the small slam a point short when they leave eleven") << "1HPA3HPA4NPA5HPA5NPA6CPA"
                                                                             << "QJ.AKQT82.AJ4.K4"
                                                                             << "6H";
        // Over their bid a ninth trump and a singleton count as the tricks they take.
        QTest::newRow("nine trumps over their overcall bid the minor's game") << "PA1D1S3DPA"
                                                                              << "82.KT42.AKJT3.A2"
                                                                              << "5D";
        // A raise's points count its shortness: with few high cards between the hands no invitation.
        QTest::newRow("a singleton opposite partner's raise invites nothing on 19 points")
            << "1H2C2HPA"
            << "Q.AKJ72.53.QJ743"
            << "PA";
        // Game reached in a fit, slam judged on layouts of the unseen cards: twelve tricks on most of
        // them where the points alone stop in game.
        QTest::newRow("the maximum 2NT with three trumps bids the slam") << "2NPA3DPA3HPA3NPA"
                                                                         << "AKJ97.A43.A97.A5"
                                                                         << "6H";
        // Twelve points opposite a partner who jumped to 4H. On points the call would be a pass;
        // the fifth trump and the two aces take their tricks on the dealt layouts, and that is
        // what the row protects.
        QTest::newRow("the opener's five trumps bid the slam over game") << "1HPA1SPA1NPA4HPA"
                                                                         << "A8.QJT32.AJ8.762"
                                                                         << "6H";
        // Partner's game in the minor may rest on a doubleton opposite the six-card suit.
        QTest::newRow("no slam on the game partner bid with two trumps") << "1DPA1SPA3DPA3HPA3NPA5DPA"
                                                                         << "T.AK4.AK9863.AT5"
                                                                         << "PA";
        // In a minor fit game and slam lie a trick apart: a slam that gains at all on the layouts is
        // bid, over their calls too.
        QTest::newRow("the opener's minor slam over partner's two-level diamonds") << "PA1SPA2DPA"
                                                                                   << "AKJ52.A9.A854.73"
                                                                                   << "6D";
        // Fifteen points, with seven diamonds to KQJT behind partner's 1D opening and one club. At
        // least ten trumps between the hands make up for the missing points. The slam is bid in a
        // single jump, with no question asked about key cards.
        QTest::newRow("seven diamonds and 15 bid the slam over partner's opening") << "1DPA"
                                                                                   << "Q4.AKT.KQJT653.7"
                                                                                   << "6D";
        // A part score in a fit or no trump, game weighed on the same layouts: game makes on enough
        // of them where the points alone stop short.
        QTest::newRow("the minimum 1NT accepts the invitation with tens and intermediates")
            << "PAPA1NPA2NPA"
            << "AT2.QJ7.AKT3.J96"
            << "3N";
        // Sixteen points, one above the fifteen with tens and nines in the row before. Both accept
        // 2N, which the points of a plain invitation would leave in doubt. The double honours AQ
        // count in full here, although they are short.
        QTest::newRow("the 1NT opener's 16 accepts with a four-card suit") << "1NPA2NPA"
                                                                           << "AQ.KJ65.KQ7.J632"
                                                                           << "3N";
        QTest::newRow("the asker raises the weak two's minimum on three trumps") << "2SPA2NPA3SPA"
                                                                                 << "KT4.AK5.982.AJ52"
                                                                                 << "4S";
        // A takeout double of a weak two: answered at three with invitational values, which have no
        // jump below game; the doubler goes on to game on his own.
        QTest::newRow("a takeout double of two is not left in on two trumps") << "2SPAPAX1PA"
                                                                              << "43.T842.AQ87.A65"
                                                                              << "3H";
        // Nine points with five clubs. Partner's double was over a weak two in hearts, so the
        // cheapest club bid is already at three. The meaning for such an answer reads 0-11, which
        // is wide because there is no level left to show the difference.
        QTest::newRow("nine points and a minor answer the takeout double of two at three")
            << "PA2HX1PA"
            << "Q85.J3.T82.AQ832"
            << "3C";
        QTest::newRow("nine points and four trumps answer the takeout double of two at three")
            << "PAPA2HX1PA"
            << "65.T872.AQ53.K95"
            << "3D";
        // The doubler holds eighteen points and six hearts to the ace, king and queen. The 3C may
        // have been made on nothing, so partner cannot be relied on to raise; the suit needs
        // little help and the game is bid directly, within the 17-21 shown for this call.
        QTest::newRow("the doubler's six-card major goes to game over the answer at three")
            << "2DX1PA3CPA"
            << "Q95.AKQT93.A3.QJ"
            << "4H";
        QTest::newRow("the strong doubler bids 3NT over the answer at three") << "2SPAPAX1PA3CPA"
                                                                              << "A2.A7.AQJ32.AQ96"
                                                                              << "3N";
        // Over their overcall the choice between game and a part score is weighed on layouts too.
        QTest::newRow("two aces and 11 points raise the opener's minimum 2NT to game over their overcall")
            << "1C1H2DPA2NPA"
            << "AQ4.AT.5432.J974"
            << "3N";
        // The opener's 2NT over 1NT shows 18: a maximum accepts; opposite the 8-10 of a 1NT over
        // their overcall, 18 bids game.
        QTest::newRow("a maximum 1NT accepts the opener's 2NT") << "PA1HPA1NPA2NPA"
                                                                << "K7.73.AJT76.JT93"
                                                                << "3N";
        // Three passes came first, so the opener sits in the fourth seat. His partner's 1N was bid
        // over 1S and shows 8-10, so 18 makes at least 26. The spades A86 also leave no worry in
        // the opponents' suit.
        QTest::newRow("18 bids game over the 1NT answering their overcall") << "PAPAPA1D1S1NPA"
                                                                            << "A86.AKQ9.AJ42.98"
                                                                            << "3N";
        // 3NT over a major shows 16-18 balanced: 16 opposite it invites slam.
        QTest::newRow("16 invites slam over the 3NT answer") << "1HPA3NPA"
                                                             << "J6.AQJ93.73.AKJ3"
                                                             << "4N";
        // Over 4NT the bottom of the no trump range accepts with a five-card suit, not without.
        QTest::newRow("a five-card suit accepts the quantitative invitation") << "1NPA4NPA"
                                                                              << "KT942.KQ2.AK3.53"
                                                                              << "6N";
        // Fifteen points in this row and in the one above, and the same honours in the same suits.
        // There the spades were KT942, here they are KT94 with a third club. The fifth card counts
        // as the trick that turns a refusal into 6N.
        QTest::newRow("a minimum without a five-card suit declines it") << "1NPA4NPA"
                                                                        << "KT94.KQ2.AK3.532"
                                                                        << "PA";
        // With no major found over Stayman no suit is agreed: 4NT invites as over 1NT at once.
        QTest::newRow("16 invites slam over the denial of a major") << "1NPA2CPA2DPA"
                                                                    << "KQJ7.K98.T754.AK"
                                                                    << "4N";
        QTest::newRow("a maximum accepts 4NT over the denial of a major") << "1NPA2CPA2DPA4NPA"
                                                                          << "KT8.AQT.AQ7.Q976"
                                                                          << "6N";
        // Fifteen points against seventeen in the row above. The 4N followed Stayman and a denial,
        // so no suit is agreed and it asks about the range and not about aces. Read as a key-card
        // question, this hand would have to answer and could not pass.
        QTest::newRow("a minimum declines 4NT over the denial of a major") << "1NPA2CPA2DPA4NPA"
                                                                           << "A82.A76.KQJ.J654"
                                                                           << "PA";
        // Four hearts are not enough to bid them over spades; the minor beside them is.
        QTest::newRow("four hearts and four diamonds answer 2D over spades") << "PA1SPA"
                                                                             << "75.Q765.AKT3.KT3"
                                                                             << "2D";
        // A six-card minor bid before, beside a singleton, is bid again rather than inviting in no
        // trump, which the shortness leaves short of tricks.
        QTest::newRow("six-five with two singletons rebids the clubs") << "1SPA1NPA2CPA2SPA"
                                                                       << "KQ742.K.6.AK9832"
                                                                       << "3C";
        // Eight points with seven diamonds and a single club, the suit partner opened. The
        // diamonds are bid again at the cheapest level, since 1N would be short of entries to them
        // and of clubs.
        QTest::newRow("seven diamonds and a singleton rebid them") << "1CPA1DPA1HPA"
                                                                   << "K72.64.AT97532.J"
                                                                   << "2D";
        // A long major with two of the top three honours plays game itself rather than partner's
        // minor through a stopper question.
        QTest::newRow("seven spades bid game over the minor raised") << "1DPA1SPA3DPA"
                                                                     << "KQJ9864.Q9.74.KT"
                                                                     << "4S";
        // Spades bid three times, the last denying the stopper asked for: a singleton of them plays
        // that game rather than the minor's.
        QTest::newRow("a major bid three times is played opposite a singleton") << "PA1SPA2CPA2SPA3HPA3SPA"
                                                                                << "J.J32.AT4.AQJ765"
                                                                                << "4S";
        // Five spades and game values over the opener's two-level rebid: three spades, forcing, so
        // that the opener raises with three and bids no trump with fewer. Six spades that only
        // invite stay at two, where three would force.
        QTest::newRow("five spades force at three over the new suit") << "PAPAPA1HPA1SPA2DPA"
                                                                      << "A9865.65.KT2.A85"
                                                                      << "3S";
        QTest::newRow("three spades raise the forcing three on a minimum") << "PAPAPA1HPA1SPA2DPA3SPA"
                                                                           << "QJ7.AQT84.QJ93.7"
                                                                           << "4S";
        QTest::newRow("two spades bid no trump over the forcing three") << "PAPAPA1HPA1SPA2DPA3SPA"
                                                                        << "Q7.AKQT4.QJ93.74"
                                                                        << "3N";
        // Eight points with six spades. In the first row of the group three spades meant five
        // cards and force, so this hand repeats its suit at two. A jump here would commit the side
        // to game with a misfit for hearts, of which there is one.
        QTest::newRow("six spades that invite rebid them at two") << "PAPAPA1HPA1SPA2HPA"
                                                                  << "Q87532.3.QT75.A9"
                                                                  << "2S";
        QTest::newRow("six hearts that invite rebid them at two over 1NT") << "1CPA1HPA1NPA"
                                                                           << "AJ8.A75432.T86.6"
                                                                           << "2H";
        // Partner has passed their double: a strong unbalanced opener names his five-card suit at
        // two rather than sell out at one, below 16 he lets it go.
        QTest::newRow("21 and five hearts bid again over their answer to the double") << "PA1HX1PA1S"
                                                                                      << "K95.AKJ85.K.AK86"
                                                                                      << "2H";
        // Twenty points, with five clubs to the ace and queen in the suit the opponents have just
        // bid. Clubs are therefore left alone and the diamonds AKQJ9 are named again. The
        // fifteen-point hand in the next row passes in the same kind of auction.
        QTest::newRow("20 and five-five bid the suit they have not named") << "1DX1PA2C"
                                                                           << "A7.4.AKQJ9.AQ543"
                                                                           << "2D";
        QTest::newRow("15 and five hearts pass their answer to the double") << "PA1HX1PA1S"
                                                                            << "Q95.AKJ85.Q.QJ86"
                                                                            << "PA";
        // Their double of partner's opening: a singleton under 13 points bids its suit instead of
        // redoubling, the penalty being unlikely and the short suit where they run to.
        QTest::newRow("a singleton and 12 bid rather than redouble") << "1SX1"
                                                                     << "3.K9432.K85.KQJ2"
                                                                     << "2H";
        // The queen of clubs in the row above has become the ace, and the other cards are the
        // same, with a single spade in both. That much more strength is enough to redouble despite
        // the singleton in partner's suit.
        QTest::newRow("a singleton and 13 redouble") << "1SX1"
                                                     << "3.K9432.K85.AKJ2"
                                                     << "X2";
        // Over partner's double and their game in a major, a weak hand does not go to the five level
        // in a minor, where it is doubled.
        QTest::newRow("7 points pass their game over partner's double") << "1SPA3SX14S"
                                                                        << "T7.T93.KJT53.K72"
                                                                        << "PA";
        // Six points. The double in this auction was followed by their jump from 1S to 4S, and
        // partner's earlier calls have not promised a fit. With four spades here the hand waits
        // and does not push to five.
        QTest::newRow("6 points pass their raise to game over partner's double") << "PA1DPA1HPA1SX14S"
                                                                                 << "JT72.K863.3.QT98"
                                                                                 << "PA";
        // Over partner's negative double the opener shows three cards of his major beside a
        // singleton, though a suit of seven or more is rebid.
        QTest::newRow("three hearts and a singleton to the negative double") << "1D1SX1PA"
                                                                             << "Q.Q92.AT8542.K73"
                                                                             << "2H";
        // Eight spades to the four top honours, thirteen points. The three small hearts would be
        // shown beside a singleton in a hand like the one above, but a suit that plays by itself
        // comes first. The jump to game shows it needs no support.
        QTest::newRow("eight spades are rebid over the negative double") << "PAPAPA1S2CX1PA"
                                                                         << "AKQJT732.842.6.K"
                                                                         << "4S";
    }
    // The same steps as the table above it, without the alert checks. Only the call and its
    // legality count here, so a change in what is alerted does not touch these rows, while a
    // change in judgement does.
    void handsFromPlayedDeals() {
        QFETCH(QString, calls);
        QFETCH(QString, hand);
        QFETCH(QString, call);
        const QList<QVBid> sofar = LocalBiddingSystem::parseSequence(calls).value_or(QList<QVBid>());
        const QVBid chosen = LocalBiddingSystem::chooseCall(shapeOf(hand), sofar);
        QCOMPARE(token(chosen), call);
        QVERIFY(LocalBiddingSystem::isLegalNextCall(sofar, chosen));
    }

    // A robot's call comes from what its seat may know: the same auction over the same hand gives
    // the same call whoever holds the other cards.
    void callsReadOnlyTheSeatsOwnHand() {
        // The index in this string is the seat number used by the players array and by
        // currentPlayer, so 0 is N and 3 is W. The letters are also the ones in a board's
        // distribution, which names the owner of a card in place of the card.
        static const QString kSeats = QStringLiteral("NESW");
        // The pairs are seed first and number second, as the loop below unpacks them, while
        // LocalBoard::forBoard takes the number first. Writing an entry the other way round gives
        // another, equally valid board, and the case it was chosen for goes untested without any
        // failure.
        QList<std::pair<quint64, qint64>> boards;
        for (qint64 number = 1; number <= 24; ++number)
            boards.append({9702, number});
        // Slams and games judged on layouts of the cards the seat does not see.
        boards.append({1, 130});
        // These boards are listed singly because their auctions reach the calls judged on dealt
        // layouts. Such a call is the likeliest place for the other hands to leak in: sampling the
        // unseen cards must not begin from who really holds them.
        boards.append({1, 378});
        boards.append({3, 747});
        boards.append({4, 736});
        boards.append({1, 942});
        // The opener's splinter.
        boards.append({1, 957});
        boards.append({5, 176});
        for (const auto& [seed, number] : boards) {
            const LocalBoard board = LocalBoard::forBoard(number, seed);
            // First pass over a board: four robots bid it out on the true deal, and the result is
            // the record the replays are measured against. Four different negative numbers stand
            // in the player places here, while the replays below put positive ones in the seats
            // that are to be driven by hand.
            LocalGame all(board, {-2, -3, -4, -5});
            // An auction ends within 4 passes after 35 bids.
            for (int guard = 0; guard < 100 && all.phase() == LocalGame::Phase::Auction; ++guard)
                all.playRobot();
            // The auction is copied out as text with the alerts beside it, index by index. Text
            // can be fed back through playBid, and the lists stay valid whatever happens to the
            // games afterwards.
            QStringList auction;
            QList<bool> alerts;
            for (const QVBidPtr& call : all.deal().playedBids()) {
                auction.append(token(*call));
                alerts.append(call->isAlert());
            }
            // Four replays for a board, one for a seat. In each the chosen seat keeps its cards
            // and the other three hands change, so a call that moves must have drawn on something
            // the seat cannot see.
            for (qint64 seat = 0; seat < 4; ++seat) {
                // The other three hands dealt again among themselves.
                QString cards = board.distribution();
                // Counts the cards handed on so far, not the places in the string. It goes up only
                // for a card that is not the seat's own, so the three others get cards in strict
                // turn and 39 cards end as 13 for each.
                qint64 next = 0;
                // The loop works on a copy of the distribution, and iterating by reference
                // detaches it from the board's. For seat 2, S, the owners run W, N, E and round
                // again: 2 + 1 + 0, 1 or 2, taken modulo 4, gives 3, 0 and 1. The offset is from 1
                // to 3, so the seat itself is not dealt another card.
                for (QChar& owner : cards)
                    if (owner != kSeats.at(seat))
                        owner = kSeats.at((seat + 1 + next++ % 3) % 4);
                // Guards the test against itself. Were the cards dealt back as they had been, the
                // replay would match without proving anything about hidden cards.
                QVERIFY(cards != board.distribution());
                // One robot and three players entered by the test. The robot is -2 in whichever
                // seat is under test, though seats 1 to 3 had other numbers in the recorded game,
                // so the comparison also holds the call independent of which robot sits there.
                std::array<qint64, 4> players{1, 2, 3, 4};
                players[size_t(seat)] = -2;
                // Built from the parts and not from the seed, since the seed would deal the
                // original cards again. Dealer and vulnerability are carried over: the dealer
                // fixes whose turn matches which recorded call, and a changed vulnerability could
                // rightly change a call.
                LocalGame game(LocalBoard(number, board.dealer(), board.vulnerability(), cards), players);
                // Walks the record in order. The seat under test must make its own call again and
                // match it, and the other seats are given theirs, so the robot faces the same
                // auction at each of its turns. Because a different call ends the test at once,
                // the replay cannot drift away from the record.
                for (qsizetype i = 0; i < auction.size(); ++i) {
                    const qint64 toAct = game.deal().currentPlayer();
                    if (toAct == seat) {
                        // An empty result means the robot did not act. Checking that first keeps
                        // the next line from comparing an older call, the last one on the table,
                        // with the entry meant for this turn.
                        QVERIFY(!game.playRobot().isEmpty());
                        QCOMPARE(token(*game.deal().playedBids().last()), auction.at(i));
                        QCOMPARE(game.deal().playedBids().last()->isAlert(), alerts.at(i));
                    } else {
                        // The recorded calls are legal in this auction whatever cards are held, so
                        // a refusal would mean that the replay has lost its place: a wrong seat to
                        // act or a call entered twice.
                        QCOMPARE(game.playBid(toAct, auction.at(i)).refusal, LocalGame::Refusal::None);
                    }
                }
            }
        }
    }

    // What a player sees on asking about a call: the explanation, the points and the length in
    // hearts. The heart column is checked whatever suit was bid, so it also guards against a
    // length shown where none was promised. The sequence ends with the call that is explained.
    void meaningsShownAtTheTable_data() {
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("points");
        QTest::addColumn<QString>("hearts");
        QTest::newRow("transfer") << "1NPA2D"
                                  << "Transfer to hearts"
                                  << ""
                                  << "5+";
        // The same auction as the played deal that raised on T972.KQ4.AQJ76.J. That hand has three
        // hearts and thirteen points, inside the 12-15 and 3+ given here. Bidding and explanation
        // have to describe one agreement, so the two rows change together.
        QTest::newRow("the raise over their overcall") << "1DPA1H1S2H"
                                                       << "Support: three cards or more"
                                                       << "12-15"
                                                       << "3+";
        QTest::newRow("game by losers over the raise in competition") << "1H1S2H2S4H"
                                                                      << "Game, to play"
                                                                      << "14+"
                                                                      << "4+";
        // Over 3S the bids of 4C and 4D were cheaper and both were skipped, which is where "none
        // in clubs or diamonds" comes from. The heart length stays empty because the control may
        // be a void as well as an ace.
        QTest::newRow("a control bid") << "1CPA1SPA3SPA4H"
                                       << "Control bid: slam interest in spades, an ace, king, singleton or "
                                          "void in hearts, none in clubs or diamonds"
                                       << "10+"
                                       << "";
        QTest::newRow("a suit of one's own again over the jump rebid is natural") << "1SPA2HPA3SPA4H"
                                                                                  << "Game, to play"
                                                                                  << "10+"
                                                                                  << "5+";
        // A single value, 17, stands for the points, as no trump tops out there and only the
        // maximum goes to three. The hand in the first table that makes this bid has 6, 4, 4 and
        // 3.
        QTest::newRow("transfer accepted a level higher") << "1NPA2DPA3H"
                                                          << "Transfer accepted: four-card support, maximum"
                                                          << "17"
                                                          << "4+";
        QTest::newRow("the step over 5C asks for the queen of trumps")
            << "1HPA3HPA4NPA5CPA5D"
            << "Asks for the queen of hearts: every key card is held"
            << ""
            << "";
        // Without a fit of eight shown, five of the suit the asker plays in stays natural.
        QTest::newRow("five of an unagreed suit over 5C is to play") << "PA1SPA2DPA2SPA4NPA5CPA5D"
                                                                     << "To play"
                                                                     << ""
                                                                     << "";
        QTest::newRow("5NT over the key cards asks for kings")
            << "PA1HPA4CPA4NPA5DPA5N"
            << "Asks for kings: every key card and the queen of hearts are held"
            << ""
            << "";
        // The steps start at 6C for no king, so 6D is one. The played deals hold the other end of
        // this auction, where a hand without a king beside the trumps answers 6C.
        QTest::newRow("the kings answered by steps") << "PA1HPA4CPA4NPA5DPA5NPA6D"
                                                     << "One king outside hearts"
                                                     << ""
                                                     << "";
        QTest::newRow("transfer at four") << "1NPA4D"
                                          << "Transfer to hearts: six or more, game, no slam"
                                          << "5-10"
                                          << "6+";
        QTest::newRow("forcing raise of a major") << "1HPA2N"
                                                  << "Forcing raise: four or more hearts, game values, "
                                                     "asks the opener to describe his hand"
                                                  << "13-16"
                                                  << "4+";
        QTest::newRow("back to the major over the second suit")
            << "1SPA2NPA4HPA4S"
            << "Back to spades: fewer than 14 points or no "
               "fit headed by an honour for hearts"
            << ""
            << "";
        QTest::newRow("transfer over 2NT") << "2NPA3D"
                                           << "Transfer to hearts"
                                           << ""
                                           << "5+";
        QTest::newRow("takeout double") << "1C1SX1"
                                        << "Negative, the unbid major"
                                        << "7+"
                                        << "4+";
        // One overcall lower than the row above, with 1D for 1S, and both majors are open. The
        // double may then rest on either, so no heart length is shown although the text is the
        // same. Where spades were overcalled, hearts are the one major left and show 4+.
        QTest::newRow("negative double with both majors unbid") << "1C1DX1"
                                                                << "Negative, the unbid major"
                                                                << "7+"
                                                                << "";
        QTest::newRow("raise of an overcall in hearts") << "1D1H1S2H"
                                                        << "Natural"
                                                        << ""
                                                        << "3+";
        QTest::newRow("out of 1NT doubled") << "1NX12H"
                                            << "To play: five or more, out of the double"
                                            << "0-10"
                                            << "5+";
        QTest::newRow("2NT in the pass-out seat over their suit") << "1N2CPAPA2N"
                                                                  << "Competing"
                                                                  << ""
                                                                  << "";
        QTest::newRow("2NT over their two-level bid, 1NT gone") << "1DPA1H2C2N"
                                                                << "A stopper in their suit"
                                                                << "12-17"
                                                                << "";
        QTest::newRow("1NT in the pass-out seat") << "1CPAPA1N"
                                                  << "Balanced, a stopper"
                                                  << "10-14"
                                                  << "";
        // A pass has a meaning too: 0-4 opposite 20-21. Four points are in both this range and the
        // one of 3NT after Stayman further down, which begins at 4, because a hand that has asked
        // can no longer pass.
        QTest::newRow("pass of 2NT") << "2NPAPA"
                                     << "Too weak for game"
                                     << "0-4"
                                     << "";
        QTest::newRow("competing in the opener's hearts") << "1HPA2HX1PA3C3H"
                                                          << "Competing"
                                                          << ""
                                                          << "3+";
        QTest::newRow("one ace") << "1HPA4HPA4NPA5D"
                                 << "None or three key cards"
                                 << ""
                                 << "";
        QTest::newRow("4NT over the denial of a major") << "1NPA2CPA2DPA4N"
                                                        << "Quantitative, invites slam"
                                                        << "14+"
                                                        << "";
        // The auction is the same as in the row above but one level higher, and the invitation
        // starts at 10 instead of 14. The opener's 2NT is that much stronger than 1NT, so the
        // total aimed at stays about the same.
        QTest::newRow("4NT over the denial of a major over 2NT") << "2NPA3CPA3DPA4N"
                                                                 << "Quantitative, invites slam"
                                                                 << "10+"
                                                                 << "";
        QTest::newRow("key cards over a weak two")
            << "2HPA4N"
            << "Key-card Blackwood: asks for the aces and the king of hearts"
            << "20+"
            << "";
        QTest::newRow("key cards over a weak two in a minor")
            << "2DPA4N"
            << "Key-card Blackwood: asks for the aces and the king of diamonds"
            << "20+"
            << "";
        QTest::newRow("key-card Blackwood") << "1HPA4HPA4N"
                                            << "Key-card Blackwood: asks for the aces and the king of hearts"
                                            << "17+"
                                            << "";
        QTest::newRow("two key cards and the queen") << "1HPA4HPA4NPA5S"
                                                     << "Two key cards and the queen of hearts"
                                                     << ""
                                                     << "";
        QTest::newRow("limit raise") << "1HPA3H"
                                     << "Limit raise"
                                     << "10-12"
                                     << "3+";
        // The points leave two values, 20 and 21, on which the quantitative rows depend. The
        // hearts are given as 2-5: a balanced hand has at least two cards in a suit and may hold a
        // five-card major.
        QTest::newRow("2NT opening") << "2N"
                                     << "Balanced hand, strong"
                                     << "20-21"
                                     << "2-5";
        QTest::newRow("raise of a weak two") << "2SPA3S"
                                             << "Raise, to play, not invitational"
                                             << "12-13"
                                             << "";
        QTest::newRow("three-card raise of two hearts") << "1SPA2HPA3H"
                                                        << "Three-card support"
                                                        << "12-15"
                                                        << "3+";
        QTest::newRow("five hearts offered over 1NT") << "1CPA1HPA1NPA3H"
                                                      << "Five cards, forcing to game"
                                                      << "11+"
                                                      << "5+";
        // Eight points force to game here and eleven in the row above. Opposite is a 1NT opening
        // in one case and a 1NT rebid on a minimum in the other, so the hand makes up the
        // difference of about three points.
        QTest::newRow("five hearts offered over their overcall of 1NT") << "1N2C3H"
                                                                        << "Five cards, forcing to game"
                                                                        << "8+"
                                                                        << "5+";
        QTest::newRow("new minor forcing") << "1CPA1HPA1NPA2D"
                                           << "New minor forcing: asks for three hearts or four spades"
                                           << "11+"
                                           << "";
        QTest::newRow("three hearts to new minor forcing") << "1CPA1HPA1NPA2DPA2H"
                                                           << "Three-card support, minimum"
                                                           << "12-13"
                                                           << "3+";
        QTest::newRow("game try") << "1SPA2SPA3D"
                                  << "Game try: asks for help in diamonds"
                                  << "13-17"
                                  << "";
        QTest::newRow("stopper asked for") << "1DPA1HPA2DPA2S"
                                           << "Asks for a stopper in spades for no trump"
                                           << "10+"
                                           << "";
        QTest::newRow("stopper asked for in their suit") << "PA1C1H1SPA2CPA2H"
                                                         << "Asks for a stopper in hearts for no trump"
                                                         << "10+"
                                                         << "";
        QTest::newRow("stopper shown") << "1DPA1HPA2DPA2SPA3N"
                                       << "A stopper in spades"
                                       << ""
                                       << "";
        QTest::newRow("stopper denied with the suit bid again") << "1DPA1HPA2DPA2SPA3D"
                                                                << "No stopper in spades"
                                                                << ""
                                                                << "";
        QTest::newRow("stopper shown over the raised minor") << "1CPA1DX13DPA3HPA3N"
                                                             << "A stopper in hearts, no singleton or void"
                                                             << ""
                                                             << "";
        // Without the stopper asked about in clubs the opener shows spade support instead, and at
        // game level. The denial is the point of the text; the length of the spades is left to the
        // auction.
        QTest::newRow("stopper denied with support") << "1HPA1SPA2DPA3CPA4S"
                                                     << "No stopper in clubs"
                                                     << ""
                                                     << "";
        QTest::newRow("transfer over 2C's 2NT") << "2CPA2DPA2NPA3D"
                                                << "Transfer to hearts"
                                                << ""
                                                << "5+";
        QTest::newRow("balancing overcall") << "1HPAPA1S"
                                            << "Balancing overcall"
                                            << "5-17"
                                            << "";
        QTest::newRow("cue bid opposite a balancing overcall") << "1DPAPA2CPA2D"
                                                               << "Cue bid: support, 13 or more"
                                                               << "13+"
                                                               << "";
        QTest::newRow("the doubler's raise") << "1CX1PA1HPA2H"
                                             << "Raise, extra values"
                                             << "16-18"
                                             << "4+";
        QTest::newRow("the doubler's raise to game over the answer at three") << "2SX1PA3HPA4H"
                                                                              << "Raise, extra values"
                                                                              << "16+"
                                                                              << "4+";
        // Their suit unguarded, the major partner showed four of is played on three.
        QTest::newRow("hearts to the negative double") << "1C1SX1PA2H"
                                                       << "Three or four hearts"
                                                       << "11-15"
                                                       << "3+";
        // The same double answered two levels higher, with 16-21 against the 11-15 of the row
        // above. The ranges meet without a gap or overlap, so the opener's strength can be read
        // from the level alone.
        QTest::newRow("game in hearts to the negative double") << "1C1SX1PA4H"
                                                               << "Game in hearts, three or four cards"
                                                               << "16-21"
                                                               << "3+";
        QTest::newRow("cue bid of their minor") << "1C2C"
                                                << "Cue bid: five hearts and five spades"
                                                << "8-13"
                                                << "5+";
        // Hearts read 5+ here as they did over 1C, for a different reason: over a minor the bid
        // shows both majors, over spades it shows hearts and a minor. The heart column cannot tell
        // the two apart, so the text has to.
        QTest::newRow("cue bid of their major") << "1S2S"
                                                << "Cue bid: five hearts and five of a minor"
                                                << "8-13"
                                                << "5+";
        QTest::newRow("game over the cue bid") << "1C2CPA4H"
                                               << "To play"
                                               << "8+"
                                               << "3+";
        QTest::newRow("three-level overcall of their three-level opening") << "3C3S"
                                                                           << "Overcall: a good suit"
                                                                           << "13-17"
                                                                           << "";
        QTest::newRow("3NT over their weak two") << "2H3N"
                                                 << "To play: their suit stopped"
                                                 << "16-22"
                                                 << "";
        QTest::newRow("game raise of the three-level overcall") << "2S3HPA4H"
                                                                << "Game raise"
                                                                << "8+"
                                                                << "3+";
        // Over their raise the cheapest bid in the side's suit competes and invites nothing.
        QTest::newRow("competing over their raise") << "1S2H2S3H3S"
                                                    << "Competing"
                                                    << ""
                                                    << "";
        // Interference does not turn each later bid into mere competition. In the row above 3S was
        // the cheapest way to keep the side's suit going; here 2N over 2S still shows the 8-9
        // points that invite opposite 1NT.
        QTest::newRow("no trump over their overcall still invites") << "PAPA1N2S2N"
                                                                    << "Invitation"
                                                                    << "8-9"
                                                                    << "";
        QTest::newRow("three-level balancing overcall") << "2SPAPA3D"
                                                        << "Balancing overcall"
                                                        << "10-17"
                                                        << "";
        // The judgement bids it on five cards and extra values too.
        QTest::newRow("own suit again over their overcall") << "1H2CPAPA2H"
                                                            << "Five or more, competing"
                                                            << "11-18"
                                                            << "5+";
        QTest::newRow("cue bid over an overcall") << "1H2DPA2H"
                                                  << "Cue bid: support, 10 or more"
                                                  << "10+"
                                                  << "";
        // Starts at 17, the count of the hand in the first table that jumps to 2S over 1H. The row
        // holds no heart length, since a jump in a new suit neither promises nor denies hearts.
        QTest::newRow("jump shift") << "1HPA2S"
                                    << "Jump shift: 17 or more, slam in view"
                                    << "17+"
                                    << "";
        QTest::newRow("support for the minor bid again") << "1DPA1SPA2DPA3D"
                                                         << "Support for diamonds, slam interest, forcing"
                                                         << "16+"
                                                         << "";
        QTest::newRow("a five-card minor over 1NT") << "1NPA3D"
                                                    << "Five or more diamonds, slam interest, forcing"
                                                    << "10-15"
                                                    << "";
        QTest::newRow("3NT over the slam try") << "1DPA1SPA2DPA3DPA3N"
                                               << "No slam: a minimum or a control missing"
                                               << ""
                                               << "";
        QTest::newRow("the opener's jump to 3NT") << "1DPA1HPA3N"
                                                  << "Game, to play: extra values"
                                                  << "15-21"
                                                  << "";
        QTest::newRow("splinter") << "1SPA4C"
                                  << "Splinter: four-card support, a singleton or void in clubs, game values"
                                  << "13-16"
                                  << "";
        // Nineteen is the least, and the heart length of 4+ belongs to the suit that is supported
        // and not to the one that is bid. For responder's splinter in the row above the range is
        // 13-16, since the opener opposite is the stronger hand.
        QTest::newRow("opener's splinter")
            << "1CPA1HPA3S"
            << "Splinter: four-card support, a singleton or void in spades, forcing to game"
            << "19-21"
            << "4+";
        // Opener showed four of responder's major: game there promises no fifth card.
        QTest::newRow("game over the opener's splinter") << "1CPA1HPA3SPA4H"
                                                         << "No slam: too few values outside the shortness"
                                                         << "6+"
                                                         << "4+";
        QTest::newRow("slam over the opener's splinter") << "1CPA1HPA3SPA6H"
                                                         << "Slam, to play"
                                                         << "12+"
                                                         << "4+";
        // The shape of a minor fit makes up the slam's points, so the ask shows fewer.
        QTest::newRow("key cards in a minor")
            << "PA1DPA2CPA2DPA4N"
            << "Key-card Blackwood: asks for the aces and the king of diamonds"
            << "14+"
            << "";
        QTest::newRow("key cards asked over the opener's splinter")
            << "1CPA1HPA4DPA4N"
            << "Key-card Blackwood: asks for the aces and the king of hearts"
            << "11+"
            << "";
        QTest::newRow("five-card major over the 1NT rebid")
            << "1DPA1HPA1NPA2H"
            << "Five or more, the suit rather than no trump, no game in view"
            << "6-10"
            << "5+";
        // The lower limit is 6 and there is no upper one, while the row above over 1NT stops at
        // 10. Hearts stay empty because the five-card major of this auction is spades.
        QTest::newRow("five-card major over his suit bid again") << "1DPA1SPA2DPA2S"
                                                                 << "Five or more, no fit for partner's suit"
                                                                 << "6+"
                                                                 << "";
        // A pass says "nothing to add" only after a call of one's own.
        QTest::newRow("pass over an opening") << "1SPA"
                                              << "Not enough to bid"
                                              << ""
                                              << "";
        // The seat that passes last has bid 1S before, so it has something to which nothing is
        // added. In the row above the passer had not called at all. A later row has a seat whose
        // earlier call was itself a pass, and there the wording of the first kind returns.
        QTest::newRow("pass after bidding") << "1D1H1SPA2DPAPA"
                                            << "Nothing to add"
                                            << ""
                                            << "";
        // A call's range keeps within what the seat has already shown: after a minimum rebid
        // 2NT cannot hold 18.
        QTest::newRow("2NT after a minimum rebid, over an overcall") << "PA1D1H1SPA2D2HPAPA2N"
                                                                     << "Invitation"
                                                                     << "11-15"
                                                                     << "";
        // The same calls as in the row above with a double in place of the 1H overcall, and the
        // same result expected. The minimum 2D that limits the opener counts in both, and the top
        // of 15 must not open up again because of what the opponents did.
        QTest::newRow("2NT after a minimum rebid, over a double") << "PA1DX11SPA2D2HPAPA2N"
                                                                  << "Invitation"
                                                                  << "11-15"
                                                                  << "";
        // What a call shows is what the robots bid it on.
        QTest::newRow("a suit bid a third time") << "1HPA1SPA2HPA2SPA3H"
                                                 << "Invitation"
                                                 << "11-15"
                                                 << "6+";
        QTest::newRow("the doubler's own suit") << "1SX11NPAPA2H"
                                                << "Own suit, five or more"
                                                << "12+"
                                                << "5+";
        QTest::newRow("the opener's game raise over their suit")
            << "1CPA1H2D4H"
            << "Game: four-card support, or three and their suit unguarded"
            << "15-21"
            << "3+";
        QTest::newRow("the overcall at three of their weak two") << "2S3H"
                                                                 << "Overcall"
                                                                 << "13-17"
                                                                 << "5+";
        // The range runs from 0, because the answer to a double is forced, up to 11, because no
        // jump below game exists after a bid at three. The length of 3+ allows for a hand without
        // a suit of four to name. The next row takes the 9-11 with a stopper out into 3N.
        QTest::newRow("the answer at three to a takeout double of two") << "2SX1PA3H"
                                                                        << "Best suit"
                                                                        << "0-11"
                                                                        << "3+";
        QTest::newRow("3NT answering a takeout double of two") << "2SX1PA3N"
                                                               << "A stopper, to play"
                                                               << "9-11"
                                                               << "";
        QTest::newRow("the doubler's own major over the answer at three") << "2DX1PA3CPA4H"
                                                                          << "Own suit, game"
                                                                          << "17-21"
                                                                          << "6+";
        QTest::newRow("the doubler's 3NT over the answer at three") << "2SPAPAX1PA3CPA3N"
                                                                    << "A stopper, strong"
                                                                    << "18-21"
                                                                    << "";
        // Calls the judgement also makes, outside the balanced ranges of the options.
        QTest::newRow("3NT over a one-level minor") << "1CPA3N"
                                                    << "Game values, to play"
                                                    << "10-18"
                                                    << "";
        QTest::newRow("the opener's pass of 1NT") << "1HPA1NPAPA"
                                                  << "Minimum, no game in view"
                                                  << "12-15"
                                                  << "";
        // The single number 18 leaves no choice: below it the opener passes or rebids, and above
        // it game is bid, as the 19-point hand among the played deals does with 3N.
        QTest::newRow("the opener's 2NT over 1NT") << "1HPA1NPA2N"
                                                   << "Balanced, 18, invitation"
                                                   << "18"
                                                   << "";
        QTest::newRow("2NT over a minor") << "1DPA2N"
                                          << "Balanced, game values"
                                          << "13-18"
                                          << "";
        QTest::newRow("the opener's jump to game in his major") << "1HPA1SPA4H"
                                                                << "Game, to play: six or more, 19 or more"
                                                                << "19-21"
                                                                << "6+";
        QTest::newRow("the opener's 3NT over 2NT") << "1DPA2NPA3N"
                                                   << "No slam in view"
                                                   << "12-17"
                                                   << "";
        QTest::newRow("the opener's pass of 3NT") << "1SPA3NPAPA"
                                                  << "No slam in view"
                                                  << "12+"
                                                  << "";
        // The responder has passed twice before and bid nothing, so the third pass adds no
        // information. A pass is judged by whether the seat has made a real call, not by the
        // number of its turns.
        QTest::newRow("a passed responder passing again") << "1C1HPA2HPAPAPA"
                                                          << "Not enough to bid"
                                                          << ""
                                                          << "";
        QTest::newRow("3NT over Stayman's answer to 2NT") << "2NPA3CPA3DPA3N"
                                                          << "Game, to play"
                                                          << "4-10"
                                                          << "";
        // 3NT over the accepted transfer offers the choice of games and denies slam.
        QTest::newRow("3NT over the transfer accepted over 2C's 2NT")
            << "2CPA2DPA2NPA3HPA3SPA3N"
            << "Five spades, game values, no slam: no trump or spades"
            << "1-8"
            << "";
        // Hearts read 5 exactly and not 5+: with six the hand would play in the suit and not offer
        // a choice. The row above has the 2C opener opposite, so its range is 1-8 against 8-15
        // here, and its suit is spades, which leaves the heart box empty.
        QTest::newRow("3NT over the transfer accepted over 1NT")
            << "1NPA2DPA2HPA3N"
            << "Five hearts, game values, no slam: no trump or hearts"
            << "8-15"
            << "5";
        QTest::newRow("3NT over a major") << "1SPA3N"
                                          << "Balanced, to play"
                                          << "16-18"
                                          << "";
        // Shown from 14, while the played deals have a fifteen-point hand passing and a
        // twenty-one-point hand bidding in this auction. The text states the least that the bid
        // can hold and not the point from which the robot chooses it.
        QTest::newRow("the opener's suit again opposite partner's pass") << "PA1HX1PA1S2H"
                                                                         << "Five or more, extra values"
                                                                         << "14+"
                                                                         << "5+";
    }
    // informationForSequence takes the auction as text, so this test does no parsing of its own
    // and explains the last call in it. The fields of the JSON object are read as strings; a key
    // that is absent gives an empty string too, so a row with an empty column accepts both.
    void meaningsShownAtTheTable() {
        QFETCH(QString, sequence);
        QFETCH(QString, text);
        QFETCH(QString, points);
        QFETCH(QString, hearts);
        const QJsonObject info = LocalBiddingSystem::informationForSequence(sequence);
        QCOMPARE(info.value("text").toString(), text);
        QCOMPARE(info.value("numPointsText").toString(), points);
        QCOMPARE(info.value("heartText").toString(), hearts);
    }

    // A length the meaning's text names is the one its suit's box shows.
    void lengthsAgreeWithTheText_data() {
        // Like the table before it, but the suit to look at is a column of its own. suitKey is the
        // name of the field in the JSON object, so a misspelt one would read as an empty length
        // and fail against the length expected.
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("suitKey");
        QTest::addColumn<QString>("length");
        QTest::newRow("1C") << "1C"
                            << "Three or more clubs"
                            << "clubText"
                            << "3+";
        QTest::newRow("1D") << "1D"
                            << "Three or more diamonds"
                            << "diamondText"
                            << "3+";
        QTest::newRow("1H") << "1H"
                            << "Five or more hearts"
                            << "heartText"
                            << "5+";
        QTest::newRow("1S") << "1S"
                            << "Five or more spades"
                            << "spadeText"
                            << "5+";
        // The weak two says six and shows 6, with no plus sign, whereas the one-level openings
        // above it say "or more" and show one. The box and the sentence are made to agree on this
        // point as well as on the number.
        QTest::newRow("weak 2S") << "2S"
                                 << "Weak, six spades"
                                 << "spadeText"
                                 << "6";
        QTest::newRow("no trump over Stayman's hearts") << "1NPA2CPA2HPA3N"
                                                        << "Game, to play"
                                                        << "spadeText"
                                                        << "4+";
        // Exactly four: with five spades the hand would have started with a transfer over 2NT. The
        // row above shows 4+ after 1NT, where the spades are known from Stayman and the bid itself
        // was in no trump.
        QTest::newRow("four spades over Stayman's hearts") << "2NPA3CPA3HPA3S"
                                                           << "Four spades, game values"
                                                           << "spadeText"
                                                           << "4";
        QTest::newRow("preference") << "1SPA1NPA2CPA2S"
                                    << "Preference: two or more cards, as many as in partner's second suit"
                                    << "spadeText"
                                    << "2+";
        // A minimum rebid of the opened suit may hold five cards or six.
        QTest::newRow("1D 1S 2D") << "1DPA1SPA2D"
                                  << "Minimum"
                                  << "diamondText"
                                  << "5+";
        // Two cards make the fit with a suit partner has shown six of.
        QTest::newRow("game in the jump rebid minor") << "1DPA1SPA3DPA3HPA3NPA5D"
                                                      << "Game, to play"
                                                      << "diamondText"
                                                      << "2+";
        // Two cards are enough since the weak two has promised six, which makes eight. The rows
        // around it use the same count with different numbers: a transfer promises five and needs
        // three opposite, a responder who showed four needs four or a special reason.
        QTest::newRow("game over the weak two's maximum") << "2SPA2NPA3NPA4S"
                                                          << "Game, to play"
                                                          << "spadeText"
                                                          << "2+";
        QTest::newRow("game in spades over the opener's splinter")
            << "1DPA1SPA4CPA4S"
            << "No slam: too few values outside the shortness"
            << "spadeText"
            << "4+";
        // The opener has bid spades twice, so two cards may support. This is the reason the length
        // in a raise cannot be a fixed number: a raise of an opening 1S would promise three.
        QTest::newRow("raise of the suit rebid") << "1SPA1NPA2SPA3S"
                                                 << "Invitation"
                                                 << "spadeText"
                                                 << "2+";
        QTest::newRow("game in partner's five-card major") << "1NPA2HPA2SPA3NPA4S"
                                                           << "Game, to play"
                                                           << "spadeText"
                                                           << "3+";
        QTest::newRow("the doubler's game in the answer, their suit unguarded") << "1DX1PA2SPA4S"
                                                                                << "Game, to play"
                                                                                << "spadeText"
                                                                                << "3+";
        // The opener's own suit rather than a fit. Five is what the played hand with AKQ97 of
        // hearts and a singleton held in the matching auction, so game in a suit bid twice does
        // not show a sixth card there.
        QTest::newRow("game in the major over 2NT after a two over one") << "1SPA2DPA2SPA2NPA4S"
                                                                         << "Game, to play"
                                                                         << "spadeText"
                                                                         << "5+";
        // The row above and this one part after 2N: jumping to game may rest on five spades, while
        // 3S, bidding the suit a third time to decline, shows six. The level and the length move
        // in opposite directions here.
        QTest::newRow("the invitation declined in a suit bid a third time") << "PAPA1SPA2DPA2SPA2NPA3S"
                                                                            << "Declines the invitation"
                                                                            << "spadeText"
                                                                            << "6+";
    }
    // The text is compared as well as the length, since the table is about the two agreeing.
    // Checking the box alone would let the sentence change to another number unnoticed.
    void lengthsAgreeWithTheText() {
        QFETCH(QString, sequence);
        QFETCH(QString, text);
        QFETCH(QString, suitKey);
        QFETCH(QString, length);
        const QJsonObject info = LocalBiddingSystem::informationForSequence(sequence);
        QCOMPARE(info.value("text").toString(), text);
        QCOMPARE(info.value(suitKey).toString(), length);
    }
};

// Supplies main with a QCoreApplication, so the tests run without a display. The class is declared
// in a source file and not in a header, which is why the moc output has to be included after it:
// without that include the meta-object code for Q_OBJECT would be missing at link time.
QTEST_GUILESS_MAIN(TestRobotBidding)
#include "tst_robotbidding.moc"
