#pragma once

#include "records/QVTVChat.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace qv {

// The language lists of the commentary panel: the rooms of a table by language, and the languages
// the server supports that have no room yet. Each item keeps the room or code it stands for, so a
// language the locale cannot name (and which gets no item) never shifts a later choice.
class LiveLanguages {
public:
    // Names a language code; none when the locale has no name for it.
    using Namer = std::function<std::optional<QString>(const QString& code)>;

    struct RoomItem {
        QString title;
        QVTVChatPtr room;
    };
    struct AddItem {
        QString title;
        QString code;
    };

    // The room list, in room order; rooms without an id or a language, or with an unnamed
    // language, get no item.
    QList<RoomItem> rooms;
    // Codes of the rooms that got an item.
    QStringList langChats;
    // Server codes without a room item, in server order, named or not.
    QStringList langAvailable;
    // The add list: the named codes of langAvailable.
    QList<AddItem> additions;
    // The room list ends with the add-a-language item.
    bool addItem = false;

    bool buttonEnabled() const { return !rooms.isEmpty() || addItem; }

    static LiveLanguages build(const QList<QVTVChatPtr>& chatrooms, const QStringList& langFromServer,
                               bool canComment, const Namer& name);

    // The room to open for the user's language: the last room in that language, or none.
    static QVTVChatPtr roomForLanguage(const QList<QVTVChatPtr>& chatrooms,
                                       const std::optional<QString>& code);

    // ---- Names in the user's language (ICU locale ids such as "fr_FR") ----

    // A "zh-" code is followed by " - " and the name of its script ("zh-Hant": Hant).
    static std::optional<QString> languageName(const QString& code, const QByteArray& localeID);
    // The language alone, without the script.
    static std::optional<QString> plainLanguageName(const QString& code, const QByteArray& localeID);
    // The language code of a locale id ("fr" for "fr_FR"); none for the C locale.
    static std::optional<QString> languageCode(const QByteArray& localeID);
    // Every word's first letter upper case, the rest lower case.
    static QString capitalized(const QString& text);
};

} // namespace qv
