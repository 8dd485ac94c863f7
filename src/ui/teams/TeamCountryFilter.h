#pragma once

#include "teams/TeamCountryList.h"

#include <QWidget>

#include <optional>

class QComboBox;

namespace qv {

class FlagViewX;

// The country box and its flag shared by the team and player searches: "All" first, then the
// countries by name; the flag shows only with a country chosen.
class TeamCountryFilter : public QWidget {
    Q_OBJECT
public:
    explicit TeamCountryFilter(QWidget* parent = nullptr);

    QComboBox* countryBox() const { return m_box; }
    FlagViewX* countryFlag() const { return m_flag; }
    const TeamCountryList& list() const { return m_list; }
    const std::optional<QString>& countryCode() const { return m_code; }
    // Back to "All" without telling anyone.
    void reset();

    QSize sizeHint() const override { return {260, 30}; }

Q_SIGNALS:
    // The player chose an entry; the code is already taken.
    void countryChosen();

private:
    void onCountryBox(int index);

    QComboBox* m_box;
    FlagViewX* m_flag;
    TeamCountryList m_list;
    std::optional<QString> m_code;
};

} // namespace qv
