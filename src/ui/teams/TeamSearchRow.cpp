/*
 * Lays the name field, the search button and the country filter out in one row. It connects no
 * signals itself: the screen that uses it takes the controls through the accessors and reacts to
 * them.
 */
#include "ui/teams/TeamSearchRow.h"

#include "platform/Localization.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/teams/TeamCountryFilter.h"

#include <QHBoxLayout>
#include <QLineEdit>

namespace qv {

TeamSearchRow::TeamSearchRow(int minimumCharacters, QWidget* parent)
    : QWidget(parent)
    , m_searchBar(new QLineEdit(this))
    , m_searchBtn(new QVXRoundedButton(this))
    , m_country(new TeamCountryFilter(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    m_searchBar->setObjectName(QStringLiteral("searchBar"));
    m_searchBar->setClearButtonEnabled(true);
    m_searchBar->setMinimumHeight(30);
    m_searchBar->setFont(UIDefs::fontOfSize(14));
    // The minimum only fills the hint; counting the typed characters is left to the screen.
    m_searchBar->setPlaceholderText(LF(QStringLiteral("mincharacters"), qint64(minimumCharacters)));
    row->addWidget(m_searchBar, 2);
    m_searchBtn->setObjectName(QStringLiteral("searchBtn"));
    m_searchBtn->setTitle(L(QStringLiteral("Search")));
    m_searchBtn->setFont(UIDefs::buttonFontSmall());
    m_searchBtn->setTitleColor(QVColors::green());
    m_searchBtn->setRadius(0);
    m_searchBtn->setColor(Qt::transparent);
    // The button starts disabled, as the field is empty, and the screen has to enable it.
    m_searchBtn->setEnabled(false);
    m_searchBtn->setFixedSize(90, 30);
    row->addWidget(m_searchBtn);
    row->addSpacing(20);
    row->addWidget(m_country, 1);
}

} // namespace qv
