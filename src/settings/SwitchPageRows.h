#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace qv {

class PlayerSettings;

// The four on/off pages of the settings window (sounds, e-mails, push, privacy): their rows, the
// setting each toggle tag writes, and the push page's two three-way choices.
class SwitchPageRows {
public:
    enum class Page { sounds, mails, push, privacy };
    struct Row {
        QString titleKey;
        int tag = -1; // -1: a choice row
        bool choice() const { return tag < 0; }
    };
    struct Choice {
        QString stored;
        QString key;
    };

    SwitchPageRows() = delete;

    static QList<Row> rows(Page page);
    static QString screenClass(Page page);

    // The setting of a toggle tag; an unknown tag reads false and writes nothing.
    static bool value(const PlayerSettings& settings, Page page, int tag);
    static void setValue(PlayerSettings& settings, Page page, int tag, bool on);

    // The push page's choice rows (2 and 3): their stored texts, and the choices in popover order.
    static std::optional<QString> choice(const PlayerSettings& settings, int row);
    static void setChoice(PlayerSettings& settings, int row, const QString& stored);
    static const QList<Choice>& choices();
    // A choice as the popover shows it: localised and capitalised.
    static QString buttonText(const Choice& choice);
    // The localised text of a stored choice; "Error" for any other text.
    static QString choiceText(const std::optional<QString>& stored);
};

} // namespace qv
