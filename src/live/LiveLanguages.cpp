/*
 * Names languages and scripts through ICU, and sorts a table's rooms and the server's language
 * codes into the lists of the commentary panel. build() gets its naming as a function, so the
 * sorting itself does not depend on a locale. It handles the rooms first, because the codes they
 * leave in langChats decide which server codes can still be added.
 */
#include "live/LiveLanguages.h"

#include <unicode/uloc.h>

#include <iterator>

namespace qv {

namespace {

using DisplayFunction = int32_t (*)(const char*, const char*, UChar*, int32_t, UErrorCode*);

// ICU echoes the code back with a default warning when its data has no name.
std::optional<QString> display(DisplayFunction function, const QByteArray& id, const QByteArray& localeID) {
    UChar buffer[256];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        function(id.constData(), localeID.constData(), buffer, int32_t(std::size(buffer)), &status);
    if (U_FAILURE(status) || status == U_USING_DEFAULT_WARNING || length <= 0 ||
        length > int32_t(std::size(buffer)))
        return std::nullopt;
    // Built from the length, as ICU writes no terminating zero when a name fills the buffer
    // exactly; that case is a warning, not a failure, and is accepted.
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer), length);
}

// ICU ids are joined by underscores: "zh-Hant" becomes "zh_Hant".
QByteArray icuID(const QString& code) {
    QString id = code;
    id.replace(QLatin1Char('-'), QLatin1Char('_'));
    return id.toUtf8();
}

} // namespace

std::optional<QString> LiveLanguages::plainLanguageName(const QString& code, const QByteArray& localeID) {
    if (code.isEmpty())
        return std::nullopt;
    return display(&uloc_getDisplayLanguage, icuID(code), localeID);
}

std::optional<QString> LiveLanguages::languageName(const QString& code, const QByteArray& localeID) {
    const std::optional<QString> name = plainLanguageName(code, localeID);
    if (!name || !code.contains(QLatin1String("zh-")))
        return name;
    // A script without a name of its own is left out rather than shown as a code.
    const QByteArray script = "und_" + code.mid(3).toUtf8();
    // For "zh-Hant" the id is "und_Hant", an undetermined language with a script, so that ICU is
    // asked for the script's name.
    const std::optional<QString> scriptName = display(&uloc_getDisplayScript, script, localeID);
    return scriptName ? *name + QStringLiteral(" - ") + *scriptName : *name;
}

std::optional<QString> LiveLanguages::languageCode(const QByteArray& localeID) {
    char buffer[32];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        uloc_getLanguage(localeID.constData(), buffer, int32_t(std::size(buffer)), &status);
    if (U_FAILURE(status) || length <= 0 || length >= int32_t(std::size(buffer)))
        return std::nullopt;
    const QString code = QString::fromLatin1(buffer, length);
    // ICU returns the language in lower case, so the locale "C" arrives here as "c".
    if (code == QLatin1String("c"))
        return std::nullopt;
    return code;
}

QString LiveLanguages::capitalized(const QString& text) {
    QString out = text.toLower();
    bool wordStart = true;
    for (QChar& c : out) {
        if (c.isLetter()) {
            if (wordStart)
                c = c.toUpper();
            wordStart = false;
        } else {
            // Punctuation starts a new word as a space does: "serbo-croatian" becomes
            // "Serbo-Croatian". A digit does not, so "3d" stays as it is.
            wordStart = c.isSpace() || c.isPunct();
        }
    }
    return out;
}

LiveLanguages LiveLanguages::build(const QList<QVTVChatPtr>& chatrooms, const QStringList& langFromServer,
                                   bool canComment, const Namer& name) {
    LiveLanguages lists;
    for (const QVTVChatPtr& room : chatrooms) {
        if (!room || !room->chatroomID() || !room->lng())
            continue;
        const std::optional<QString> title = name(*room->lng());
        if (!title)
            continue;
        lists.rooms << RoomItem{capitalized(*title), room};
        // Recorded only for a room that got an item; the language of a skipped room can still be
        // offered below if the server lists it.
        lists.langChats << *room->lng();
    }
    for (const QString& code : langFromServer) {
        if (lists.langChats.contains(code))
            continue;
        // Added before the name is looked up. With a room in "fr" and server codes "fr", "de" and
        // an unnamed "xx", langAvailable is "de", "xx" and additions is "de".
        lists.langAvailable << code;
        if (const std::optional<QString> title = name(code))
            lists.additions << AddItem{capitalized(*title), code};
    }
    // Without the right to comment, additions is still filled but the item that leads to it is
    // left out.
    lists.addItem = canComment && !lists.additions.isEmpty();
    return lists;
}

QVTVChatPtr LiveLanguages::roomForLanguage(const QList<QVTVChatPtr>& chatrooms,
                                           const std::optional<QString>& code) {
    if (!code)
        return nullptr;
    QVTVChatPtr candidate;
    // Runs to the end without a break so that the last fitting room wins. No name is needed, so a
    // room that build() skipped as unnamed can still be opened.
    for (const QVTVChatPtr& room : chatrooms)
        if (room && room->chatroomID() && room->lng() == *code)
            candidate = room;
    return candidate;
}

} // namespace qv
