#pragma once

#include "records/PlayerProfile.h"

#include <QString>

#include <functional>

namespace qv {

// What an edit row asks of the screen hosting it: the profile editor, or the chat options screen
// for the room name. A host answers only what concerns it.
class EditProfileHost {
public:
    virtual ~EditProfileHost() = default;

    // The profile being edited; the country row writes its code. None outside the profile editor.
    virtual PlayerProfilePtr editedProfile() const { return nullptr; }
    virtual void setNeedsSave(bool) {}
    // The rows save without the overlay and without completion.
    virtual void saveProfile(bool showActivity, std::function<void()> completion) {
        Q_UNUSED(showActivity);
        Q_UNUSED(completion);
    }
    // The single-line row's limit: the profile's 45 unless the host has its own.
    virtual qsizetype singleLineLimit() const;
    // Each change of a single-line row, trimmed; only the chat options screen listens.
    virtual void chatNameChanged(const QString& trimmed, bool flag) {
        Q_UNUSED(trimmed);
        Q_UNUSED(flag);
    }
};

} // namespace qv
