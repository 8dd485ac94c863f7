#pragma once

namespace qv {

// What the private tournament rows ask of the screen that lists them: to read its lists again after
// a count-down ran out or a favourite changed. The screen is a QObject, so a row forgets it when it
// goes.
class PTListScreen {
public:
    virtual ~PTListScreen() = default;
    virtual void loadData() = 0;
};

} // namespace qv
