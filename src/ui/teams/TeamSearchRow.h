#pragma once

#include <QWidget>

class QLineEdit;

namespace qv {

class QVXRoundedButton;
class TeamCountryFilter;

// The controls both team searches share: the name field with its minimum, the search button and
// the country filter.
class TeamSearchRow : public QWidget {
    Q_OBJECT
public:
    explicit TeamSearchRow(int minimumCharacters, QWidget* parent = nullptr);

    QLineEdit* searchBar() const { return m_searchBar; }
    QVXRoundedButton* searchBtn() const { return m_searchBtn; }
    TeamCountryFilter* countryFilter() const { return m_country; }

private:
    QLineEdit* m_searchBar;
    QVXRoundedButton* m_searchBtn;
    TeamCountryFilter* m_country;
};

} // namespace qv
