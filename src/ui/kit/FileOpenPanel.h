#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace qv {

// The platform's panel that picks one file to open, replaceable so that tests script the choice.
class FileOpenPanel {
public:
    using Chooser = std::function<std::optional<QString>(QWidget* parent, const QStringList& extensions)>;

    FileOpenPanel() = delete;

    // The chosen file's path, or none when the user cancels. `extensions` without dots.
    static std::optional<QString> chooseFile(QWidget* parent, const QStringList& extensions);
    // Null restores the platform's panel.
    static void setChooser(Chooser chooser);
};

} // namespace qv
