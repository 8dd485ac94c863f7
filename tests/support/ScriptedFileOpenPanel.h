#pragma once

// The file-open panel as tests drive it: each opening takes the next scripted answer (none once they
// run out) and records the extensions it was asked for. Header-only; only tests that link the kit
// include it.

#include "ui/kit/FileOpenPanel.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace qv::test {

class ScriptedFileOpenPanel {
public:
    ScriptedFileOpenPanel() {
        FileOpenPanel::setChooser([this](QWidget*, const QStringList& extensions) -> std::optional<QString> {
            asked.append(extensions);
            return answers.isEmpty() ? std::nullopt : answers.takeFirst();
        });
    }
    ~ScriptedFileOpenPanel() { FileOpenPanel::setChooser({}); }
    ScriptedFileOpenPanel(const ScriptedFileOpenPanel&) = delete;
    ScriptedFileOpenPanel& operator=(const ScriptedFileOpenPanel&) = delete;

    QList<std::optional<QString>> answers;
    QList<QStringList> asked;
};

} // namespace qv::test
