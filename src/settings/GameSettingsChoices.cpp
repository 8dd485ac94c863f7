/*
 * Turns the player's stored settings into the texts, choices and on/off states of a settings page,
 * and page actions back into stored values. Nothing is cached from the player: the toggle
 * functions work on the PlayerSettings they are given, and the rest are functions of their
 * arguments. The on/off options share one table, searched by tag for both reading and writing, so
 * the two directions cannot disagree. Steppers work on indexes that wrap round, and unknown values
 * give an error text, an empty result or false.
 */
#include "settings/GameSettingsChoices.h"

#include "model/NumberFormat.h"
#include "platform/Localization.h"
#include "records/PlayerSettings.h"
#include "settings/SettingsNotifications.h"

#include <array>

namespace qv {

namespace {

struct Toggle {
    int tag;
    bool (PlayerSettings::*get)() const;
    void (PlayerSettings::*set)(bool);
    // Null when the change is not announced. Holding the address, not the text, lets the table be
    // constexpr although the QString is built at run time.
    const QString* notification;
    // On when the field is off.
    bool inverted = false;
};

constexpr std::array kToggles{
    Toggle{10, &PlayerSettings::confirmPlayedCards, &PlayerSettings::setConfirmPlayedCards, nullptr},
    Toggle{11, &PlayerSettings::autoPlaySingleCard, &PlayerSettings::setAutoPlaySingleCard, nullptr},
    Toggle{12, &PlayerSettings::invertNS, &PlayerSettings::setInvertNS, &kSettingsInvertNSChanged},
    // "Show the total number of tricks": on when results are not written against the contract, as
    // at the table's own settings.
    Toggle{13, &PlayerSettings::levFrenchDisplay, &PlayerSettings::setLevFrenchDisplay, nullptr, true},
    Toggle{14, &PlayerSettings::displayBidsAdvices, &PlayerSettings::setDisplayBidsAdvices, nullptr},
    Toggle{15, &PlayerSettings::playerBlink, &PlayerSettings::setPlayerBlink, nullptr},
    Toggle{16, &PlayerSettings::alert, &PlayerSettings::setAlert, nullptr},
    Toggle{17, &PlayerSettings::displaySouthInLine, &PlayerSettings::setDisplaySouthInLine,
           &kSettingsSouthDisplayChanged},
};

const Toggle* toggleOf(int tag) {
    for (const Toggle& t : kToggles)
        if (t.tag == tag)
            return &t;
    return nullptr;
}

QString seconds(int n) {
    return countedPhrase(n, QStringLiteral("AfterSecond"), QStringLiteral("AfterSeconds"));
}

} // namespace

QString GameSettingsChoices::capitalised(const QString& text) {
    return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1);
}

QString GameSettingsChoices::cardPlayModeText(quint64 mode) {
    // The range is checked in 64 bits before narrowing to int, so a huge mode gives the error text
    // and not a wrong entry.
    return mode <= 2 ? cardPlayModeChoices().at(int(mode)) : L(QStringLiteral("Error"));
}

QStringList GameSettingsChoices::cardPlayModeChoices() {
    QStringList texts;
    for (int mode = 0; mode <= 2; ++mode)
        texts << capitalised(L(QStringLiteral("cardPlayMode%1").arg(mode)));
    return texts;
}

QString GameSettingsChoices::delayText(float value) {
    // The delays are kept as 32-bit floats: 0.1 is compared in that width.
    if (value == 0.0f)
        return L(QStringLiteral("Never"));
    if (value == 0.1f)
        return L(QStringLiteral("immediately"));
    // Matches are exact: 2.0 gives the text for two seconds, while 1.5 falls through to the error
    // text.
    for (int n : {1, 2, 3})
        if (value == float(n))
            return seconds(n);
    return L(QStringLiteral("Error"));
}

QList<GameSettingsChoices::Delay> GameSettingsChoices::delayChoices() {
    QList<Delay> list{{0.0f, L(QStringLiteral("Never"))}, {0.1f, L(QStringLiteral("immediately"))}};
    for (int n : {1, 2, 3})
        list.append({float(n), seconds(n)});
    return list;
}

const QList<GameSettingsChoices::FaceSet>& GameSettingsChoices::faceSets() {
    // The number of sets must equal kFaceSetCount, since stepFace wraps on that constant and not
    // on the list's size.
    static const QList<FaceSet> sets{{QStringLiteral("fr"), QStringLiteral("FR2C")},
                                     {QStringLiteral("fr-4c"), QStringLiteral("FR4C")},
                                     {QStringLiteral("us"), QStringLiteral("US2C")},
                                     {QStringLiteral("us-4c"), QStringLiteral("US4C")}};
    return sets;
}

std::optional<int> GameSettingsChoices::faceIndex(const QString& cardGame) {
    for (int i = 0; i < faceSets().size(); ++i)
        if (faceSets().at(i).cardGame == cardGame)
            return i;
    return std::nullopt;
}

int GameSettingsChoices::stepFace(int index, int step) {
    const int next = (index + step) % kFaceSetCount;
    // In C++ the remainder keeps the sign: from 0, a step of -1 gives -1, which becomes 3.
    return next < 0 ? kFaceSetCount - 1 : next;
}

quint64 GameSettingsChoices::stepBack(quint64 index, int step) {
    // Only the sign of step counts. Index 0 is handled apart because the unsigned 0 - 1 would wrap
    // to 2^64 - 1, whose remainder by 10 is 5, not 9.
    if (step < 0)
        return index == 0 ? kBackCount - 1 : (index - 1) % kBackCount;
    return (index + 1) % kBackCount;
}

QString GameSettingsChoices::backImage(quint64 index) {
    static const char* const backs[] = {"vintageback",   "redback",    "greenback",      "orangeback",
                                        "quavindelback", "blackback",  "quavindelback2", "new2_blue",
                                        "new1_purple",   "classicback"};
    return index < kBackCount ? QString::fromLatin1(backs[index]) : QString();
}

bool GameSettingsChoices::setToggle(PlayerSettings& settings, int tag, bool on, QString* notification) {
    const Toggle* t = toggleOf(tag);
    // Written before the tag is checked, so an unknown tag also clears the caller's string.
    if (notification)
        *notification = t && t->notification ? *t->notification : QString();
    if (!t)
        return false;
    (settings.*(t->set))(on != t->inverted);
    return true;
}

bool GameSettingsChoices::toggle(const PlayerSettings& settings, int tag) {
    const Toggle* t = toggleOf(tag);
    // Undoes the inversion setToggle applies: tag 13 switched on stores false, and false reads
    // back as on.
    return t && (settings.*(t->get))() != t->inverted;
}

} // namespace qv
