#pragma once

#include "model/Conventions.h"
#include "ui/settings/ConventionScreen.h"

namespace qv {

class QVXMultilineTextField;

// The groups of a conventions catalogue; a click on a group goes to the opener, which opens the option
// editor on it. The heading follows the session's current profile at every appearance.
class QVXAccountConventionGroups : public ConventionScreen {
    Q_OBJECT
public:
    using ClickHandler = std::function<void(QVXAccountConventionGroups*)>;

    explicit QVXAccountConventionGroups(QWidget* parent = nullptr);

    static void registerScreen();
    QString screenClass() const override { return QStringLiteral("QVXAccountConventionGroups"); }

    int selectedRow() const { return m_selectedRow; }
    const ClickHandler& clickHandler() const { return m_clickHandler; }
    void setClickHandler(ClickHandler handler) { m_clickHandler = std::move(handler); }
    ConventionsPtr conventions() const { return m_conventions; }
    QVXMultilineTextField* convNameLabel() const { return m_convNameLabel; }

    void viewDidAppear() override;
    // The heading, the profile name and the rows, as at each appearance.
    void refresh();

protected:
    void initView() override;
    void rowClicked(int row) override;

private:
    ConventionsPtr m_conventions;
    int m_selectedRow = -1;
    ClickHandler m_clickHandler;
    QVXMultilineTextField* m_convNameLabel = nullptr;
};

} // namespace qv
