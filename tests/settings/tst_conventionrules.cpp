/*
 * Checks the rules behind the convention screens: editor rows, groups title, profile selector,
 * screen stack, menu texts and the steps of the first choice. Where convention data is needed, a
 * test asks the shared catalogue for a manager on given profiles, passes it or its groups to
 * static rule functions and compares the plain rows or texts that come back, so no window is
 * built. Table-driven slots get their cases from the _data function of the same name.
 */
#include "ConventionCatalogue.h"

#include "platform/Localization.h"
#include "settings/ConventionEditorRows.h"
#include "settings/ConventionGroupsTitle.h"
#include "settings/ConventionMenu.h"
#include "settings/ConventionScreenStack.h"
#include "settings/ConventionSelectorRows.h"
#include "settings/FirstConventionChoice.h"

#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

// "A|A0|A1|..." for headers and values.
QString describe(const QList<ConventionEditorRow>& rows) {
    // A value row is written as name#index and a header as its bare name, so one string pins
    // order, texts and indices together: "A|A2#-1" is header A, then value A2 with index -1.
    QStringList parts;
    for (const ConventionEditorRow& row : rows)
        parts << (row.isHeader() ? row.convention->name()
                                 : row.value->name().value_or(QString()) + QLatin1Char('#') +
                                       QString::number(row.valueIndex));
    return parts.join(u'|');
}

// Ids count up from 20, so an expected level tells which position was picked: three profiles get
// 20, 21 and 22, and 22 means the third. With 0 the loop is skipped and the group stays empty.
ProfileGroupPtr groupOf(int profiles) {
    auto group = std::make_shared<ProfileGroup>();
    group->setTitle(QStringLiteral("G%1").arg(profiles));
    for (int i = 0; i < profiles; ++i)
        group->appendProfile(std::make_shared<ConventionProfile>(QString::number(20 + i),
                                                                 QStringLiteral("G - L%1").arg(i), QString(),
                                                                 std::nullopt, std::nullopt, std::nullopt));
    return group;
}

} // namespace

// Qt Test finds the slots by name: a slot such as editorRows runs once per row of editorRows_data.
// The names have to stay paired, and each QFETCH variable needs the name and type of its
// addColumn.
class TestConventionRules : public QObject {
    Q_OBJECT

    ConventionCatalogue catalogue;

private Q_SLOTS:
    // Runs once, ahead of the tests, because menu lines and selector titles are compared as
    // English text.
    void initTestCase() { Localization::shared().setLanguage(QStringLiteral("en")); }

    void editorRows_data() {
        QTest::addColumn<qint64>("profile");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<QString>("digits"); // the free string; empty keeps the profile's
        QTest::addColumn<QString>("rows");
        QTest::newRow("editable: every value with its index")
            << 6ll << true << QString() << "A|A0#0|A1#1|A2#2|B|B0#0|B1#1";
        // Profile 6 has the digits "201": A takes digit 2 and shows A2, B takes digit 0 and shows
        // B0. The third digit has no convention in this group. A read-only value carries index -1.
        QTest::newRow("read-only: the selected value alone")
            << 6ll << false << QString() << "A|A2#-1|B|B0#-1";
        // Digit 9 is past A's three values, so header A stands with nothing under it, while B's
        // digit 1 still gives B1. A bad digit costs its own row and no other.
        QTest::newRow("read-only: a digit out of range leaves the value out") << 14ll << false << "91x"
                                                                              << "A|B|B1#-1";
    }
    void editorRows() {
        QFETCH(qint64, profile);
        QFETCH(bool, editable);
        QFETCH(QString, digits);
        QFETCH(QString, rows);
        auto manager = catalogue.manager(profile);
        // Must come before build, which picks the read-only values from the digits the manager
        // holds at that moment.
        if (!digits.isEmpty())
            manager->setBidsFreeProfile(digits);
        const ConventionGroupPtr group = manager->getConventionsWithCards(false)->groups().at(0);
        const auto built = ConventionEditorRows::build(*manager, group, editable, false);
        QCOMPARE(describe(built), rows);
        // Only value rows of an editable editor take a click; -1 and rows past the end never do.
        for (qsizetype r = -1; r <= built.size(); ++r)
            QCOMPARE(ConventionEditorRows::isSelectable(built, r, editable),
                     editable && r >= 0 && r < built.size() && !built.at(r).isHeader());
    }

    void chooseValue_data() {
        QTest::addColumn<bool>("cards");
        QTest::addColumn<qint64>("startProfile");
        // Index into the built rows, headers counted: 0 is A, 1 to 3 are A0 to A2, 4 is B, 5 and 6
        // are B0 and B1.
        QTest::addColumn<int>("row");
        QTest::addColumn<qint64>("profile");
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("chosen"); // the looks of the value rows after the click
        // Profile 6 has "201": the preset's digits are kept, then B's digit changes.
        QTest::newRow("a preset switches to the free profile first") << false << 6ll << 6 << 14ll << "211"
                                                                     << "other,other,chosen,other,chosen";
        // The free profile starts on the seed profile's "110".
        QTest::newRow("the free profile stays") << false << 14ll << 1 << 14ll << "010"
                                                << "chosen,other,other,other,chosen";
        // Here startProfile is the card-play profile, and the free profile's string has a single
        // digit.
        QTest::newRow("card play: to profile 3") << true << 2ll << 1 << 3ll << "0"
                                                 << "chosen,other";
    }
    void chooseValue() {
        QFETCH(bool, cards);
        QFETCH(qint64, startProfile);
        QFETCH(int, row);
        QFETCH(qint64, profile);
        QFETCH(QString, digits);
        QFETCH(QString, chosen);
        // The bidding profile comes first and the card-play one second, so a card-play case has to
        // fill in a bidding profile too.
        auto manager = cards ? catalogue.manager(6, startProfile) : catalogue.manager(startProfile);
        // The cards flag goes to build, chooseValue and lookOf alike, so that the rows, the click
        // and the looks concern the same profile.
        const auto rows = ConventionEditorRows::build(
            *manager, manager->getConventionsWithCards(cards)->groups().at(0), true, cards);
        ConventionEditorRows::chooseValue(*manager, rows.at(row), cards);
        QCOMPARE(cards ? manager->cardsProfile() : manager->bidsProfile(), profile);
        QCOMPARE((cards ? manager->cardsFreeProfile() : manager->bidsFreeProfile()).value_or(QString()),
                 digits);
        // The rows built before the click are used again: lookOf goes by the manager's present
        // digits, so the mark moves without a rebuild.
        QStringList looks;
        for (const ConventionEditorRow& r : rows)
            if (!r.isHeader())
                looks << (ConventionEditorRows::lookOf(*manager, r, true, cards) ==
                                  ConventionEditorRows::Look::Chosen
                              ? QStringLiteral("chosen")
                              : QStringLiteral("other"));
        QCOMPARE(looks.join(u','), chosen);
        // A header row changes nothing.
        ConventionEditorRows::chooseValue(*manager, rows.at(0), cards);
        QCOMPARE((cards ? manager->cardsFreeProfile() : manager->bidsFreeProfile()).value_or(QString()),
                 digits);
    }

    void groupsTitle_data() {
        QTest::addColumn<qint64>("profile");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<QString>("convName");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name"); // "-": no name shown
        // Editing the free profile has its own title and no name, while a preset opened as
        // editable is still shown as a detail under its name.
        QTest::newRow("editing the free profile") << 14ll << true << QString() << "EditConventions"
                                                  << "-";
        QTest::newRow("editable on a preset") << 6ll << true << QString() << "Detail"
                                              << "Alpha - Three";
        QTest::newRow("read-only, named by the opener") << 14ll << false << "Beta - Low"
                                                        << "Detail"
                                                        << "Beta - Low";
    }
    void groupsTitle() {
        QFETCH(qint64, profile);
        QFETCH(bool, editable);
        QFETCH(QString, convName);
        QFETCH(QString, title);
        QFETCH(QString, name);
        auto manager = catalogue.manager(profile);
        // An empty column means that the opener gave no name. It becomes nullopt, and make then
        // takes the profile's own name, as in "Alpha - Three".
        const auto t = ConventionGroupsTitle::make(
            *manager, editable, false, convName.isEmpty() ? std::nullopt : std::optional(convName));
        QCOMPARE(t.titleKey, title);
        // The name matters only with showName set; "-" makes a wrong flag fail the case in either
        // direction.
        QCOMPARE(t.showName ? t.name : QStringLiteral("-"), name);
        QCOMPARE(ConventionGroupsTitle::closeLook(true).image, QStringLiteral("cross-grey"));
        QCOMPARE(ConventionGroupsTitle::closeLook(false).titleKey, QStringLiteral("Back"));
    }

    void selectorRows() {
        auto manager = catalogue.manager();
        const auto entries = manager->getFlatConventionsProfilesWithCardsMode(false);
        const auto rows = ConventionSelectorRows::build(entries, false);
        // Rows are flattened to kind:title:bold:fixedHeight:extraHeight, so one list compare
        // covers order and layout.
        QStringList seen;
        for (const ConventionSelectorRow& row : rows)
            seen << QStringLiteral("%1:%2:%3:%4:%5")
                        .arg(int(row.kind))
                        .arg(row.title)
                        .arg(row.boldTitle ? 1 : 0)
                        .arg(row.fixedHeight)
                        .arg(row.extraHeight);
        // Alpha and Beta hold several profiles and open with a titled row of height 50. A group of
        // one gets an untitled spacer of 25 instead, and its profile row carries the title: Solo
        // in bold, Custom plain with 25 extra.
        QCOMPARE(seen, QStringList({"0:Alpha:0:50:0", "2:One:0:0:0", "2:Two:0:0:0", "2:Three:0:0:0",
                                    "0:Beta:0:50:0", "2:Low:0:0:0", "2:High:0:0:0", "0::0:25:0",
                                    "2:Solo:1:0:0", "0::0:25:0", "1:Custom:0:0:25"}));
        // An id that no group holds, such as 99, gives Custom and not null; null is left for an
        // empty list.
        QCOMPARE(ConventionSelectorRows::getGroupForProfile(entries, 11)->title(), QStringLiteral("Beta"));
        QCOMPARE(ConventionSelectorRows::getGroupForProfile(entries, 99)->title(), QStringLiteral("Custom"));
        QVERIFY(!ConventionSelectorRows::getGroupForProfile({}, 11));
        // Profile 13 is Solo, at index 8 with headers and spacer counted. An id without a row
        // gives -1.
        QCOMPARE(ConventionSelectorRows::rowToScroll(rows, 13), 8);
        QCOMPARE(ConventionSelectorRows::rowToScroll(rows, 99), -1);
        QCOMPARE(ConventionSelectorRows::rowToScroll(rows, -1), -1);
        // Card play: one titled group, the free profile 3 with the edit button's room.
        const auto cards =
            ConventionSelectorRows::build(manager->getFlatConventionsProfilesWithCardsMode(true), true);
        QCOMPARE(cards.size(), 4);
        QCOMPARE(cards.at(0).fixedHeight, 50);
        QCOMPARE(cards.at(3).kind, ConventionSelectorRow::Kind::FreeProfile);
    }

    void stackRoads_data() {
        QTest::addColumn<QString>("road"); // screens shown with a push, "<" for a close
        QTest::addColumn<QString>("stack");
        QTest::newRow("menu, groups, editor, two closes") << "m g e < <"
                                                          << "m";
        QTest::newRow("menu, selector, groups, editor, three closes") << "m s g e < < <"
                                                                      << "m";
        // The first close leaves m alone; the other two find just the menu and change nothing.
        QTest::newRow("closes never pop the menu") << "m g < < <"
                                                   << "m";
        QTest::newRow("the current screen is not pushed again") << "m g g"
                                                                << "m g";
    }
    void stackRoads() {
        QFETCH(QString, road);
        QFETCH(QString, stack);
        // Each letter stands for one screen.
        QHash<QChar, int> screens;
        // The stack keeps pointers, so the addresses of plain ints serve as screens and their
        // values are not read. Eight slots allow eight different letters in a road.
        int ids[8] = {};
        ConventionScreenStack<int> s;
        for (const QString& step : road.split(u' ')) {
            if (step == QLatin1String("<")) {
                s.pop();
                continue;
            }
            const QChar c = step.at(0);
            // A letter takes the next slot when it first appears and keeps it, so "m g g" shows
            // the same address twice. The size is read before the insert: m gets 0, g gets 1.
            if (!screens.contains(c))
                screens.insert(c, int(screens.size()));
            s.show(&ids[screens.value(c)], true);
        }
        QStringList names;
        // Subtracting the array start turns an entry back into its slot number, and key finds the
        // letter for it: slot 1 is g in "m g".
        for (int* entry : s.entries())
            names << QString(screens.key(int(entry - ids)));
        QCOMPARE(names.join(u' '), stack);
        // last() needs a non-empty list, which holds because the roads begin with m and the menu
        // is not popped.
        QCOMPARE(s.current(), s.entries().last());
    }

    void menuTexts() {
        auto manager = catalogue.manager(6, 2);
        ConventionMenu::ProfileLine line = ConventionMenu::profileLine(*manager, false);
        QCOMPARE(line.boldPart, QStringLiteral("My conventions: "));
        QCOMPARE(line.plainPart, QStringLiteral("Alpha - Three"));
        QCOMPARE(line.description, QStringLiteral("Alpha three."));
        // Profile 0 means that nothing is chosen yet, so the line asks for a choice instead of
        // naming a profile. The card-play line is unaffected and still names profile 2.
        manager->setBidsProfile(0);
        line = ConventionMenu::profileLine(*manager, false);
        QCOMPARE(line.plainPart, QStringLiteral("choose your conventions: "));
        QCOMPARE(ConventionMenu::profileLine(*manager, true).plainPart, QStringLiteral("Count"));
        QCOMPARE(ConventionMenu::rows(true).at(0).textKey, QStringLiteral("playConvDetail"));
        QCOMPARE(ConventionMenu::rows(false).at(1).textKey, QStringLiteral("changemysystem"));
        QVERIFY(!ConventionMenu::rows(false).at(2).separator);
        QCOMPARE(ConventionMenu::tabFor(4), ConventionMenu::Tab::None);
        QCOMPARE(ConventionMenu::tabFor(-1), ConventionMenu::Tab::None);
        QCOMPARE(ConventionMenu::specsAnchor(true), QStringLiteral("#cards"));
    }

    void defaultLevel_data() {
        QTest::addColumn<int>("profiles");
        QTest::addColumn<qint64>("level"); // -1: none
        // The expected default is the third profile, or the last if there are fewer, so the index
        // is min(n, 3) - 1: four profiles give index 2 and id 22. An empty group has no default.
        QTest::newRow("empty") << 0 << -1ll;
        QTest::newRow("one: the only one") << 1 << 20ll;
        QTest::newRow("two: the second") << 2 << 21ll;
        QTest::newRow("three: the third") << 3 << 22ll;
        QTest::newRow("four: still the third") << 4 << 22ll;
    }
    void defaultLevel() {
        QFETCH(int, profiles);
        QFETCH(qint64, level);
        QCOMPARE(FirstConventionChoice::defaultLevel(groupOf(profiles)).value_or(-1), level);
        // The levels step: one row per profile, then "defineMyself".
        const auto rows = FirstConventionChoice::levelRows(groupOf(profiles));
        // Even an empty group gets one row, so defineMyself can be picked there too.
        QCOMPARE(rows.size(), profiles + 1);
        QCOMPARE(rows.last().title, L(QStringLiteral("defineMyself")));
    }

    void outcomes_data() {
        using Kind = FirstConventionChoice::Outcome::Kind;
        QTest::addColumn<bool>("levels");
        // In the systems step -1 is iDontKnow and 0 upwards are the groups. In the levels step 0
        // upwards are the profiles, and the number after the last is defineMyself.
        QTest::addColumn<int>("mark"); // -2: nothing marked
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("profile");
        QTest::newRow("systems: nothing marked") << false << -2 << int(Kind::Nothing) << -1ll;
        QTest::newRow("systems: iDontKnow") << false << -1 << int(Kind::KeepDefault) << -1ll;
        // Group 0 has three profiles, so the choice is not finished and the outcome carries -1 as
        // profile.
        QTest::newRow("systems: several levels") << false << 0 << int(Kind::OpenLevels) << -1ll;
        // Group 2 holds profile 13 alone, so there is no level to ask for and the levels step is
        // skipped.
        QTest::newRow("systems: one preset ends the choice") << false << 2 << int(Kind::Choose) << 13ll;
        QTest::newRow("systems: the free profile") << false << 3 << int(Kind::DefineMyself) << 14ll;
        QTest::newRow("levels: nothing marked") << true << -2 << int(Kind::Nothing) << -1ll;
        QTest::newRow("levels: a profile") << true << 1 << int(Kind::Choose) << 11ll;
        // The group used here has two profiles, at marks 0 and 1, so mark 2 is the row after them
        // and leads to the free profile 14.
        QTest::newRow("levels: defineMyself") << true << 2 << int(Kind::DefineMyself) << 14ll;
    }
    void outcomes() {
        QFETCH(bool, levels);
        QFETCH(int, mark);
        QFETCH(int, kind);
        QFETCH(qint64, profile);
        auto manager = catalogue.manager();
        const QList<ProfileGroupPtr>& groups = manager->groupedBidsProfiles();
        QCOMPARE(groups.size(), 4);
        // -1 is a real mark, so a missing one needs another number in the table, which becomes
        // nullopt here.
        const std::optional<int> marked = mark == -2 ? std::nullopt : std::optional(mark);
        const auto outcome = levels ? FirstConventionChoice::validateLevel(groups.at(1), marked)
                                    : FirstConventionChoice::validateSystem(groups, marked);
        QCOMPARE(int(outcome.kind), kind);
        QCOMPARE(outcome.profile, profile);
        // The systems step: "iDontKnow" then the group titles.
        QCOMPARE(FirstConventionChoice::systemRows(groups).size(), 5);
        // Without groups iDontKnow remains as the one row.
        QCOMPARE(FirstConventionChoice::systemRows({}).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestConventionRules)
#include "tst_conventionrules.moc"
